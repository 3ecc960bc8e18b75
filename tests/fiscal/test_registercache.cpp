#include "fiscal/registercache.h"

#include "receipt/paymenttypes.h"

#include <gtest/gtest.h>

TEST(RegisterCache, SetStoresByKind)
{
    addPaymentType(QStringLiteral("Карта"), PayType::PB_REMAINDER, 1, false);
    RegisterCache c;
    c.set(CashCurrency(100), RegisterCache::KindDiscount);
    c.set(CashCurrency(7), RegisterCache::KindChangeRound);
    c.set(CashCurrency(300), RegisterCache::KindSalesRegister, 0);
    c.set(CashCurrency(200), RegisterCache::KindSalesRegister, 15);
    c.set(CashCurrency(999), RegisterCache::KindSalesRegister, 16); // outside: nothing
    c.set(CashCurrency(50), RegisterCache::KindRefundRegister, 3);
    c.set(CashCurrency(4000), RegisterCache::KindCashInDrawer);
    c.set(CashCurrency(1100), 6);  // sales of payment type 1
    c.set(CashCurrency(60), 9);    // refunds of payment type 0
    c.set(CashCurrency(1), 13);    // counts are filled directly, not by set
    c.set(CashCurrency(1), -1);
    EXPECT_TRUE(c.discountRead && c.roundingRead && c.cashRead);
    EXPECT_EQ(c.discountLessRounding(), CashCurrency(93));
    EXPECT_EQ(c.salesTotal(), CashCurrency(500));
    EXPECT_EQ(c.refundTotal(), CashCurrency(50));
    EXPECT_EQ(c.cashInDrawer, CashCurrency(4000));
    EXPECT_EQ(c.salesPaymentSet.amount(1), CashCurrency(1100));
    EXPECT_EQ(c.refundsPaymentSet.amount(0), CashCurrency(60));
    EXPECT_EQ(c.salesCount, 0);

    c.clearReadFlags();
    EXPECT_FALSE(c.discountRead || c.roundingRead || c.cashRead);
    EXPECT_EQ(c.discountTotal, CashCurrency(100));
    c.reset();
    EXPECT_EQ(c.salesTotal(), CashCurrency(0));
    EXPECT_EQ(c.salesPaymentSet.total(), CashCurrency(0));
    EXPECT_EQ(c.cashInDrawer, CashCurrency(0));
}
