// The engine's picture of the printer: the status answer, the not-ready
// road, the clock, the shift check before a receipt and the document number.

#include "enginefixture.h"
#include "support/fastshtrih.h"

#include "exchange/egaismodule.h"
#include "exchange/exchangemodule.h"
#include "reportsystem/receiptdocument.h"
#include "shtrihsim/shtrihsimulator.h"

#include <QMetaMethod>

#include <functional>

namespace {

// Every test starts with the engine's first exchange with the printer finished, because SetUp
// waits for it after the base class has started the engine. Whatever a test then changes in the
// simulator reaches the engine only with a new status answer, which is what refreshStatus() is
// for.
class PrinterStatusTest : public EngineFixture
{
protected:
    // Text appended after the printer section, so a derived fixture can add sections of its own
    // without repeating the rest.
    virtual QByteArray extraConfig() const { return QByteArray(); }
    QByteArray config() const override
    {
        return QByteArray("[CASH]\nShiftCashierLogic=1\n[FISCAL_PRINTER]\nType=SHTRIHM\nModel=SHTRIH_M_01F\nDevice=")
               + sim.portName().toUtf8() + "\n" + extraConfig();
    }
    void SetUp() override
    {
        // The model, factory number and storage number are set before the start, so that the first
        // status answer already carries them.
        sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
        sim.setFactoryNumber(123456);
        sim.setFnNumber("9999078900012345");
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        EngineFixture::SetUp();
        ASSERT_TRUE(printerIdle());
    }
    void beforeInit() override { useFastShtrihDriver(cash->fiscalPrinter()); }
    bool printerIdle()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning();
        }, 20000);
    }
    // Asks for the status and waits for its answer.
    void refreshStatus()
    {
        cash->queryPrinterStatus();
        // A fatal failure here returns from this helper only; the calling test goes on and fails
        // at its own checks.
        ASSERT_TRUE(printerIdle());
    }

    ShtrihSimulator sim;
};

// The engine holds the numbers of the next shift and the next document, each one above what the
// printer reports. The same factory number 123456 is padded with zeros to 16 digits for the
// exchange and to 20 digits for EGAIS.
TEST_F(PrinterStatusTest, TheStatusAnswerNumbersTheShiftAndTheDevice)
{
    EXPECT_EQ(cash->shift().shiftNumber(), sim.lastShiftNumber() + 1);
    EXPECT_EQ(cash->shift().documentNumber(), sim.documentNumber() + 1);
    EXPECT_EQ(cash->exchangeModule().fiscalDriveNumber(), QStringLiteral("0000000000123456"));
    EXPECT_EQ(cash->egaisModule().deviceNumber(), QStringLiteral("00000000000000123456")) << "the factory number";
}

class FnNumberStatusTest : public PrinterStatusTest
{
protected:
    QByteArray extraConfig() const override { return "[EGAIS]\nUseFnNumber=1\n"; }
};

// The setting changes the EGAIS number only; the exchange module keeps the padded factory number.
TEST_F(FnNumberStatusTest, EgaisChequesCarryTheFiscalStorageNumberWhenAskedTo)
{
    EXPECT_EQ(cash->egaisModule().deviceNumber(), QStringLiteral("9999078900012345"));
    EXPECT_EQ(cash->exchangeModule().fiscalDriveNumber(), QStringLiteral("0000000000123456"));
}

TEST_F(PrinterStatusTest, APrinterWithoutPaperStopsTheCloseAndItsFirstLineReachesTheStatusLine)
{
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    // Cleared so that the wait below ends on the message of this close and not on one left from
    // the start.
    window->messages.clear();
    window->statusTop.clear();
    // Clears one bit and keeps the other flags as they were, so the missing tape is the only thing
    // that differs from a ready printer.
    sim.setStatusFlags(sim.statusFlags() & ~0x0080); // no receipt tape
    PaymentSet payments;
    payments.setAmount(0, CashCurrency(8990));
    cash->prepareReceiptProcessing(payments);
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return !window->messages.isEmpty();
    }, 20000));
    // A reference into the window's list, so all its checks come before the answer, which may
    // change that list.
    const FakeWindow::Message &m = window->messages.first();
    EXPECT_EQ(m.title, QStringLiteral("Внимание"));
    EXPECT_EQ(m.text, QStringLiteral("Принтер не готов\n\nОтсутствует чековая лента"));
    EXPECT_EQ(m.mask, 2);
    EXPECT_EQ(m.button2, QStringLiteral("Отмена/Продолжить"));
    EXPECT_FALSE(m.hasHandler);
    // The refused close must give the engine back to the cashier: no mode is left active, the line
    // is still in the receipt and the register printed nothing.
    EXPECT_TRUE(cash->modeGuard().isPassive());
    EXPECT_EQ(receipt().itemCount(), 1);
    EXPECT_TRUE(sim.fiscalReceipts().isEmpty());

    // Closing the message asks for the status: its text, without the empty
    // line it starts with, goes to the status line.
    EXPECT_TRUE(window->statusTop.isEmpty());
    window->answerMessage(false);
    ASSERT_TRUE(printerIdle());
    settle();
    EXPECT_EQ(window->statusTop, QStringLiteral("Отсутствует чековая лента"));

    // With the paper back the same receipt closes, once.
    sim.setStatusFlags(sim.statusFlags() | 0x0080);
    // The same payments are handed over again. One fiscal receipt in total shows that the first
    // attempt left none behind.
    cash->prepareReceiptProcessing(payments);
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->docStorage().documentCount() == 1;
    }, 20000)) << logText().toStdString();
    EXPECT_EQ(sim.fiscalReceipts().size(), 1);
    EXPECT_EQ(receipt().itemCount(), 0);
}

