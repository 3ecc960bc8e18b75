/*
 * Checks the Code 128 symbol in its two forms: the encoder's string of '0' and '1' modules, and
 * the raster that packs those modules into bytes, eight to a byte with the leftmost in the high
 * bit. A text that cannot be encoded gives an empty result in both.
 */
#include "fiscal/code128.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QSet>

using testsupport::hex;

TEST(Code128, KnownRows)
{
    // The row opens with ten quiet modules and start B, 11010010000, which pack to 00 34 and the
    // top five bits of 85. The 66 modules of "A" fill 9 bytes, the last six bits being zero
    // padding.
    EXPECT_EQ(code128Raster(QStringLiteral("A")), hex("00 34 85 18 8B 18 EB 00 00"));
    EXPECT_EQ(code128Raster(QString()), hex("00 34 86 6C C7 58 00"));
}

TEST(Code128, ModuleCountsAndCheckValues)
{
    // The fixed parts take 55 modules (10 quiet, 11 start, 11 check, 13 stop, 10 quiet) and each
    // character adds 11, so "AB" has 77 and needs 10 bytes. Its check is (104 + 1*33 + 2*34) % 103
    // = 205 % 103 = 102.
    struct { const char *text; int modules; int bytes; QList<int> values; int check; } cases[] = {
        {"A", 66, 9, {33}, 34},
        {"AB", 77, 10, {33, 34}, 102},
        {"123", 88, 11, {17, 18, 19}, 8},
        {"", 55, 7, {}, 1},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(Code128Encoder(text).size(), c.modules) << c.text;
        EXPECT_EQ(code128Raster(text).size(), c.bytes) << c.text;
        EXPECT_EQ(code128CheckValue(c.values), c.check) << c.text;
    }
    // Value 0 would be the space, which is refused here just as it is in texts, and -1 cannot be
    // mistaken for a check value.
    EXPECT_EQ(code128CheckValue({33, 0}), -1);
}

TEST(Code128, SymbolOfAText)
{
    // Quiet zone, start B, "1" (value 17), the check (104 + 17) % 103 = 18, stop bar, quiet zone.
    const QString m = Code128Encoder(QStringLiteral("1"));
    EXPECT_EQ(m.left(21), QStringLiteral("000000000011010010000"));
    EXPECT_EQ(m.mid(21, 11), QStringLiteral("10011100110")); // value 17
    EXPECT_EQ(m.mid(32, 11), QStringLiteral("11001110010")); // value 18, the check
    EXPECT_EQ(m.right(23), QStringLiteral("11000111010110000000000"));
}

TEST(Code128, EveryPrintableCharacterHasItsOwnWellFormedSymbol)
{
    // Each symbol: 11 modules, bar first, space last, three bars and three spaces.
    QSet<QString> seen;
    for (char16_t c = 0x21; c <= 0x7E; ++c) {
        const QString m = Code128Encoder(QString(QChar(c)));
        ASSERT_EQ(m.size(), 66) << int(c);
        // The first data symbol starts at module 21, after 10 quiet modules and the 11 of the
        // start symbol.
        const QString symbol = m.mid(21, 11);
        EXPECT_EQ(symbol.at(0), QLatin1Char('1'));
        EXPECT_EQ(symbol.at(10), QLatin1Char('0'));
        int runs = 1;
        for (int i = 1; i < symbol.size(); ++i)
            runs += symbol.at(i) != symbol.at(i - 1) ? 1 : 0;
        EXPECT_EQ(runs, 6) << int(c);
        seen.insert(symbol);
    }
    // 0x21 to 0x7E is 94 characters, so a set of 94 means that no two share a symbol.
    EXPECT_EQ(seen.size(), 94);
}

TEST(Code128, TextsThatCannotBeEncoded)
{
    for (const char *t : {"two words", " ", "A\tB"}) {
        const QString text = QString::fromLatin1(t);
        EXPECT_TRUE(Code128Encoder(text).isEmpty()) << t;
        EXPECT_TRUE(code128Raster(text).isEmpty()) << t;
    }
    EXPECT_TRUE(code128Raster(QString::fromUtf8("Чек")).isEmpty());
}

TEST(Code128, LineWidthLimit)
{
    // 41 characters make 55 + 41*11 = 506 modules, or 64 bytes; 42 make 517, or 65 bytes. The
    // raster is still returned at 65, so a caller with a narrower line has to check the size
    // itself.
    EXPECT_EQ(code128Raster(QString(41, QLatin1Char('x'))).size(), 64);
    EXPECT_EQ(code128Raster(QString(42, QLatin1Char('x'))).size(), 65);
}
