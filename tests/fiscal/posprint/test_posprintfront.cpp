// The driver behind the real fiscal front, on the simulated printer.

#include "fiscal/fiscalprinter.h"
#include "fiscal/posprint/fp_posprint.h"
#include "fiscal/posprint/posprintcommands.h"
#include "fiscal/registercache.h"
#include "posprintsim/posprintsimulator.h"
#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"
#include "receipt/printeroperations.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// Every test gets its own simulator, front and driver. A test queues a document through the front,
// has runTasks() carry it out, and then compares the simulator's registers with the counters that
// the front's signals have filled.
class PosprintFront : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The third argument is the payment code. sale() passes the same 0 and 1 to
        // PaymentSet::setAmount(), and the card's sales are read from PR_PAYMENT_SALES + 1.
        addPaymentType(cashPaymentTypeName(), 0, 0, false);
        addPaymentType(QString::fromUtf8("Карта"), 1, 1, false);
        ASSERT_TRUE(sim.start());
        sim.setFactoryNumber(4711);
        // The creator has to be registered before init(), which asks for a driver by this name.
        // The fixture keeps only a plain pointer to the driver and never deletes it.
        front.setDriverCreator(QStringLiteral("POSPRINT"), [this](bool debug, const QString &folder, const QString &) {
            driver = new FP_Posprint(debug, folder);
            FP_PosprintExchange::Timings t;
            t.queueTickMs = 20;
            // One second of silence ends a list here, well inside the 10 s that runTasks() waits,
            // so a mute printer shows up as an error and not as a bare timeout.
            t.silenceMs = 1000;
            driver->setTimings(t);
            return static_cast<AbstractFiscal *>(driver);
        });
        ASSERT_TRUE(front.init(QStringLiteral("POSPRINT"), QString(), sim.portName(), 115200, false, dir.path()));
        // Connected after init(), so the lists and counters hold only what the tests themselves
        // cause.
        QObject::connect(&front, &FiscalPrinter::commandDone, [this](int code) { done << code; });
        QObject::connect(&front, &FiscalPrinter::setErrMessage, [this](const QString &text, int) { errors << text; });
        QObject::connect(&front, &FiscalPrinter::endReceiptDone, [this] { ++closed; });
        QObject::connect(&front, &FiscalPrinter::signalAutoVoid, [this] { ++autoVoids; });
    }

    // Runs what the front has queued; true when it ended without an error.
    bool runTasks()
    {
        // The codes are cleared for each run, but the error texts pile up over the whole test.
        // That is why an error is recognised by the growth of the list and not by its being
        // non-empty.
        done.clear();
        const int errorsBefore = errors.size();
        if (!front.startIfReadyPrint())
            return false;
        const bool ended = testsupport::waitFor([&] { return !done.isEmpty() || errors.size() > errorsBefore; }, 10000);
        // Exactly one commandDone with code 0 counts as success; a timeout, a new error, another
        // code or a second report gives false.
        return ended && errors.size() == errorsBefore && done == QList<int>{0};
    }

    // Queues a whole receipt without running it. Prices are in hundredths and quantities in
    // thousandths: {4550, 2000} is two pieces at 45.50, or 91.00. A failed ASSERT leaves only this
    // helper, not the calling test.
    void sale(bool refund, const QList<QPair<qint32, qint32>> &items, qint32 cash, qint32 card)
    {
        ASSERT_TRUE(front.openDocument(refund ? FDK_REFUND : FDK_SALE, QString::fromUtf8("Кассир"), QString()));
        int i = 0;
        for (const auto &item : items) {
            const QString name = QString::fromUtf8("Товар %1").arg(++i);
            if (refund)
                ASSERT_TRUE(front.printRecRefund(name, CashCurrency(item.first), CashQuantity(item.second), 1, 1, 1,
                                                 QString(), 0));
            else
                ASSERT_TRUE(front.printRecItem(name, CashCurrency(item.first), CashQuantity(item.second), 1, 1, 1,
                                               QString(), 0, 0, QString()));
        }
        PaymentSet paid;
        paid.setAmount(0, CashCurrency(cash));
        paid.setAmount(1, CashCurrency(card));
        ASSERT_TRUE(front.endFiscalDocument(paid, CashCurrency(), QString(), QString()));
        ASSERT_TRUE(front.closeDocument(true));
    }

    testsupport::ScratchDir dir;
    PosprintSimulator sim;
    FiscalPrinter front;
    FP_Posprint *driver = nullptr;
    QList<int> done;
    QStringList errors;
    int closed = 0;
    int autoVoids = 0;
};

} // namespace

