// The documents of a shift on the demo desk, on the ESC/POS test printer and
// on the Shtrih-M simulator, by keys: each stored document carries the
// number the device gave it (a void the number the device has next), and a
// Z report is booked once even when the shift held only cash documents.

#include "support/deskwindow.h"

#include "core/journal.h"
#include "fiscal/escpos/fiscal.h"
#include "reportsystem/cashinoutdocument.h"
#include "receipt/shiftrecord.h"
#include "reportsystem/reportdocument.h"

namespace {

class ShiftDocumentsTest : public DeskWindowTest, public ::testing::WithParamInterface<DeskPrinter>
{
protected:
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(prepareDemoOn(GetParam()));
        ASSERT_NO_FATAL_FAILURE(startDesk());
        ASSERT_NO_FATAL_FAILURE(login(QStringLiteral("123456"), QStringLiteral("Демо Кассир")));
    }
    const escpos::Fiscal *escposDriver() const
    {
        return dynamic_cast<const escpos::Fiscal *>(cash->fiscalPrinter().driver());
    }
    // The number of the last document the device made.
    int deviceLast() const
    {
        if (printer() == DeskPrinter::Shtrih)
            return sim.documentNumber();
        return escposDriver() ? escposDriver()->counters().documentCounter : -1;
    }
    // The number the device gives its next document.
    int deviceNext() const
    {
        if (printer() == DeskPrinter::Shtrih)
            return sim.documentNumber() + 1;
        return escposDriver() ? EscposCounters::nextValue(escposDriver()->counters().documentCounter) : -1;
    }
    int storedNumber() const { return lastDocument() ? lastDocument()->totalDocNum.value() : -1; }
    int journalLines(const char *kind) const
    {
        return testsupport::readAll(journalFilePath()).count(QByteArray(kind) + ';');
    }
    // Cash in or out by its keys and the amount (empty: the drawer's cash as offered).
    void moveCash(bool in, const QString &amount)
    {
        const int before = documents();
        keyAndPrint(Qt::Key_F6, in ? Qt::ControlModifier : Qt::ShiftModifier);
        ASSERT_EQ(screen(), window->cashInOutScreen()) << seen();
        type(amount);
        enter();
        ASSERT_TRUE(documentsReach(before + 1)) << seen();
        ASSERT_TRUE(onReceiptScreen());
    }
    // The report menu's item; the menu stays after the report, Escape leaves it.
    void report(Qt::Key item)
    {
        const int before = documents();
        keyAndPrint(Qt::Key_F5, Qt::AltModifier);
        ASSERT_EQ(screen(), window->reportMenuScreen()) << seen();
        keyAndPrint(item);
        ASSERT_TRUE(documentsReach(before + 1)) << seen();
        if (item == Qt::Key_3) {
            // The demo's card terminal closes its day after the Z report;
            // its answer goes with Escape.
            ASSERT_TRUE(terminalDayClosed()) << seen();
            keyAndPrint(Qt::Key_Escape);
        }
        keyAndPrint(Qt::Key_Escape);
        ASSERT_TRUE(onReceiptScreen());
    }
};

TEST_P(ShiftDocumentsTest, EachStoredDocumentCarriesTheNumberTheDeviceGaveIt)
{
    // A void first: on a fresh register the next number follows its last.
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
    const int before = documents();
    const int nextBeforeVoid = deviceNext();
    keyAndPrint(Qt::Key_F2, Qt::ControlModifier);
    ASSERT_TRUE(documentsReach(before + 1)) << seen();
    // The Shtrih-M cancel takes a number of its own; the ESC/POS void none.
    EXPECT_EQ(storedNumber(), printer() == DeskPrinter::Shtrih ? deviceLast() : nextBeforeVoid) << "void";

    ASSERT_NO_FATAL_FAILURE(moveCash(true, QStringLiteral("100")));
    EXPECT_EQ(storedNumber(), deviceLast()) << "cash in";
    ASSERT_NO_FATAL_FAILURE(moveCash(false, QStringLiteral("30")));
    EXPECT_EQ(storedNumber(), deviceLast()) << "cash out";
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("100"), QStringLiteral("10.10")));
    EXPECT_EQ(storedNumber(), deviceLast()) << "sale";
    ASSERT_NO_FATAL_FAILURE(report(Qt::Key_2));
    EXPECT_EQ(storedNumber(), deviceLast()) << "X report";
    ASSERT_NO_FATAL_FAILURE(moveCash(false, QString()));
    EXPECT_EQ(storedNumber(), deviceLast()) << "cash out of the drawer";
    ASSERT_NO_FATAL_FAILURE(report(Qt::Key_3));
    EXPECT_EQ(storedNumber(), deviceLast()) << "Z report";
}