// Connections to the printer's completion, counted the way Qt counts them.
struct ReceiverCount : QObject
{
    // Counts the slots connected to commandDone. QObject::receivers() is protected, but naming it
    // through a derived class passes the access check and still yields a pointer to a QObject
    // member, which can be called on the printer. The code digit in front of the signature gives
    // the text the form that SIGNAL() produces and receivers() expects.
    static int of(const FiscalPrinter &printer)
    {
        // receivers() takes a signature; take it from the signal itself so the compiler checks the name.
        const QByteArray signal = QByteArray::number(QSIGNAL_CODE)
                                  + QMetaMethod::fromSignal(&FiscalPrinter::commandDone).methodSignature();
        return (printer.*(&ReceiverCount::receivers))(signal.constData());
    }
};

// Both calls are made before events are processed, so the second meets the first still under way.
// With two connections the finish slot would run twice for one completion; with one that never
// disconnects it would also run after later, unrelated commands.
TEST_F(PrinterStatusTest, APrinterOperationStartedTwiceConnectsItsFinishSlotOnce)
{
    const struct
    {
        const char *name;
        std::function<void()> start;
    } operations[] = {
        {"status query", [&] { cash->queryPrinterStatus(); }},
        {"cash reading before a service refund", [&] { cash->prepareServiceRetClose(); }},
    };
    for (const auto &op : operations) {
        ASSERT_EQ(ReceiverCount::of(cash->fiscalPrinter()), 0) << op.name;
        op.start();
        op.start();
        EXPECT_EQ(ReceiverCount::of(cash->fiscalPrinter()), 1) << op.name;
        ASSERT_TRUE(printerIdle()) << op.name;
        EXPECT_EQ(ReceiverCount::of(cash->fiscalPrinter()), 0) << op.name << ": the finish slot dropped itself";
    }
}

// Showing a message disconnects the finish slot at once, while the printer may still be busy with
// the command. The completion that arrives later must find nobody listening.
TEST_F(PrinterStatusTest, AfterAMessageAbandonsAnOperationItsFinishSlotNeverRuns)
{
    cash->queryPrinterStatus();
    ASSERT_EQ(ReceiverCount::of(cash->fiscalPrinter()), 1);
    cash->showMessage(QStringLiteral("Принтер не отвечает"));
    EXPECT_EQ(ReceiverCount::of(cash->fiscalPrinter()), 0);
    ASSERT_TRUE(printerIdle());

    // The status slot would number the device for the back office again.
    cash->exchangeModule().setFiscalDriveNumber(QStringLiteral("abandoned"));
    emit cash->fiscalPrinter().commandDone(0);
    EXPECT_EQ(cash->exchangeModule().fiscalDriveNumber(), QStringLiteral("abandoned"));
}

// The shift has no factory number, shown as -1, until its first item. That item also gives the
// receipt its document number, shift id and cashier.
TEST_F(PrinterStatusTest, TheFirstItemOfAShiftRecordsThePrintersFactoryNumber)
{
    ASSERT_EQ(cash->shift().printerFactoryNumber(), -1);
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    EXPECT_EQ(cash->shift().printerFactoryNumber(), 123456);
    EXPECT_TRUE(logText().contains(QStringLiteral("Установка заводского номера ФР смены: 123456")));
    EXPECT_EQ(receipt().documentNumber(), int(cash->docNumber().value()));
    EXPECT_EQ(receipt().shiftId(), cash->shift().shiftId());
    EXPECT_EQ(receipt().cashierName(), QStringLiteral("Иванова"));
}

// Each case sets up one obstacle and checks both the returned value and the commands that reached
// the printer, so a refusal that still sent one would be noticed. The open engine shift comes last
// because nothing in the loop closes it again.
TEST_F(PrinterStatusTest, ThePrinterClockIsSetOnlyBetweenShifts)
{
    const struct
    {
        const char *name;
        std::function<void()> prepare;
        bool sets;
    } cases[] = {
        {"both shifts closed", [] {}, true},
        {"printer shift open", [&] { sim.setShiftOpen(true); }, false},
        {"printer shift over 24 hours", [&] { sim.setMode(3); }, false},
        {"engine shift open",
         [&] {
             // A first item opens the shift, its booking makes it count as open.
             ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
             cash->shift().registerReceipt(PaymentSet(), CashCurrency(8990), CashCurrency(0), 0, false);
             ASSERT_TRUE(cash->shift().isOpen());
         },
         false},
    };
    for (const auto &c : cases) {
        sim.setShiftOpen(false);
        refreshStatus();
        c.prepare();
        // The engine judges the printer's shift by the last status answer, so the state just
        // prepared counts only after another query.
        refreshStatus();
        // The simulator counts from its start, so each case compares the difference: one more of
        // each command when the clock is set, none otherwise.
        const int times = sim.countReceived(0x21);
        const int dates = sim.countReceived(0x22);
        EXPECT_EQ(cash->slotSyncFiscalPrinterTime(), c.sets) << c.name;
        ASSERT_TRUE(printerIdle()) << c.name;
        EXPECT_EQ(sim.countReceived(0x21) - times, c.sets ? 1 : 0) << c.name;
        EXPECT_EQ(sim.countReceived(0x22) - dates, c.sets ? 1 : 0) << c.name;
    }
}

