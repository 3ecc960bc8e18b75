// The Pirit driver behind the real fiscal front and the receipt's close, on
// the Pirit simulator: what the register was sent and what it holds.

#include "core/roundmethod.h"
#include "fiscal/fiscalprinter.h"
#include "fiscal/pirit/fp_pirit.h"
#include "fiscal/pirit/piritprotocol.h"
#include "fiscal/registercache.h"
#include "piritsim/piritsimulator.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/paymenttypes.h"
#include "receipt/receipt.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

// Each test runs the same path: the receipt or the front queues tasks, runTasks lets them reach
// the simulator over its port, and the assertions compare what the front signalled with what the
// simulated register holds. Amounts are in hundredths and quantities in thousandths, so 4550 is
// 45.50 and 2000 is two pieces. Members are destroyed in reverse order, so the front goes before
// the simulator and the scratch directories it was given.
struct PiritFrontTest : ::testing::Test
{
    testsupport::ScratchDir dir;
    testsupport::ScratchDir stateDir;
    PiritSimulator sim;
    FiscalPrinter front;
    // Set by the creator lambda while front.init runs and null until then. The fixture keeps it to
    // look inside the driver and does not delete it.
    FP_Pirit *driver = nullptr;
    Receipt receipt{nullptr, 1, nullptr};
    QStringList errors;
    int receiptsEnded = 0;
    int autoVoids = 0;

    // The order matters here: the simulator has to run before its port name can be handed to
    // front.init, and the creator has to be registered before init asks for the driver by name.
    void SetUp() override
    {
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        setRoundMethod(ROUND_45);
        addPaymentType(cashPaymentTypeName(), PayType::PB_REMAINDER, 0, false);
        addPaymentType(QStringLiteral("Карта"), PayType::PB_REMAINDER, 1, false);
        // The creator stores the concrete driver, which the front handles as an AbstractFiscal,
        // and shortens its timings before the front gets it.
        front.setDriverCreator(QStringLiteral("PIRIT"), [this](bool debug, const QString &fiscal, const QString &) {
            driver = new FP_Pirit(debug, fiscal, front.devicePasswordText());
            FP_PiritExchange::Timings t;
            t.queueTickMs = 5;
            t.silenceMs = 2000;
            driver->setTimings(t);
            return static_cast<AbstractFiscal *>(driver);
        });
        ASSERT_TRUE(front.init(QStringLiteral("PIRIT"), QStringLiteral("PIRIT_2F"), sim.portName(), 115200, false,
                               dir.path()));
        ASSERT_NE(driver, nullptr);
        // Connected after init and before the first task list, so the counters and the error list
        // cover all that the runs below signal.
        QObject::connect(&front, &FiscalPrinter::setErrMessage, [this](const QString &t, int) { errors << t; });
        QObject::connect(&front, &FiscalPrinter::endReceiptDone, [this] { ++receiptsEnded; });
        QObject::connect(&front, &FiscalPrinter::signalAutoVoid, [this] { ++autoVoids; });
        ASSERT_TRUE(receipt.restoreFromFile(stateDir.path() + QStringLiteral("/cheque")));
        receipt.setCashier(CashierRecord(QStringLiteral("Иванова"), 7, QString()), QStringLiteral("007"));
        receipt.setCashNumber(1);
        receipt.setShiftId(QStringLiteral("261227"));
        receipt.setDocumentNumber(1);
        // The first run gets the status exchange out of the way, so each test body starts with the
        // front idle and the driver stopped.
        ASSERT_TRUE(front.getPrinterReady());
        ASSERT_TRUE(runTasks());
    }

