/*
 * Checks discounts that depend on an answer from outside the receipt: bonus coupons issued and
 * redeemed, the roulette, and loyalty programmes' amounts. Registering goods or presenting a code
 * runs the discounts, which may leave a request pending on the receipt. The test then plays the
 * answering side by storing a result, and a further pass turns it into printed texts or line
 * discounts. That order matters, since a stored result shows only after the next pass. Amounts
 * count hundredths, quantities thousandths, and percents hundredths of a percent.
 */
#include "discountfixture.h"

#include "discount/barcodebonusconsumerdiscount.h"
#include "discount/barcodebonusproducerdiscount.h"

namespace {

using namespace discountrecords;

class LoyaltyKinds : public ::testing::Test
{
protected:
    void SetUp() override { r.receipt.setAllowFullDiscount(true); }
    void install() { builder.install(*r.engine); }
    // Needed after a result is stored by a setter; adding goods or a code already makes a pass of
    // its own.
    void rerun() { r.receipt.processDiscount(false, false); }
    // Takes the first number of each line's pair, in line order, so a test can compare all lines
    // at once.
    QList<int> shares() const
    {
        QList<int> out;
        for (const auto &s : r.lineSums())
            out << s.first;
        return out;
    }
    QStringList textsOf(int id) const
    {
        QStringList out;
        // Held in one variable so that both iterators belong to the same container. The first part
        // of a key is the number given first to common(), by which the texts of one discount are
        // picked out.
        const auto messages = r.receipt.chequeMessages();
        for (auto it = messages.constBegin(); it != messages.constEnd(); ++it)
            if (it.key().first == id)
                out += it.value();
        return out;
    }

