/*
 * Checks how scanned text is cleaned up and read through barcode templates into a code and a
 * quantity. The path is setText(), then matchTemplates(), then match() by index, which matchesOf()
 * repeats until it fails. Templates and the switches for check digits and leading zeroes are set
 * by free functions, not on the ScannedCode object, so the expected counts hold only while no
 * other test's templates are registered.
 */
#include "receipt/scannedcode.h"

#include <gtest/gtest.h>

namespace {

struct Read
{
    QString code;
    qint32 quantity;
    bool isGoodsCode;
};

QVector<Read> matchesOf(const ScannedCode &s)
{
    QVector<Read> all;
    QString code;
    CashQuantity quantity;
    bool isGoodsCode = false;
    // match() returns false for the first index past the end, which ends the loop without a
    // separate count.
    for (int i = 0; s.match(code, quantity, isGoodsCode, i); ++i)
        all.append({code, quantity.value(), isGoodsCode});
    return all;
}

} // namespace

TEST(ScannedCode, SetTextTrimsAndNormalisesLoginCodes)
{
    ScannedCode s;
    EXPECT_FALSE(s.setText(QStringLiteral("   ")));
    EXPECT_TRUE(s.setText(QStringLiteral(" G123456 ")));
    // The leading blank is gone, while the stored text still ends in one.
    EXPECT_EQ(s.text(), QStringLiteral("G123456 "));
    EXPECT_TRUE(s.setText(QStringLiteral("g12345")));
    EXPECT_EQ(s.text(), QStringLiteral("g12345"));
}

TEST(ScannedCode, NewTextDropsMatchesAndTheSameTextKeepsThem)
{
    addBarcodeFormat(QStringLiteral("22CCCCCQQQQQD"));
    ScannedCode s;
    s.setText(QStringLiteral("2200123012340"));
    ASSERT_EQ(s.matchTemplates(), 1);
    // Once the blank is trimmed this is the text already held, so the earlier match survives.
    s.setText(QStringLiteral(" 2200123012340"));
    EXPECT_EQ(matchesOf(s).size(), 1);
    s.setText(QStringLiteral("2200123012357"));
    EXPECT_TRUE(matchesOf(s).isEmpty());
    ASSERT_EQ(s.matchTemplates(), 1);
    s.clearMatches();
    EXPECT_TRUE(matchesOf(s).isEmpty());
}

TEST(ScannedCode, WeightBarcodesThroughEveryTemplate)
{
    addBarcodeFormat(QStringLiteral("22CCCCCQQQQQD"));
    addBarcodeFormat(QStringLiteral("22SSSSSQQQQQD"));
    addBarcodeFormat(QStringLiteral("23CCCCCQQQQQD"));
    addBarcodeFormat(QStringLiteral("22CCCSSQQQQQD")); // mixed: names nothing
    addBarcodeFormat(QStringLiteral("22XXXXXXXXXXD")); // neither: no match
    addBarcodeFormat(QStringLiteral("||SSSSSXXXXXD"));

    ScannedCode s;
    s.setText(QStringLiteral("2200123012340"));
    // The first, second and last templates match. The text splits into 22, 00123, 01234 and check
    // digit 0, which gives quantity 1234.
    ASSERT_EQ(s.matchTemplates(), 3);
    const QVector<Read> m = matchesOf(s);
    EXPECT_EQ(m[0].code, QStringLiteral("123"));
    EXPECT_EQ(m[0].quantity, 1234);
    EXPECT_TRUE(m[0].isGoodsCode);
    // With S positions the literal 22 stays part of the barcode, while the two places marked | in
    // the last template are left out of it.
    EXPECT_EQ(m[1].code, QStringLiteral("2200123"));
    EXPECT_FALSE(m[1].isGoodsCode);
    // The barcode part is normalised on the way out: leading zeroes go.
    EXPECT_EQ(m[2].code, QStringLiteral("123")); // read as "00123"

    QString code = QStringLiteral("kept");
    CashQuantity quantity(5);
    bool isGoodsCode = true;
    // Three matches have the indexes 0 to 2. An index outside them fails and leaves the caller's
    // code as it was.
    EXPECT_FALSE(s.match(code, quantity, isGoodsCode, 3));
    EXPECT_FALSE(s.match(code, quantity, isGoodsCode, -1));
    EXPECT_EQ(code, QStringLiteral("kept"));
}

TEST(ScannedCode, EanValidationGatesEveryTemplate)
{
    addBarcodeFormat(QStringLiteral("22CCCCCQQQQQD"));
    ScannedCode s;
    s.setText(QStringLiteral("2200123012341")); // wrong check digit
    EXPECT_EQ(s.matchTemplates(), 0);
    setEanValidation(false);
    // The switch is read at matching time, so the same text matches without being set again.
    ASSERT_EQ(s.matchTemplates(), 1);
    EXPECT_EQ(matchesOf(s)[0].code, QStringLiteral("123"));
    EXPECT_EQ(matchesOf(s)[0].quantity, 1234);
}

TEST(ScannedCode, LeadingZeroesAreDroppedBeforeMatching)
{
    addBarcodeFormat(QStringLiteral("22CCCCCQQQQQD"));
    ScannedCode s;
    s.setText(QStringLiteral("002200123012340"));
    // Two zeroes go from the 15 digits, and the 13 left fit the template.
    EXPECT_EQ(s.matchTemplates(), 1);
    setRemoveLeadingZeroes(false);
    EXPECT_EQ(s.matchTemplates(), 0); // "00..." does not start with 22
}

TEST(ScannedCode, NoTemplatesNoMatches)
{
    ScannedCode s;
    s.setText(QStringLiteral("2200123012340"));
    EXPECT_EQ(s.matchTemplates(), 0);
    // Validity is judged from the text itself and needs no template; the leading letter below is
    // enough to lose it.
    EXPECT_TRUE(s.isValidScannedBarcode());
    EXPECT_TRUE(s.looksLikeScannedCode());
    s.setText(QStringLiteral("A2200123012340"));
    EXPECT_FALSE(s.isValidScannedBarcode());
    EXPECT_FALSE(s.looksLikeScannedCode());
}