    // True means that the list came to rest within ten seconds, not that its commands succeeded: a
    // failed command shows in errors. False means the front refused to start or the time ran out.
    bool runTasks()
    {
        if (!front.startTasks())
            return false;
        // Both conditions are needed, because the front's busy flag and the driver's queue state
        // are separate and a test may go on only when both are at rest.
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !front.isBusy() && driver->procState() == FP_PiritExchange::PS_STOPPED;
        }, 10000);
    }

    static GoodsRecord goods(const QString &code, const QString &name, qint32 price)
    {
        GoodsRecord g;
        g.code = code;
        g.name = name;
        g.price = CashCurrency(price);
        g.vatRate = PerCent(2000);
        return g;
    }
    // Operation 0 registers a sale and 2 a refund. The goods are passed in directly, with the code
    // taken from the same record.
    bool reg(const GoodsRecord &g, qint32 quantity, int operation = 0, const QString &mark = QString())
    {
        return receipt.registerItem(g.code, g, CashQuantity(quantity), CashierRecord(), RightsEntry(), operation, false,
                                    false, QString(), mark, -1, 0, QString());
    }
    // Index 0 is cash and 1 the card, matching the payment types added in SetUp. An amount left
    // out is still set, as zero.
    static PaymentSet pay(qint32 cash, qint32 card = 0)
    {
        PaymentSet p;
        p.setAmount(0, CashCurrency(cash));
        p.setAmount(1, CashCurrency(card));
        return p;
    }
    // When closeCheque refuses, the tasks are not run. Tests that expect the close to fail call
    // the two steps themselves and ignore the results.
    bool close(const PaymentSet &payments)
    {
        return receipt.closeCheque(payments, &front, QStringList(), false) && runTasks();
    }
    // The closed record is advanced to Booked before the receipt is reset for the next one. A
    // failed ASSERT here leaves only this helper, so the calling test is marked failed but runs
    // on.
    void next()
    {
        ASSERT_TRUE(receipt.closeRecord().advance(ClosedReceiptRecord::Booked));
        receipt.reset();
    }
};

} // namespace

TEST_F(PiritFrontTest, SaleRefundCashMovesAndReportsAgreeWithTheRegister)
{
    ASSERT_TRUE(reg(goods("1001", "Хлеб", 4550), 2000));
    ASSERT_TRUE(reg(goods("2002", "Сыр", 30000), 1000));
    // Two at 45.50 and one at 300.00 make 391.00, split into 100.00 cash and 291.00 by card, so
    // nothing is left over as change.
    ASSERT_TRUE(close(pay(10000, 29100)));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(receiptsEnded, 1);
    EXPECT_EQ(sim.salesByPayment(0), 10000);
    EXPECT_EQ(sim.salesByPayment(1), 29100);
    // Type 0 means that no document is open on the register.
    EXPECT_EQ(sim.documentType(), 0);
    EXPECT_TRUE(sim.shiftOpen()) << "the shift opened with the receipt";
    EXPECT_EQ(front.registerTotal(0).value(), 10000);
    next();

    // The refund is paid back by card, which leaves the 100.00 of cash in the drawer for the sum
    // checked further down.
    ASSERT_TRUE(reg(goods("1001", "Хлеб", 4550), 1000, 2));
    ASSERT_TRUE(close(pay(0, 4550)));
    EXPECT_EQ(receiptsEnded, 2);
    EXPECT_EQ(sim.refundsByPayment(1), 4550);
    next();

    // A cash movement ends no receipt and uses up no receipt number.
    const int documents = sim.fiscalDocuments();
    ASSERT_TRUE(front.openDocument(FDK_CASH_IN, QStringLiteral("Иванова"), QString()));
    ASSERT_TRUE(front.printRecCashIn(CashCurrency(150000)));
    ASSERT_TRUE(front.openDocument(FDK_CASH_OUT, QStringLiteral("Иванова"), QString()));
    ASSERT_TRUE(front.printRecCashOut(CashCurrency(40050)));
    // Both movements go out in one run, the cash-in first.
    ASSERT_TRUE(runTasks());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(receiptsEnded, 2);
    EXPECT_EQ(sim.fiscalDocuments(), documents);
    // 100.00 from the sale plus 1500.00 in less 400.50 out gives 1199.50.
    EXPECT_EQ(sim.drawerCash(), 10000 + 150000 - 40050);

    // The requests take the cache by name before the run and the test reads it after the run, so
    // it has to outlive runTasks.
    RegisterCache cache;
    ASSERT_TRUE(front.getShiftTotalizers(cache));
    ASSERT_TRUE(front.getCashDiscountTotals(cache, 0));
    ASSERT_TRUE(runTasks());
    // The sales register holds the whole sale, 100.00 + 291.00 = 391.00, while the payment sets
    // below hold the same sum split by payment type.
    EXPECT_EQ(cache.salesRegisters[0].value(), 39100);
    EXPECT_EQ(cache.refundRegisters[0].value(), 4550);
    EXPECT_EQ(cache.salesPaymentSet.amount(0).value(), 10000);
    EXPECT_EQ(cache.salesPaymentSet.amount(1).value(), 29100);
    EXPECT_EQ(cache.refundsPaymentSet.amount(1).value(), 4550);
    EXPECT_EQ(cache.cashInDrawer.value(), sim.drawerCash());

    ASSERT_TRUE(front.printXReport(QStringLiteral("Иванова")));
    ASSERT_TRUE(runTasks());
    EXPECT_EQ(sim.executedCount(PIRIT_X_REPORT), 1);
    EXPECT_TRUE(front.isShiftOpen());
    ASSERT_TRUE(front.printZReport(QStringLiteral("Иванова"), QString()));
    ASSERT_TRUE(runTasks());
    EXPECT_EQ(sim.executedCount(PIRIT_Z_REPORT), 1);
    EXPECT_FALSE(sim.shiftOpen());
    EXPECT_FALSE(front.isShiftOpen()) << "the status query after the report";
}