    DiscountReceipt r;
    RecordBuilder builder;
};

TEST_F(LoyaltyKinds, ABonusCouponIsAskedForThenPrintedWithItsTwelveDigits)
{
    Common c = common(12, 1);
    c.texts = {{1, QStringLiteral("Ваш бонус")}};
    BarcodeData barcode;
    barcode.prefix = QStringLiteral("57");
    barcode.validHours = 48;
    // The 2 makes the request carry an amount, where a 1 makes it carry the percent itself. The
    // row with 500 is the one used: 5 % of 123456 is 6172.8, rounded to 6173. The row with 999
    // would have asked for 12333.
    builder.bonusProducer(c, barcode, 2, {{0, 3, 1, 500}, {0, 0, 0, 999}});
    install();
    ASSERT_TRUE(r.add(QStringLiteral("A"), 123456, 1000));

    // 5 % of 1,234.56 is the amount asked for; nothing is printed yet.
    ASSERT_TRUE(r.receipt.isNewBarcodePending());
    EXPECT_EQ(r.receipt.newBarcodeText(), QStringLiteral("57"));
    EXPECT_EQ(r.receipt.newBarcodePeriod(), 48);
    EXPECT_EQ(r.receipt.newBarcodeValue(), 6173);
    EXPECT_EQ(r.receipt.newBarcodeValueType(), 2);
    EXPECT_TRUE(textsOf(12).isEmpty());
    EXPECT_EQ(r.receipt.receiptDiscount().value(), 0);

    // The key ties the answer to the request, so it is read while the request is pending and
    // handed back with the coupon.
    const qint64 key = r.receipt.newBarcodeKey();
    r.receipt.setNewBarcodeResult(true, QStringLiteral("5712345678903"), QDateTime(QDate(2026, 12, 30), QTime(18, 5)),
                                  key);
    rerun();
    // The discount's own text comes first, then percent, amount, validity and code. The answer has
    // thirteen digits, and the last is left off in the printed tag.
    EXPECT_EQ(textsOf(12), (QStringList{QStringLiteral("Ваш бонус"), QStringLiteral("Бонус: 5.00 %"),
                                        QStringLiteral("Сумма бонуса: 61.73 руб."),
                                        QStringLiteral("Действителен до: 30.12.2026 18:05"),
                                        QStringLiteral("<ean13>571234567890</ean13>")}));
    // Issuing a coupon promises a later bonus and takes nothing off the present receipt.
    EXPECT_EQ(r.receipt.receiptDiscount().value(), 0);
}

TEST_F(LoyaltyKinds, ABaseChangedBeforeTheAnswerIsPrintedOnlyAfterItsOwnRequest)
{
    builder.bonusProducer(common(12, 1), BarcodeData{QStringLiteral("57"), QString(), 24}, 1, {{0, 3, 1, 300}});
    install();
    ASSERT_TRUE(r.add(QStringLiteral("A"), 10000, 1000));
    const qint64 key = r.receipt.newBarcodeKey();
    // The request carries the percent here, so it is 300 whatever the goods cost. The value alone
    // would not show that the base has changed.
    EXPECT_EQ(r.receipt.newBarcodeValue(), 300);
    r.receipt.setNewBarcodeResult(true, QStringLiteral("5700000000017"), QDateTime(QDate(2026, 12, 29), QTime(9, 0)),
                                  key);
    // More goods: the coupon answered for 100.00 is not printed, a new one is asked for.
    ASSERT_TRUE(r.add(QStringLiteral("B"), 5000, 1000));
    EXPECT_TRUE(textsOf(12).isEmpty());
    EXPECT_TRUE(r.receipt.isNewBarcodePending());
    // The stored coupon is gone under its key once the base grows from 10000 to 15000.
    EXPECT_TRUE(r.receipt.newBarcode(key).isEmpty());
    // The old key still serves for the second answer, so a key names the discount's request and
    // not a particular base.
    r.receipt.setNewBarcodeResult(true, QStringLiteral("5700000000024"), QDateTime(QDate(2026, 12, 29), QTime(9, 0)),
                                  key);
    rerun();
    EXPECT_EQ(textsOf(12).value(0), QStringLiteral("Бонус: 3.00 %"));
    // Without own texts and without an amount line, the code stands third.
    EXPECT_EQ(textsOf(12).value(2), QStringLiteral("<ean13>570000000002</ean13>"));
}

TEST_F(LoyaltyKinds, AnAmountOnlyBonusNeverAsks)
{
    // The row's third value is 0, where the rows that ask for a coupon have 1.
    builder.bonusProducer(common(12, 1), BarcodeData{}, 2, {{0, 3, 0, 5000}});
    install();
    ASSERT_TRUE(r.add(QStringLiteral("A"), 10000, 1000));
    EXPECT_FALSE(r.receipt.isNewBarcodePending());
    EXPECT_TRUE(textsOf(12).isEmpty());
}

TEST_F(LoyaltyKinds, ABonusCouponIsRecognisedByPrefixAndLength)
{
    builder.bonusConsumer(common(13, 1), BarcodeData{QStringLiteral("57"), QString(), 0}, 2, {});
    install();
    const struct
    {
        const char *code;
        // A coupon needs the prefix 57 and thirteen characters, counted without the spaces around
        // them. The third row is one digit short, and the fourth has another prefix.
        bool coupon;
    } cases[] = {{"5712345678901", true},
                 {"  5712345678902 ", true},
                 {"571234567890", false},
                 {"5812345678901", false}};
    for (const auto &c : cases)
        EXPECT_EQ(r.engine->offerCode(QLatin1String(c.code), QDateTime::currentDateTime()), c.coupon) << c.code;
    // The cast gives null for another kind of discount, so the check below must stop the test
    // before the pointer is used.
    auto *kind = dynamic_cast<discount::BarcodeBonusConsumerDiscount *>(r.engine->discounts().first());
    ASSERT_NE(kind, nullptr);
    // Refused codes leave no trace, and accepted ones are kept as presented, with the spaces that
    // were ignored during recognition.
    EXPECT_EQ(kind->presentedCodes(),
              (QStringList{QStringLiteral("5712345678901"), QStringLiteral("  5712345678902 ")}));
}

TEST_F(LoyaltyKinds, ARedeemedCouponSpreadsItsAmountOrPercentOnTheEligibleGoods)
{
    const struct
    {
        const char *what;
        int flag;
        int value;
        int type;
        QList<QPair<QString, qint32>> goods;
        // The goods cost 15000 and 10000, 25000 together. An amount of 30000 is cut to that sum;
        // 10 % gives 2500. A percent of 15000 is folded to 5000, so 50 % gives 12500. With only A
        // listed, 10 % of 15000 is 1500, and asking for 2.000 of A when 1.000 is there gives
        // nothing.
        int discount;
    } cases[] = {
        {"amount above the goods", 2, 30000, 2, {}, 25000},
        {"amount within the goods", 2, 20000, 2, {}, 20000},
        {"percent", 1, 1000, 1, {}, 2500},
        {"percent folded", 1, 15000, 1, {}, 12500},
        {"a type the discount does not take", 1, 1000, 2, {}, 0},
        {"nothing answered", 2, 0, 2, {}, 0},
        {"only the listed goods", 1, 1000, 1, {{QStringLiteral("A"), 1000}}, 1500},
        {"a listed code short of its quantity", 1, 1000, 1, {{QStringLiteral("A"), 2000}}, 0},
    };
    for (const auto &c : cases) {
        // A new receipt and engine for every row, so no coupon or answer carries over to the next
        // one.
        DiscountReceipt receipt;
        receipt.receipt.setAllowFullDiscount(true);
        RecordBuilder b;
        b.bonusConsumer(common(13, 1), BarcodeData{QStringLiteral("57"), QString(), 0}, c.flag, {c.goods});
        b.install(*receipt.engine);
        ASSERT_TRUE(receipt.add(QStringLiteral("A"), 15000, 1000));
        ASSERT_TRUE(receipt.add(QStringLiteral("B"), 10000, 1000));
        ASSERT_TRUE(receipt.receipt.addDiscountCode(QStringLiteral("5712345678901"))) << c.what;
        ASSERT_TRUE(receipt.receipt.isDiscountBarcodePending()) << c.what;
        EXPECT_EQ(receipt.receipt.currentDiscountBarcode(), QStringLiteral("5712345678901")) << c.what;
        // No key is passed here: the answer belongs to the coupon that currentDiscountBarcode()
        // has just named.
        receipt.receipt.setDiscountBarcodeResult(true, c.value, c.type);
        receipt.receipt.processDiscount(false, false);
        EXPECT_EQ(receipt.receipt.receiptDiscount().value(), c.discount) << c.what;
    }
}

TEST_F(LoyaltyKinds, ACouponPresentedBeforeTheCardIsCheckedOnceTheCardComes)
{
    Common c = common(13, 1);
    c.goodsCodes = {{QStringLiteral("##777"), 0}};
    builder.bonusConsumer(c, BarcodeData{QStringLiteral("57"), QString(), 0}, 2, {});
    install();
    ASSERT_TRUE(r.add(QStringLiteral("A"), 10000, 1000));
    // Returns true although nothing can be checked yet, because the code is recognised by its form
    // before the card is looked at.
    ASSERT_TRUE(r.receipt.addDiscountCode(QStringLiteral("5712345678901")));
    // Remembered only: the discount's card is not there yet.
    EXPECT_FALSE(r.receipt.isDiscountBarcodePending());
    ASSERT_TRUE(r.receipt.addDiscountCode(QStringLiteral("777")));
    ASSERT_TRUE(r.receipt.isDiscountBarcodePending());
    EXPECT_EQ(r.receipt.currentDiscountBarcode(), QStringLiteral("5712345678901"));
    r.receipt.setDiscountBarcodeResult(true, 4000, 2);
    rerun();
    EXPECT_EQ(r.receipt.receiptDiscount().value(), 4000);

    // Presented after the card: filed at once.
    DiscountReceipt after;
    after.receipt.setAllowFullDiscount(true);
    RecordBuilder b;
    b.bonusConsumer(c, BarcodeData{QStringLiteral("57"), QString(), 0}, 1, {});
    b.install(*after.engine);
    ASSERT_TRUE(after.add(QStringLiteral("A"), 10000, 1000));
    ASSERT_TRUE(after.receipt.addDiscountCode(QStringLiteral("777")));
    // The card alone raises no request; a coupon has to be there as well.
    EXPECT_FALSE(after.receipt.isDiscountBarcodePending());
    ASSERT_TRUE(after.receipt.addDiscountCode(QStringLiteral("5712345678901")));
    ASSERT_TRUE(after.receipt.isDiscountBarcodePending());
    // Answered as a percent this time: 5 % of 10000 is 500.
    after.receipt.setDiscountBarcodeResult(true, 500, 1);
    after.receipt.processDiscount(false, false);
    EXPECT_EQ(after.receipt.receiptDiscount().value(), 500);
}

TEST_F(LoyaltyKinds, TheRouletteAsksThenSpreadsItsPercentOnPlainGoodsOnly)
{
    builder.loyalty(discount::RouletteType, common(16, 1));
    install();
    ASSERT_TRUE(r.add(QStringLiteral("A"), 20000, 1000));
    // Before the request: nothing spread, the request mark raised on every pass.
    EXPECT_TRUE(r.receipt.isRoulettePending());
    EXPECT_EQ(r.receipt.receiptDiscount().value(), 0);
    // Lowered by hand, so that finding it raised again proves the pass did it and it is no
    // leftover.
    r.receipt.setRoulettePending(false);
    rerun();
    EXPECT_TRUE(r.receipt.isRoulettePending());

    r.receipt.setRouletteBase(CashCurrency(20000));
    // The text holds a backslash followed by the letter n, not a line break; the discount splits
    // it there into two printed lines. 5 % of 20000 gives the 1000 expected below.
    r.receipt.setRouletteResult(true, 500, QStringLiteral("ВАМ ПОВЕЗЛО\\nСКИДКА 5%"));
    rerun();
    EXPECT_EQ(r.receipt.receiptDiscount().value(), 1000);
    EXPECT_EQ(textsOf(16), (QStringList{QStringLiteral("ВАМ ПОВЕЗЛО"), QStringLiteral("СКИДКА 5%")}));
    EXPECT_FALSE(r.receipt.isRoulettePending());

    // Goods with a flag other than weighed: no roulette, its percent gone.
    const GoodsRecord noVat = DiscountReceipt::goods(QStringLiteral("N"), 5000, 0, 0x200);
    // Registered on the receipt directly, so that the record goes in with the flag set above.
    ASSERT_TRUE(r.receipt.registerItem(QStringLiteral("N"), noVat, CashQuantity(1000), CashierRecord(), RightsEntry(),
                                       0, false, true, QString(), QString(), -1, 0, QString()));
    EXPECT_EQ(r.receipt.receiptDiscount().value(), 0);
    EXPECT_TRUE(textsOf(16).isEmpty());
    // The stored percent itself is cleared, not merely passed over, so a later pass has nothing
    // left to spread.
    EXPECT_EQ(r.receipt.roulettePercent(), 0);
}

TEST_F(LoyaltyKinds, ManzanaAmountsStandOnTheirLinesOnceTheCardIsPresented)
{
    Common card = common(15, 1);
    card.goodsCodes = {{QStringLiteral("2775!N!N!N"), 0}};
    builder.loyalty(discount::ManzanaType, card);
    Common pay = common(21, 2);
    // Both kinds share one mask, so a single card opens the discounts and the write-off together.
    // The three !N places are filled by 1, 2 and 3 in the card presented below.
    pay.goodsCodes = card.goodsCodes;
    builder.loyalty(discount::ManzanaPayType, pay);
    builder.loyalty(discount::ManzanaIdentType, common(27, 3));
    install();
    ASSERT_TRUE(r.add(QStringLiteral("A"), 10000, 2000));
    ASSERT_TRUE(r.add(QStringLiteral("B"), 5000, 1000));
    ASSERT_TRUE(r.add(QStringLiteral("C"), 3000, 1500));
    const QHash<int, CashCurrency> discounts{{0, CashCurrency(1500)}, {1, CashCurrency(0)}, {2, CashCurrency(700)}};
    const QHash<int, CashCurrency> writeoff{{1, CashCurrency(1000)}};
    r.receipt.setManzanaValues(writeoff, {}, discounts, {});
    rerun();
    // No card yet: the masks hold nothing accepted.
    EXPECT_EQ(shares(), (QList<int>{0, 0, 0}));
    // The amounts stored earlier are kept while the card is absent, and presenting it is enough to
    // apply them, without setting them again.
    ASSERT_TRUE(r.receipt.addDiscountCode(QStringLiteral("2775123")));
    EXPECT_EQ(shares(), (QList<int>{1500, 1000, 700}));
    EXPECT_EQ(r.engine->lastTextOfDiscountKind(discount::ManzanaType), QStringLiteral("2775123"));
}

TEST_F(LoyaltyKinds, WholeProgrammeAmountsNeedNoGoodsAndStayUnderTheCap)
{
    const struct
    {
        int type;
        // A pointer to the setter lets one loop drive all four kinds. The calls below need their
        // brackets, because a call binds tighter than the .* operator.
        void (Receipt::*set)(const CashCurrency &);
    } kinds[] = {{discount::LoymaxType, &Receipt::setLoymaxPayment},
                 {discount::LoymaxDirectType, &Receipt::setLoymaxDiscount},
                 {discount::SupraType, &Receipt::setSupraPayment},
                 {discount::PayByPointsType, &Receipt::setLoyaltyPayment}};
    for (const auto &k : kinds) {
        DiscountReceipt receipt;
        receipt.receipt.setAllowFullDiscount(true);
        RecordBuilder b;
        Common c = common(k.type, 1);
        // This card is never presented, yet the amounts are taken: they depend on the setter's
        // value alone.
        c.goodsCodes = {{QStringLiteral("##CARD"), 0}};
        // The cap holds even though full discounts are allowed: 1500 fits under 10 % of 20000,
        // while 5000 is cut to 2000. Setting 0 afterwards removes the discount, so a new value
        // replaces the previous one instead of adding to it.
        b.maxPercent(1000);
        b.loyalty(k.type, c);
        b.install(*receipt.engine);
        ASSERT_TRUE(receipt.add(QStringLiteral("A"), 20000, 1000));
        (receipt.receipt.*k.set)(CashCurrency(1500));
        receipt.receipt.processDiscount(false, false);
        EXPECT_EQ(receipt.receipt.receiptDiscount().value(), 1500) << k.type;
        (receipt.receipt.*k.set)(CashCurrency(5000));
        receipt.receipt.processDiscount(false, false);
        EXPECT_EQ(receipt.receipt.receiptDiscount().value(), 2000) << k.type; // 10 % of 200.00
        (receipt.receipt.*k.set)(CashCurrency(0));
        receipt.receipt.processDiscount(false, false);
        EXPECT_EQ(receipt.receipt.receiptDiscount().value(), 0) << k.type;
    }
}

} // namespace
