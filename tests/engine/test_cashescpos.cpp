// The demo desk's printer: the engine on the ESC/POS test model with the
// printer keys of demo/config.ini, a sale of two goods paid in cash with
// change, printed into the file and booked as the cut goes out.

#include "enginefixture.h"
#include "printerwaits.h"
#include "support/demodesk.h"

#include "core/utcclock.h"
#include "fiscal/escpos/fiscal.h"
#include "receipt/paymentset.h"
#include "reportsystem/receiptdocument.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextCodec>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The [FISCAL_PRINTER] section of the demo configuration, as the newcomer runs it.
QByteArray demoPrinterSection()
{
    const QByteArray all = testsupport::readAll(QStringLiteral(VENDRA_SOURCE_DIR "/demo/config.ini"));
    const int start = all.indexOf("[FISCAL_PRINTER]");
    if (start < 0)
        return QByteArray();
    const int end = all.indexOf("\n[", start + 1);
    return all.mid(start, end < 0 ? -1 : end - start + 1) + "\n";
}

constexpr qint64 kNow = 1798365600;

class CashEscposTest : public EngineFixture
{
protected:
    QByteArray config() const override
    {
        return "[CASH]\nShiftCashierLogic=1\n" + demoPrinterSection()
               + "[PAYMENT]\nPayment0=Наличными, EMPTY, 0\nSinglePayType=0\n";
    }
    void SetUp() override
    {
        UtcClock::setSource([] { return kNow; });
        EngineFixture::SetUp();
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        UtcClock::setSource(nullptr);
    }
    bool printerIdle()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning();
        }, 20000);
    }
    escpos::Fiscal *driver() { return static_cast<escpos::Fiscal *>(cash->fiscalPrinter().driver()); }
    QByteArray printed() const { return testsupport::readAll(m_dir.file(QStringLiteral("printer.prn"))); }
};

TEST_F(CashEscposTest, SaleOfTwoGoodsPaidInCashIsPrintedIntoTheFileAndBookedAtTheCut)
{
    ASSERT_FALSE(demoPrinterSection().isEmpty());
    ASSERT_NE(driver(), nullptr) << logText().toStdString();
    ASSERT_EQ(driver()->model(), escpos::Exchange::ModelTest);
    ASSERT_TRUE(printerIdle());
    const QByteArray startUp = printed();

    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(cash->dispatchCode(sixPackBarcode()));
    ASSERT_TRUE(printerIdle());
    const int total = 8990 + 6 * 5000;
    const QString shift = receipt().shiftId();
    ASSERT_EQ(receipt().receiptTotal(0).value(), total);
    EXPECT_EQ(driver()->counters().totalSaleReceipts, 0);

    // The desk books the receipt once its cut is on paper, not before.
    QByteArray paperAtBooking;
    QObject::connect(&cash->fiscalPrinter(), &FiscalPrinter::endReceiptDone, [&] { paperAtBooking = printed(); });
    PaymentSet paid;
    paid.setAmount(0, CashCurrency(50000));
    cash->prepareReceiptProcessing(paid);
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->docStorage().documentCount() == 1;
    }, 20000)) << logText().toStdString();
    ASSERT_TRUE(printerIdle());
    EXPECT_TRUE(paperAtBooking.contains("\x1dV")) << "booked after the cut went out";

    const EscposCounters &c = driver()->counters();
    EXPECT_EQ(c.totalSaleReceipts, 1);
    EXPECT_EQ(c.documentCounter, 1);
    EXPECT_EQ(c.cashInDrawer.value(), total);
    EXPECT_EQ(c.shiftSalesByPayment[0].value(), total);
    EXPECT_EQ(c.receiptState, EscposCounters::NoReceipt);
    EXPECT_TRUE(c.isShiftOpen());
    // The closed document no longer holds the window on the close screen.
    EXPECT_TRUE(cash->isFiscalPrinterIdle());

    // Start-up asked the printer's state: initialisations only.
    EXPECT_EQ(startUp, QByteArray("\x1b@\x1b@"));

    using demodesk::paperLine;
    const QByteArray expected = demodesk::firstCashSale(
        shift, "Иванова",
        paperLine("Молоко") + paperLine("                       1 X 89.90") + paperLine("                           89.90")
            + paperLine("Ставка НДС 22%             16.21") + paperLine("Вода 6 шт")
            + paperLine("                       6 X 50.00") + paperLine("                          300.00")
            + paperLine("Ставка НДС 22%             54.10"),
        "389.90", paperLine(" НАЛИЧНЫМИ               =500.00") + paperLine("СДАЧА                    =110.10"), kNow);
    EXPECT_EQ(printed().mid(startUp.size()), expected);
}

