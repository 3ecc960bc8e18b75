/*
 * Checks three discount kinds that depend on particular goods: price labels carrying their own
 * amount, markers for expired goods, and goods admitted by a social card. The tests fill a
 * RecordBuilder, install its records into an engine, feed codes and goods to the receipt and read
 * the results back. A price label works in two stages: once recognised, it makes the receipt ask
 * for goods by signal, and the discount appears when those goods are registered. The fixture holds
 * the requests in between. Prices count hundredths, quantities thousandths, and percents
 * hundredths of a percent.
 */
#include "discountfixture.h"

#include "discount/freepricediscount.h"

#include <QTemporaryDir>

namespace {

using namespace discountrecords;

// Registrations the receipt asks for wait, as they do in the cash desk's
// item queue, and are registered afterwards at the catalogue's price.
class FreePriceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        r.receipt.setAllowFullDiscount(true);
        addToCatalogue(QStringLiteral("123"), 10000);
        addToCatalogue(QStringLiteral("77"), 20000);
        // Both lambdas are connected before a label is offered, so no request or message is lost.
        // The quantity is kept as its raw number of thousandths, which lets the tests compare
        // plain integers.
        QObject::connect(&r.receipt, &BaseCheque::signalAddChequeItem,
                         [this](const QString &code, const Quantity &q, bool) { asked << qMakePair(code, q.value()); });
        QObject::connect(&r.receipt, &BaseCheque::signalShowMessage,
                         [this](const QString &message) { messages << message; });
        // Goods 123 have no lower price limit but allow at most 20.00 % off; goods 77 must not
        // fall below 150.00 a unit.
        builder.freePrice(common(23, 1), {{QStringLiteral("22CCCCCQQQQQAAAAAZ"), 0}},
                          {{QStringLiteral("123"), 0, 2000}, {QStringLiteral("77"), 15000, 0}});
        builder.install(*r.engine);
    }
    void addToCatalogue(const QString &code, qint32 price)
    {
        GoodsRecord g = DiscountReceipt::goods(code, price, 0, GoodsRecord::WeightGoods);
        r.catalogue.addProduct(ProductMatch(g, CashQuantity(0), CashCurrency(0), CashCurrency(0), CashQuantity(1000)));
    }
    // Registers what the receipt asked for, as the engine's queue would.
    void registerAsked()
    {
        // The list is copied and emptied before the loop, so a request raised by a registration
        // would land in asked and show up in the test instead of changing the list being walked. A
        // failed ASSERT_TRUE ends this helper, not the test that called it.
        const auto pending = asked;
        asked.clear();
        for (const auto &a : pending)
            ASSERT_TRUE(r.add(a.first, r.catalogue.productByCode(a.first).goods.price.value(), a.second));
    }
    // Callers pad each part to the five positions the template gives it. One arg() call fills all
    // four places in a single pass, so digits already inserted are not taken for place markers.
    // The closing 7 stands at the Z position and is the same for every label built here.
    static QString label(const char *code, const char *weight, const char *price)
    {
        return QStringLiteral("22%1%2%3%4").arg(QLatin1String(code), QLatin1String(weight), QLatin1String(price),
                                                QStringLiteral("7"));
    }

    DiscountReceipt r;
    RecordBuilder builder;
    QList<QPair<QString, qint32>> asked;
    QStringList messages;
};

TEST_F(FreePriceTest, LabelsWithinTheLimitsRegisterTheGoodsWithTheirDifference)
{
    const struct
    {
        // Printed when a check fails, as the loop does not otherwise tell which row was running.
        const char *what;
        QString code;
        // Tells whether the text was recognised as a label, not whether its price passed: a label
        // with a refused price still returns true, but brings a message and no request.
        bool accepted;
        QList<QPair<QString, qint32>> asked;
        // Only the beginning of the expected message, as the rest may vary; an empty text means
        // that no message may come.
        const char *message;
        // The goods' full amount less the label's. At 100.00 a unit, a weight of 1500 gives 15000,
        // and 15000 - 12500 leaves 2500, a share of 16.67 %. A label of 11000 would take 4000 off,
        // 26.67 % and above the limit, while 15001 exceeds the full amount. For goods 77 at weight
        // 1000, 14999 is a unit price one below the minimum.
        int discount;
    } cases[] = {
        {"within the limits", label("00123", "01500", "12500"), true, {{"123", 1500}}, "", 2500},
        {"above the nominal value", label("00123", "01500", "15001"), true, {}, "Свободная цена выше номинальной.", 0},
        {"discount share above 20 %", label("00123", "01500", "11000"), true, {}, "Скидка по свободной цене выше", 0},
        {"nothing asked: a 100 % share", label("00123", "01500", "00000"), true, {}, "Скидка по свободной цене выше", 0},
        {"below the minimum unit price", label("00077", "01000", "14999"), true, {}, "Свободная цена ниже допустимой.",
         0},
        {"no limits: registered without discount", label("00999", "00500", "00100"), true, {{"999", 500}}, "", 0},
        {"too short for the template", QStringLiteral("2200123015001250"), false, {}, "", 0},
        {"a fixed character differs", QStringLiteral("23001230150012500"), false, {}, "", 0},
        {"a weight that does not read", label("00123", "01.00", "12500"), false, {}, "", 0},
    };
    for (const auto &c : cases) {
        DiscountReceipt fresh;
        asked.clear();
        messages.clear();
        EXPECT_EQ(r.engine->offerCode(c.code, QDateTime::currentDateTime()), c.accepted) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
        EXPECT_EQ(messages.isEmpty(), *c.message == 0) << c.what;
        if (*c.message)
            EXPECT_TRUE(messages.value(0).startsWith(QString::fromUtf8(c.message))) << c.what;
        // Lines and discounts of earlier rows stay on the shared receipt, so a row is judged by
        // the growth alone. The sum is taken after the label is offered but before registration,
        // because the discount comes with the goods.
        const int before = r.receipt.receiptDiscount().value();
        registerAsked();
        EXPECT_EQ(r.receipt.receiptDiscount().value() - before, c.discount) << c.what;
    }
}