TEST_F(PosprintFront, ADayOfDocumentsAgreesWithThePrinterRegisters)
{
    // A sale of two items paid cash and card.
    sale(false, {{4550, 2000}, {12000, 1500}}, 10000, 17100);
    ASSERT_TRUE(runTasks()) << errors.join('|').toStdString();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(driver->getFactoryNumber(), 4711);
    // 45.50 x 2 is 91.00 and 120.00 x 1.5 is 180.00, so the sale comes to 271.00: 100.00 in cash
    // and 171.00 by card. Only the cash part may reach the drawer register.
    EXPECT_EQ(sim.moneyRegister(PR_SALES), 4550 * 2 + 18000);
    EXPECT_EQ(sim.moneyRegister(PR_PAYMENT_SALES + 1), 17100);
    EXPECT_EQ(sim.moneyRegister(PR_CASH), 27100 - 17100);

    // A refund paid cash.
    sale(true, {{4550, 1000}}, 4550, 0);
    ASSERT_TRUE(runTasks());
    EXPECT_EQ(closed, 2);

    // A receipt cancelled.
    ASSERT_TRUE(front.openDocument(FDK_SALE, QString(), QString()));
    ASSERT_TRUE(front.printRecItem(QStringLiteral("X"), CashCurrency(100), CashQuantity(1000), 1, 1, 1, QString(), 0, 0,
                                   QString()));
    // The void is queued behind the open and the item, so a single run opens the receipt, sells
    // and cancels. The cancelled receipt must not raise endReceiptDone, hence closed stays at 2.
    ASSERT_TRUE(front.printRecVoid());
    ASSERT_TRUE(runTasks());
    EXPECT_FALSE(sim.documentOpen());
    EXPECT_EQ(sim.executedCount(PP_CANCEL_DOCUMENT), 1);
    EXPECT_EQ(closed, 2);

    // Cash in and out: documents of their own that complete no receipt.
    ASSERT_TRUE(front.openDocument(FDK_CASH_IN, QString(), QString()));
    ASSERT_TRUE(front.printRecCashIn(CashCurrency(50000)));
    ASSERT_TRUE(runTasks());
    ASSERT_TRUE(front.openDocument(FDK_CASH_OUT, QString(), QString()));
    ASSERT_TRUE(front.printRecCashOut(CashCurrency(20000)));
    ASSERT_TRUE(runTasks());
    EXPECT_EQ(closed, 2) << "a cash movement is no receipt";
    // 100.00 from the sale less 45.50 refunded, plus 500.00 in and less 200.00 out, leaves 354.50.
    EXPECT_EQ(sim.moneyRegister(PR_CASH), 10000 - 4550 + 50000 - 20000);

    ASSERT_TRUE(front.printXReport(QString()));
    ASSERT_TRUE(runTasks());
    EXPECT_EQ(sim.xReports(), 1);

    RegisterCache totals;
    // Both calls take the cache by reference and only queue their reading, so totals must outlive
    // the run and is looked at after it.
    ASSERT_TRUE(front.getShiftTotalizers(totals));
    ASSERT_TRUE(front.getCashDiscountTotals(totals, 0));
    ASSERT_TRUE(runTasks());
    // Sales and refunds are kept apart: the refund of 45.50 does not lower the 271.00 sold, and
    // the cancelled receipt appears in neither sum nor count.
    EXPECT_EQ(totals.salesRegisters[0], CashCurrency(27100));
    EXPECT_EQ(totals.refundRegisters[0], CashCurrency(4550));
    EXPECT_EQ(totals.salesPaymentSet.amount(0), CashCurrency(10000));
    EXPECT_EQ(totals.salesPaymentSet.amount(1), CashCurrency(17100));
    EXPECT_EQ(totals.refundsPaymentSet.amount(0), CashCurrency(4550));
    EXPECT_EQ(totals.salesCount, 1);
    EXPECT_EQ(totals.refundsCount, 1);
    EXPECT_EQ(totals.cashInDrawer, CashCurrency(sim.moneyRegister(PR_CASH)));

    // The Z report comes last because it sets the sales register back to zero, which would spoil
    // the checks above.
    ASSERT_TRUE(front.printZReport(QString(), QString()));
    ASSERT_TRUE(runTasks());
    EXPECT_EQ(sim.zReports(), 1);
    EXPECT_EQ(sim.moneyRegister(PR_SALES), 0);
}