TEST_F(CashEscposTest, CountersThatCannotBeWrittenAreReportedToTheCashier)
{
    ASSERT_NE(driver(), nullptr);
    ASSERT_TRUE(printerIdle());
    EscposCounters &c = driver()->counters();
    // The next generation's name is taken by a folder: the record cannot be written.
    ASSERT_TRUE(QDir().mkpath(c.dataFileName(c.nextGeneration())));
    window->messages.clear();
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    PaymentSet paid;
    paid.setAmount(0, CashCurrency(10000));
    cash->prepareReceiptProcessing(paid); // the items are booked as the receipt is laid out
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return !window->messages.isEmpty();
    }, 20000));
    EXPECT_EQ(window->messages.last().text,
              QStringLiteral("Ошибка записи на жесткий диск. Обратитесь к обслуживающему персоналу."));
    EXPECT_TRUE(logText().contains(QStringLiteral("Error: write to %1 failed.").arg(c.name())));
}

TEST_F(CashEscposTest, AFirstReceiptTheRegisterCountedBeforeAStopIsBookedAtTheRestart)
{
    ASSERT_NE(driver(), nullptr);
    ClosedReceiptRecord::Entry entry;
    ASSERT_TRUE(handOverReceipt(*cash, milkBarcode(), &entry));
    // A register without documents reports 9999; its first document makes it 0.
    ASSERT_EQ(entry.deviceDocumentCounter, 9999);
    FiscalPrinter &printer = cash->fiscalPrinter();
    ASSERT_TRUE(printer.printRecCashIn(CashCurrency(100)));
    ASSERT_TRUE(printer.cutReceipt(true));
    ASSERT_TRUE(printer.startTasks());
    ASSERT_TRUE(printerIdle());
    ASSERT_EQ(printer.getDocumentCounter(), 0);

    startEngine();
    ASSERT_TRUE(printerIdle());
    settle();
    expectBookedAtStart(*cash, entry.receiptUuid);
}

// The register's numbers run 0..9999: the receipts on either side of the
// wrap are booked under the numbers on their paper, never as 10000.
TEST_F(CashEscposTest, ReceiptsAcrossTheRegistersLastNumberAreBookedUnderTheirPrintedNumbers)
{
    ASSERT_NE(driver(), nullptr);
    ASSERT_TRUE(printerIdle());
    EscposCounters &c = driver()->counters();
    c.documentCounter = 9998;
    ASSERT_TRUE(c.save());
    const struct
    {
        int booked;
        const char *paper;
    } rows[] = {{9999, "#9999"}, {0, "#0000"}, {1, "#0001"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.paper);
        const int stored = cash->docStorage().documentCount();
        const int paperBefore = printed().size();
        ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
        ASSERT_TRUE(printerIdle());
        PaymentSet paid;
        paid.setAmount(0, CashCurrency(10000));
        cash->prepareReceiptProcessing(paid);
        ASSERT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return cash->docStorage().documentCount() == stored + 1;
        }, 20000)) << logText().right(3000).toStdString();
        ASSERT_TRUE(printerIdle());
        EXPECT_TRUE(printed().mid(paperBefore).contains(row.paper));
        const auto *document = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(stored));
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->totalDocNum.value(), row.booked);
    }
}

// The printer is a FIFO read here: the device that stops reading after the
// receipt's total, as a printer that goes away mid-receipt.
class CashEscposFifoTest : public EngineFixture
{
protected:
    QByteArray config() const override
    {
        return "[CASH]\nShiftCashierLogic=1\n[FISCAL_PRINTER]\nType=ESCPOS\nModel=TEST\nDevice="
               + m_dir.file(QStringLiteral("printer.fifo")).toUtf8()
               + "\n[PAYMENT]\nPayment0=Наличными, EMPTY, 0\nSinglePayType=0\n";
    }
    void beforeInit() override
    {
        // A write to the FIFO nobody reads fails instead of ending the test.
        std::signal(SIGPIPE, SIG_IGN);
        const QByteArray path = QFile::encodeName(m_dir.file(QStringLiteral("printer.fifo")));
        if (m_reader < 0) {
            ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
            openReader();
        }
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        if (m_reader >= 0)
            ::close(m_reader);
    }
    void openReader()
    {
        const QByteArray path = QFile::encodeName(m_dir.file(QStringLiteral("printer.fifo")));
        m_reader = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(m_reader, 0);
    }
    // What the device has been sent since the last call.
    QByteArray drain()
    {
        QByteArray bytes;
        char buffer[4096];
        for (;;) {
            const ssize_t n = m_reader < 0 ? -1 : ::read(m_reader, buffer, sizeof buffer);
            if (n <= 0)
                return bytes;
            bytes.append(buffer, int(n));
        }
    }
    escpos::Exchange *driver() { return static_cast<escpos::Exchange *>(cash->fiscalPrinter().driver()); }

