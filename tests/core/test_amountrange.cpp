/*
 * Exercises AmountRange with kopeck values: how a setting becomes the limit, how two setters cap a
 * value at the maximum, and what a new maximum does to a value already held. No range is shared
 * between tests.
 */
#include "core/amountrange.h"

#include <gtest/gtest.h>

namespace {

CashCurrency money(qint32 kopecks)
{
    return CashCurrency(kopecks);
}

// A setting below 1000 gives 5000; from there on it is cut down to whole hundreds, so 12345
// becomes 12300.
TEST(AmountRange, LimitFromSetting)
{
    const struct { qint32 setting; qint32 limit; } cases[] = {
        {999, 5000}, {1000, 1000}, {12345, 12300}, {0, 5000}, {-20000, 5000}, {1099, 1000},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AmountRange::limitFromSetting(money(c.setting)).value(), c.limit) << c.setting;
}

TEST(AmountRange, InitialisationClearsAndSetsTheLimit)
{
    AmountRange r;
    EXPECT_EQ(r.limit().value(), 5000);
    r.setMaximum(money(30000));
    r.setValueClamped(money(100));
    r.initAmountRecord(money(12345));
    EXPECT_EQ(r.limit().value(), 12300);
    EXPECT_EQ(r.maximum().value(), 0);
    EXPECT_EQ(r.value().value(), 0);
}

// The result compares the stored value before and after, not the input: the second 50000 is capped
// to 30000 again and returns false. Of the two setters, only the clamped one raises -500 to 0.
TEST(AmountRange, SettersClampAndReportChange)
{
    // Each step runs on the range the previous steps left.
    const struct { bool clamped; qint32 in; bool changed; qint32 value; } steps[] = {
        {true, 50000, true, 30000},  {true, 50000, false, 30000}, {true, -500, true, 0},
        {true, 0, false, 0},         {false, -500, true, -500},   {false, 40000, true, 30000},
        {false, 12345, true, 12345}, {true, 12345, false, 12345},
    };
    AmountRange r;
    r.setMaximum(money(30000));
    for (const auto &s : steps) {
        const bool changed = s.clamped ? r.setValueClamped(money(s.in)) : r.setValueUpToMaximum(money(s.in));
        EXPECT_EQ(changed, s.changed) << s.clamped << " " << s.in;
        EXPECT_EQ(r.value().value(), s.value) << s.clamped << " " << s.in;
    }
}

TEST(AmountRange, NewMaximumLeavesTheValueUntilTheNextSetter)
{
    AmountRange r;
    r.setMaximum(money(30000));
    ASSERT_TRUE(r.setValueClamped(money(25000)));
    r.setMaximum(money(10000));
    EXPECT_EQ(r.minimum().value(), 0);
    EXPECT_EQ(r.value().value(), 25000);
    // The same input counts as a change here, because the stored 25000 drops to 10000.
    EXPECT_TRUE(r.setValueClamped(money(25000)));
    EXPECT_EQ(r.value().value(), 10000);
}

} // namespace
