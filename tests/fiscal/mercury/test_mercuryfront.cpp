/*
 * Drives a FiscalPrinter front against a simulated Mercury register and checks both sides: what
 * the simulator recorded and what the front reported through its signals. A test first queues work
 * with calls such as openDocument and printRecItem, then the fixture's run starts the queue and
 * waits for its outcome. The signal handlers append to done and errors, and run judges an outcome
 * by how those two lists have grown. The two tests without the fixture build their own front, one
 * with a password that makes init fail and one with a simulator in a separate process that can be
 * killed.
 */
#include "fiscal/fiscalprinter.h"
#include "fiscal/mercury/fp_mercury.h"
#include "fiscal/registercache.h"
#include "mercurysim/mercurysimulator.h"
#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"
#include "receipt/printeroperations.h"
#include "support/simulatorprogram.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>

namespace {

// Goes to both the simulator and the front, which have to agree on it. Four digits is the form
// that isMercuryPassword accepts.
const QString kPassword = QStringLiteral("1234");

// The front with a Mercury driver whose protocol times are shortened.
void registerFastMercury(FiscalPrinter &front, int silenceMs = 400)
{
    // The creator runs after this function has returned, so silenceMs is copied while front is
    // held by reference and must still exist then. The password is read when the creator runs, so
    // it may be set after this call but has to be set before init.
    front.setDriverCreator(QStringLiteral("MERCURY"), [&front, silenceMs](bool debug, const QString &folder, const QString &) {
        auto *driver = new FP_Mercury(debug, folder);
        driver->setPassword(front.devicePasswordText());
        FP_MercuryExchange::Timings t;
        // Only these two times are changed. The silence limit ends a list whose answer is lost, so
        // 400 ms lets that case of the void test finish far inside run's 10 seconds.
        t.queueTickMs = 20;
        t.silenceMs = silenceMs;
        driver->setTimings(t);
        return static_cast<AbstractFiscal *>(driver);
    });
}

class MercuryEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The third argument is the type's code at the device. Cash has 0 and the card 1, the same
        // numbers that payments uses as indexes.
        addPaymentType(cashPaymentTypeName(), 0, 0, false);
        addPaymentType(QString::fromUtf8("Банковская карта"), 0, 1, false);
        sim.setPassword(kPassword.toLatin1());
        // The port name is asked for only after a successful start, as the front has to open the
        // port that the simulator serves.
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        connectFront(sim.portName());
    }

    // Stays void because the ASSERT macros return without a value. A fatal failure here still
    // keeps the test body from running, since the call comes from SetUp.
    void connectFront(const QString &port)
    {
        registerFastMercury(front);
        front.setDevicePasswordText(kPassword);
        ASSERT_TRUE(front.init(QStringLiteral("MERCURY"), QStringLiteral("MERCURY_MSK"), port, 115200, false, dir.path()));
        // Connected before the first run, which can see an outcome only through these two lists.
        QObject::connect(&front, &FiscalPrinter::commandDone, [this](int code) { done << code; });
        QObject::connect(&front, &FiscalPrinter::setErrMessage, [this](const QString &text, int) { errors << text; });
        ASSERT_TRUE(front.getPrinterReady());
        // The preparation list is executed here, so a test begins with one 0 already in done. That
        // is why run compares sizes and does not look for an empty list.
        ASSERT_TRUE(run());
    }

    // Executes what has been queued. The result is true only for a new code 0 without a new error;
    // a refused start, a timeout, an error text or another code gives false.
    bool run(int ms = 10000)
    {
        // Both sizes are taken before the start, so an outcome that arrives during the start call
        // itself is still counted as new.
        const int before = done.size();
        const int errorsBefore = errors.size();
        if (!front.startIfReadyPrint())
            return false;
        // Either signal ends the wait, so a failing list returns at once and does not use up ms.
        const bool ended =
            testsupport::waitFor([&] { return done.size() > before || errors.size() > errorsBefore; }, ms);
        return ended && errors.size() == errorsBefore && done.size() > before && done.last() == 0;
    }

    // Amounts are in hundredths: payments(12585, 10000) is 125.85 in cash and 100.00 by card.
    static PaymentSet payments(qint32 cash, qint32 card)
    {
        PaymentSet set;
        set.setAmount(0, CashCurrency(cash));
        set.setAmount(1, CashCurrency(card));
        return set;
    }

    // Only queues the receipt; the caller still has to call run. FDK_SALE gives the two items
    // worth 225.85, and any other kind gives a refund of one item at 45.50, so the payments passed
    // in should add up to that sum.
    bool sale(int kind, qint32 cash, qint32 card)
    {
        bool ok = front.openDocument(kind, QStringLiteral("Ivanova"), QString());
        if (kind == FDK_SALE) {
            // The call stands to the left of && so that it is made even after an earlier failure.
            // With ok first, the remaining calls would be skipped.
            ok = front.printRecItem(QStringLiteral("Bread"), CashCurrency(4550), CashQuantity(2000), 1, 1, 1, QString(),
                                    0, 0, QString())
                 && ok;
            // Prices are in hundredths and quantities in thousandths: 8990 and 1500 mean 89.90 x
            // 1.5 = 134.85.
            ok = front.printRecItem(QStringLiteral("Milk"), CashCurrency(8990), CashQuantity(1500), 2, 2, 1, QString(),
                                    0, 0, QString())
                 && ok;
        } else {
            ok = front.printRecRefund(QStringLiteral("Bread"), CashCurrency(4550), CashQuantity(1000), 1, 1, 1,
                                      QString(), 0)
                 && ok;
        }
        return front.endFiscalDocument(payments(cash, card), CashCurrency(), QString(), QString()) && ok;
    }

    // The order of the members matters: front is destroyed before the simulator it is connected to
    // and before the directory it was given.
    testsupport::ScratchDir dir;
    MercurySimulator sim;
    FiscalPrinter front;
    QList<int> done;
    QStringList errors;
};

} // namespace

