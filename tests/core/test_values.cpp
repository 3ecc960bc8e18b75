/*
 * Checks the value types for money, quantities and percentages, and the VAT rules built on them.
 * All three hold 32-bit counts: hundredths of a currency unit, thousandths of a piece and
 * hundredths of a percent. Their products are rounded by a process-wide method, and their texts
 * follow process-wide formats, so the fixture puts both back after each test. The tables fix
 * results at the 32-bit limits and for negative amounts, where rounding differs from the positive
 * case.
 */
#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "core/logwriter.h"
#include "core/percent.h"
#include "core/roundmethod.h"
#include "core/vat.h"

#include "support/testsupport.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <limits>

namespace {

const qint32 kMax = std::numeric_limits<qint32>::max();
const qint32 kMin = std::numeric_limits<qint32>::min();

// Restores the process-wide settings a test changes.
class ValuesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // ROUND_45 and the %1.%2 formats are what the other tests take for granted.
        setRoundMethod(ROUND_45);
        CashCurrency::setFormat(QStringLiteral("%1.%2"));
        CashQuantity::setFormat(QStringLiteral("%1.%2"));
    }
};

struct ProductCase
{
    qint32 money;
    qint32 quantity;
    // The index equals the numeric value of the method, since the test casts 0 to 3 to
    // RoundMethod.
    qint32 byMode[4]; // ROUND_DOWN, ROUND_45, ROUND_UP, ROUND_5
};

class MultiplyTest : public ValuesTest, public ::testing::WithParamInterface<ProductCase>
{
};

TEST_P(MultiplyTest, RoundsTheExactProductByMode)
{
    const ProductCase c = GetParam();
    for (int mode = 0; mode < 4; ++mode) {
        setRoundMethod(RoundMethod(mode));
        // Starts as false, so the check below proves that the function sets it.
        bool ok = false;
        EXPECT_EQ(multiplyByQuantity(CashCurrency(c.money), CashQuantity(c.quantity), &ok), c.byMode[mode])
            << c.money << " x " << c.quantity << " mode " << mode;
        EXPECT_TRUE(ok);
        // The operator form must use the same rounding as the checked function.
        EXPECT_EQ((CashCurrency(c.money) * CashQuantity(c.quantity)).value(), c.byMode[mode]);
    }
}

// Money times quantity is divided by 1000. 1001 x 500 gives 500.5: ROUND_45 and ROUND_UP make it
// 501, ROUND_DOWN and ROUND_5 make it 500, as ROUND_5 goes up only above the half. A negative
// product loses its fraction in every mode, so -1999 x 333 = -665.667 gives -665. The sign of the
// product decides, not that of the factors.
INSTANTIATE_TEST_SUITE_P(Table, MultiplyTest,
                         ::testing::Values(ProductCase{1234, 1500, {1851, 1851, 1851, 1851}},
                                           ProductCase{1999, 333, {665, 666, 666, 666}},
                                           ProductCase{1001, 500, {500, 501, 501, 500}},
                                           ProductCase{100, 4, {0, 0, 1, 0}},
                                           ProductCase{100, 5, {0, 1, 1, 0}},
                                           ProductCase{100, 6, {0, 1, 1, 1}},
                                           ProductCase{-1001, 500, {-500, -500, -500, -500}},
                                           ProductCase{-1999, 333, {-665, -665, -665, -665}},
                                           ProductCase{1999, -333, {-665, -665, -665, -665}},
                                           ProductCase{-1999, -333, {665, 666, 666, 666}},
                                           ProductCase{0, 1000, {0, 0, 0, 0}},
                                           ProductCase{kMin, 0, {0, 0, 0, 0}},
                                           ProductCase{0, kMax, {0, 0, 0, 0}},
                                           // largest products that still fit
                                           ProductCase{kMax, 1000, {kMax, kMax, kMax, kMax}},
                                           ProductCase{kMin, 1000, {kMin, kMin, kMin, kMin}},
                                           ProductCase{kMax, 999, {2145336163, 2145336163, 2145336164, 2145336163}}),
                         [](const ::testing::TestParamInfo<ProductCase> &info) {
                             // gtest wants distinct names made of letters, digits and underscores,
                             // so the text with its blanks and minus signs goes through caseName
                             // together with the index.
                             return testsupport::caseName(
                                 std::to_string(info.param.money) + " x " + std::to_string(info.param.quantity), info.index);
                         });

struct OverflowCase
{
    qint32 money;
    qint32 quantity;
    qint32 clamped;
};

class MultiplyOverflowTest : public ValuesTest, public ::testing::WithParamInterface<OverflowCase>
{
};

