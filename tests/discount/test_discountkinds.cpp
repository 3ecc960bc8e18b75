/*
 * Checks the discount kinds and the parts they are built from: threshold comparisons, step lists,
 * code masks and coupon codes on their own, and whole discounts on a receipt. The receipt tests
 * install records, register lines, scan codes and compare the discount, the printed texts or the
 * per-line shares. A fresh receipt for each table row keeps accepted codes and earlier shares from
 * carrying over. Coupons depend on the time, which tests supply through a replaceable clock and
 * put back afterwards.
 */
#include "discountfixture.h"

#include "discount/barcodeconsumerdiscount.h"
#include "discount/barcodeproducerdiscount.h"
#include "discount/clock.h"
#include "discount/goodscodeset.h"
#include "discount/rectotaldiscount.h"
#include "discount/steplist.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

namespace {

using namespace discountrecords;

// The comparison reads value against threshold, here 1.00. Code 5 counts as EQ just as 2 does, and
// a trigger made without arguments lets 0 through but not a negative amount.
TEST(DiscountTriggers, ComparisonCodes)
{
    const struct
    {
        int code;
        const char *name;
        qint32 value;
        bool holds;
    } cases[] = {{0, "LT", 99, true},  {0, "LT", 100, false}, {1, "LE", 100, true}, {1, "LE", 101, false},
                 {3, "GE", 100, true}, {3, "GE", 99, false},  {4, "GT", 100, false}, {4, "GT", 101, true},
                 {2, "EQ", 100, true}, {5, "EQ", 101, false}};
    for (const auto &c : cases) {
        const discount::MoneyTrigger t(CashCurrency(100), c.code);
        EXPECT_EQ(t.comparisonName(), QLatin1String(c.name)) << c.code;
        EXPECT_EQ(t.holds(CashCurrency(c.value)), c.holds) << c.code << " " << c.value;
    }
    EXPECT_TRUE(discount::MoneyTrigger().holds(CashCurrency(0)));
    EXPECT_FALSE(discount::MoneyTrigger().holds(CashCurrency(-1)));
}

discount::StepData percentStep(qint32 percent)
{
    discount::StepData s;
    s.setModeValue(1, percent);
    return s;
}

// Among GE steps the highest threshold reached wins: 2000.00 passes 1000.00 but not 3000.00 and
// gives 5 %. Among LT and LE steps it is the lowest threshold that still holds, so 50.00 takes the
// 100.00 step although 200.00 and 300.00 hold too. The second list is filled out of order, so the
// result cannot lean on insertion order.
TEST(DiscountSteps, FindsTheNearestBelowAndTheHighestReached)
{
    discount::StepList steps;
    steps.addStep(CashCurrency(100000), 3, percentStep(500));
    steps.addStep(CashCurrency(300000), 3, percentStep(1000));
    const QList<QPair<qint32, int>> found = {{350000, 1000}, {200000, 500}, {300000, 1000}, {99900, -1}};
    for (const auto &f : found) {
        discount::StepData step;
        const bool ok = steps.findStep(CashCurrency(f.first), step);
        EXPECT_EQ(ok ? step.percent.value() : -1, f.second) << f.first;
    }
    discount::StepList below;
    below.addStep(CashCurrency(20000), 0, percentStep(1));
    below.addStep(CashCurrency(10000), 0, percentStep(2));
    below.addStep(CashCurrency(30000), 1, percentStep(3));
    discount::StepData step;
    ASSERT_TRUE(below.findStep(CashCurrency(5000), step));
    EXPECT_EQ(step.percent.value(), 2);
    ASSERT_TRUE(below.findStep(CashCurrency(20000), step)); // LT 200.00 fails, LE 300.00 holds
    EXPECT_EQ(step.percent.value(), 3);
}

// addStep() returns the size of the vector the step went to. GE and GT share one, where the
// threshold alone identifies a step: the GT step at 10.00 takes the place of the GE one,
// comparison included. LT goes to the other vector and replaces nothing.
TEST(DiscountSteps, ASameThresholdReplacesWithinItsVector)
{
    discount::StepList steps;
    EXPECT_EQ(steps.addStep(CashCurrency(1000), 3, percentStep(100)), 1);
    EXPECT_EQ(steps.addStep(CashCurrency(1000), 4, percentStep(200)), 1);
    EXPECT_EQ(steps.otherSteps().first().comparisonName(), QStringLiteral("GT"));
    EXPECT_EQ(steps.otherSteps().first().step.percent.value(), 200);
    EXPECT_EQ(steps.addStep(CashCurrency(1000), 0, percentStep(300)), 1);
    EXPECT_EQ(steps.belowSteps().size(), 1);
    EXPECT_EQ(steps.otherSteps().size(), 1);
}

TEST(DiscountSteps, RoundModes)
{
    const QList<QPair<int, int>> modes = {{0, 1}, {1, 5}, {2, 10}, {3, 50}, {4, 100}, {5, 1}, {6, 0}, {7, 1}};
    for (const auto &m : modes) {
        discount::StepData s;
        s.setRoundMode(m.first);
        EXPECT_EQ(s.roundingMultiple, m.second) << m.first;
        EXPECT_TRUE(s.flags & discount::StepData::RoundingStep);
    }
}

// In a mask !N is a digit, !C a letter, !S either and !X one character of whatever kind. Runs are
// folded into a count, so 2775 becomes 27{2}5, and a stray ! is dropped, as at the end of !X!X!.
// The dot keeps its regular-expression meaning, which is why A.C accepts AXC. The pattern must
// match the whole code, so 14601 does not pass for 4601; case makes no difference.
TEST(DiscountCodeMasks, PatternsAndWholeMatches)
{
    const struct
    {
        const char *mask;
        const char *pattern;
        const char *code;
        bool matches;
    } cases[] = {
        {"2775!N!N!N!N!N!N!N!N!N", "27{2}5\\d{9}", "2775123456789", true},
        {"2775!N!N!N!N!N!N!N!N!N", "27{2}5\\d{9}", "27751234567890", false},
        {"!n!n", "\\d{2}", "42", true},
        {"!!C", "[a-zA-Z]", "q", true},
        {"ab!S", "AB[\\da-zA-Z]", "ab7", true},
        {"4601", "4601", "14601", false},
        {"A.C", "A.C", "AXC", true},
        {"!X!X!", ".{2}", "z9", true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(discount::barcodeMaskPattern(QLatin1String(c.mask)), QLatin1String(c.pattern)) << c.mask;
        discount::GoodsCodeSet set;
        ASSERT_EQ(set.add(QLatin1String(c.mask), 0), discount::GoodsCodeSet::Added) << c.mask;
        EXPECT_EQ(set.contains(QLatin1String(c.code)), c.matches) << c.mask << " " << c.code;
    }
    QRegExp rx;
    for (const char *bad : {"", "   ", "(", "a{2"})
        EXPECT_FALSE(discount::compileBarcodeMask(QLatin1String(bad), rx)) << bad;
}

// A set without codes is active at once; with codes it waits for an accepted one. The ## marks an
// exact code and is not part of it. The exact code gives back its 15, but the mask gives 0 though
// it was added with 3. contains() records what it accepts, so scanning 4601 again moves it behind
// 995; reset() forgets the scans but keeps the codes.
TEST(DiscountCodeMasks, ExactCodesAndAcceptedOrder)
{
    discount::GoodsCodeSet set;
    EXPECT_TRUE(set.isActive());
    set.add(QStringLiteral("##4601"), 15);
    set.add(QStringLiteral("99!N"), 3);
    EXPECT_FALSE(set.isActive());
    EXPECT_FALSE(set.contains(QStringLiteral("##4601")));
    EXPECT_TRUE(set.contains(QStringLiteral("4601")));
    EXPECT_TRUE(set.isByExactCode());
    EXPECT_EQ(set.value(QStringLiteral("4601")), 15);
    EXPECT_TRUE(set.contains(QStringLiteral("995")));
    EXPECT_FALSE(set.isByExactCode());
    EXPECT_EQ(set.value(QStringLiteral("995")), 0);
    EXPECT_TRUE(set.contains(QStringLiteral("4601")));
    EXPECT_EQ(set.acceptedCodes(), (QStringList{QStringLiteral("995"), QStringLiteral("4601")}));
    set.reset();
    EXPECT_FALSE(set.isActive());
    EXPECT_TRUE(set.acceptedCodes().isEmpty());
}

// Processor time of what must not backtrack, which a loaded machine does not
// stretch as it does the clock: a few milliseconds at most, where an unsafe
// mask compiled or matched takes seconds.
constexpr double kAtOnceCpuMs = 50;

TEST(DiscountCodeMasks, NestedCountedRepeatsAreDroppedQuicklyAndMatchingStaysFast)
{
    LogCapture log;
    discount::RecTotalDiscount d;
    d.setIdentity(77, QStringLiteral("Купон"), 1, false);
    double cpuBefore = testsupport::processCpuMs();
    // Nested repeat counts multiply: 12 x 34 x 56 x 78 is about 1.8 million copies of A. The
    // second mask is 300 characters with no run to fold.
    d.addDiscountGoodsCode(QStringLiteral("(((A{12}){34}){56}){78}"), 0);
    d.addDiscountGoodsCode(QStringLiteral("78").repeated(150), 0);
    EXPECT_LT(testsupport::processCpuMs() - cpuBefore, kAtOnceCpuMs);
    EXPECT_TRUE(d.maskPatterns().isEmpty());
    EXPECT_EQ(log.matching({QStringLiteral("77"), QStringLiteral("Купон")}).size(), 2);

    // A nested quantifier that is allowed still answers at once.
    d.addDiscountGoodsCode(QStringLiteral("(!N+)+"), 0);
    ASSERT_EQ(d.maskPatterns().size(), 1);
    cpuBefore = testsupport::processCpuMs();
    // The X at the end makes the match fail, and a backtracking matcher would then try the ways of
    // cutting 12 digits into groups, 2 to the power of 11 of them.
    EXPECT_FALSE(d.acceptsCode(QStringLiteral("123456789012X"), CashCurrency(0), QDateTime::currentDateTime()));
    EXPECT_LT(testsupport::processCpuMs() - cpuBefore, kAtOnceCpuMs);
}

class KindsTest : public ::testing::Test, public DiscountReceipt
{
protected:
    void SetUp() override
    {
        engine->setRoundValue(1);
        receipt.setAllowFullDiscount(true);
    }
    // The clock outlives the test; put back here, it is restored even after an ASSERT has left the
    // test early.
    void TearDown() override { discount::setClock(nullptr); }
    void run() { engine->process(receipt.startTime(), -1, false); }
    RecordBuilder builder;
};

TEST_F(KindsTest, ReceiptTotalSteps)
{
    const struct
    {
        qint32 price;
        qint32 discount;
        bool texts;
    } cases[] = {{350000, 35000, true}, {200000, 10000, true}, {99900, 0, false}};
    for (const auto &c : cases) {
        DiscountReceipt r;
        r.receipt.setAllowFullDiscount(true);
        RecordBuilder b;
        Common header = discountrecords::common(6, 1);
        header.texts = {{2, QStringLiteral("a")}, {1, QStringLiteral("b")}};
        b.recTotal(header, {{100000, 3, 1, 500}, {300000, 3, 1, 1000}});
        b.install(*r.engine);
        ASSERT_TRUE(r.add("A", c.price, 1000));
        EXPECT_EQ(r.receipt.receiptDiscount().value(), c.discount) << c.price;
        const QMap<ReceiptMessageKey, QStringList> texts = r.receipt.chequeMessages();
        EXPECT_EQ(texts.value(ReceiptMessageKey(6, 1)),
                  c.texts ? (QStringList{QStringLiteral("b"), QStringLiteral("a")}) : QStringList())
            << c.price;
    }
}

// Mode 7 yields no amount, but the step is still reached, and that is enough for the texts.
TEST_F(KindsTest, AStepWithoutValueStillPublishesItsTexts)
{
    Common c = common(6, 1);
    c.texts = {{1, QStringLiteral("текст")}};
    builder.recTotal(c, {{0, 3, 7, 500}});
    builder.install(*engine);
    ASSERT_TRUE(add("A", 1000, 1000));
    EXPECT_EQ(receipt.receiptDiscount().value(), 0);
    EXPECT_EQ(receipt.chequeMessages().value(ReceiptMessageKey(6, 1)), QStringList{QStringLiteral("текст")});
}

// Three outcomes are kept apart: a discount whose trigger fails leaves the engine's 10 in place,
// one that applies without a matching step sets 1, and a matching step sets its own multiple, even
// 0.
TEST_F(KindsTest, RoundingDiscountChoosesTheMultiple)
{
    const struct
    {
        const char *what;
        qint32 threshold; // of the discount's trigger
        QList<RoundStep> steps;
        int multiple;
    } cases[] = {
        {"step of roundMode 4", 0, {{0, 3, 4}}, 100},
        {"steps that do not match: 1", 0, {{1000000, 3, 4}}, 1},
        {"trigger fails: the configured multiple", 1000000, {{0, 3, 4}}, 10},
        {"roundMode 6 keeps its 0", 0, {{0, 3, 6}}, 0},
    };
    for (const auto &c : cases) {
        DiscountReceipt r;
        ASSERT_TRUE(r.engine->setRoundValue(10));
        RecordBuilder b;
        b.recRound(common(14, 1, c.threshold), c.steps);
        b.install(*r.engine);
        ASSERT_TRUE(r.add("A", 1234, 1000));
        EXPECT_EQ(r.engine->roundMultiple(), c.multiple) << c.what;
    }
}

// An entry is code, quantity threshold, quantity limit, mode and value; mode 0 is a unit price,
// mode 1 a percentage. The limit runs over the lines in order: of 2 pieces the first line takes
// one and the second the other, leaving 290.00 for 3 units. At 96.66 a unit the net is 289.98 and
// the discount 10.02.
TEST_F(KindsTest, FixedGoodsEntries)
{
    const struct
    {
        const char *what;
        QList<FixedEntry> entries;
        QList<QPair<qint32, qint32>> lines; // price, quantity (code A)
        QList<int> discounts;
    } cases[] = {
        {"empty code, 10 % of the code's first price", {{QString(), 0, 0, 1, 1000}}, {{10000, 1000}, {10000, 2000}}, {1000, 2000}},
        {"fixed unit price 90.00 on 100.00 x 3", {{QStringLiteral("A"), 0, 0, 0, 9000}}, {{10000, 3000}}, {3000}},
        // The second line prints at 96.66 a unit: one kopeck a unit more.
        {"limit of 2 pieces over 1 and 3", {{QStringLiteral("A"), 0, 2000, 0, 9000}}, {{10000, 1000}, {10000, 3000}, {10000, 1000}}, {1000, 1002, 0}},
        {"threshold 3 not reached by 2", {{QStringLiteral("A"), 3000, 0, 1, 1000}}, {{10000, 1000}, {10000, 1000}}, {0, 0}},
    };
    for (const auto &c : cases) {
        DiscountReceipt r;
        r.receipt.setAllowFullDiscount(true);
        RecordBuilder b;
        b.productFixed(common(1, 1), c.entries);
        b.install(*r.engine);
        for (const auto &l : c.lines)
            ASSERT_TRUE(r.add("A", l.first, l.second));
        r.engine->process(r.receipt.startTime(), -1, false);
        QList<int> got;
        for (const auto &s : r.lineSums())
            got << s.first;
        EXPECT_EQ(got, c.discounts) << c.what;
    }
}

// CARD5 fits the mask alone: it gives 7 % but no card number. CARD1 fits both entries, and the
// exact one decides, since the receipt then has a card number.
TEST_F(KindsTest, ACardByExactCodeGivesItsDataAMaskDoesNot)
{
    Common c = common(1, 1);
    c.goodsCodes = {{QStringLiteral("##CARD1"), 350}, {QStringLiteral("CARD!N"), 0}};
    builder.productFixed(c, {{QString(), 0, 0, 1, 700}});
    builder.install(*engine);
    ASSERT_TRUE(add("A", 10000, 1000));
    EXPECT_EQ(receipt.receiptDiscount().value(), 0);
    ASSERT_TRUE(receipt.addDiscountCode(QStringLiteral("CARD5")));
    EXPECT_EQ(receipt.receiptDiscount().value(), 700);
    EXPECT_TRUE(receipt.cardNumber().isEmpty());
    ASSERT_TRUE(receipt.addDiscountCode(QStringLiteral("CARD1")));
    EXPECT_EQ(receipt.cardNumber(), QStringLiteral("CARD1"));
}

TEST_F(KindsTest, ExtendedFixedGoodsSkipExcludedCodes)
{
    builder.productFixedEx(common(1, 1), {{{QStringLiteral("B")}, 1000}});
    builder.install(*engine);
    ASSERT_TRUE(add("A", 10000, 1000));
    ASSERT_TRUE(add("B", 10000, 1000));
    ASSERT_TRUE(add("C", 4, 1000)); // 10 % of 0.04 rounds to 0
    EXPECT_EQ(lineSums(), (QList<QPair<int, int>>{{1000, 0}, {0, 0}, {0, 0}}));
}

TEST_F(KindsTest, CouponCodes)
{
    discount::BarcodeProducerDiscount producer;
    const QDateTime now(QDate(2026, 12, 25), QTime(13, 20));
    // The code is the prefix 39, the percentage 07, then hour, day, month and year of the expiry.
    // 13:20 plus 24 hours is 13:20 on the 26th, and the hour goes up to 14.
    EXPECT_EQ(producer.makeCouponCode(PerCent(700), now), QStringLiteral("390714261226"));
    EXPECT_EQ(producer.makeCouponCode(PerCent(1250), now).mid(2, 2), QStringLiteral("12"));
    // A one-digit prefix is padded to 07, and 48 hours move the day to the 27th.
    producer.setBarcodeData(QStringLiteral("7"), QStringLiteral("hhddMMyy"), 48);
    EXPECT_EQ(producer.makeCouponCode(PerCent(500), now), QStringLiteral("070514271226"));
    EXPECT_EQ(discount::BarcodeProducerDiscount::addValidity(now, 49), now.addSecs(49 * 3600));

    // The consumer wants 13 characters and the prefix 39. The expiry hour is exclusive: a code for
    // 14 o'clock is good at 13:59 and refused at 14:00.
    discount::BarcodeConsumerDiscount consumer;
    const struct
    {
        const char *code;
        QTime at;
        bool accepted;
    } cases[] = {{"3907142512264", QTime(13, 59), true}, {"3907142512264", QTime(14, 0), false},
                 {"390714251226", QTime(13, 0), false}, {"4007142512264", QTime(13, 0), false}};
    for (const auto &c : cases) {
        discount::setClock([&c]() { return QDateTime(QDate(2026, 12, 25), c.at); });
        EXPECT_EQ(consumer.parseCoupon(QLatin1String(c.code)), c.accepted) << c.code << " " << c.at.toString().toStdString();
    }
    // The clock function refers to the table above, so it must be gone before the table is.
    discount::setClock(nullptr);
}

TEST_F(KindsTest, IssuedCouponsPrintAsEan13AndAreRedeemedUntilTheNextDay)
{
    discount::setClock([]() { return QDateTime(QDate(2026, 12, 25), QTime(13, 20)); });
    Common c = common(10, 1);
    c.texts = {{1, QStringLiteral("Купон на скидку")}};
    // 600.00 reaches the first step, so the receipt prints a 7 % coupon and itself gets no
    // discount.
    builder.couponProducer(c, BarcodeData(), {{50000, 3, 1, 700}, {100000, 3, 1, 10000}, {200000, 3, 0, 500}});
    builder.install(*engine);
    ASSERT_TRUE(add("A", 60000, 1000));
    EXPECT_EQ(receipt.chequeMessages().value(ReceiptMessageKey(10, 1)),
              (QStringList{QStringLiteral("Купон на скидку"), QStringLiteral("<ean13>390714261226</ean13>")}));
    EXPECT_EQ(receipt.receiptDiscount().value(), 0);
    // 100 % and amount steps give no coupon; the earlier lines stay until replaced.
    for (qint32 price : {50000, 100000}) {
        DiscountReceipt r;
        RecordBuilder b;
        b.couponProducer(common(10, 1), BarcodeData(), {{100000, 3, 1, 10000}, {150000, 3, 0, 500}});
        b.install(*r.engine);
        ASSERT_TRUE(r.add("A", price * 2, 1000));
        EXPECT_TRUE(r.receipt.chequeMessages().isEmpty()) << price;
    }

    DiscountReceipt later;
    later.receipt.setAllowFullDiscount(true);
    RecordBuilder b;
    b.couponConsumer(common(11, 1), BarcodeData(), {});
    b.install(*later.engine);
    ASSERT_TRUE(later.add("A", 10000, 1000));
    // The second scan is refused because the hour has come, but the 7 % from the first scan stays:
    // 7.00 of 100.00.
    for (const QTime &at : {QTime(13, 59), QTime(14, 0)}) {
        discount::setClock([at]() { return QDateTime(QDate(2026, 12, 26), at); });
        const bool accepted = later.receipt.addDiscountCode(QStringLiteral("3907142612265"));
        EXPECT_EQ(accepted, at < QTime(14, 0));
    }
    EXPECT_EQ(later.receipt.receiptDiscount().value(), 700);
}

// The required 2.000 may be collected from several lines of A. The coupon then takes 7 % of those
// lines, 14.00 in one piece or 7.00 twice, and B gets nothing although it is on the receipt.
TEST_F(KindsTest, CouponGoodsNeedTheirQuantity)
{
    discount::setClock([]() { return QDateTime(QDate(2026, 12, 1), QTime(10, 0)); });
    const struct
    {
        const char *what;
        QList<QPair<const char *, qint32>> lines;
        QList<int> discounts;
    } cases[] = {
        {"1.000 of A is not enough", {{"A", 1000}, {"B", 1000}}, {0, 0}},
        {"2.000 of A on one line", {{"A", 2000}, {"B", 1000}}, {1400, 0}},
        {"2.000 of A on two lines", {{"A", 1000}, {"A", 1000}, {"B", 1000}}, {700, 700, 0}},
    };
    for (const auto &c : cases) {
        DiscountReceipt r;
        r.receipt.setAllowFullDiscount(true);
        RecordBuilder b;
        b.couponConsumer(common(11, 1), BarcodeData(), {{{QStringLiteral("A"), 2000}}});
        b.install(*r.engine);
        for (const auto &l : c.lines)
            ASSERT_TRUE(r.add(QLatin1String(l.first), 10000, l.second));
        ASSERT_TRUE(r.receipt.addDiscountCode(QStringLiteral("3907142512264")));
        QList<int> got;
        for (const auto &s : r.lineSums())
            got << s.first;
        EXPECT_EQ(got, c.discounts) << c.what;
    }
}

// Having no time rules means no time at which the discount is valid, not validity at all times, so
// its code is refused as well.
TEST_F(KindsTest, ADiscountWithoutTimeRulesNeverApplies)
{
    Common c = common(6, 1);
    c.timeRules.clear();
    c.goodsCodes = {{QStringLiteral("##1"), 0}};
    builder.recTotal(c, {{0, 3, 1, 1000}});
    builder.install(*engine);
    ASSERT_TRUE(add("A", 10000, 1000));
    EXPECT_FALSE(receipt.addDiscountCode(QStringLiteral("1")));
    EXPECT_EQ(receipt.receiptDiscount().value(), 0);
}

// common() takes the id first and the ordering key second. Keys 4 and 9 put 3 before 2, and the
// rounding discount comes last in spite of its key 0.
TEST_F(KindsTest, InstallingOrdersByKeyWithRoundingAndMessagesLast)
{
    builder.recRound(common(1, 0), {});
    builder.recTotal(common(2, 9), {});
    builder.recTotal(common(3, 4), {});
    builder.install(*engine);
    QList<int> ids;
    for (const discount::AbstractDiscount *d : engine->discounts())
        ids << d->id();
    EXPECT_EQ(ids, (QList<int>{3, 2, 1}));
}

} // namespace
