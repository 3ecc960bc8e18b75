/*
 * Paints label texts, with a fast path for figures: each character is rendered once into an image
 * and then composed from the cache. drawLabelText() is the entry; it shrinks a figure through
 * fitted(), tries draw(), and falls back to the painter's own text. useFont() has to run before
 * glyph() renders, since the images depend on the font, colour, pixel ratio and resolution it
 * stores.
 */
#include "ui/widgets/figureglyphs.h"

#include "ui/widgets/labelpainting.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRect>
#include <QWidget>

#include <cmath>

namespace {

// A figure's width as draw() lays it out: the advances of its characters.
qreal figureWidth(const QFontMetricsF &metrics, const QString &text)
{
    // Summed per character, without kerning, to agree with the way the images are set side by
    // side.
    qreal width = 0;
    for (const QChar c : text)
        width += metrics.horizontalAdvance(c);
    return width;
}

// Room around a glyph for its bearings and antialiasing.
int padFor(qreal height)
{
    // Rounded up: a height of 16 gives 2, a height of 17 gives 3.
    return int(std::ceil(height / 8));
}

} // namespace

bool FigureGlyphs::isFigure(const QString &text)
{
    // An empty text or one above 32 characters is left to ordinary text drawing.
    if (text.isEmpty() || text.size() > 32)
        return false;
    for (const QChar c : text)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char(',') && c != QLatin1Char('-')
            && c != QLatin1Char(' '))
            return false;
    return true;
}

// Returns the font unchanged if the figure fits or there is no room at all. Otherwise it starts
// from the proportional size and steps down until the figure fits: 12 points, 100 wide, into 70
// starts at 8, then tries 7.5, 7 and so on.
QFont FigureGlyphs::fittingFont(const QFont &font, const QString &text, int width, const QPaintDevice &device)
{
    const qreal natural = figureWidth(QFontMetricsF(font, &device), text);
    if (natural <= width || width <= 0)
        return font;
    // A font set in pixels reports no positive point size; its sizes are whole, so it steps by 1
    // and not by 0.5.
    const bool pixels = font.pointSizeF() <= 0;
    qreal size = std::floor((pixels ? font.pixelSize() : font.pointSizeF()) * width / natural);
    QFont fitted = font;
    for (;;) {
        // The floor above can give 0, which is no valid font size. At 1 the loop ends even if the
        // figure is still too wide.
        size = qMax<qreal>(size, 1);
        if (pixels)
            fitted.setPixelSize(int(size));
        else
            fitted.setPointSizeF(size);
        if (size <= 1 || figureWidth(QFontMetricsF(fitted, &device), text) <= width)
            return fitted;
        size -= pixels ? 1 : 0.5;
    }
}

void FigureGlyphs::useFont(const QFont &font, const QColor &colour, const QWidget &widget)
{
    const qreal ratio = widget.devicePixelRatioF();
    const int dpi = widget.logicalDpiY();
    // A positive height shows that metrics were stored before; without that test a default font
    // could match while nothing is prepared.
    if (font == m_font && colour == m_colour && ratio == m_ratio && dpi == m_dpi && m_height > 0)
        return;
    m_glyphs.clear();
    m_font = font;
    m_colour = colour;
    m_ratio = ratio;
    m_dpi = dpi;
    const QFontMetricsF metrics(font, &widget);
    m_ascent = metrics.ascent();
    m_height = metrics.height();
}

qreal FigureGlyphs::widthOf(const QString &text, const QPaintDevice &device)
{
    qreal width = 0;
    for (const QChar c : text)
        width += glyph(c, device).advance;
    return width;
}

bool FigureGlyphs::draw(QPainter &painter, const QRect &rect, Qt::Alignment alignment, const QString &text,
                        const QFont &font, const QColor &colour, const QWidget &widget)
{
    if (!isFigure(text))
        return false;
    useFont(font, colour, widget);
    const qreal width = widthOf(text, widget);
    // Left plus width is used because QRect::right() is one less. At left 10 and width 100, a
    // figure 40 wide starts at 70 when right-aligned and at 40 when centred.
    qreal x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.left() + rect.width() - width;
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2;
    qreal top = rect.top();
    if (alignment & Qt::AlignBottom)
        top = rect.top() + rect.height() - m_height;
    else if (alignment & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - m_height) / 2;
    const qreal pad = padFor(m_height);

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    for (const QChar c : text) {
        const Glyph &g = glyph(c, widget);
        // x keeps its fraction and just the drawing position is rounded, so errors don't add up:
        // advances of 7.4 from 0 draw at 0, 7, 15 and 22. The pad is taken off because the glyph's
        // origin lies that far inside its image, and inkAt puts back what the cut removed.
        if (!g.image.isNull())
            painter.drawImage(QPointF(std::round(x) - pad, std::round(top) - pad) + g.inkAt, g.image);
        x += g.advance;
    }
    painter.restore();
    return true;
}