TEST_F(FreePriceTest, ATemplateWithoutPricePositionsNeverParses)
{
    discount::FreePriceDiscount::Label l;
    // Template and text are both twelve characters long, so length is not the reason for the
    // refusal.
    EXPECT_FALSE(discount::FreePriceDiscount::parseLabel(QStringLiteral("22CCCCCQQQQQ"), QStringLiteral("220012301500"), l));
    // Template letters may be lower case, text beyond the template's eighteen positions is
    // ignored, and the leading zeros of 00123 are dropped. The Z position holds 9 here and 7 in
    // label(), and both are taken.
    ASSERT_TRUE(discount::FreePriceDiscount::parseLabel(QStringLiteral("22cccccxxxxxaaaaaz"),
                                                        QStringLiteral("220012301500125009EXTRA"), l));
    EXPECT_EQ(l.code, QStringLiteral("123"));
    EXPECT_EQ(l.weight.value(), 1500);
    EXPECT_EQ(l.price.value(), 12500);
}

TEST_F(FreePriceTest, TheLabelLineKeepsItsAmountThroughAReplayAndIsNotRegisteredAgain)
{
    ASSERT_TRUE(r.receipt.addDiscountCode(label("00123", "01500", "12500")));
    registerAsked();
    ASSERT_EQ(r.receipt.itemCount(), 1);
    EXPECT_EQ(r.lineSums().first().first, 2500);
    // A second line shows that the replay keeps the 2500 on the labelled line instead of moving it
    // to the latest one.
    ASSERT_TRUE(r.add(QStringLiteral("B"), 1000, 1000));

    // registerAsked() has emptied the list, so anything found in it below would come from the
    // replay.
    r.receipt.reapplyDiscounts();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(r.receipt.itemCount(), 2);
    EXPECT_EQ(r.lineSums(), (QList<QPair<int, int>>{{2500, 0}, {0, 0}}));
}

TEST_F(FreePriceTest, ARestoredReceiptReplaysTheLabelWithoutRegisteringItsGoodsAgain)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/cheque");
    // The file does not exist yet. Restoring from it still succeeds and ties the receipt to the
    // path, so the label and the goods that follow reach the file without a separate save.
    ASSERT_TRUE(r.receipt.restoreFromFile(path));
    ASSERT_TRUE(r.receipt.addDiscountCode(label("00123", "01500", "12500")));
    registerAsked();
    ASSERT_EQ(r.lineSums().value(0).first, 2500);

    DiscountReceipt restored;
    restored.receipt.setAllowFullDiscount(true);
    // The second receipt has its own catalogue and engine, so both need the goods and the label's
    // record before the restore replays the label.
    restored.catalogue.addProduct(r.catalogue.productByCode(QStringLiteral("123")));
    RecordBuilder b;
    b.freePrice(common(23, 1), {{QStringLiteral("22CCCCCQQQQQAAAAAZ"), 0}}, {{QStringLiteral("123"), 0, 2000}});
    b.install(*restored.engine);
    int registrations = 0;
    // Connected before the restore, otherwise a request sent while the file is being read would go
    // uncounted.
    QObject::connect(&restored.receipt, &BaseCheque::signalAddChequeItem, [&](const QString &, const Quantity &, bool) {
        ++registrations;
    });
    ASSERT_TRUE(restored.receipt.restoreFromFile(path));
    EXPECT_EQ(restored.receipt.itemCount(), 1);
    EXPECT_EQ(registrations, 0);
    EXPECT_EQ(restored.lineSums().value(0).first, 2500);
}

