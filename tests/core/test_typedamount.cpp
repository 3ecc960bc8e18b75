#include "core/typedamount.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct TextCase
{
    const char *text;
    qint32 money;    // hundredths
    qint32 quantity; // thousandths
};

// Above 2147483647 hundredths or thousandths a text gives 0: a wrapped or
// clamped figure could charge a huge sum.
const TextCase kCases[] = {
    {"", 0, 1000},
    {"abc", 0, 1000},
    {"0", 0, 0},
    {"12", 1200, 12000},
    {"12,5", 1250, 12500},
    {"12.05", 1205, 12050},
    {"0,999", 99, 999},
    {"5.", 500, 5000},
    {".5", 50, 500},
    {".", 0, 0},
    {",.,", 0, 0},
    {"-5", 500, 5000},
    {"+7,25", 725, 7250},
    {"1.2.3", 123, 1230},
    {"1,2345", 123, 1234},
    {"1 234,56 руб.", 123456, 1234560},
    {"  42\t", 4200, 42000},
    // The 32-bit edge at both scales.
    {"21474836.47", INT_MAX, 0},
    {"21474836.48", 0, 0},
    {"2147483.647", 214748364, INT_MAX},
    {"2147483.648", 214748364, 0},
    {"21474836", 2147483600, 0},
    {"21474837", 0, 0},
    {"2147483", 214748300, 2147483000},
    {"2147484", 214748400, 0},
    {"2147483647", 0, 0},
    {"1234567890123456", 0, 0},
    {"99999999999999999999.99", 0, 0},
    {"000000000000000012", 1200, 12000},
};

TEST(TypedAmount, TextsGiveTheirMoneyAndQuantity)
{
    for (const TextCase &c : kCases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(currencyFromText(text).value(), c.money) << c.text;
        EXPECT_EQ(quantityFromText(text).value(), c.quantity) << c.text;
    }
}

TEST(TypedAmount, ValueTextsReadBackToTheSameValue)
{
    for (qint32 value : {0, 1, 9, 10, 99, 100, 105, 123456, 99999999, INT_MAX}) {
        EXPECT_EQ(currencyFromText(CashCurrency(value).toString()).value(), value) << value;
        EXPECT_EQ(quantityFromText(CashQuantity(value).toString()).value(), value) << value;
    }
    // A negative amount's text reads back as its absolute value.
    EXPECT_EQ(currencyFromText(CashCurrency(-250).toString()).value(), 250);
}

} // namespace
