// Discounts through the engine to the simulated register: a card typed into
// the receipt line, a card percent and a receipt-total step, smart rounding
// of the change, cash payment; the register's lines add up to what is due.

#include "enginefixture.h"
#include "support/fastshtrih.h"

#include "discount/clock.h"
#include "discount/discount.h"
#include "discountrecords/discountrecordbuilder.h"
#include "reportsystem/receiptdocument.h"
#include "shtrihsim/shtrihsimulator.h"

#include <QRegExp>

namespace {

using namespace discountrecords;

// The engine runs against the simulated register, so a test can compare three views of one sale:
// the receipt, the stored document and what the register printed.
class CashDiscountTest : public EngineFixture
{
protected:
    // Read during SetUp, so the simulator must already have a port name and roundValue its final
    // value by then.
    QByteArray config() const override
    {
        return QByteArray("[FISCAL_PRINTER]\nType=SHTRIHM\nModel=SHTRIH_M_01F\nDevice=") + sim.portName().toUtf8()
               + "\n[PAYMENT]\nPayment0=Наличными, EMPTY\nSinglePayType=0\n[CASH]\nShiftCashierLogic=1\n"
               + "UseSmartRound=1\n[CHANGE]\nRoundValue=" + roundValue + "\n";
    }
    void SetUp() override
    {
        sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        EngineFixture::SetUp();
    }
    void TearDown() override
    {
        // The discount clock is global, so a time fixed by one test has to be taken back before
        // the next.
        discount::setClock(nullptr);
        EngineFixture::TearDown();
    }
    void beforeInit() override { useFastShtrihDriver(cash->fiscalPrinter()); }
    bool printerIdle()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning();
        }, 20000);
    }
    // Null if the receipt's discount engine is of another type.
    discount::Discount *engine() { return dynamic_cast<discount::Discount *>(receipt().discountEngine()); }
    // Pays in cash and waits for the booking; the register's receipt.
    ShtrihSimulator::Receipt payCash(int amount)
    {
        // Payment 0 is the cash type from the config, and the amount is in kopecks: 50000 is
        // 500.00.
        PaymentSet set;
        set.setAmount(0, CashCurrency(amount));
        cash->prepareReceiptProcessing(set);
        EXPECT_TRUE(testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            // Waits for a count of exactly one, so this helper serves the first receipt of a test
            // only.
            return cash->docStorage().documentCount() == 1;
        }, 20000)) << logText().toStdString();
        settle();
        // If the register printed nothing, an empty receipt is returned, and the caller's checks
        // fail instead of last() being called on an empty list.
        return sim.fiscalReceipts().isEmpty() ? ShtrihSimulator::Receipt() : sim.fiscalReceipts().last();
    }
    // Adds up the lines as price times thousandths of a unit, each rounded to the nearest kopeck.
    // For 8990 and a quantity of 333 that is 2993670, plus 500, divided by 1000: 2994.
    static qint64 linesSum(const ShtrihSimulator::Receipt &r)
    {
        qint64 sum = 0;
        for (const ShtrihSimulator::Item &item : r.items)
            sum += (item.price * item.quantityMilli + 500) / 1000;
        return sum;
    }

    ShtrihSimulator sim;
    // Text for the config's RoundValue; a derived fixture changes it in its constructor.
    QByteArray roundValue = "1.00";
};

