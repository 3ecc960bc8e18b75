/*
 * Pins down the fixed-width text helpers: a left and a right text joined on one line, a text
 * centred or cut, and a long text broken into centred lines. Widths count characters, not bytes,
 * as the Cyrillic rows show.
 */
#include "core/textlayout.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(TextLayout, JoinJustifiedEndsTheRightTextAtTheWidth)
{
    // The right text is kept whole and the left one gets the rest: 20 - 6 leaves 14 places, so
    // Milk is padded with 10 blanks and a longer name is cut at 14. A right text wider than the
    // line leaves the left one uncut, and the result exceeds the width.
    const struct
    {
        const char *left, *right;
        int width;
        const char *result;
    } cases[] = {{"Milk", "123.45", 20, "Milk          123.45"},
                 {"Long product name.", "123.45", 20, "Long product n123.45"},
                 {"Exactly fourteen", "123.45", 20, "Exactly fourte123.45"},
                 {"", "", 3, "   "},
                 {"Left", "far too long right text", 10, "Leftfar too long right text"},
                 {"Left", "1234567890", 10, "1234567890"}};
    for (const auto &c : cases)
        EXPECT_EQ(misc::joinJustified(QString::fromUtf8(c.left), QString::fromUtf8(c.right), c.width),
                  QString::fromUtf8(c.result))
            << c.left << " | " << c.right;
    EXPECT_EQ(misc::joinJustified(QStringLiteral("Milk"), QStringLiteral("123.45"), 20).size(), 20);
}

TEST(TextLayout, JustifyCentresOrCuts)
{
    // Only the left side is padded, with half the free places rounded down: abcde in 10 gives (10
    // - 5) / 2 = 2 blanks.
    const struct
    {
        const char *text;
        int width;
        const char *result;
    } cases[] = {{"abcd", 10, "   abcd"},          {"abcde", 10, "  abcde"}, {"abcdefghijkl", 10, "abcdefghij"},
                 {"abcdefghij", 10, "abcdefghij"}, {"", 4, "  "},         {"x", 0, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(misc::justify(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.result)) << c.text;
}

TEST(TextLayout, JustifiedLinesBreakAtBlanksWithinTheWidth)
{
    // The first four words take 29 places and ДАТ would make 33, so at width 32 it moves to a line
    // of its own, with (32 - 3) / 2 = 14 blanks before it. Runs of blanks shrink to one, and a
    // word longer than the width is cut into pieces.
    const struct
    {
        const char *text;
        int width;
        QStringList lines;
    } cases[] = {
        {"ФИСКАЛЬНЫЙ ОТЧЕТ ПО ДИАПАЗОНУ ДАТ", 32, {" ФИСКАЛЬНЫЙ ОТЧЕТ ПО ДИАПАЗОНУ", "              ДАТ"}},
        {"ФИСКАЛЬНЫЙ ОТЧЕТ ПО ДИАПАЗОНУ ДАТ", 42, {"    ФИСКАЛЬНЫЙ ОТЧЕТ ПО ДИАПАЗОНУ ДАТ"}},
        {"abc  de", 6, {"abc de"}},
        {"abc  de", 5, {" abc", " de"}},
        {"abcdefgh ij", 3, {"abc", "def", "gh", "ij"}},
        {"", 4, {"  "}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(misc::justifiedLines(QString::fromUtf8(c.text), c.width), c.lines) << c.text << " " << c.width;
    // A width of 0 could hold no character, so the result is an empty list, while an empty text
    // still gives one line.
    EXPECT_TRUE(misc::justifiedLines(QStringLiteral("x"), 0).isEmpty());
}

} // namespace