TEST_F(MercuryEndToEnd, SaleOfTwoItemsPaidCashAndCardAgreesWithTheRegisters)
{
    QSignalSpy closed(&front, &FiscalPrinter::endReceiptDone);
    // 2 x 45.50 + 1.5 x 89.90 = 225.85: 100.00 by card, 125.85 cash.
    ASSERT_TRUE(sale(FDK_SALE, 12585, 10000));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(sim.documents().size(), 1);
    const MercurySimulator::Document &d = sim.documents().first();
    EXPECT_EQ(d.type, 0);
    // The mode of an ordinary document; a cancel has 18 in the void test below.
    EXPECT_EQ(d.mode, 14);
    EXPECT_EQ(d.total, 22585);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(sim.cashierRegistered());
    EXPECT_EQ(sim.lastDocument(), 1);

    RegisterCache totals;
    // The cache is filled while the list runs and not by this call, so totals has to live until
    // run has returned.
    ASSERT_TRUE(front.getShiftTotalizers(totals));
    ASSERT_TRUE(run());
    // Compared with the simulator and with the literal, because the first check alone would also
    // pass if both sides held the same wrong amount.
    EXPECT_EQ(totals.salesRegisters[0].value(), sim.registerValue(0));
    EXPECT_EQ(totals.salesRegisters[0].value(), 22585);
    EXPECT_EQ(totals.salesPaymentSet.amount(0).value(), 12585);
    EXPECT_EQ(totals.salesPaymentSet.amount(1).value(), 10000);
}

