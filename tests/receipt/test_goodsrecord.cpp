#include "receipt/goodsrecord.h"

#include <gtest/gtest.h>

namespace {

PriceVariant variant(qint32 price, qint32 minimum, qint32 shown)
{
    PriceVariant v;
    v.price = CashCurrency(price);
    v.minimumPrice = CashCurrency(minimum);
    v.shownPrice = CashCurrency(shown);
    return v;
}

GoodsRecord twoPriceRecord()
{
    QMap<qint32, PriceVariant> prices;
    prices.insert(0, variant(10000, 12000, 10000));
    prices.insert(1, variant(25000, 15000, -1));
    return GoodsRecord(QStringLiteral("777"), QStringLiteral("Milk"), prices, PerCent(2000), 0x401, 5,
                       QStringLiteral("milk.png"));
}

} // namespace

TEST(GoodsRecord, DefaultsAreEmpty)
{
    const GoodsRecord g;
    EXPECT_TRUE(g.code.isEmpty());
    EXPECT_TRUE(g.name.isEmpty());
    EXPECT_EQ(g.price, CashCurrency());
    EXPECT_EQ(g.flags, 0);
    EXPECT_TRUE(g.prices.isEmpty());
    EXPECT_EQ(g.productType, 0);
    const PriceVariant absent = g.prices.value(3);
    EXPECT_EQ(absent.price, CashCurrency(0));
    EXPECT_EQ(absent.minimumPrice, CashCurrency(-1));
    EXPECT_EQ(absent.shownPrice, CashCurrency(-1));
}

TEST(GoodsRecord, FieldWiseConstructorSelectsFirstVariantWithMinimumClamped)
{
    const GoodsRecord g = twoPriceRecord();
    EXPECT_EQ(g.code, QStringLiteral("777"));
    EXPECT_EQ(g.vatRate, PerCent(2000));
    EXPECT_EQ(g.flags, 0x401);
    EXPECT_EQ(g.restrictionMask, 5);
    EXPECT_EQ(g.pictureName, QStringLiteral("milk.png"));
    EXPECT_EQ(g.price, CashCurrency(10000));
    EXPECT_EQ(g.minimumPrice, CashCurrency(10000)); // 120.00 held to the price
    EXPECT_EQ(g.shownPrice, CashCurrency(10000));
    EXPECT_EQ(g.productType, 0);
}

TEST(GoodsRecord, FieldWiseConstructorWithoutKeyZeroLeavesPricesZero)
{
    QMap<qint32, PriceVariant> prices;
    prices.insert(4, variant(500, 100, 500));
    const GoodsRecord g(QStringLiteral("1"), QStringLiteral("x"), prices, PerCent(), 0, 0, QString());
    EXPECT_EQ(g.price, CashCurrency(0));
    EXPECT_EQ(g.minimumPrice, CashCurrency(0));
    EXPECT_EQ(g.shownPrice, CashCurrency(0));
}

TEST(GoodsRecord, SelectVariantSwitchesAndIgnoresAbsentKey)
{
    GoodsRecord g = twoPriceRecord();
    g.selectVariant(1);
    EXPECT_EQ(g.price, CashCurrency(25000));
    EXPECT_EQ(g.minimumPrice, CashCurrency(15000));
    EXPECT_EQ(g.shownPrice, CashCurrency(-1));
    g.selectVariant(9);
    EXPECT_EQ(g.price, CashCurrency(25000));
    EXPECT_EQ(g.minimumPrice, CashCurrency(15000));
}

TEST(GoodsRecord, ProductTypeKeepsOnlyGroupNumbersOfTheLowByte)
{
    const struct { qint32 in; qint32 stored; } cases[] = {
        {0, 0}, {1, 1}, {17, 17}, {18, 0}, {19, 19}, {23, 23}, {24, 0}, {25, 0}, {26, 26}, {28, 28},
        {29, 0}, {30, 0}, {31, 31}, {43, 43}, {44, 0}, {255, 0}, {0x11B, 27}, {0x100, 0}, {-229, 27},
    };
    for (const auto &c : cases) {
        GoodsRecord g;
        g.productType = 99;
        g.setProductType(c.in);
        EXPECT_EQ(g.productType, c.stored) << "code " << c.in;
    }
}

TEST(GoodsRecord, LowestMinimumPriceUsesStoredValues)
{
    GoodsRecord g = twoPriceRecord();
    // 120.00 is stored unclamped on the first variant, 150.00 on the second.
    EXPECT_EQ(g.lowestMinimumPrice(), CashCurrency(12000));
    g.clearPriceTable();
    EXPECT_TRUE(g.prices.isEmpty());
    EXPECT_EQ(g.lowestMinimumPrice(), CashCurrency(0));
    EXPECT_EQ(g.price, CashCurrency(10000)); // the selected price stays
}

TEST(GoodsRecord, SpareMapIsNeverCarriedByCopies)
{
    GoodsRecord a = twoPriceRecord();
    a.spareValues.insert(1, 2);

    const GoodsRecord copy(a);
    EXPECT_TRUE(copy.spareValues.isEmpty());
    EXPECT_EQ(copy.name, a.name);
    EXPECT_EQ(copy.prices.size(), 2);

    GoodsRecord target;
    target.spareValues.insert(7, 8);
    target = a;
    EXPECT_EQ(target.code, a.code);
    EXPECT_EQ(target.spareValues.size(), 1);
    EXPECT_EQ(target.spareValues.value(7), 8);
}
