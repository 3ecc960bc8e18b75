/*
 * Checks the rules that turn scanned or typed text into a goods code: clean-up, check digits, the
 * accepted code shapes, and barcode templates that carry a code and a quantity. Most tests are
 * tables of inputs with expected results. The templates and the two switches are shared by the
 * whole process, so tests that change them hold a RulesRestored guard. The last tests fill the
 * same rules from INI text.
 */
#include "receipt/coderules.h"

#include "settingsfile.h"

#include <gtest/gtest.h>

namespace {

// The rules are process-wide: a test that changes them puts them back.
struct RulesRestored
{
    // A destructor also runs when a failed assertion leaves the test early, so changed rules do
    // not leak into the next one.
    ~RulesRestored() { resetBarcodeRules(); }
};

} // namespace

TEST(CodeRules, NormalizeScannedCode)
{
    const RulesRestored restored;
    const QString raw = QStringLiteral("  0012   345 ");
    // The outer blanks go, the inner run shrinks to one blank, and the zeroes at the front are
    // dropped.
    EXPECT_EQ(normalizeScannedCode(raw), QStringLiteral("12 345"));
    EXPECT_EQ(normalizeScannedCode(QStringLiteral("000")), QString());
    setRemoveLeadingZeroes(false);
    // With the switch off the zeroes stay, but blanks are still tidied.
    EXPECT_EQ(normalizeScannedCode(raw), QStringLiteral("0012 345"));
}