TEST_P(ShiftDocumentsTest, AZReportOfAShiftWithOnlyCashDocumentsIsBookedOnce)
{
    ASSERT_NO_FATAL_FAILURE(moveCash(true, QStringLiteral("100")));
    const BaseDocument *cashIn = lastDocument();
    const QString cashShift = cashIn->shift.value();
    ASSERT_NO_FATAL_FAILURE(moveCash(false, QString()));
    const int cashOutNumber = lastDocument()->documentNumber();
    EXPECT_EQ(lastDocument()->shift.value(), cashShift);

    ASSERT_NO_FATAL_FAILURE(report(Qt::Key_3));
    const auto *z = dynamic_cast<const ReportDocument *>(lastDocument());
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->type.value(), int(ReportSystem::DK_ZREPORT));
    EXPECT_FALSE(z->shift.value().isEmpty());
    EXPECT_EQ(z->shift.value(), cashShift) << "the Z and the shift's cash documents carry one shift id";
    EXPECT_EQ(z->documentNumber(), cashOutNumber + 1);
    EXPECT_EQ(journalLines("ZREPORT"), 1);
    EXPECT_EQ(documents(), 3);

    // The next sale takes a number of its own.
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("100"), QStringLiteral("10.10")));
    if (lastDocument()->shift.value() == z->shift.value())
        EXPECT_GT(lastDocument()->documentNumber(), z->documentNumber());
    EXPECT_EQ(journalLines("ZREPORT"), 1) << "booked once";
}

TEST_P(ShiftDocumentsTest, AfterTheZTheFirstDocumentOfANewDayBeginsThatDay)
{
    const QDate day1 = QDate::currentDate();
    QDateTime now(day1, QTime(12, 0));
    const struct ClockBack
    {
        ~ClockBack() { setShiftClock({}); }
    } clockBack;
    setShiftClock([&now] { return now; });
    const QString shift1 = day1.toString(QStringLiteral("yyMMdd"));
    const QString shift2 = day1.addDays(1).toString(QStringLiteral("yyMMdd"));
    // The Z reports a shift's report file holds.
    const auto zReports = [this](const QString &shift) {
        return testsupport::readAll(m_dir.file(QStringLiteral("reports/%1_01.xml").arg(shift))).count("type=\"zreport\"");
    };
    // A cash movement by its keys; a new day's store starts with it, so it
    // is waited for as the last document rather than counted.
    const auto move = [this](bool in, const QString &amount) {
        const QString before = lastDocumentId();
        keyAndPrint(Qt::Key_F6, in ? Qt::ControlModifier : Qt::ShiftModifier);
        ASSERT_EQ(screen(), window->cashInOutScreen()) << seen();
        type(amount);
        enter();
        ASSERT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return lastDocumentId() != before;
        }, testsupport::kDeviceMs)) << seen();
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
        deskkeys::settle();
        ASSERT_TRUE(onReceiptScreen());
    };

    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("100"), QStringLiteral("10.10")));
    ASSERT_EQ(cash->shift().shiftId(), shift1);
    // The demo takes a Z only with the drawer emptied.
    ASSERT_NO_FATAL_FAILURE(moveCash(false, QString()));
    ASSERT_NO_FATAL_FAILURE(report(Qt::Key_3));

    // The same day after its Z: the day and its totals go on.
    ASSERT_NO_FATAL_FAILURE(moveCash(true, QStringLiteral("50")));
    EXPECT_EQ(lastDocument()->shift.value(), shift1);
    EXPECT_EQ(cash->shift().shiftId(), shift1);
    EXPECT_EQ(cash->shift().dayTotals().saleCount, 1);
    EXPECT_EQ(cash->shift().dayTotals().cashInSum, CashCurrency(5000));

    // The next morning's cash documents and their cash-only Z are the new day's.
    now = QDateTime(day1.addDays(1), QTime(10, 0));
    ASSERT_NO_FATAL_FAILURE(move(true, QStringLiteral("500")));
    EXPECT_EQ(lastDocument()->shift.value(), shift2) << "cash in";
    EXPECT_EQ(cash->shift().shiftId(), shift2);
    EXPECT_EQ(cash->shift().dayTotals().saleCount, 0) << "the new day counts afresh";
    EXPECT_EQ(cash->shift().dayTotals().cashInSum, CashCurrency(50000));
    EXPECT_TRUE(journalFilePath().contains(shift2)) << journalFilePath().toStdString();
    ASSERT_NO_FATAL_FAILURE(moveCash(false, QString()));
    EXPECT_EQ(lastDocument()->shift.value(), shift2) << "cash out";
    ASSERT_NO_FATAL_FAILURE(report(Qt::Key_3));
    EXPECT_EQ(lastDocument()->shift.value(), shift2) << "Z report";
    EXPECT_EQ(zReports(shift1), 1) << "yesterday keeps its one Z";
    EXPECT_EQ(zReports(shift2), 1);

    // A sale the same morning stays in that day.
    ASSERT_NO_FATAL_FAILURE(sell({QStringLiteral("1001")}));
    ASSERT_NO_FATAL_FAILURE(pay(QStringLiteral("100"), QStringLiteral("10.10")));
    EXPECT_EQ(lastDocument()->shift.value(), shift2);
    EXPECT_EQ(cash->shift().dayTotals().cashInSum, CashCurrency(50000)) << "the day's totals are kept";
    EXPECT_EQ(cash->shift().dayTotals().saleCount, 1);
}

INSTANTIATE_TEST_SUITE_P(Printers, ShiftDocumentsTest, ::testing::Values(DeskPrinter::Escpos, DeskPrinter::Shtrih),
                         [](const ::testing::TestParamInfo<DeskPrinter> &info) {
                             return std::string(info.param == DeskPrinter::Escpos ? "EscposTest" : "ShtrihSimulator");
                         });

} // namespace
