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
    qreal width = 0;
    for (const QChar c : text)
        width += metrics.horizontalAdvance(c);
    return width;
}

// Room around a glyph for its bearings and antialiasing.
int padFor(qreal height)
{
    return int(std::ceil(height / 8));
}

} // namespace

bool FigureGlyphs::isFigure(const QString &text)
{
    if (text.isEmpty() || text.size() > 32)
        return false;
    for (const QChar c : text)
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char(',') && c != QLatin1Char('-')
            && c != QLatin1Char(' '))
            return false;
    return true;
}

QFont FigureGlyphs::fittingFont(const QFont &font, const QString &text, int width, const QPaintDevice &device)
{
    const qreal natural = figureWidth(QFontMetricsF(font, &device), text);
    if (natural <= width || width <= 0)
        return font;
    const bool pixels = font.pointSizeF() <= 0;
    qreal size = std::floor((pixels ? font.pixelSize() : font.pointSizeF()) * width / natural);
    QFont fitted = font;
    for (;;) {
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

bool FigureGlyphs::draw(QPainter &painter, const QRect &rect, Qt::Alignment alignment, const QString &text,
                        const QFont &font, const QColor &colour, const QWidget &widget)
{
    if (!isFigure(text))
        return false;
    const qreal ratio = widget.devicePixelRatioF();
    const int dpi = widget.logicalDpiY();
    if (font != m_font || colour != m_colour || ratio != m_ratio || dpi != m_dpi) {
        m_glyphs.clear();
        m_font = font;
        m_colour = colour;
        m_ratio = ratio;
        m_dpi = dpi;
    }
    const QFontMetricsF metrics(font, &widget);
    const qreal width = figureWidth(metrics, text);
    qreal x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.left() + rect.width() - width;
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2;
    qreal top = rect.top();
    if (alignment & Qt::AlignBottom)
        top = rect.top() + rect.height() - metrics.height();
    else if (alignment & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - metrics.height()) / 2;
    const qreal pad = padFor(metrics.height());

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    for (const QChar c : text) {
        const qreal advance = metrics.horizontalAdvance(c);
        if (c != QLatin1Char(' '))
            painter.drawImage(QPointF(std::round(x) - pad, std::round(top) - pad),
                              glyph(c, metrics.ascent(), metrics.height()));
        x += advance;
    }
    painter.restore();
    return true;
}

void FigureGlyphs::drawLabelText(QPainter &painter, const QRect &rect, Qt::Alignment alignment, bool wordWrap,
                                 const QString &text, const QFont &font, const QWidget &widget)
{
    const QBrush pen = painter.pen().brush();
    const QFont &shown = !wordWrap && isFigure(text) ? fitted(font, text, rect.width(), widget) : font;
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

const QFont &FigureGlyphs::fitted(const QFont &font, const QString &text, int width, const QWidget &widget)
{
    const int dpi = widget.logicalDpiX();
    if (width != m_fit.width || dpi != m_fit.dpi || text != m_fit.text || font != m_fit.font) {
        m_fit.fitted = fittingFont(font, text, width, widget);
        m_fit.font = font;
        m_fit.text = text;
        m_fit.width = width;
        m_fit.dpi = dpi;
    }
    return m_fit.fitted;
}

const QImage &FigureGlyphs::glyph(QChar c, qreal ascent, qreal height)
{
    auto it = m_glyphs.find(c);
    if (it != m_glyphs.end())
        return *it;
    const int pad = padFor(height);
    const QFontMetricsF metrics(m_font);
    const QSize size(int(std::ceil(metrics.horizontalAdvance(c))) + 2 * pad, int(std::ceil(height)) + 2 * pad);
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
    p.drawText(QPointF(pad, pad + ascent), QString(c));
    p.end();
    return *m_glyphs.insert(c, image);
}