TEST(CodeRules, BarcodeTemplateShape)
{
    // A template has 12 body characters and may add one end character. The length is therefore 12
    // or 13, and 13 passes only with an end character in last place. Text of digits alone is
    // accepted at 32 characters and refused at 33.
    const struct { const char *text; bool ok; } cases[] = {
        {"22CCCCCQQQQQD", true},       // 12 body characters and an end character
        {"22CCCCCQQQQQ", true},
        {"22cccccqqqqqz", true},
        {"22SSSSSXXXXX|", true},       // '|' in the body and as the end
        {"22CCCCCQQQQ", false},        // 11
        {"22CCCCCQQQQQDD", false},
        {"22CCCCCQQQQQDQ", false},     // the end character must come last
        {"22CCCCCQQQQAQ", false},
        {"12345678901234567890123456789012", true},
        {"123456789012345678901234567890123", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isBarcodeTemplate(QString::fromLatin1(c.text)), c.ok) << c.text;
}

TEST(CodeRules, AddBarcodeFormatStoresValidTemplatesUpperCased)
{
    const RulesRestored restored;
    // The result is the number of templates stored so far, with 0 for a refusal. The refused one
    // takes no place, so the next valid template is number 2.
    EXPECT_EQ(addBarcodeFormat(QStringLiteral("22cccccqqqqqd")), 1);
    EXPECT_EQ(addBarcodeFormat(QStringLiteral("22CCCCCQQQQ")), 0);
    EXPECT_EQ(addBarcodeFormat(QStringLiteral("22CCCCCQQQQQD")), 2); // the same template twice
    EXPECT_EQ(barcodeFormats(), QStringList({"22CCCCCQQQQQD", "22CCCCCQQQQQD"}));
}

TEST(CodeRules, Gs1CheckDigit)
{
    // Weights 3 and 1 alternate from the right, starting next to the check digit. For 460123456789
    // the sum is 117, so 3 brings it to 120. An F in front lands on weight 3 and takes off 3: 114
    // needs a 6. For FF0 the sum is -3 - 1 = -4.
    const struct { const char *text; bool valid; } cases[] = {
        {"", false},
        {"7", false},
        {"70", false},              // two characters are never checked
        {"4601234567890", false},   // expected 3
        {"4601234567893", true},    // EAN-13
        {"04601234567893", true},   // a leading zero weighs nothing
        {"96385074", true},         // EAN-8
        {"036000291452", true},     // UPC-A
        {"2200123012340", true},    // check value 0
        {"F4601234567893", false},  // the prefix counts as -1 ...
        {"F4601234567896", true},   // ... with weight 3 here
        {"460123456789X", false},   // a non-digit last character never passes
        {"FF0", false},             // a negative sum never passes
    };
    for (const auto &c : cases)
        EXPECT_EQ(hasValidCheckDigit(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(CodeRules, LooksLikeGoodsCode)
{
    const QString digits32(32, QLatin1Char('7'));
    // The three answers differ in strictness. A bare prefix such as F, FF or i already looks like
    // a goods code but is not a whole one. A prefixed code is whole without being a valid barcode,
    // and 32 digits are the longest accepted run.
    const struct { QString text; bool looks; bool validBarcode; bool whole; } cases[] = {
        {QString(), true, false, false},
        {QStringLiteral("5"), true, false, false},
        {QStringLiteral("F"), true, false, false},
        {QStringLiteral("FF"), true, false, false},
        {QStringLiteral("i"), true, false, false},
        {QStringLiteral("4601234567893"), true, true, true},
        {QStringLiteral("FF4601234567893"), true, false, true},
        {QStringLiteral("i4601234567893"), true, false, true},
        {QStringLiteral("123456789012345"), true, false, true}, // 15 digits: second form only
        {digits32, true, false, true},
        {digits32 + QLatin1Char('7'), false, false, false},
        {QStringLiteral("FFF12"), false, false, false},
        {QStringLiteral("A12"), false, false, false},
        {QStringLiteral("12 34"), false, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(looksLikeGoodsCode(c.text), c.looks) << qPrintable(c.text);
        EXPECT_EQ(isValidGoodsBarcode(c.text), c.validBarcode) << qPrintable(c.text);
        EXPECT_EQ(isWholeGoodsCode(c.text), c.whole) << qPrintable(c.text);
    }
}

TEST(CodeRules, MatchBarcodeFormat)
{
    const struct {
        const char *format;
        const char *code;
        bool matched;
        bool isGoodsCode;
        qint32 quantity;
        // In the first row positions 2 to 6 hold 00123, read as code 123 without its zeroes, and
        // positions 7 to 11 hold 01234, a quantity of 1234 thousandths. With S in place of C the
        // code is everything from the start to the last S, zeroes included: 2200123. A '|' takes
        // whatever character stands there, as the 99 in the row with "22||" shows.
        const char *read;
    } cases[] = {
        {"22CCCCCQQQQQD", "2200123012340", true, true, 1234, "123"},
        {"22SSSSSQQQQQD", "2200123012340", true, false, 1234, "2200123"},
        {"22sssssxxxxxd", "2200123012340", true, false, 1234, "2200123"},
        {"23CCCCCQQQQQD", "2200123012340", false, false, 0, ""},    // digit differs at position 1
        {"22CCCCCQQQQQD", "220012301234", false, false, 0, ""},     // shorter than the template
        {"22CCCCCCCCCCD", "2200123012340", true, true, 1000, "12301234"}, // no Q: 1.000
        {"22CCCCCQQQQQD", "2200000012340", true, true, 1234, ""},   // a goods code of zeroes only
        {"22CCCCSQQQQQD", "2200123012340", false, false, 0, ""},    // C and S together: no match
        {"22QQQQQQQQQQD", "2200123012340", false, false, 0, ""},    // neither C nor S
        {"22||CCCQQQQQZ", "2299123012340", true, true, 1234, "123"},
        {"22CCCCCQQQQQ", "2200123012340777", true, true, 1234, "123"}, // the rest is not examined
    };
    for (const auto &c : cases) {
        BarcodeFormatMatch m;
        // The match starts with values that no case expects, so a successful call has to write
        // both code and quantity to pass.
        m.code = QStringLiteral("untouched");
        m.quantity = CashQuantity(-7);
        const bool matched = matchBarcodeFormat(QString::fromLatin1(c.code), QString::fromLatin1(c.format), m);
        EXPECT_EQ(matched, c.matched) << c.format << " " << c.code;
        if (!c.matched)
            continue;
        EXPECT_EQ(m.isGoodsCode, c.isGoodsCode) << c.format;
        EXPECT_EQ(m.quantity, CashQuantity(c.quantity)) << c.format;
        EXPECT_EQ(m.code, QString::fromLatin1(c.read)) << c.format;
    }
}

TEST(CodeRules, RefusedTemplatesLeaveTheMatchAlone)
{
    // Three ways to be refused: a fixed digit that differs, C mixed with S, and a template of 15
    // characters against a code of 13.
    for (const char *format : {"23CCCCCQQQQQD", "22CCCCSQQQQQD", "22CCCCCQQQQQQQQ"}) {
        BarcodeFormatMatch m;
        m.code = QStringLiteral("kept");
        EXPECT_FALSE(matchBarcodeFormat(QStringLiteral("2200123012340"), QString::fromLatin1(format), m));
        EXPECT_EQ(m.code, QStringLiteral("kept")) << format;
        // The quantity was not set in this test: a new match starts at 1000, that is 1.000, and a
        // refusal must not touch it.
        EXPECT_EQ(m.quantity, CashQuantity(1000)) << format;
        EXPECT_FALSE(m.isGoodsCode) << format;
    }
}

namespace {

void readRules(const char *ini)
{
    readSettingsText(ini, readBarcodeRules);
}

} // namespace

TEST(CodeRules, SettingsFillTemplatesAndSwitches)
{
    const RulesRestored restored;
    // A bad template is skipped without ending the read, and so is the gap between keys 1 and 9;
    // the stored order follows the key numbers.
    readRules("[BarcodeRules]\n"
              "BarcodeFormat0 = 22cccccqqqqqd\n"
              "BarcodeFormat1 = 22CCCC\n"        // not a template
              "BarcodeFormat9 = 23SSSSSQQQQQD\n"
              "BarcodeFormat10 = 24SSSSSQQQQQD\n" // beyond the ten keys
              "EanValidation = 0\n"
              "RemoveLeadingZeroes = 0\n");
    EXPECT_EQ(barcodeFormats(), QStringList({"22CCCCCQQQQQD", "23SSSSSQQQQQD"}));
    EXPECT_FALSE(isEanValidation());
    EXPECT_FALSE(isRemoveLeadingZeroes());
}

TEST(CodeRules, SwitchesAreReadWithoutTheSection)
{
    const RulesRestored restored;
    // Both switches are turned off first, so finding them on afterwards proves that the read sets
    // them to true when the section is absent, instead of leaving them as they were.
    setEanValidation(false);
    setRemoveLeadingZeroes(false);
    readRules("[CASH]\nNumber = 2\n");
    EXPECT_TRUE(barcodeFormats().isEmpty());
    EXPECT_TRUE(isEanValidation());
    EXPECT_TRUE(isRemoveLeadingZeroes());
}
