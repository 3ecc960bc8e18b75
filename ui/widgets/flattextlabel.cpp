#include "ui/widgets/flattextlabel.h"

#include "ui/widgets/labelpainting.h"

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>

using namespace labelpainting;

FlatTextLabel::FlatTextLabel(const QString &text, QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f),
      m_text(text),
      m_font(QApplication::font()),
      m_backBrush(palette().brush(QPalette::Active, QPalette::Window)),
      m_foreBrush(palette().brush(QPalette::Active, QPalette::Text))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    updateOpaque();
}

void FlatTextLabel::updateOpaque()
{
    setAttribute(Qt::WA_OpaquePaintEvent, m_frame == 1 && m_backBrush.isOpaque() && m_foreBrush.isOpaque());
}

void FlatTextLabel::setText(const QString &text)
{
    // The same text again needs no paint.
    if (text == m_text)
        return;
    // A text that needs other room gets it from the layout. One of the same
    // size (a figure of as many digits, as every scan sets in the footer)
    // needs no layout pass, which runs over the whole window.
    const QSize before = m_wordWrap ? QSize() : minimumSizeHint();
    m_text = text;
    if (m_wordWrap || minimumSizeHint() != before)
        updateGeometry();
    update();
}

void FlatTextLabel::setForeBrush(const QBrush &brush)
{
    m_foreBrush = brush;
    updateOpaque();
    update();
}

void FlatTextLabel::setBackBrush(const QBrush &brush)
{
    m_backBrush = brush;
    updateOpaque();
    update();
}

void FlatTextLabel::setBold(bool on)
{
    m_font = withWeight(m_font, on);
    update();
}

void FlatTextLabel::setInverse(bool on)
{
    m_inverse = on;
    update();
}

void FlatTextLabel::setPointSize(int size)
{
    m_font = withPointSize(m_font, size);
    update();
}

void FlatTextLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void FlatTextLabel::setWordWrap(bool on)
{
    m_wordWrap = on;
    // Its height now follows its width.
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(on);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void FlatTextLabel::setFrame(int width)
{
    m_frame = width;
    updateOpaque();
    update();
}

void FlatTextLabel::setMargin(bool on)
{
    setMargin(on ? 1 : 0);
}

void FlatTextLabel::setMargin(int width)
{
    m_margin = width;
    update();
}

void FlatTextLabel::setPaletteRoles(QPalette::ColorRole background, QPalette::ColorRole foreground)
{
    m_backBrush = palette().brush(QPalette::Active, background);
    m_foreBrush = palette().brush(QPalette::Active, foreground);
    updateOpaque();
    update();
}

QSize FlatTextLabel::sizeHint() const
{
    if (!m_wordWrap)
        return minimumSizeHint();
    // The whole text on one line if there is room; narrower, it wraps.
    const QFontMetrics metrics(m_font);
    const int width = metrics.size(textFlags(Qt::Alignment(), false), m_text).width()
                      + metrics.horizontalAdvance(QLatin1Char('x')) + edges().width();
    return QSize(width, heightForWidth(width));
}

QSize FlatTextLabel::minimumSizeHint() const
{
    if (!m_wordWrap)
        return singleLineHint();
    const QFontMetrics metrics(m_font);
    const int x = metrics.horizontalAdvance(QLatin1Char('x'));
    // As narrow as the longest word, one line high: the layout asks
    // heightForWidth for the rest.
    int word = 0;
    for (const QString &part : m_text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        word = qMax(word, metrics.horizontalAdvance(part));
    return QSize(word + x + edges().width(), metrics.height() + edges().height());
}

QSize FlatTextLabel::singleLineHint() const
{
    const int edge = 2 * (m_margin + m_frame);
    if (edge != m_hintEdge || m_text != m_hintText || m_font != m_hintFont) {
        const QFontMetrics metrics(m_font);
        const QSize text = metrics.size(textFlags(Qt::Alignment(), false), m_text);
        m_hint = QSize(text.width() + metrics.horizontalAdvance(QLatin1Char('x')) + edge, text.height() + edge);
        m_hintText = m_text;
        m_hintFont = m_font;
        m_hintEdge = edge;
    }
    return m_hint;
}

bool FlatTextLabel::hasHeightForWidth() const
{
    return m_wordWrap;
}

int FlatTextLabel::heightForWidth(int width) const
{
    if (!m_wordWrap)
        return QWidget::heightForWidth(width);
    const QFontMetrics metrics(m_font);
    const int textWidth = qMax(1, width - edges().width());
    const QRect text = metrics.boundingRect(QRect(0, 0, textWidth, 1 << 20), textFlags(m_alignment, true), m_text);
    return qMax(text.height(), metrics.height()) + edges().height();
}

QSize FlatTextLabel::edges() const
{
    // The painted frame rectangle is one pixel short on the right and bottom.
    const int side = qMax(2 * (m_margin + m_frame), 2 * (m_frame / 2) + 1 + 2 * m_margin);
    return QSize(side, side);
}

void FlatTextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect frame = frameRect(*this, m_frame);
    const QBrush &penBrush = m_inverse ? m_backBrush : m_foreBrush;
    const QPen pen(penBrush, m_frame, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.fillRect(frame, m_inverse ? m_foreBrush : m_backBrush);
    m_figureGlyphs.drawLabelText(painter, frame.adjusted(m_margin, m_margin, -m_margin, -m_margin), m_alignment,
                                 m_wordWrap, m_text, m_font, *this);
    if (m_frame != 0) {
        // Within a clip rectangle the raster engine draws a thin frame
        // straight into the image instead of pixel by pixel.
        painter.setClipRect(rect());
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
    }
}

void FlatTextLabel::resizeEvent(QResizeEvent *event)
{
    // The font keeps its size; only the text rectangle follows the widget.
    QWidget::resizeEvent(event);
}