TEST_F(MercuryEndToEnd, RefundByCardIsDocumentTypeTwelve)
{
    QSignalSpy closed(&front, &FiscalPrinter::endReceiptDone);
    // The kind queued is a plain refund. Paying it by card turns the document into type 12, and
    // the zero cash amount beside it does not prevent that.
    ASSERT_TRUE(sale(FDK_REFUND, 0, 4550));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(sim.documents().size(), 1);
    EXPECT_EQ(sim.documents().first().type, 12);
    EXPECT_EQ(sim.registerValue(36), 4550);
    EXPECT_EQ(sim.registerValue(7), 4550);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(MercuryEndToEnd, CancelSendsTheDocumentAndItsCancelAndCompletesOnlyTheCancel)
{
    QSignalSpy closed(&front, &FiscalPrinter::endReceiptDone);
    QSignalSpy cancelled(&front, &FiscalPrinter::cancelReceiptDone);
    ASSERT_TRUE(front.openDocument(FDK_SALE, QStringLiteral("Ivanova"), QString()));
    ASSERT_TRUE(front.printRecItem(QStringLiteral("Bread"), CashCurrency(4550), CashQuantity(1000), 1, 1, 1, QString(), 0,
                                   0, QString()));
    // No payment comes before the void, yet two documents go out: the receipt itself and then its
    // cancel.
    ASSERT_TRUE(front.printRecVoid());
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(sim.documents().size(), 2);
    EXPECT_EQ(sim.documents().at(1).mode, 18);
    EXPECT_TRUE(sim.documents().at(0).cancelled);
    EXPECT_EQ(cancelled.count(), 1);
    // The receipt was accepted by the device as well, so a completion reported for any accepted
    // document would show up here.
    EXPECT_EQ(closed.count(), 0);
}

TEST_F(MercuryEndToEnd, AVoidWhoseCancelFailsLeavesTheNextSaleToComplete)
{
    struct Case {
        const char *name;
        bool refused; // else the cancel's answer is lost
    };
    for (const Case &c : {Case{"refused", true}, Case{"lost", false}}) {
        SCOPED_TRACE(c.name);
        QSignalSpy closed(&front, &FiscalPrinter::endReceiptDone);
        QSignalSpy cancelled(&front, &FiscalPrinter::cancelReceiptDone);
        int documents = 0;
        // The document and its cancel both travel as 'S' frames. The fault is armed when the first
        // one arrives, so that it hits the second.
        auto connection = QObject::connect(&sim, &MercurySimulator::frameReceived, [&](char command) {
            if (command == 'S' && ++documents == 1) {
                if (c.refused)
                    sim.failCommand('S', 42);
                else
                    sim.loseAnswerOf('S');
            }
        });
        ASSERT_TRUE(front.openDocument(FDK_SALE, QStringLiteral("Ivanova"), QString()));
        ASSERT_TRUE(front.printRecItem(QStringLiteral("Bread"), CashCurrency(4550), CashQuantity(1000), 1, 1, 1,
                                       QString(), 0, 0, QString()));
        ASSERT_TRUE(front.printRecVoid());
        EXPECT_FALSE(run());
        // The handler captures documents and c by reference, so it has to go before they leave
        // scope, and before the next sale sends its own 'S' frame.
        QObject::disconnect(connection);
        EXPECT_EQ(cancelled.count(), 0);
        // Since run compares sizes, this only keeps old texts out of the failure message below.
        errors.clear();

        // A cancel still remembered from the failed void would be mixed up with this sale, which
        // must report its own completion exactly once.
        ASSERT_TRUE(sale(FDK_SALE, 22585, 0));
        ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(closed.count(), 1);
    }
}

TEST_F(MercuryEndToEnd, CashInAndOutMoveTheDrawer)
{
    ASSERT_TRUE(front.openDocument(FDK_CASH_IN, QStringLiteral("Ivanova"), QString()));
    ASSERT_TRUE(front.printRecCashIn(CashCurrency(150000)));
    // Follows the cash-in with no close call between them; both documents go out in one run. The
    // drawer ends at 1500.00 - 200.50 = 1299.50.
    ASSERT_TRUE(front.openDocument(FDK_CASH_OUT, QStringLiteral("Ivanova"), QString()));
    ASSERT_TRUE(front.printRecCashOut(CashCurrency(20050)));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sim.drawerCash(), 129950);
    ASSERT_EQ(sim.documents().size(), 2);
    EXPECT_EQ(sim.documents().at(0).type, 2);
    EXPECT_EQ(sim.documents().at(1).type, 3);

    RegisterCache totals;
    ASSERT_TRUE(front.getCashDiscountTotals(totals, 0));
    ASSERT_TRUE(run());
    EXPECT_EQ(totals.cashInDrawer.value(), 129950);
    EXPECT_EQ(front.getCurrencyRegister().value(), 129950);
}

TEST_F(MercuryEndToEnd, XThenZReport)
{
    QSignalSpy zDone(&front, &FiscalPrinter::printZreportDone);
    ASSERT_TRUE(sale(FDK_SALE, 22585, 0));
    ASSERT_TRUE(front.printXReport(QStringLiteral("Ivanova")));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sim.xReports(), 1);
    EXPECT_TRUE(sim.shiftOpen());
    ASSERT_TRUE(front.printZReport(QStringLiteral("Ivanova"), QString()));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(sim.zReports(), 1);
    EXPECT_EQ(zDone.count(), 1);
    EXPECT_FALSE(sim.shiftOpen());

    // The next receipt registers the cashier again.
    const int cashierBefore = sim.countReceived('1');
    ASSERT_TRUE(sale(FDK_SALE, 22585, 0));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    // A difference is compared because the first sale has already registered the cashier once.
    EXPECT_EQ(sim.countReceived('1'), cashierBefore + 1);
}

TEST_F(MercuryEndToEnd, NonFiscalTextIsPrintedInTextMode)
{
    ASSERT_TRUE(front.openDocument(FDK_NON_FISCAL, QStringLiteral("Ivanova"), QString()));
    ASSERT_TRUE(front.printLine_(QStringLiteral("Slip line one"), false));
    ASSERT_TRUE(front.printLine_(QStringLiteral("Line\ttwo\x1b"), false));
    ASSERT_TRUE(front.closeDocument(true));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    // The tab and the escape byte each come out as a blank, hence the blank at the end of the
    // second line.
    EXPECT_EQ(sim.printedLines(), (QStringList{QStringLiteral("Slip line one"), QStringLiteral("Line two ")}));
    EXPECT_TRUE(sim.documents().isEmpty());
    // Only the tail is compared, as the commands before it include those sent during SetUp.
    EXPECT_EQ(sim.receivedCommands().mid(sim.receivedCommands().size() - 3), (QList<char>{'6', 'R', 'a'}));
}