TEST_P(MultiplyOverflowTest, CheckedFormReportsAndPlainFormClampsAndLogs)
{
    const OverflowCase c = GetParam();
    testsupport::ScratchDir dir;
    LogWriter::setDirectory(dir.path());
    LogWriter::setProgramName(QStringLiteral("values"));
    // The lowest level lets every message through, so the empty log after the checked call means
    // that nothing was logged.
    LogWriter::setLevel(LOG_DEBG);

    // Starts as true, so false can only come from the call.
    bool ok = true;
    EXPECT_EQ(multiplyByQuantity(CashCurrency(c.money), CashQuantity(c.quantity), &ok), c.clamped);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(testsupport::readAll(LogWriter::filePath()).isEmpty()) << "the checked form leaves the report to its caller";

    // Without the ok pointer the caller learns nothing of the overflow, so the function writes the
    // error line itself.
    EXPECT_EQ(multiplyByQuantity(CashCurrency(c.money), CashQuantity(c.quantity)), c.clamped);
    const QByteArray log = testsupport::readAll(LogWriter::filePath());
    EXPECT_TRUE(log.contains("; ERRR; CashCurrency:multiplyByQuantity; ")) << log.constData();
    LogWriter::setProgramName(QString());
}

// A product that does not fit becomes the limit on its own side: kMax x 1001 / 1000 is about
// 2149631130 and gives kMax, and one negative factor gives kMin. Two negative factors make a
// positive product, so kMin x kMin ends at kMax.
INSTANTIATE_TEST_SUITE_P(Table, MultiplyOverflowTest,
                         ::testing::Values(OverflowCase{kMax, 1001, kMax},           // just above
                                           OverflowCase{kMax, kMax, kMax},           // far above
                                           OverflowCase{kMin, 1001, kMin},           // just below
                                           OverflowCase{kMax, -1001, kMin},
                                           OverflowCase{kMin, kMin, kMax},           // exact product 2^62
                                           OverflowCase{10000000, 1000000, kMax}),   // 100,000.00 x 1,000 pieces
                         [](const ::testing::TestParamInfo<OverflowCase> &info) {
                             return testsupport::caseName(
                                 std::to_string(info.param.money) + " x " + std::to_string(info.param.quantity), info.index);
                         });

TEST_F(ValuesTest, RoundMethodNamesAreExactAndCaseSensitive)
{
    const struct
    {
        const char *name;
        RoundMethod mode;
    } cases[] = {{"ROUND_DOWN", ROUND_DOWN}, {"ROUND_45", ROUND_45}, {"ROUND_UP", ROUND_UP},
                 {"ROUND_5", ROUND_5},       {"round_down", ROUND_45}, {"", ROUND_45},
                 {" ROUND_UP", ROUND_45},    {"ROUND_6", ROUND_45}};
    for (const auto &c : cases) {
        // Sets a method other than the expected one first, so a name that had no effect would
        // fail. An unknown name must select ROUND_45 and not keep the current method.
        setRoundMethod(ROUND_DOWN == c.mode ? ROUND_UP : ROUND_DOWN);
        setRoundMethod(QString::fromLatin1(c.name));
        EXPECT_EQ(roundMethod(), c.mode) << c.name;
    }
}

TEST_F(ValuesTest, AdditionAndSubtractionWrapAround)
{
    // Unlike multiplication, sums and differences are not clamped: one above kMax is kMin.
    EXPECT_EQ((CashCurrency(kMax) + CashCurrency(1)).value(), kMin);
    EXPECT_EQ((CashCurrency(kMin) - CashCurrency(1)).value(), kMax);
    EXPECT_EQ((CashQuantity(1500) - CashQuantity(2000)).value(), -500);
    CashCurrency sum(100);
    // 100 + kMax passes the limit by 100 and lands on kMin + 99; taking the 100 away again returns
    // to kMax.
    EXPECT_EQ((sum += CashCurrency(kMax)).value(), kMin + 99);
    EXPECT_EQ((sum -= CashCurrency(100)).value(), kMax);
    EXPECT_EQ(sum, CashCurrency(kMax));
    EXPECT_LT(CashCurrency(-1), CashCurrency(0));
}

TEST_F(ValuesTest, MoneyText)
{
    const struct
    {
        qint32 count;
        // For -5 the whole part is 0, so the minus sign has to be added separately or it would be
        // lost. kMin has no positive counterpart in 32 bits, yet its text must be exact.
        const char *text;
    } cases[] = {{12345, "123.45"}, {5, "0.05"},      {0, "0.00"},          {-5, "-0.05"},
                 {-1, "-0.01"},     {-12345, "-123.45"}, {100, "1.00"},     {kMax, "21474836.47"},
                 {kMin, "-21474836.48"}};
    for (const auto &c : cases)
        EXPECT_EQ(CashCurrency(c.count).toString(), QString::fromUtf8(c.text)) << c.count;
}

