#include "ui/widgets/flattextlabel.h"

#include "ui/widgets/labelpainting.h"

#include <QApplication>
#include <QPainter>

using namespace labelpainting;

FlatTextLabel::FlatTextLabel(const QString &text, QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f),
      m_text(text),
      m_font(QApplication::font()),
      m_backBrush(palette().brush(QPalette::Active, QPalette::Window)),
      m_foreBrush(palette().brush(QPalette::Active, QPalette::Text))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void FlatTextLabel::setText(const QString &text)
{
    // The same text again needs no paint.
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void FlatTextLabel::setForeBrush(const QBrush &brush)
{
    m_foreBrush = brush;
    update();
}

void FlatTextLabel::setBackBrush(const QBrush &brush)
{
    m_backBrush = brush;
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
    update();
}

void FlatTextLabel::setFrame(int width)
{
    m_frame = width;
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
    update();
}

QSize FlatTextLabel::sizeHint() const
{
    return minimumSizeHint();
}

QSize FlatTextLabel::minimumSizeHint() const
{
    const QFontMetrics metrics(m_font);
    const QSize text = metrics.size(textFlags(Qt::Alignment(), m_wordWrap), m_text);
    const int edge = 2 * (m_margin + m_frame);
    return QSize(text.width() + metrics.horizontalAdvance(QLatin1Char('x')) + edge, text.height() + edge);
}

void FlatTextLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect frame = frameRect(*this, m_frame);
    const QBrush &penBrush = m_inverse ? m_backBrush : m_foreBrush;
    const QPen pen(penBrush, m_frame, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.fillRect(frame, m_inverse ? m_foreBrush : m_backBrush);
    painter.setFont(m_font);
    painter.drawText(frame.adjusted(m_margin, m_margin, -m_margin, -m_margin), textFlags(m_alignment, m_wordWrap),
                     m_text);
    if (m_frame != 0) {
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