TEST_F(MercuryEndToEnd, ALateAnswerDuringASaleIsDropped)
{
    QSignalSpy closed(&front, &FiscalPrinter::endReceiptDone);
    // An answer to 'D' arrives ahead of the one to 'S'. The driver must match an answer to the
    // command it is waiting for, drop this one and go on.
    sim.strayAnswerBefore('S', 'D');
    ASSERT_TRUE(sale(FDK_SALE, 22585, 0));
    ASSERT_TRUE(run()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(sim.documents().size(), 1);
}

TEST(MercuryFrontPassword, AMissingOrMalformedPasswordNeverReachesTheDevice)
{
    for (const char *password : {"", "12a4", "00000"}) {
        SCOPED_TRACE(password);
        testsupport::ScratchDir dir;
        MercurySimulator sim;
        ASSERT_TRUE(sim.start());
        FiscalPrinter front;
        registerFastMercury(front);
        front.setDevicePasswordText(QString::fromLatin1(password));
        EXPECT_FALSE(front.init(QStringLiteral("MERCURY"), QStringLiteral("MERCURY_MSK"), sim.portName(), 115200, false,
                                dir.path()));
        QStringList errors;
        // Connected after the failed init, so a text collected here comes from the attempt to
        // start.
        QObject::connect(&front, &FiscalPrinter::setErrMessage, [&](const QString &text, int) { errors << text; });
        ASSERT_TRUE(front.getPrinterReady());
        // The result is ignored because the refusal is expected as an error text.
        front.startIfReadyPrint();
        ASSERT_TRUE(testsupport::waitFor([&] { return !errors.isEmpty(); }, 3000));
        EXPECT_TRUE(errors.join(QLatin1Char('|')).contains(QLatin1String("DevicePassword")));
        EXPECT_EQ(sim.line().bytesIn(), 0);
    }
}

TEST(MercuryFrontHangUp, ASimulatorKilledMidReceiptComesBackBehindTheSameLink)
{
    addPaymentType(cashPaymentTypeName(), 0, 0, false);
    testsupport::ScratchDir dir;
    // The front gets the name of a link, so the restarted simulator can be found under the name
    // the front already holds.
    const QString link = dir.path() + QStringLiteral("/mercury");
    SimulatorProgram program(QStringLiteral(VENDRA_TEST_BINARY_DIR "/tools/mercurysim/mercurysim"), link,
                             {QStringLiteral("--password"), kPassword});
    ASSERT_TRUE(program.start(150));
    FiscalPrinter front;
    registerFastMercury(front, 60000); // only the hang-up may end the list
    front.setDevicePasswordText(kPassword);
    ASSERT_TRUE(front.init(QStringLiteral("MERCURY"), QStringLiteral("MERCURY_MSK"), link, 115200, false, dir.path()));
    QList<int> done;
    QStringList errors;
    QObject::connect(&front, &FiscalPrinter::commandDone, [&](int code) { done << code; });
    QObject::connect(&front, &FiscalPrinter::setErrMessage, [&](const QString &text, int) { errors << text; });

    ASSERT_TRUE(front.openDocument(FDK_SALE, QStringLiteral("Ivanova"), QString()));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(front.printRecItem(QStringLiteral("Bread"), CashCurrency(4550), CashQuantity(1000), 1, 1, 1,
                                       QString(), 0, 0, QString()));
    PaymentSet cash;
    cash.setAmount(0, CashCurrency(22750));
    ASSERT_TRUE(front.endFiscalDocument(cash, CashCurrency(), QString(), QString()));
    ASSERT_TRUE(front.startIfReadyPrint());
    // The condition is never true, so this just lets events run for 500 ms while the receipt is
    // being sent.
    testsupport::waitFor([] { return false; }, 500);
    program.kill();
    // Five seconds is far below the 60 second silence limit, so an error within it comes from the
    // broken connection.
    ASSERT_TRUE(testsupport::waitFor([&] { return !errors.isEmpty(); }, 5000));
    EXPECT_TRUE(errors.first().contains(QString::fromUtf8("Таймаут при выполнении операции")));

    ASSERT_TRUE(program.start(0));
    errors.clear();
    ASSERT_TRUE(front.getPrinterReady());
    ASSERT_TRUE(front.startIfReadyPrint());
    ASSERT_TRUE(testsupport::waitFor([&] { return !done.isEmpty() || !errors.isEmpty(); }, 5000));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(done.last(), 0);
}
