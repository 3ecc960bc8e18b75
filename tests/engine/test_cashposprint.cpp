// A desk with a Posprint printer: the engine creates the driver it
// registered for the type and prints a sale on the simulated printer.

#include "enginefixture.h"
#include "printerwaits.h"

#include "fiscal/posprint/fp_posprint.h"
#include "fiscal/posprint/posprintcommands.h"
#include "posprintsim/posprintsimulator.h"
#include "receipt/goodscatalogue.h"
#include "receipt/paymentset.h"

namespace {

class CashPosprintTest : public EngineFixture
{
protected:
    // Started here so that config() can already read the port name; the tests assert the result,
    // as a constructor cannot.
    CashPosprintTest() { m_started = sim.start(); }

    QByteArray config() const override
    {
        return "[CASH]\nShiftCashierLogic=1\n[FISCAL_PRINTER]\nType=POSPRINT\nDevice=" + sim.portName().toUtf8()
               + "\nBaudRate=115200\n[PAYMENT]\nPayment0=Наличными, EMPTY, 0\nSinglePayType=0\n";
    }
    void fillGoods(GoodsCatalogue &goods) override
    {
        EngineFixture::fillGoods(goods);
        // Its price times a weight never lands on a whole kopeck.
        goods.addProduct(product(QStringLiteral("6006"), QStringLiteral("Сыр весовой"), 33333, GoodsRecord::WeightGoods));
        // The five Q places take the weight in grams. cheeseBarcode(1235) fills them with 01235,
        // which makes twelve digits and leaves the thirteenth, the check digit of an EAN-13 code,
        // to ean13().
        goods.addBarcode(QStringLiteral("6006"), QStringLiteral("2200600QQQQQ"), 1, false);
    }
    static QString cheeseBarcode(int grams) { return ean13(QStringLiteral("2200600%1").arg(grams, 5, 10, QLatin1Char('0'))); }
    // Events are processed inside the wait because the test has no running event loop to deliver
    // them. The readiness check counts as work too, so the printer is idle only when both flags
    // are down.
    bool printerIdle()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning();
        }, 20000);
    }

    PosprintSimulator sim;
    bool m_started = false;
};

TEST_F(CashPosprintTest, ASaleIsPrintedThroughTheRegisteredDriver)
{
    ASSERT_TRUE(m_started);
    ASSERT_NE(dynamic_cast<FP_Posprint *>(cash->fiscalPrinter().driver()), nullptr) << logText().toStdString();
    ASSERT_TRUE(printerIdle());

    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    PaymentSet paid;
    // 10000 is tendered for 8990, and the cash register below must also show 8990: the change of
    // 1010 is not counted as cash taken.
    paid.setAmount(0, CashCurrency(10000));
    cash->prepareReceiptProcessing(paid);
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->docStorage().documentCount() == 1;
    }, 20000)) << logText().toStdString();
    ASSERT_TRUE(printerIdle());
    EXPECT_EQ(sim.closedReceipts(), 1);
    EXPECT_EQ(sim.moneyRegister(PR_SALES), 8990);
    EXPECT_EQ(sim.moneyRegister(PR_CASH), 8990);
    EXPECT_EQ(sim.executedCount(PP_CLOSE_DOCUMENT), 1);
    EXPECT_FALSE(sim.documentOpen());
}

// The weighed line comes to a fraction of a kopeck, so the line and its void must cancel out
// exactly. Any remainder would move the total away from the 8990 of the milk.
TEST_F(CashPosprintTest, AReceiptWithAVoidedWeighedLineIsPaidInFull)
{
    ASSERT_TRUE(m_started);
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->dispatchCode(cheeseBarcode(1235))); // 411.66255
    ASSERT_TRUE(printerIdle());
    cash->toggleCorrection();
    ASSERT_TRUE(cash->correctionMode());
    ASSERT_TRUE(cash->dispatchCode(cheeseBarcode(1235)));
    ASSERT_TRUE(printerIdle());
    // The void may already have ended the correction mode. Toggling without the check could switch
    // it on again, and the milk would then be scanned as a correction.
    if (cash->correctionMode())
        cash->toggleCorrection();
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    // The void is a line of its own: cheese, its reversal and milk.
    ASSERT_EQ(receipt().itemCount(), 3);
    ASSERT_EQ(receipt().receiptTotal(0).value(), 8990);

    // Pays the exact sum with nothing to spare, so a total even one kopeck higher would leave the
    // receipt underpaid.
    ASSERT_TRUE(payInCashAndWait(*cash, 8990)) << logText().right(3000).toStdString();
    ASSERT_TRUE(printerIdle());
    EXPECT_EQ(sim.closedReceipts(), 1);
    EXPECT_EQ(sim.moneyRegister(PR_SALES), 8990);
    EXPECT_EQ(sim.moneyRegister(PR_CASH), 8990);
    EXPECT_FALSE(sim.documentOpen());
}

} // namespace
