#include "engine/changecheck.h"

#include <gtest/gtest.h>

namespace {

CashCurrency rub(double roubles)
{
    return CashCurrency(int(roubles * 100 + 0.5));
}

TEST(ChangeCheck, StartsWithTheBanknotesAndTheRulesOff)
{
    const ChangeCheck check;
    EXPECT_EQ(check.denominations(), (QVector<int>{10, 50, 100, 500, 1000, 5000}));
    EXPECT_EQ(check.limit().value(), 0);
    EXPECT_EQ(check.ratio(), 1);
}

TEST(ChangeCheck, DecomposeIsGreedyAndLeavesSmallRestsOut)
{
    const ChangeCheck check;
    EXPECT_EQ(check.decompose(rub(1350)), (QVector<int>{0, 1, 3, 0, 1, 0}));
    EXPECT_EQ(check.decompose(rub(6565.5)), (QVector<int>{1, 1, 0, 1, 1, 1}));
    EXPECT_EQ(check.decompose(rub(9.99)), (QVector<int>{0, 0, 0, 0, 0, 0}));
}

TEST(ChangeCheck, SuspiciousEntriesByRule)
{
    const struct
    {
        double total, payment, limit;
        int ratio;
        bool suspicious;
    } cases[] = {
        {350, 1000, 0, 1, false},   // the one note is needed
        {350, 1350, 0, 1, true},    // a 100 note could stay with the customer
        {350, 400, 0, 1, false},    // without a 100 the rest does not cover
        {345.5, 1500, 0, 1, true},  // the 500 is not needed
        {600, 1000, 300, 1, true},  // change 400 above the limit
        {600, 1000, 500, 1, false}, // change 400 within the limit
        {40, 100, 0, 1, false},
        {40, 100, 0, 2, false},     // 6000 / 4000 = 1 below the ratio
        {40, 100, 50, 1, true},     // change 60 above the limit
        {20, 60, 0, 2, true},       // 50 + 10 never count; change twice the total
        {20, 60, 0, 3, false},
        {0, 10, 0, 2, true},        // nothing due and money given
        {500, 500, 100, 5, false},  // no change
        {500, 300, 100, 5, false},  // paying short is not this check's business
        {15, 10000, 0, 1, true},    // a 5000 note too many
    };
    for (const auto &c : cases) {
        ChangeCheck check;
        check.setLimit(rub(c.limit));
        check.setRatio(c.ratio);
        EXPECT_EQ(check.isSuspicious(rub(c.total), rub(c.payment)), c.suspicious)
            << c.total << " " << c.payment << " " << c.limit << " " << c.ratio;
    }
}

TEST(ChangeCheck, SettersClampToTheRuleOffValues)
{
    ChangeCheck check;
    check.setRatio(0);
    EXPECT_EQ(check.ratio(), 1);
    check.setRatio(-7);
    EXPECT_EQ(check.ratio(), 1);
    check.setLimit(CashCurrency(-500));
    EXPECT_EQ(check.limit().value(), 0);
    check.setLimit(CashCurrency(1));
    EXPECT_EQ(check.limit().value(), 1);
}

} // namespace
