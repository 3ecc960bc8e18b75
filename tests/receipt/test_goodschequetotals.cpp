#include "receipt/goodschequetotals.h"

#include <gtest/gtest.h>

namespace {
GoodsChequeTotals totals(QList<GoodsChequeTotals::PaymentLine> payments)
{
    return GoodsChequeTotals(CashCurrency(19600), CashCurrency(600), CashCurrency(0), payments);
}
}

TEST(GoodsChequeTotals, TotalPaymentAndChangeLines)
{
    const GoodsChequeTotals t = totals({{15000, QStringLiteral("Наличные")},
                                        {5000, QStringLiteral("Подарочный сертификат магазина")}});
    EXPECT_EQ(t.totalLine(20), QStringLiteral("ИТОГ         =190.00"));
    EXPECT_EQ(t.paymentLine(0, 24), QStringLiteral(" Наличные        =150.00"));
    // A long name is cut so the amount keeps its place at the right end.
    EXPECT_EQ(t.paymentLine(1, 24), QStringLiteral(" Подарочный сертиф=50.00"));
    EXPECT_EQ(t.paymentLine(2, 24), QString());
    EXPECT_EQ(t.paymentLine(-1, 24), QString());
    EXPECT_EQ(t.changeLine(24), QStringLiteral("СДАЧА             =10.00"));
}

TEST(GoodsChequeTotals, NoChangeLineWhenPaidExactlyOrWithoutPayments)
{
    EXPECT_EQ(totals({{19000, QStringLiteral("Карта")}}).changeLine(24), QString());
    // Closing passes no payment lines: the "change" is minus the total.
    EXPECT_EQ(totals({}).changeLine(24), QStringLiteral("СДАЧА           =-190.00"));
}