TEST_F(PosprintFront, AVoidedLineTakesOffWhatItsSaleAddedAndTheReceiptIsPaidInFull)
{
    // 333.33 x 1.235 kg is 411.66255: the sale and its void round alike.
    ASSERT_TRUE(front.openDocument(FDK_SALE, QString::fromUtf8("Кассир"), QString()));
    ASSERT_TRUE(front.printRecItem(QString::fromUtf8("Сыр"), CashCurrency(33333), CashQuantity(1235), 1, 1, 1, QString(), 0,
                                   0, QString()));
    ASSERT_TRUE(front.printRecItemVoid(QString::fromUtf8("Сыр"), CashCurrency(33333), CashQuantity(1235), 1, 1));
    ASSERT_TRUE(front.printRecItem(QString::fromUtf8("Молоко"), CashCurrency(8990), CashQuantity(1000), 1, 1, 1, QString(),
                                   0, 0, QString()));
    PaymentSet paid;
    // Only the milk is paid for. If the void took off a hundredth more or less than the sale
    // added, this payment would not match the total and the sales register would not be 89.90.
    paid.setAmount(0, CashCurrency(8990));
    ASSERT_TRUE(front.endFiscalDocument(paid, CashCurrency(), QString(), QString()));
    ASSERT_TRUE(front.closeDocument(true));
    ASSERT_TRUE(runTasks()) << errors.join('|').toStdString();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(sim.executedCount(PP_ITEM_VOID), 1);
    EXPECT_EQ(sim.moneyRegister(PR_SALES), 8990);
    EXPECT_EQ(sim.moneyRegister(PR_CASH), 8990);
}

TEST_F(PosprintFront, AWrongTotalVoidsTheReceipt)
{
    ASSERT_TRUE(front.openDocument(FDK_SALE, QString(), QString()));
    ASSERT_TRUE(front.printRecItem(QStringLiteral("X"), CashCurrency(4550), CashQuantity(1000), 1, 1, 1, QString(), 0, 0,
                                   QString()));
    // The check is queued behind the item and compares when its turn comes: 46.00 is expected but
    // 45.50 was sold. The run still ends without an error; the mismatch is told by signalAutoVoid
    // and the document is gone.
    ASSERT_TRUE(front.testReceiptTotal(CashCurrency(4600), 0));
    ASSERT_TRUE(runTasks());
    EXPECT_EQ(autoVoids, 1);
    EXPECT_FALSE(sim.documentOpen());

    ASSERT_TRUE(front.openDocument(FDK_SALE, QString(), QString()));
    ASSERT_TRUE(front.printRecItem(QStringLiteral("X"), CashCurrency(4550), CashQuantity(1000), 1, 1, 1, QString(), 0, 0,
                                   QString()));
    // With the right total nothing is voided: the count stays at 1 from the first receipt, and the
    // document remains open because nothing here closes it.
    ASSERT_TRUE(front.testReceiptTotal(CashCurrency(4550), 0));
    ASSERT_TRUE(runTasks());
    EXPECT_EQ(autoVoids, 1);
    EXPECT_TRUE(sim.documentOpen());
}

TEST_F(PosprintFront, ResetWithNoOpenDocumentSendsNoCancel)
{
    // The spy sits on the driver itself, since queueFinished carries both the code and the text of
    // the result. The driver exists by now because SetUp() has run init().
    QSignalSpy finished(driver, &AbstractFiscal::queueFinished);
    ASSERT_TRUE(front.resetPrinter());
    ASSERT_TRUE(runTasks());
    ASSERT_FALSE(finished.isEmpty());
    EXPECT_EQ(finished.last().at(0).toInt(), 0);
    EXPECT_EQ(finished.last().at(1).toString(), QString::fromUtf8(" Ошибок нет"));
    EXPECT_EQ(sim.countReceived(PP_CANCEL_DOCUMENT), 0);
}
