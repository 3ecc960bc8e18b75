/*
 * Checks a painter for figures by looking at the pixels it leaves on a white image. Placement is
 * compared with QPainter::drawText() for the same rectangle, font and alignment, by the bounds of
 * the ink. Two further tests draw repeatedly with one FigureGlyphs object, to see that a changed
 * colour or font takes effect, and pass texts for which draw() must return false.
 */
#include "ui/widgets/figureglyphs.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The inked pixels' bounds, and whether the ink is mostly red.
struct Ink
{
    QRect bounds;
    bool red = false;
};

// Whatever is not pure white counts as ink, including pale antialiased edges. A blank image gives
// an empty rectangle and red = false.
Ink inkOf(const QImage &image)
{
    Ink ink;
    int reddish = 0, inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == Qt::white)
                continue;
            ink.bounds |= QRect(x, y, 1, 1);
            ++inked;
            // Full red passes with 255 > 0 + 60, while black and the greys, with equal channels,
            // do not.
            if (c.red() > c.green() + 60)
                ++reddish;
        }
    // More than half of the ink must be reddish, so a few tinted edge pixels do not decide it.
    ink.red = inked > 0 && reddish * 2 > inked;
    return ink;
}

QFont figureFont(int points)
{
    QFont font;
    font.setPointSize(points);
    font.setBold(true);
    return font;
}

QImage canvas()
{
    QImage image(320, 110, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

// Leaves 10 white pixels on each side of the 320 by 110 canvas, so ink drawn outside the rectangle
// widens the measured bounds.
const QRect kRect(10, 10, 300, 90);

struct AlignmentCase
{
    const char *name;
    Qt::Alignment alignment;
    int points;
    const char *text;
};

class FigureGlyphsPlacement : public ::testing::TestWithParam<AlignmentCase>
{
};

// Where the text ink lands is where drawText puts it (antialiased edges aside).
TEST_P(FigureGlyphsPlacement, InkLandsWhereDrawTextPutsIt)
{
    const AlignmentCase &c = GetParam();
    QWidget widget;
    const QString text = QString::fromLatin1(c.text);
    QImage expected = canvas();
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&expected);
        p.setFont(figureFont(c.points));
        p.setPen(Qt::black);
        p.drawText(kRect, int(c.alignment) | Qt::TextSingleLine, text);
    }
    QImage drawn = canvas();
    FigureGlyphs glyphs;
    {
        QPainter p(&drawn);
        ASSERT_TRUE(glyphs.draw(p, kRect, c.alignment, text, figureFont(c.points), Qt::black, widget));
    }
    const QRect want = inkOf(expected).bounds, got = inkOf(drawn).bounds;
    // Two blank images would agree on all four sides, so the reference must have ink first.
    ASSERT_FALSE(want.isEmpty());
    EXPECT_LE(std::abs(got.left() - want.left()), 2) << c.name;
    EXPECT_LE(std::abs(got.right() - want.right()), 2) << c.name;
    EXPECT_LE(std::abs(got.top() - want.top()), 2) << c.name;
    EXPECT_LE(std::abs(got.bottom() - want.bottom()), 2) << c.name;
}

// Together these texts cover digits, minus, comma, point and space, each of which draw() has to
// accept.
const AlignmentCase kPlacements[] = {
    {"right", Qt::AlignRight | Qt::AlignVCenter, 48, "415.00"},
    {"left", Qt::AlignLeft | Qt::AlignVCenter, 48, "-12,5"},
    {"centre", Qt::AlignCenter, 24, "1 000.000"},
    {"top right", Qt::AlignRight | Qt::AlignTop, 14, "0.00"},
    {"bottom left", Qt::AlignLeft | Qt::AlignBottom, 36, "7"},
    // Wider than the rectangle: cut at its edge, as drawText cuts it.
    {"too wide", Qt::AlignRight | Qt::AlignVCenter, 72, "123456789.00"},
};

// Tests are named by index because the case names contain spaces, which GoogleTest does not allow
// in a test name.
INSTANTIATE_TEST_SUITE_P(Cases, FigureGlyphsPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto &info) { return std::to_string(info.index); });

TEST(FigureGlyphs, ANewColourOrFontIsDrawnAnew)
{
    QWidget widget;
    // One object serves all three draws; a fresh one each time could not show stale glyphs.
    FigureGlyphs glyphs;
    QImage black = canvas(), red = canvas(), small = canvas();
    {
        QPainter p(&black);
        ASSERT_TRUE(glyphs.draw(p, kRect, Qt::AlignCenter, QStringLiteral("88"), figureFont(48), Qt::black, widget));
    }
    {
        QPainter p(&red);
        ASSERT_TRUE(glyphs.draw(p, kRect, Qt::AlignCenter, QStringLiteral("88"), figureFont(48), Qt::red, widget));
    }
    {
        QPainter p(&small);
        ASSERT_TRUE(glyphs.draw(p, kRect, Qt::AlignCenter, QStringLiteral("88"), figureFont(12), Qt::red, widget));
    }
    EXPECT_FALSE(inkOf(black).red);
    EXPECT_TRUE(inkOf(red).red) << "glyphs of the earlier colour were reused";
    // From 48 to 12 points the height should fall to about a quarter, so less than half is a loose
    // bound that reused glyphs would still miss.
    EXPECT_LT(inkOf(small).bounds.height() * 2, inkOf(red).bounds.height()) << "glyphs of the earlier font were reused";
}

TEST(FigureGlyphs, OtherTextsAreLeftToTheCaller)
{
    QWidget widget;
    FigureGlyphs glyphs;
    QImage image = canvas();
    QPainter p(&image);
    // Letters, a colon, an empty text, an ampersand and forty digits: for each the caller has to
    // draw the text itself.
    for (const QString &text : {QStringLiteral("ИТОГ"), QStringLiteral("12:30"), QString(), QStringLiteral("&1"),
                                QString(40, QLatin1Char('9'))})
        EXPECT_FALSE(glyphs.draw(p, kRect, Qt::AlignCenter, text, figureFont(48), Qt::black, widget))
            << text.toStdString();
}

} // namespace
