#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointF>

class QPaintDevice;
class QPainter;
class QRect;
class QWidget;

// Figures of the self-painted labels. Every drawText shapes its text again,
// and the raster engine draws glyphs above its cache size as paths: the
// receipt's total, repainted at every scan, cost more than the line it
// belongs to. A figure (digits, point, comma, minus, blank) is put together
// from images of its characters, made once per font and colour; other texts
// are left to the caller.
class FigureGlyphs
{
public:
    // Draws the text in the rectangle as a single-line drawText with these
    // alignment flags would, clipped to it; false when the text or the font
    // is not one this draws.
    bool draw(QPainter &painter, const QRect &rect, Qt::Alignment alignment, const QString &text, const QFont &font,
              const QColor &colour, const QWidget &widget);
    // A label's text in the painter's pen: a figure as above, anything else
    // (or a wrapping label, or a pen that is not one colour) by drawText. A
    // figure wider than the rectangle is drawn smaller until it fits; any
    // other single line wider than it is cut with "…" at its end. The
    // label's font stays as it is. The fitted font is kept for the text and
    // the width, so a repaint of the same figure does not fit it again.
    void drawLabelText(QPainter &painter, const QRect &rect, Qt::Alignment alignment, bool wordWrap,
                       const QString &text, const QFont &font, const QWidget &widget);

    // Digits, point, comma, minus and blanks, at most 32 of them.
    static bool isFigure(const QString &text);
    // The font in which the figure fits the width on the device: the font
    // itself when it does, else one made smaller until it does. A figure
    // cut at its box loses its first digits, and a total reads as another sum.
    static QFont fittingFont(const QFont &font, const QString &text, int width, const QPaintDevice &device);

private:
    // A character's image cut to its ink, where the ink sits from the
    // glyph's padded origin, and its advance.
    struct Glyph
    {
        QImage image;
        QPointF inkAt;
        qreal advance = 0;
    };

    const Glyph &glyph(QChar c, const QPaintDevice &device);
    const QFont &fitted(const QFont &font, const QString &text, int width, const QWidget &widget);
    // Starts the glyphs over for another font, colour or resolution.
    void useFont(const QFont &font, const QColor &colour, const QWidget &widget);
    qreal widthOf(const QString &text, const QPaintDevice &device);

    QFont m_font;
    QColor m_colour;
    qreal m_ratio = 0;
    int m_dpi = 0;
    qreal m_ascent = 0;
    qreal m_height = 0;
    QHash<QChar, Glyph> m_glyphs;
    // The last fitting: the font asked for, the text, the width, the resolution.
    struct Fit
    {
        QFont font;
        QString text;
        int width = -1;
        int dpi = 0;
        QFont fitted;
    };
    Fit m_fit;
};
