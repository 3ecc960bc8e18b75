/*
 * Sends ProductMultiDiscount through a receipt's engine for a table of cases and compares the
 * discount that lands on each line. The entries of a case become records of one discount, which is
 * installed before the goods are added, so the rules are in force from the first line on. Amounts
 * are in kopecks, quantities in thousandths and percents in hundredths of a percent: 10000, 2000
 * and 5000 mean 100.00, two units and 50 %.
 */
#include "discountfixture.h"

#include "discount/productmultidiscount.h"

#include <gtest/gtest.h>

namespace {

struct Line
{
    const char *code;
    qint32 price;
    qint32 quantity;
};

struct Entry
{
    const char *code;
    qint32 step;
    qint32 minimum;
    // 0 sets no limit. With 2000 and lines of one and two units, the discount covers the first
    // line and one unit of the second.
    qint32 maximum;
    int mode; // 0 unit price, 1 percent, 2 gift
    qint32 value;
    const char *gift;
};

discount::StepData actionOf(const Entry &e)
{
    discount::StepData action;
    if (e.mode == 2) {
        action.bonusValue = e.value;
        action.flags |= discount::StepData::BonusValid;
        // An empty gift leaves TextValid off, which means a gift of the same goods: with step 2000
        // and value 1000, five units hold one full group of three, so one unit is free. The
        // pointer is read unchecked and must not be null in mode 2.
        if (*e.gift) {
            action.text = QString::fromUtf8(e.gift);
            action.flags |= discount::StepData::TextValid;
        }
    } else {
        action.setModeValue(e.mode, e.value);
    }
    return action;
}

} // namespace

TEST(ProductMultiDiscount, QuantityStepsLimitsAndGifts)
{
    const struct
    {
        const char *what;
        QVector<Line> lines;
        // Added in this order, which matters when a code repeats. In the refused-rule case the
        // second entry for A has a minimum of 7000 above its maximum of 5000, and eight units then
        // get nothing, although the first entry alone would give 50 %.
        QVector<Entry> entries;
        QList<int> shares; // per position
    } cases[] = {
        {"percent over every step", {{"A", 10000, 1000}, {"A", 10000, 2000}}, {{"A", 1000, 0, 0, 1, 5000, ""}},
         {5000, 10000}},
        {"the maximum cuts the count", {{"A", 10000, 1000}, {"A", 10000, 2000}}, {{"A", 1000, 0, 2000, 1, 5000, ""}},
         {5000, 5000}},
        {"below the minimum", {{"A", 10000, 2000}}, {{"A", 1000, 3000, 0, 1, 5000, ""}}, {0}},
        {"exactly the minimum", {{"A", 10000, 1000}, {"A", 10000, 2000}}, {{"A", 1000, 3000, 0, 1, 5000, ""}},
         {5000, 10000}},
        {"step 0 gives nothing", {{"A", 10000, 3000}}, {{"A", 0, 0, 0, 1, 5000, ""}}, {0}},
        {"step 0 gives no gift", {{"A", 10000, 3000}}, {{"A", 0, 0, 0, 2, 1000, ""}}, {0}},
        {"a negative percent is none", {{"A", 10000, 1000}}, {{"A", 1000, 0, 0, 1, -5, ""}}, {0}},
        {"15000 is 50 %", {{"A", 10000, 1000}}, {{"A", 1000, 0, 0, 1, 15000, ""}}, {5000}},
        {"10000 is the whole line", {{"A", 10000, 1000}}, {{"A", 1000, 0, 0, 1, 10000, ""}}, {10000}},
        {"a unit price", {{"A", 10000, 2000}}, {{"A", 1000, 0, 0, 0, 7000, ""}}, {6000}},
        // A line keeps a whole unit price: 200.00 over 3 units is 66.66 each, so 100.02 off.
        {"3 for 2 of 3", {{"A", 10000, 3000}}, {{"A", 2000, 0, 0, 2, 1000, ""}}, {10002}},
        {"3 for 2 of 5", {{"A", 10000, 5000}}, {{"A", 2000, 0, 0, 2, 1000, ""}}, {10000}},
        {"3 for 2 of 6", {{"A", 10000, 6000}}, {{"A", 2000, 0, 0, 2, 1000, ""}}, {20004}},
        {"3 for 2 of 2.5", {{"A", 10000, 2500}}, {{"A", 2000, 0, 0, 2, 1000, ""}}, {5000}},
        {"a gift of the own code is the same-goods gift", {{"A", 10000, 3000}}, {{"A", 2000, 0, 0, 2, 1000, "A"}},
         {10002}},
        {"a negative gift gives nothing", {{"A", 10000, 3000}}, {{"A", 2000, 0, 0, 2, -2000, ""}}, {0}},
        {"fewer gift units than earned: all free, the rest lost", {{"A", 10000, 2000}, {"G", 3000, 1000}},
         {{"A", 1000, 0, 0, 2, 1000, "G"}}, {0, 3000}},
        {"a gift not in the receipt; other codes still get theirs", {{"A", 10000, 2000}, {"B", 10000, 1000}},
         {{"A", 1000, 0, 0, 2, 1000, "G"}, {"B", 1000, 0, 0, 1, 1000, ""}}, {0, 1000}},
        {"a refused rule still replaces the earlier entry", {{"A", 10000, 8000}},
         {{"A", 1000, 0, 0, 1, 5000, ""}, {"A", 1000, 7000, 5000, 1, 5000, ""}}, {0}},
        {"every line at the first line's price", {{"A", 10000, 1000}, {"A", 20000, 1000}},
         {{"A", 1000, 0, 0, 1, 5000, ""}}, {5000, 5000}},
        {"another mode byte gives nothing", {{"A", 10000, 1000}}, {{"A", 1000, 0, 0, 7, 5000, ""}}, {0}},
    };
    for (const auto &c : cases) {
        DiscountReceipt r;
        r.receipt.setAllowFullDiscount(true);
        // Rounding to a single kopeck keeps the engine's rounding of the total out of the expected
        // shares.
        r.engine->setRoundValue(1);
        auto *d = new discount::ProductMultiDiscount;
        d->setIdentity(2, QStringLiteral("Скидка 2"), 1, false);
        d->setTimeRules({discountrecords::alwaysRule()});
        for (const Entry &e : c.entries)
            d->addRecord(QString::fromUtf8(e.code), e.step, e.minimum, e.maximum, actionOf(e));
        discount::Discount source(nullptr);
        source.addDiscount(d);
        r.engine->setDiscounts(source);
        for (const Line &l : c.lines)
            ASSERT_TRUE(r.add(QString::fromUtf8(l.code), l.price, l.quantity)) << c.what;
        QList<int> shares;
        for (const auto &s : r.lineSums())
            shares << s.first;
        // The lists must also agree in length, so lines without a discount need their 0 in the
        // table.
        EXPECT_EQ(shares, c.shares) << c.what;
    }
}