    int m_reader = -1;
};

// The register counted the receipt at its total and the next line failed:
// the cashier is told once that it is booked, sees the change, and its copy
// prints whole once the device reads again; never "Чек не напечатан".
TEST_F(CashEscposFifoTest, AReceiptCountedAtItsTotalWhoseLaterLinesFailIsBookedAndItsCopyPrinted)
{
    ASSERT_NE(driver(), nullptr);
    drain();
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        drain();
        return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning();
    }, 20000));
    window->messages.clear();
    PaymentSet paid;
    paid.setAmount(0, CashCurrency(10000));
    cash->prepareReceiptProcessing(paid);
    enum { Reading, Stopped, ReadingAgain } phase = Reading;
    QByteArray before;
    QByteArray after;
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        if (phase == Reading) {
            before += drain();
            if (before.contains("ИТОГ")) {
                ::close(m_reader);
                m_reader = -1;
                phase = Stopped;
            }
        } else if (phase == Stopped) {
            // The write after the total failed: the device is back for what follows.
            if (!driver()->isQueueRunning()) {
                openReader();
                phase = ReadingAgain;
            }
        } else {
            after += drain();
        }
        return phase == ReadingAgain && cash->docStorage().documentCount() == 1 && !cash->fiscalPrinter().isBusy()
               && after.contains("\x1dV");
    }, 20000)) << logText().right(3000).toStdString();
    EXPECT_FALSE(before.contains("ПРОДАЖА")) << "the paper stopped at the total";
    EXPECT_EQ(after.count(QByteArray("КОПИЯ ЧЕКА")), 1);
    EXPECT_EQ(after.count("\x1dV"), 1);
    EXPECT_EQ(testsupport::readAll(journalFilePath()).count("RECEND;"), 1);
    EXPECT_EQ(receipt().itemCount(), 0);
    QStringList texts;
    for (const FakeWindow::Message &m : window->messages)
        texts << m.text;
    EXPECT_EQ(texts, QStringList{QStringLiteral("Чек зарегистрирован в ККТ, но напечатан не полностью.\n"
                                                "Напечатана копия чека.\nСдача: 10.10")});
}

// The day the standard rate changed: the stored document keeps the rate and
// amount the paper shows, whatever rate the goods record carries.
struct VatDateCase
{
    const char *name;
    QDate date;
    const char *paperLine;
    int rate;
    int amount;
};

class CashEscposVatTest : public CashEscposTest, public ::testing::WithParamInterface<VatDateCase>
{
protected:
    void SetUp() override
    {
        const qint64 noon = QDateTime(GetParam().date, QTime(12, 0), Qt::LocalTime).toSecsSinceEpoch();
        UtcClock::setSource([noon] { return noon; });
        EngineFixture::SetUp();
    }
};

TEST_P(CashEscposVatTest, TheDocumentKeepsTheRateAndAmountOnThePaper)
{
    ASSERT_NE(driver(), nullptr);
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode())); // the goods record says 20 %
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(payInCashAndWait(*cash, 10000)) << logText().right(3000).toStdString();

    EXPECT_TRUE(printed().contains(demodesk::paperLine(GetParam().paperLine)));
    const auto *document = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(0));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->items().size(), 1);
    EXPECT_EQ(document->items().at(0).vatRate().value(), GetParam().rate);
    EXPECT_EQ(document->items().at(0).vatAmount().value(), GetParam().amount);
}

INSTANTIATE_TEST_SUITE_P(AcrossTheRateChange, CashEscposVatTest,
                         ::testing::Values(VatDateCase{"LastDayOf2025", QDate(2025, 12, 31),
                                                       "Ставка НДС 20%             14.98", 2000, 1498},
                                           VatDateCase{"FirstDayOf2026", QDate(2026, 1, 1),
                                                       "Ставка НДС 22%             16.21", 2200, 1621}),
                         [](const ::testing::TestParamInfo<VatDateCase> &info) { return std::string(info.param.name); });

} // namespace