// Item sum 45.50 against two expected totals. The matching case leaves its sale open, so the
// second round begins with a document still open on the register. If that round added to the old
// sale, 45.50 + 45.50 would equal the expected 91.00 and no void would come; the expected void
// shows that the sum starts afresh.
TEST_F(PiritFrontTest, WrongTotalVoidsTheReceiptAndARightOneLeavesItOpen)
{
    const struct {
        int expected;
        bool mismatch;
    } cases[] = {{4550, false}, {9100, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        // The counter runs on over both rounds, so each round looks at its own increase.
        const int voidsBefore = autoVoids;
        ASSERT_TRUE(front.openDocument(0, QStringLiteral("Иванова"), QString()));
        ASSERT_TRUE(front.printRecItem(QStringLiteral("Хлеб"), CashCurrency(4550), CashQuantity(1000), 1, 1, 1,
                                       QString(), 0, 0, QString()));
        ASSERT_TRUE(front.testReceiptTotal(CashCurrency(c.expected), 0));
        ASSERT_TRUE(runTasks());
        EXPECT_EQ(autoVoids - voidsBefore, c.mismatch ? 1 : 0);
        EXPECT_EQ(sim.documentType(), c.mismatch ? 0 : int(PDT_SALE));
    }
}

TEST_F(PiritFrontTest, MarkedItemsUnderBothFfdVersionsAreCheckedAndAccepted)
{
    // The literal is split after \x1d because a hex escape takes in every hex digit that follows;
    // unsplit, it would swallow "93d" as well.
    const QString mark = QStringLiteral("0104600000000001215abc\x1d" "93dGVz");
    struct Case {
        int ffd;
        int markCommand;
    };
    // The version decides which command carries the mark to the register, so each case names the
    // command to look for.
    for (const Case &c : {Case{FFD_1_2, PIRIT_MARK}, Case{FFD_1_05, PIRIT_ITEM_REQUISITE}}) {
        SCOPED_TRACE(c.ffd);
        driver->setFfdVersion(c.ffd);
        int quantity = 1000;
        ASSERT_TRUE(front.checkProductMark(mark, QStringLiteral("Иванова"), 1, quantity));
        ASSERT_TRUE(runTasks());
        // The front's result has to be the first mark check byte the driver read from its status,
        // passed on unchanged.
        EXPECT_EQ(front.markCheckResult().localMarkCheckResult(), driver->piritStatus().markCheck[0]);
        // Taken after the separate mark check, so the search below sees just the commands of this
        // receipt.
        const int before = sim.receivedCommands().size();
        ASSERT_TRUE(reg(goods("3003", "Сигареты", 15000), 1000, 0, mark));
        ASSERT_TRUE(close(pay(15000)));
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        const QList<int> sent = sim.receivedCommands().mid(before);
        const int markAt = sent.lastIndexOf(c.markCommand);
        ASSERT_GE(markAt, 0);
        // The search for the item starts at the mark. If no item followed, indexOf would give -1,
        // which cannot equal markAt + 1, so a missing item fails too.
        EXPECT_EQ(sent.indexOf(PIRIT_ADD_ITEM, markAt), markAt + 1) << "the mark goes just before its item";
        EXPECT_EQ(sim.documentType(), 0);
        next();
    }
    EXPECT_EQ(receiptsEnded, 2);
}

TEST_F(PiritFrontTest, PaperOutMidReceiptStopsTheListAndEndsNoReceipt)
{
    // Armed before the close: the simulator runs out of paper when the add-item command arrives,
    // with the document already begun.
    sim.paperOutAt(PIRIT_ADD_ITEM);
    ASSERT_TRUE(reg(goods("1001", "Хлеб", 4550), 1000));
    // The results of the close and of the run are ignored on purpose; the test judges by the
    // signals, the commands received and the totals.
    receipt.closeCheque(pay(4550), &front, QStringList(), false);
    runTasks();
    EXPECT_EQ(receiptsEnded, 0);
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_EQ(sim.countReceived(PIRIT_PAYMENT), 0) << "nothing after the refused item";
    EXPECT_EQ(front.registerTotal(0).value(), 0);
}

TEST_F(PiritFrontTest, ACloseLeftInStateEightIsRepeatedAndTheReceiptEndsOnce)
{
    sim.leaveNextCloseUnfinished();
    ASSERT_TRUE(reg(goods("1001", "Хлеб", 4550), 1000));
    receipt.closeCheque(pay(4550), &front, QStringList(), false);
    runTasks();
    EXPECT_EQ(receiptsEnded, 0) << "the close answered an error";
    EXPECT_FALSE(errors.isEmpty());
    ASSERT_EQ(sim.documentState(), 8);
    // Counted after the first close, so the check below can ask for exactly one more.
    const int closes = sim.countReceived(PIRIT_CLOSE_DOCUMENT);

    // The next status shows the document waiting for its close: the front
    // closes it again, and only that close ends the receipt.
    ASSERT_TRUE(front.getPrinterReady());
    ASSERT_TRUE(runTasks());
    // runTasks may return before the repeated close has finished, since the front starts that one
    // by itself on seeing the status. The wait therefore asks for the end of the receipt first and
    // then for rest.
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return receiptsEnded > 0 && !front.isBusy() && driver->procState() == FP_PiritExchange::PS_STOPPED;
    }, 10000));
    EXPECT_EQ(receiptsEnded, 1);
    EXPECT_EQ(sim.countReceived(PIRIT_CLOSE_DOCUMENT), closes + 1);
    EXPECT_EQ(sim.documentType(), 0);
    EXPECT_EQ(sim.fiscalDocuments(), 1) << "registered once";
    EXPECT_EQ(sim.salesByPayment(0), 4550);
    EXPECT_EQ(front.registerTotal(0).value(), 4550) << "booked once";
}

