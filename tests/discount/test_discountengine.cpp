/*
 * Runs the discount engine on whole receipts and checks what it takes off, how change is rounded
 * and what is reported. A test sets the engine's options, collects discount records in a
 * RecordBuilder, installs them and registers lines; the receipt drives the engine as lines, codes
 * and removals come in, and processAfterPayment() adds the cash rounding at the end. Results are
 * read from the receipt (total and per-line shares) and from the engine (change rounding). The
 * last tests repeat this with generated receipts and check rules that do not depend on particular
 * numbers.
 */
#include "allkinds.h"
#include "discountfixture.h"

#include "discount/percentof.h"
#include "core/rounding.h"
#include "discount/roundmultiple.h"
#include "reportsystem/fields/discountinforeceiver.h"

#include <QDebug>
#include <QRandomGenerator>

namespace {

using namespace discountrecords;

// Percentages are in hundredths, so 5000 is 50 %. Half of 10.01 is 500.5 kopecks and goes up to
// 501; 0.01 % of 50.00 is exactly half a kopeck and gives 1, while 0.01 % of 10.00 is 0.1 and
// gives 0.
TEST(DiscountPercent, PercentOfRoundsHalfUp)
{
    const struct
    {
        qint32 amount;
        qint32 percent;
        qint32 expected;
    } cases[] = {{1001, 5000, 501}, {1000, 0, 0}, {0, 5000, 0}, {1234, 10000, 1234}, {999, 1, 0}, {1000, 1, 0}, {5000, 1, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(discount::percentOf(CashCurrency(c.amount), PerCent(c.percent)).value(), c.expected)
            << c.amount << " x " << c.percent;
}

// set() returns the multiple it kept: the largest of 1, 5, 10, 50 and 100 not above the value
// given, or 0 for zero and below. An amount smaller than the multiple has no remainder (0.60 at
// 1.00 gives 0), so a small receipt is not rounded away, whereas multiple 0 returns the whole
// amount.
TEST(DiscountRoundMultiple, NormalisesAndTakesTheRemainder)
{
    discount::RoundMultiple m;
    const QList<QPair<int, int>> sets = {{7, 5}, {150, 100}, {-3, 0}, {0, 0}, {1, 1}, {4, 1}, {49, 10}, {99, 50}};
    for (const auto &s : sets)
        EXPECT_EQ(m.set(s.first), s.second) << s.first;
    const struct
    {
        int multiple;
        qint32 amount;
        qint32 remainder;
    } cases[] = {{100, 1234, 34}, {100, 100, 0}, {100, 60, 0}, {0, 1234, 1234}, {10, 1005, 5}, {1, 999, 0}};
    for (const auto &c : cases) {
        m.set(c.multiple);
        EXPECT_EQ(m.remainder(CashCurrency(c.amount)).value(), c.remainder) << c.multiple << " " << c.amount;
    }
}

// The defaults leave amounts alone: a multiple of one kopeck cuts nothing off, and a maxPercent of
// 0 sets no cap.
struct Settings
{
    int roundValue = 1;
    bool smartRound = false;
    bool allowFull = true;
    qint32 maxPercent = 0;
};

class EngineTest : public ::testing::Test, public DiscountReceipt
{
protected:
    // The cap goes into the builder, not the engine, so configure() has to run before install().
    void configure(const Settings &s)
    {
        ASSERT_TRUE(engine->setRoundValue(s.roundValue));
        engine->setSmartRound(s.smartRound);
        receipt.setAllowFullDiscount(s.allowFull);
        builder.maxPercent(s.maxPercent);
    }
    void install() { builder.install(*engine); }
    // With applyChangeRound false the rounding is worked out but not taken off the receipt.
    void pay(bool applyChangeRound = true) { engine->processAfterPayment(receipt.startTime(), applyChangeRound); }

    RecordBuilder builder;
};

// 90 % would be 9.01, but the cap allows half of 10.01, rounded up to 5.01.
TEST_F(EngineTest, CapOfFiftyPercentOnTenRoublesOneKopeck)
{
    configure(Settings{1, false, true, 5000});
    builder.recTotal(common(1, 1), {{0, 3, 1, 9000}});
    install();
    ASSERT_TRUE(add("A", 1001, 1000));
    pay();
    EXPECT_EQ(receipt.receiptDiscount().value(), 501);
    EXPECT_EQ(engine->changeRound().value(), 0);
    EXPECT_EQ(lineSums(), (QList<QPair<int, int>>{{501, 0}}));
}

// 10 % of 0.30 is 0.03. The receipt is smaller than the multiple of 0.50, so unless the full
// discount is allowed nothing may come off, and in neither case is there change to round.
TEST_F(EngineTest, ABaseBelowTheMultipleAllowsNoDiscountUnlessFullDiscountIsAllowed)
{
    for (bool allowFull : {false, true}) {
        DiscountReceipt r;
        RecordBuilder b;
        ASSERT_TRUE(r.engine->setRoundValue(50));
        r.receipt.setAllowFullDiscount(allowFull);
        b.recTotal(common(1, 1), {{0, 3, 1, 1000}});
        b.install(*r.engine);
        ASSERT_TRUE(r.add("A", 30, 1000));
        r.engine->processAfterPayment(r.receipt.startTime(), true);
        EXPECT_EQ(r.receipt.receiptDiscount().value(), allowFull ? 3 : 0) << allowFull;
        EXPECT_EQ(r.engine->changeRound().value(), 0) << allowFull;
    }
}

// In the third row 30.99 goes down to 30.00, which is 10.00 a unit, so the unit price takes the
// whole 0.99. In the fourth 31.05 should become 31.00, which 3 units cannot share: the price takes
// one kopeck a unit (0.03) and the other 0.02 stays as change rounding. The line's discount of 5
// includes those 2.
TEST_F(EngineTest, ChangeRoundingTable)
{
    struct Case
    {
        const char *what;
        Settings setup;
        qint32 price;
        qint32 quantity;
        bool applyChangeRound;
        qint32 total;                    // W, the receipt's discount
        QList<QPair<int, int>> lineSums; // (discount, changeRound) per line
        qint32 changeRound;
    };
    const Case cases[] = {
        {"spread as the pseudo discount -1", {10, false, false, 0}, 1005, 1000, true, 5, {{5, 5}}, 5},
        {"only recorded without applyChangeRound", {10, false, false, 0}, 1005, 1000, false, 0, {{0, 0}}, 5},
        {"smart: the price absorbs it whole", {100, true, false, 0}, 1033, 3000, true, 99, {{99, 0}}, 0},
        {"smart: a kopeck more and the loss is left for closing", {10, true, false, 0}, 1035, 3000, true, 5, {{5, 2}}, 2},
    };
    for (const Case &c : cases) {
        DiscountReceipt r;
        ASSERT_TRUE(r.engine->setRoundValue(c.setup.roundValue));
        r.engine->setSmartRound(c.setup.smartRound);
        r.receipt.setAllowFullDiscount(c.setup.allowFull);
        ASSERT_TRUE(r.add("A", c.price, c.quantity));
        r.engine->processAfterPayment(r.receipt.startTime(), c.applyChangeRound);
        EXPECT_EQ(r.receipt.receiptDiscount().value(), c.total) << c.what;
        EXPECT_EQ(r.lineSums(), c.lineSums) << c.what;
        EXPECT_EQ(r.engine->changeRound().value(), c.changeRound) << c.what;
        const ReceiptItem item = r.receipt.items().first();
        // Net here leaves out the change rounding: in the fourth row 31.02 divides by 3 where
        // 31.00 would not.
        const qint32 net = item.netSum().value();
        EXPECT_EQ(net % (c.quantity / 1000), 0) << c.what << ": unit price not whole, net " << net;
    }
}

TEST_F(EngineTest, APriceThatCannotAbsorbTheRoundingLeavesItToTheSpread)
{
    // The receipt picks the weighed line (the higher VAT); its sum minus its
    // minimum passes the pick, but its room, 0.06 x 0.200, is one kopeck.
    configure(Settings{5, true, false, 0});
    GoodsRecord a = goods(QStringLiteral("A"), 10000, 10000);
    a.vatRate = PerCent(1000);
    ASSERT_TRUE(receipt.registerItem(a.code, a, CashQuantity(1000), CashierRecord(), RightsEntry(), OT_SALE, false, true,
                                     QString(), QString(), -1, 0, QString()));
    ASSERT_TRUE(add("B", 8, 200, 2));
    pay();
    EXPECT_EQ(receipt.receiptDiscount().value(), 2);
    EXPECT_EQ(engine->changeRound().value(), 2);
    // The receipt drops the full 0.02, but the lines can show just the one kopeck that fits B's
    // room, so their shares add up to less than the receipt's discount.
    EXPECT_EQ(lineSums(), (QList<QPair<int, int>>{{0, 0}, {1, 1}}));
    EXPECT_EQ(receipt.receiptTotal(0).value(), 10000);
}

// A refused value leaves the earlier multiple of 1 in place, so 123.45 has nothing to round.
TEST_F(EngineTest, RoundValueZeroIsRefused)
{
    EXPECT_FALSE(engine->setRoundValue(0));
    EXPECT_FALSE(engine->setRoundValue(101));
    EXPECT_EQ(engine->roundValue(), 1);
    // Cash pays in full: nothing is taken off as rounding.
    ASSERT_TRUE(add("A", 12345, 1000));
    pay();
    EXPECT_EQ(receipt.receiptDiscount().value(), 0);
    EXPECT_EQ(engine->changeRound().value(), 0);
}

// Exclusion stops the amount, not the scan: the code is kept, and once the exclusion is cleared a
// new pass gives 10 % of 100.00 without scanning again.
TEST_F(EngineTest, ExcludedIdsAreSkippedButStillAcceptCodes)
{
    configure(Settings{});
    Common c = common(7, 1);
    c.goodsCodes = {{QStringLiteral("##CARD7"), 0}};
    builder.recTotal(c, {{0, 3, 1, 1000}});
    install();
    ASSERT_TRUE(add("A", 10000, 1000));
    engine->excludeDiscount(7);
    EXPECT_TRUE(receipt.addDiscountCode(QStringLiteral("CARD7")));
    EXPECT_EQ(receipt.receiptDiscount().value(), 0);
    engine->clearExclusions();
    engine->process(receipt.startTime(), -1, false);
    EXPECT_EQ(receipt.receiptDiscount().value(), 1000);
}

TEST_F(EngineTest, TheCapBaseIsTheGoodsTotalEvenWhenARoundingDiscountRunsLast)
{
    configure(Settings{1, false, false, 0});
    builder.recTotal(common(1, 1), {{0, 3, 1, 7000}});
    builder.recRound(common(2, 2), {{0, 3, 0}});
    install();
    ASSERT_TRUE(add("A", 100000, 1000));
    pay();
    EXPECT_EQ(receipt.receiptDiscount().value(), 70000);
}

// One of three units is taken back, leaving two at 90.00. The test counts the discounted lines
// instead of naming positions, so it does not depend on which line the correction picks.
TEST_F(EngineTest, TakenBackLinesTakeNoDiscount)
{
    configure(Settings{});
    builder.productFixedEx(common(1, 1), {{QStringList(), 1000}});
    install();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(add("A", 10000, 1000));
    ASSERT_TRUE(add("A", 10000, 1000, 0, OT_SALE_CORRECTION));
    pay();
    EXPECT_EQ(receipt.receiptTotal(1).value(), 18000);
    int discounted = 0;
    for (const ReceiptItem &item : receipt.items()) {
        const int d = item.sum(itemsums::discount()).value();
        if (item.isCorrectionOrTakenBack())
            EXPECT_EQ(d, 0);
        else if (d == 1000)
            ++discounted;
    }
    EXPECT_EQ(discounted, 2);
}

// Removing A moves B from position 1 to 0. Its 5.00 (50 % of 10.00) has to move with it, or it
// would sit on a position that is gone.
TEST_F(EngineTest, ARemovalReplaysSoLinesFollowThePositions)
{
    configure(Settings{});
    builder.productFixed(common(1, 1), {{QStringLiteral("B"), 0, 0, 1, 5000}});
    install();
    ASSERT_TRUE(add("A", 1000, 1000));
    ASSERT_TRUE(add("B", 1000, 1000));
    ASSERT_TRUE(receipt.removeItemByCodeAndQuantity(QStringLiteral("A"), CashQuantity(1000)));
    EXPECT_EQ(engine->lines().size(), 1);
    EXPECT_EQ(lineSums(), (QList<QPair<int, int>>{{500, 0}}));
    ASSERT_TRUE(receipt.removeItemByCodeAndQuantity(QStringLiteral("B"), CashQuantity(1000)));
    EXPECT_EQ(receipt.receiptDiscount().value(), 0);
}

// Turns the callbacks into text lines, so a single list comparison checks both their content and
// their order.
class DocumentRecorder : public DiscountInfoReceiver
{
public:
    void addDiscountInfo(int cooperation, const QString &code, const CashCurrency &amount, const CashQuantity &quantity,
                         int id, bool entire, const QDateTime &) override
    {
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(cooperation)
                     .arg(code, amount.toString(), quantity.toString())
                     .arg(id)
                     .arg(entire ? 1 : 0);
    }
    void addDiscountDescription(int type, int id, const QString &name, const QStringList &cards,
                                const QList<DocAdditionalInfo> &) override
    {
        lines << QStringLiteral("D %1 %2 %3 %4").arg(type).arg(id).arg(name, cards.join(QLatin1Char(',')));
    }
    void setChangeRound(const CashCurrency &amount) override { lines << QStringLiteral("R %1").arg(amount.toString()); }
    QStringList lines;
};

// The 5 % discount needs 1000.00 and the receipt is 31.05, so discount 4 stays out of the document
// and of the applied keys. Key -2 is the rounding taken on the unit price and comes before key 5;
// once it is taken, the closing rounding is 0.00.
TEST_F(EngineTest, TheDocumentGetsEveryLineShareThenTheDiscountsThenTheRounding)
{
    configure(Settings{10, true, false, 0});
    Common card = common(3, 5);
    card.goodsCodes = {{QStringLiteral("##777"), 250}};
    builder.productFixed(card, {{QString(), 0, 0, 1, 1000}});
    builder.recTotal(common(4, 6), {{100000, 3, 1, 500}});
    install();
    ASSERT_TRUE(add("A", 1035, 3000));
    ASSERT_TRUE(receipt.addDiscountCode(QStringLiteral("777")));
    pay();
    DocumentRecorder doc;
    EXPECT_TRUE(engine->reportDiscounts(&doc));
    EXPECT_FALSE(engine->reportDiscounts(nullptr));
    // 10 % of 31.05 is 3.11, one kopeck more for 9.31 a unit; 27.93 rounds
    // to 27.90 on the line's own price (9.30), nothing is left for closing.
    EXPECT_EQ(doc.lines, (QStringList{QStringLiteral("-2 A 0.03 3.000 -2 0"), QStringLiteral("5 A 3.12 3.000 3 0"),
                                      QStringLiteral("D 1 3 Скидка 3 777"), QStringLiteral("R 0.00")}));
    EXPECT_EQ(engine->discountTexts(true), QStringList{QStringLiteral("777")});
    EXPECT_TRUE(engine->appliedDiscountKeys().contains(3));
    EXPECT_FALSE(engine->appliedDiscountKeys().contains(4));
}

// Invariants over generated receipts: shares other than the rounding add up
// to the receipt's discount less its change rounding, every line's net sum
// is a whole-kopeck unit price times its quantity, never below its minimum,
// and a replay gives the shares the incremental passes gave.
// With allKinds every kind is installed, the loyalty amounts set and an
// expiry marker scanned now and then; the minimum is then the line's room,
// (price - minimum) x quantity rounded once, which may differ from the
// minimum's own rounded sum by a kopeck.
void checkGeneratedReceipts(bool allKinds)
{
    // A fixed seed gives the same receipts on each run, so a receipt number in a failure message
    // can be reproduced. Adding or moving a draw changes the receipts that follow.
    QRandomGenerator random(20261225);
    for (int round = 0; round < 300; ++round) {
        DiscountReceipt r;
        RecordBuilder b;
        const int roundValue = QList<int>{1, 5, 10, 50, 100}.at(random.bounded(5));
        ASSERT_TRUE(r.engine->setRoundValue(roundValue));
        r.engine->setSmartRound(random.bounded(2));
        r.receipt.setAllowFullDiscount(random.bounded(2));
        b.maxPercent(QList<int>{0, 0, 3000, 5000}.at(random.bounded(4)));
        if (allKinds) {
            fillAllKinds(b, random);
            // The loyalty programmes' amounts as their clients would set them.
            r.receipt.setLoymaxPayment(CashCurrency(random.bounded(3000)));
            r.receipt.setSupraPayment(CashCurrency(random.bounded(2) * random.bounded(2000)));
            r.receipt.setRouletteBase(CashCurrency(random.bounded(2)));
            r.receipt.setRouletteResult(true, random.bounded(1500), QString());
        } else {
            b.productFixed(common(1, 1), {{QStringLiteral("C1"), 0, 2000, 0, 7777}, {QStringLiteral("C2"), 1000, 0, 1, 1500}});
            b.productFixedEx(common(2, 2), {{{QStringLiteral("C3")}, 333}});
            b.recTotal(common(3, 3), {{0, 3, 1, 250}, {50000, 3, 0, 1234}});
            if (random.bounded(2))
                b.recRound(common(4, 4), {{0, 3, 1 + random.bounded(4)}});
        }
        b.install(*r.engine);
        const int lineCount = 1 + random.bounded(12);
        for (int i = 0; i < lineCount; ++i) {
            const QString code = QStringLiteral("C%1").arg(1 + random.bounded(4));
            const qint32 price = 100 + random.bounded(20000);
            const qint32 minimum = random.bounded(3) == 0 ? price - random.bounded(price / 2 + 1) : 0;
            // About a quarter of the lines are weighed, from 0.001 to 3.000; the others are 1 to 3
            // whole units.
            const qint32 quantity = random.bounded(4) == 0 ? 1 + random.bounded(3000) : 1000 * (1 + random.bounded(3));
            if (i > 0 && random.bounded(8) == 0) {
                // A correction takes back (part of) the line before it.
                const ReceiptItem previous = r.receipt.items().last();
                // A correction is not corrected again; then the turn passes without a new line.
                if (!previous.isCorrectionOrTakenBack())
                    r.add(previous.goods.code, previous.goods.price.value(), previous.quantity.value(),
                          previous.goods.minimumPrice.value(), OT_SALE_CORRECTION);
                continue;
            }
            r.add(code, price, quantity, minimum);
        }
        if (r.receipt.itemCount() > 1 && random.bounded(4) == 0) {
            const ReceiptItem last = r.receipt.items().last();
            r.receipt.removeItemByCodeAndQuantity(last.goods.code, last.quantity);
        }
        if (r.receipt.itemCount() == 0)
            continue;
        if (allKinds && random.bounded(3) == 0)
            r.receipt.addDiscountCode(QStringLiteral("SROK"));
        // Both snapshots are taken after the same process() call, so a difference can come from
        // the replay alone. They are compared before the payment step, which adds the change
        // rounding.
        r.engine->process(r.receipt.startTime(), -1, false);
        const QList<QPair<int, int>> incremental = r.lineSums();
        r.receipt.reapplyDiscounts();
        r.engine->process(r.receipt.startTime(), -1, false);
        EXPECT_EQ(r.lineSums(), incremental) << "replay, receipt " << round;

        r.engine->processAfterPayment(r.receipt.startTime(), true);
        qint64 shares = 0;
        for (const ReceiptItem &item : r.receipt.items()) {
            const qint64 discount = item.sum(itemsums::discount()).value();
            const qint64 rounding = item.sum(itemsums::changeRound()).value();
            shares += discount - rounding;
            if (item.isCorrectionOrTakenBack() || item.quantity.value() == 0)
                continue;
            const qint32 net = item.netSum().value();
            // The unit price is recovered from the net sum and multiplied back. At 3.000, 27.93
            // gives 9.31 and again 27.93; 27.94 would also give 9.31 and fail.
            const int unit = misc::roundToInt(double(net) / item.quantity.value() * 1000.0);
            EXPECT_EQ((CashCurrency(unit) * item.quantity).value(), net)
                << "receipt " << round << ": " << item.goods.price.value() << " x " << item.quantity.value();
            const CashCurrency minimum = qBound(CashCurrency(0), item.goods.minimumPrice, item.goods.price);
            // At price 0.08, minimum 0.02 and quantity 0.200 the sum is 0.02 and the room 0.01, so
            // the floor is 0.01, while the minimum's own sum rounds to 0.00.
            const qint32 lowest = allKinds ? (item.goods.price * item.quantity - (item.goods.price - minimum) * item.quantity).value()
                                           : (minimum * item.quantity).value();
            EXPECT_GE(net, lowest) << "receipt " << round;
        }
        // Change rounding is taken out on both sides because the lines may not have room for all
        // of it: with 1 of 2 kopecks placed, both sides are still 0.
        EXPECT_EQ(shares, r.receipt.receiptDiscount().value() - r.engine->changeRound().value()) << "receipt " << round;
        // With DUMP set the first failing receipt is printed and the run stops there; without it
        // the remaining receipts are still checked.
        if (::testing::Test::HasFailure() && qEnvironmentVariableIsSet("DUMP")) {
            for (const ReceiptItem &item : r.receipt.items())
                qWarning() << item.goods.code << item.goods.price.value() << item.goods.minimumPrice.value()
                           << item.quantity.value() << item.flags << item.sum(itemsums::discount()).value()
                           << item.sum(itemsums::changeRound()).value();
            qWarning() << "W" << r.receipt.receiptDiscount().value() << "cr" << r.engine->changeRound().value()
                       << "rv" << roundValue;
            return;
        }
    }
}

TEST(DiscountInvariants, GeneratedReceipts)
{
    checkGeneratedReceipts(false);
}

TEST(DiscountInvariants, GeneratedReceiptsWithEveryKind)
{
    checkGeneratedReceipts(true);
}

} // namespace