TEST_F(CashDiscountTest, ACardAndAReceiptTotalStepWithSmartRoundingReachTheRegister)
{
    ASSERT_NE(engine(), nullptr);
    RecordBuilder builder;
    Common card = common(11, 1);
    // The record holds the code with two leading hash signs, while the cashier's code is entered
    // without them.
    card.goodsCodes = {{QStringLiteral("##CARD-0042"), 150}};
    // Percentages are in hundredths: 500 here is 5 %, and 200 in the next record is 2 %.
    builder.productFixed(card, {{QString(), 0, 0, 1, 500}});
    builder.recTotal(common(12, 2), {{10000, 3, 1, 200}});
    builder.install(*engine());

    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    // A whole kilo: the line that absorbs the rounding can land on it exactly.
    ASSERT_TRUE(cash->dispatchCode(weightBarcode(1000)));
    // A typed card goes through the same call as a barcode, and the engine tells it from goods by
    // the installed record.
    ASSERT_TRUE(cash->dispatchCode(QStringLiteral("CARD-0042")));
    EXPECT_EQ(cash->infoText(), QStringLiteral("Карта"));
    EXPECT_EQ(receipt().cardNumber(), QStringLiteral("CARD-0042"));
    EXPECT_GT(receipt().receiptDiscount().value(), 0);
    ASSERT_TRUE(printerIdle());

    const ShtrihSimulator::Receipt r = payCash(50000);
    ASSERT_FALSE(r.items.isEmpty());
    // Whole roubles due; every printed line is a whole-kopeck price times its quantity.
    EXPECT_EQ(r.total % 100, 0) << r.total;
    // The register's total must follow from its own lines, so the rounding has to sit in a line's
    // price and not in the total alone.
    EXPECT_EQ(linesSum(r), r.total);
    const auto *document = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(0));
    ASSERT_NE(document, nullptr);
    EXPECT_GT(document->discountTotal().value(), 0);
    // 8990 and 12000 make 20990; the discounts of 10.50, 4.20 and 0.20 take off 1490 and leave
    // 19500.
    EXPECT_EQ(8990 + 12000 - document->discountTotal().value(), r.total);
    const QString xml = document->toXmlString();
    const int from = xml.indexOf(QStringLiteral("<discountinfo"));
    const int to = xml.indexOf(QStringLiteral("</discountinfo>"));
    // Both tags must be found before the text is cut; the 15 added to the length is that of the
    // closing tag.
    ASSERT_TRUE(from >= 0 && to > from);
    // Registration times vary from run to run.
    const QString entries = xml.mid(from, to - from + 15).replace(QRegExp(QStringLiteral(" ts=\"[^\"]*\"")), QString());
    // 5 % of each line on the card, 2 % of 209.90 (4.20) spread by room, and
    // the 0.20 that rounds 195.20 down to 195.00 taken by the apples' price.
    EXPECT_EQ(entries,
              QStringLiteral("<discountinfo><groups>"
                             "<group coop=\"-2\"><info key=\"2002\" qty=\"1.000\" amt=\"0.20\" id=\"-2\"/></group>"
                             "<group coop=\"1\"><info key=\"1001\" qty=\"1.000\" amt=\"4.50\" id=\"11\"/>"
                             "<info key=\"2002\" qty=\"1.000\" amt=\"6.00\" id=\"11\"/></group>"
                             "<group coop=\"2\"><info key=\"1001\" qty=\"1.000\" amt=\"1.80\" id=\"12\" entire=\"1\"/>"
                             "<info key=\"2002\" qty=\"1.000\" amt=\"2.40\" id=\"12\" entire=\"1\"/></group></groups>"
                             "<description><dn type=\"1\" id=\"11\" name=\"Скидка 11\"><cards><ci card=\"CARD-0042\"/></cards></dn>"
                             "<dn type=\"6\" id=\"12\" name=\"Скидка 12\"/></description></discountinfo>"));
    EXPECT_EQ(r.total, 19500);
}

class CashDiscountNoRoundTest : public CashDiscountTest
{
protected:
    // Set in the constructor because config() is read during SetUp, where a later change would
    // have no effect.
    CashDiscountNoRoundTest() { roundValue = "0"; }
};

TEST_F(CashDiscountNoRoundTest, RoundValueZeroLetsCashPayInFull)
{
    ASSERT_TRUE(printerIdle());
    // A setting of 0 becomes a step of one kopeck, at which no amount needs rounding.
    EXPECT_EQ(engine()->roundValue(), 1);
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    const ShtrihSimulator::Receipt r = payCash(10000);
    EXPECT_EQ(r.total, 8990);
    // The register gets the cash handed over, 100.00, and not the 89.90 due.
    EXPECT_EQ(r.paid[0], 10000);
}

TEST_F(CashDiscountTest, AnIssuedCouponIsPrintedAndRedeemedUntilTheNextDay)
{
    // The coupon's text depends on the time of issue, so the clock is fixed before the item that
    // earns it is entered.
    discount::setClock([]() { return QDateTime(QDate(2026, 12, 25), QTime(13, 20)); });
    RecordBuilder builder;
    builder.couponProducer(common(21, 1), BarcodeData(), {{0, 3, 1, 700}});
    builder.couponConsumer(common(22, 2), BarcodeData(), {});
    builder.install(*engine());
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    // The message is filed under the producer record's own numbers, 21 and 1.
    EXPECT_EQ(receipt().chequeMessages().value(ReceiptMessageKey(21, 1)),
              QStringList{QStringLiteral("<ean13>390714261226</ean13>")});
    ASSERT_TRUE(printerIdle());
    payCash(10000);

    // The first receipt is booked by now, so the milk below starts a new one on the following day.
    discount::setClock([]() { return QDateTime(QDate(2026, 12, 26), QTime(13, 59)); });
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(cash->dispatchCode(QStringLiteral("3907142612265")));
    // The coupon gives the 7 % of the producer's record: 7 % of 8990 is 629.3, which becomes 629.
    EXPECT_EQ(receipt().receiptDiscount().value(), 629);
}

} // namespace