void FigureGlyphs::drawLabelText(QPainter &painter, const QRect &rect, Qt::Alignment alignment, bool wordWrap,
                                 const QString &text, const QFont &font, const QWidget &widget)
{
    const QBrush pen = painter.pen().brush();
    const QFont &shown = !wordWrap && isFigure(text) ? fitted(font, text, rect.width(), widget) : font;
    // The images hold a single colour, so a pen with a gradient or pattern goes to drawText()
    // below, still in the fitted font.
    if (!wordWrap && pen.style() == Qt::SolidPattern && draw(painter, rect, alignment, text, shown, pen.color(), widget))
        return;
    painter.setFont(shown);
    // A line too long for its room ends in "…", so the cashier sees it goes on.
    const QFontMetrics metrics(shown, painter.device());
    const int flags = labelpainting::textFlags(alignment, wordWrap);
    const QString line = wordWrap || metrics.size(flags, text).width() <= rect.width()
        ? text
        : metrics.elidedText(text, Qt::ElideRight, rect.width(), Qt::TextShowMnemonic);
    painter.drawText(rect, flags, line);
}

// Remembers the last answer, so repainting the same figure at the same width measures nothing. The
// returned reference points into m_fit and changes with the next different request.
const QFont &FigureGlyphs::fitted(const QFont &font, const QString &text, int width, const QWidget &widget)
{
    const int dpi = widget.logicalDpiX();
    if (width != m_fit.width || dpi != m_fit.dpi || text != m_fit.text || font != m_fit.font) {
        // The glyphs' own advances tell the usual case, a figure that fits.
        const bool known = font == m_font && widget.logicalDpiY() == m_dpi && m_height > 0;
        const bool fits = known && (width <= 0 || widthOf(text, widget) <= width);
        m_fit.fitted = fits ? font : fittingFont(font, text, width, widget);
        m_fit.font = font;
        m_fit.text = text;
        m_fit.width = width;
        m_fit.dpi = dpi;
    }
    return m_fit.fitted;
}

const FigureGlyphs::Glyph &FigureGlyphs::glyph(QChar c, const QPaintDevice &device)
{
    auto it = m_glyphs.find(c);
    if (it != m_glyphs.end())
        return *it;
    Glyph g;
    g.advance = QFontMetricsF(m_font, &device).horizontalAdvance(c);
    // A space keeps its advance and a null image, which draw() steps over.
    if (c != QLatin1Char(' ')) {
        const int pad = padFor(m_height);
        // An advance of 9.3 and a height of 16 with pad 2 make 14 by 20 logical pixels, or 28 by
        // 40 real ones at a ratio of 2.
        const QSize size(int(std::ceil(g.advance)) + 2 * pad, int(std::ceil(m_height)) + 2 * pad);
        QImage image(size * m_ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(m_ratio);
        // The widget's resolution, so the font has the size it has on screen.
        const int dotsPerMeter = int(std::lround(m_dpi / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(m_font);
        p.setPen(m_colour);
        p.drawText(QPointF(pad, pad + m_ascent), QString(c));
        p.end();
        // Cut to the ink: the room around it would be blended on every paint.
        int left = image.width();
        int right = -1;
        int top = image.height();
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(line[x]) == 0)
                    continue;
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
        if (right >= 0) {
            // Whole logical pixels, so the cut image lands on the same device pixels.
            const int step = qMax(1, int(std::ceil(m_ratio)));
            // At a fractional ratio the cut edge could fall between logical pixels, so the image
            // is kept whole and inkAt stays at its default.
            const bool whole = qFuzzyCompare(m_ratio, qreal(step));
            if (!whole) {
                g.image = image;
            } else {
                // Moved outwards to a multiple of the ratio: at 2, a left edge of 7 becomes 6 and
                // inkAt.x is 3.
                left -= left % step;
                top -= top % step;
                const QRect ink(left, top, right - left + 1, bottom - top + 1);
                g.image = image.copy(ink);
                g.image.setDevicePixelRatio(m_ratio);
                g.inkAt = QPointF(left / m_ratio, top / m_ratio);
            }
        }
    }
    // Blank glyphs are stored too, so they aren't rendered again on the next paint.
    return *m_glyphs.insert(c, g);
}