// The refusal comes before the receipt is touched: no line, no cashier name, no document number
// used and no shift opened.
TEST_F(PrinterStatusTest, AShiftOver24HoursAsksForTheZReportBeforeTheFirstItem)
{
    sim.setShiftOpen(true);
    sim.setMode(3);
    refreshStatus();
    const unsigned number = cash->docNumber().value();
    EXPECT_FALSE(cash->productCode(QStringLiteral("1001")));
    ASSERT_EQ(window->messages.size(), 1);
    const FakeWindow::Message &m = window->messages.first();
    EXPECT_EQ(m.title, QStringLiteral("Внимание"));
    EXPECT_EQ(m.text, QStringLiteral("Для продолжения работы необходимо снять Z отчет"));
    EXPECT_EQ(m.mask, 2);
    EXPECT_EQ(m.button2, QStringLiteral("Отмена/Продолжить"));
    EXPECT_EQ(receipt().itemCount(), 0);
    EXPECT_TRUE(receipt().cashierName().isEmpty()) << "the receipt is not prepared";
    EXPECT_EQ(cash->docNumber().value(), number);
    EXPECT_FALSE(cash->shift().isOpen());
}

class DocNumberTest : public EngineFixture
{
protected:
    // Stores documents numbered 1 to n, so the next free number is n + 1.
    void storeDocuments(int n)
    {
        for (int i = 0; i < n; ++i)
            cash->docStorage().addDocument(new ReceiptDocument(QStringLiteral("260101"), 1, i + 1, i + 1, 1, QString(),
                                                               ReportSystem::DK_SALE, QString(), QDateTime(), QString()));
    }
};

// With twelve documents stored the lowest valid number is 13. A number ahead, such as 20, is
// accepted as it is. A 5 is invalid both times: without repair it stays 5, with repair it becomes
// 13, and the call still returns false to tell that the number had been wrong.
TEST_F(DocNumberTest, ANumberBehindTheStoredDocumentsIsRaisedOnlyWhenRepairing)
{
    storeDocuments(12);
    const struct
    {
        unsigned number;
        bool repair;
        bool valid;
        unsigned after;
        const char *line;
    } cases[] = {
        {13, true, true, 13, nullptr},
        {20, false, true, 20, nullptr},
        {5, false, false, 5, "Document value [5] is less than value from docstorage [13]"},
        {5, true, false, 13, "Document wrong value [5], set value from docstorage [13]"},
    };
    for (const auto &c : cases) {
        cash->docNumber().setValue(c.number);
        // The log only grows, so the text after this position is what the current case wrote.
        const int logSize = logText().size();
        EXPECT_EQ(cash->validateDocNumber(c.repair), c.valid) << c.number << c.repair;
        EXPECT_EQ(cash->docNumber().value(), c.after) << c.number << c.repair;
        const QString written = logText().mid(logSize);
        if (c.line) {
            EXPECT_TRUE(written.contains(QLatin1String(c.line))) << written.toStdString();
            EXPECT_TRUE(written.contains(QLatin1String("CashUniqdoc"))) << written.toStdString();
        } else {
            EXPECT_FALSE(written.contains(QLatin1String("docstorage"))) << written.toStdString();
        }
    }
}

// The cases build on each other: the first shift has the stored date and keeps 7, the second has
// another date and starts again at 1.
TEST_F(DocNumberTest, ANewShiftOfAnotherDayStartsTheDocumentNumbersAgain)
{
    cash->docNumber().setDateText(QStringLiteral("260101"));
    cash->docNumber().setValue(7);
    const struct
    {
        const char *shiftId;
        bool reset;
        unsigned after;
        const char *line;
    } cases[] = {
        {"260101", false, 7, "reset DocNumber:NO shift:260101"},
        {"260102", true, 1, "reset DocNumber:YES shift:260102"},
    };
    for (const auto &c : cases) {
        const int logSize = logText().size();
        EXPECT_EQ(cash->onStartNewShift(QLatin1String(c.shiftId)), c.reset) << c.shiftId;
        EXPECT_EQ(cash->docNumber().value(), c.after) << c.shiftId;
        EXPECT_TRUE(logText().mid(logSize).contains(QLatin1String(c.line))) << c.shiftId;
    }
    EXPECT_TRUE(window->messages.isEmpty()) << "there is room on the disk";
}

} // namespace