TEST_F(FreePriceTest, ARefusedLabelDiscountsNothingThatFollows)
{
    ASSERT_TRUE(r.receipt.addDiscountCode(label("00123", "01500", "12500")));
    // The cashier cancels the labelled goods; other goods come next.
    asked.clear();
    // Same price and weight as the labelled goods, so only the code tells them apart. This line
    // ends the label's wait: goods 123 registered next get nothing, although the same registration
    // straight after the label would take 2500 off.
    ASSERT_TRUE(r.add(QStringLiteral("B"), 10000, 1500));
    ASSERT_TRUE(r.add(QStringLiteral("123"), 10000, 1500));
    EXPECT_EQ(r.lineSums(), (QList<QPair<int, int>>{{0, 0}, {0, 0}}));
    r.receipt.reapplyDiscounts();
    EXPECT_EQ(r.lineSums(), (QList<QPair<int, int>>{{0, 0}, {0, 0}}));
    EXPECT_TRUE(asked.isEmpty());
}

TEST(ExpiredGoodsDiscount, AMarkerAfterAListedLineTakesItsPercentOnce)
{
    DiscountReceipt r;
    r.receipt.setAllowFullDiscount(true);
    RecordBuilder b;
    Common c = common(24, 1);
    // The record's code starts with two hash signs, while the marker is entered without them, as
    // SROK.
    c.goodsCodes = {{QStringLiteral("##SROK"), 0}};
    // Goods A stand in the second group, so their own 30 % must be found, not the first group's 10
    // %: 50.00 x 2.000 is 10000, and 30 % of it is 3000.
    b.expiredGoods(c, {{QStringList{QStringLiteral("Z")}, 1000}, {QStringList{QStringLiteral("A")}, 3000}});
    b.install(*r.engine);
    ASSERT_TRUE(r.add(QStringLiteral("A"), 5000, 2000));
    ASSERT_TRUE(r.receipt.addDiscountCode(QStringLiteral("SROK")));
    EXPECT_EQ(r.lineSums().first().first, 3000);
    // The repeated marker is still accepted as a known code but adds nothing; the return value
    // does not tell whether a discount was given.
    ASSERT_TRUE(r.receipt.addDiscountCode(QStringLiteral("SROK")));
    EXPECT_EQ(r.lineSums().first().first, 3000);

    // A line not listed leaves nothing pending; a marker then changes nothing.
    ASSERT_TRUE(r.add(QStringLiteral("B"), 5000, 1000));
    ASSERT_TRUE(r.receipt.addDiscountCode(QStringLiteral("SROK")));
    EXPECT_EQ(r.lineSums(), (QList<QPair<int, int>>{{3000, 0}, {0, 0}}));
    EXPECT_FALSE(r.receipt.addDiscountCode(QStringLiteral("OTHER")));
}

TEST(SocialGoodsDiscount, TheSocialStateAndCardDecideWhichGoodsMayJoin)
{
    DiscountReceipt r;
    RecordBuilder b;
    Common c = common(22, 1);
    c.goodsCodes = {{QStringLiteral("##SOC"), 0}};
    b.social(c, {QStringLiteral("S1"), QStringLiteral("S2"), QString()});
    b.install(*r.engine);
    // Asks the engine directly about an item that is never put on the receipt, so the answer
    // depends on the goods code and the receipt's state, not on its lines.
    const auto allowed = [&](const char *code) {
        ReceiptItem item;
        item.goods = DiscountReceipt::goods(QLatin1String(code), 1000);
        return r.engine->checkSocialGoods(item);
    };
    // No card presented: everything may join.
    EXPECT_TRUE(allowed("X"));
    EXPECT_TRUE(allowed("S1"));
    // A service payment in the receipt: nothing, not even social goods.
    r.receipt.setSocialState(0);
    EXPECT_FALSE(allowed("X"));
    EXPECT_FALSE(allowed("S1"));
    r.receipt.setSocialState(-1);
    ASSERT_TRUE(r.add(QStringLiteral("S1"), 1000, 1000));
    // The social card: only social goods, and each marks the receipt.
    ASSERT_TRUE(r.receipt.addDiscountCode(QStringLiteral("SOC")));
    EXPECT_FALSE(allowed("X"));
    EXPECT_TRUE(allowed("S2"));
    EXPECT_EQ(r.receipt.socialState(), 2);
    // State 2 does not shut the receipt the way state 0 does: social goods still pass and others
    // are still refused.
    EXPECT_TRUE(allowed("S1"));
    EXPECT_FALSE(allowed("X"));
    // Back to -1, the state in which the first checks let everything join.
    r.receipt.reset();
    EXPECT_EQ(r.receipt.socialState(), -1);
}

} // namespace