TEST_F(PiritFrontTest, ACloseRefusedBeforeRegisteringBooksNothingOnceCancelled)
{
    // Here the paper runs out at the close itself, so unlike the state-eight case the register has
    // no fiscal document to finish.
    sim.paperOutAt(PIRIT_CLOSE_DOCUMENT);
    ASSERT_TRUE(reg(goods("1001", "Хлеб", 4550), 1000));
    receipt.closeCheque(pay(4550), &front, QStringList(), false);
    runTasks();
    EXPECT_EQ(receiptsEnded, 0);
    EXPECT_EQ(sim.fiscalDocuments(), 0);
    // Paper comes back before the void, so the cancel runs on a register that can print again.
    sim.restorePaper();
    ASSERT_TRUE(front.printRecVoid());
    ASSERT_TRUE(runTasks());
    EXPECT_EQ(sim.documentType(), 0);
    EXPECT_EQ(receiptsEnded, 0);
    EXPECT_EQ(front.registerTotal(0).value(), 0) << "the kept sums went with the cancel";
}

TEST_F(PiritFrontTest, TheRegisterDiscountIsTheShiftChangeRounding)
{
    // The only receipt discount this driver sends is the change rounding
    // ("ОКРУГЛЕНИЕ"), so the register's discount total is the rounding total.
    for (const int rounding : {50, 30}) {
        ASSERT_TRUE(front.openDocument(FDK_SALE, QStringLiteral("Иванова"), QString()));
        ASSERT_TRUE(front.printRecItem(QStringLiteral("Хлеб"), CashCurrency(4550), CashQuantity(1000), 1, 1, 1,
                                       QString(), 0, 0, QString()));
        // The payment is lowered by the rounding: 45.50 is paid as 45.00 with 0.50 rounded off,
        // then as 45.20 with 0.30.
        ASSERT_TRUE(front.endFiscalDocument(pay(4550 - rounding), CashCurrency(rounding), QString(), QString()));
        ASSERT_TRUE(front.closeDocument(true));
        ASSERT_TRUE(runTasks());
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
    EXPECT_EQ(receiptsEnded, 2);
    RegisterCache cache;
    ASSERT_TRUE(front.getShiftTotalizers(cache));
    ASSERT_TRUE(runTasks());
    EXPECT_TRUE(cache.roundingRead);
    // 0.50 + 0.30 = 0.80 over both receipts. The sales register below is net of it: 91.00 - 0.80 =
    // 90.20.
    EXPECT_EQ(cache.changeRoundTotal.value(), 80);
    EXPECT_FALSE(cache.discountRead) << "the engine takes the discounts from its documents";
    EXPECT_EQ(cache.salesRegisters[0].value(), 2 * 4550 - 80);
}