TEST_F(ValuesTest, MoneyFormatPlacesMarkersWhereverTheyStand)
{
    const struct
    {
        const char *format;
        qint32 count;
        // %1 is the whole part with its sign and %2 the two-digit rest, in either order. In %1%%2
        // the middle percent sign is plain text, so 705 becomes 7%05, and a format without %2
        // drops the hundredths.
        const char *text;
    } cases[] = {{"%1,%2", 12345, "123,45"},
                 {"%1.%2 р.", -12345, "-123.45 р."},
                 {"%2|%1", 12345, "45|123"},
                 {"%1", 12345, "123"},
                 {"%1%%2", 705, "7%05"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(CashCurrency::setFormat(QString::fromUtf8(c.format)));
        EXPECT_EQ(CashCurrency(c.count).toString(), QString::fromUtf8(c.text)) << c.format;
    }
}

TEST_F(ValuesTest, EmptyFormatIsRefused)
{
    // A refused format leaves the current one in force, which the next line shows.
    EXPECT_FALSE(CashCurrency::setFormat(QString()));
    EXPECT_EQ(CashCurrency(12345).toString(), QStringLiteral("123.45"));
    EXPECT_FALSE(CashQuantity::setFormat(QString()));
    EXPECT_EQ(CashQuantity(1500).toString(), QStringLiteral("1.500"));

    ASSERT_TRUE(CashQuantity::setFormat(QStringLiteral("%1,%2")));
    EXPECT_EQ(CashQuantity(1500).toString(), QStringLiteral("1,500"));
    EXPECT_EQ(CashCurrency(12345).toString(), QStringLiteral("123.45")) << "formats are separate";
}

TEST_F(ValuesTest, QuantityText)
{
    const struct
    {
        qint32 count;
        const char *text;
    } cases[] = {{1500, "1.500"}, {1000, "1.000"}, {7, "0.007"}, {0, "0.000"},
                 {-250, "-0.250"}, {-1, "-0.001"}, {kMin, "-2147483.648"}};
    for (const auto &c : cases)
        EXPECT_EQ(CashQuantity(c.count).toString(), QString::fromUtf8(c.text)) << c.count;
}

TEST_F(ValuesTest, PerCentConstructionFoldsIntoRange)
{
    const struct
    {
        qint32 in;
        qint32 out;
        // Negative input becomes 0, values up to 10000 stay, and larger ones keep the remainder of
        // 10000: 25000 gives 5000 and 20000 gives 0. Exactly 10000 is still 100 percent and does
        // not fold to 0.
        const char *text;
    } cases[] = {{-5, 0, "0.00"},        {0, 0, "0.00"},          {5, 5, "0.05"},
                 {1550, 1550, "15.50"},  {2000, 2000, "20.00"},   {10000, 10000, "100.00"},
                 {10001, 1, "0.01"},     {25000, 5000, "50.00"},  {20000, 0, "0.00"},
                 {kMin, 0, "0.00"},      {kMax, kMax % 10000, "36.47"}};
    for (const auto &c : cases) {
        EXPECT_EQ(PerCent(c.in).value(), c.out) << c.in;
        EXPECT_EQ(PerCent(c.in).toString(), QString::fromUtf8(c.text)) << c.in;
    }
}

TEST_F(ValuesTest, VatPartOfGrossAmount)
{
    const struct
    {
        qint32 amount;
        qint32 rate;
        // The tax is contained in the amount: amount x rate / (10000 + rate). 10000 at 2000 is
        // 1666.67 and gives 1667, while -10000 gives -1666, so negative amounts lean toward zero.
        // A rate of 10000 is an exception and returns the whole amount instead of half.
        qint32 vat;
    } cases[] = {{12000, 2000, 2000}, {10000, 2000, 1667}, {100, 2000, 17},     {5, 1000, 0},
                 {6, 1000, 1},        {11, 2200, 2},       {-10000, 2000, -1666}, {12345, 10000, 12345},
                 {-12345, 10000, -12345}, {0, 2000, 0},    {12000, 0, 0},       {11000, 1000, 1000},
                 {kMax, 2000, 357913941}, {kMin, 2200, -387251149},
                 {100, 1, 0},         {20000, 1, 2}}; // odd rate: halving drops the half
    for (const auto &c : cases) {
        EXPECT_EQ(CashCurrency(c.amount).vatPart(PerCent(c.rate)).value(), c.vat) << c.amount << " at " << c.rate;
        // The free function takes its arguments in the other order and must give the same result.
        EXPECT_EQ(vatPart(PerCent(c.rate), CashCurrency(c.amount)).value(), c.vat);
    }
}

TEST_F(ValuesTest, StandardRateChangesAtNewYear2026)
{
    EXPECT_EQ(standardVatRate(QDate(2025, 12, 31)).value(), 2000);
    EXPECT_EQ(standardVatName(QDate(2025, 12, 31)), QStringLiteral("Ставка НДС 20%"));
    EXPECT_EQ(standardVatRate(QDate(2026, 1, 1)).value(), 2200);
    EXPECT_EQ(standardVatName(QDate(2026, 1, 1)), QStringLiteral("Ставка НДС 22%"));
    // Compares with the dated form and not with a number, so the check holds on any day.
    EXPECT_EQ(standardVatRate(), standardVatRate(QDate::currentDate()));
}

TEST_F(ValuesTest, VatTypes)
{
    // Type 1 depends on today's date, so the expected rate and name are asked for and not written
    // down. The codes outside 1 to 4 in the table fall back to the standard rate.
    const PerCent standard = standardVatRate();
    const QString standardName = standardVatName();
    const struct
    {
        int code;
        PerCent rate;
        QString name;
    } cases[] = {{1, standard, standardName},
                 {2, PerCent(1000), QStringLiteral("Ставка НДС 10%")},
                 {3, PerCent(0), QStringLiteral("Ставка НДС 0%")},
                 {4, PerCent(0), QStringLiteral("БЕЗ НАЛОГА")},
                 {0, standard, standardName},
                 {5, standard, standardName},
                 {7, standard, standardName},
                 {255, standard, standardName}};
    for (const auto &c : cases) {
        EXPECT_EQ(vatRateForType(VatType(c.code)), c.rate) << c.code;
        EXPECT_EQ(vatName(VatType(c.code)), c.name) << c.code;
    }

    // Former rates such as 1800 and 2000 also map to type 1, which means that the way back from
    // type to rate gives today's rate, not the old one.
    EXPECT_EQ(vatTypeForRate(PerCent(2200)), 1);
    EXPECT_EQ(vatTypeForRate(PerCent(2000)), 1);
    EXPECT_EQ(vatTypeForRate(PerCent(1800)), 1);
    EXPECT_EQ(vatTypeForRate(PerCent(1000)), 2);
    // Types 3 and 4 both have rate 0, and the rate alone leads to type 3. Untaxed goods therefore
    // need their type stated, which vatTypeNoTax supplies.
    EXPECT_EQ(vatTypeForRate(PerCent(0)), 3);
    EXPECT_EQ(vatNameForRate(PerCent(1000)), QStringLiteral("Ставка НДС 10%"));
    EXPECT_EQ(vatNameForRate(PerCent(0)), QStringLiteral("Ставка НДС 0%"));
    EXPECT_EQ(vatNameForRate(PerCent(1800)), standardName);
    EXPECT_EQ(vatTypeNoTax(), 4);
}

TEST_F(ValuesTest, VatSumByType)
{
    for (qint32 amount : {0, 1, 11000, -11000, kMax}) {
        EXPECT_EQ(vatSum(3, CashCurrency(amount)).value(), 0) << amount;
        EXPECT_EQ(vatSum(4, CashCurrency(amount)).value(), 0) << amount;
    }
    // 11000 x 1000 / 11000 = 1000, the part contained in the gross amount.
    EXPECT_EQ(vatSum(2, CashCurrency(11000)).value(), 1000);
    EXPECT_EQ(vatSum(1, CashCurrency(12200)), CashCurrency(12200).vatPart(standardVatRate()));
}

TEST_F(ValuesTest, StoredAsBigEndianCounts)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Writer and reader set the same stream version, so the bytes do not depend on the Qt
        // release in use.
        out.setVersion(QDataStream::Qt_4_5);
        out << CashCurrency(0x01020304) << CashQuantity(-2) << PerCent(2000);
    }
    // Each value takes four bytes and nothing else is stored, neither type nor scale; -2 appears
    // in two's complement. Reading must therefore follow the order of writing.
    EXPECT_EQ(bytes, testsupport::hex("01020304 fffffffe 000007d0"));

    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_5);
    CashCurrency money;
    CashQuantity quantity;
    PerCent rate;
    in >> money >> quantity >> rate;
    EXPECT_EQ(money.value(), 0x01020304);
    EXPECT_EQ(quantity.value(), -2);
    EXPECT_EQ(rate.value(), 2000);
}

} // namespace
