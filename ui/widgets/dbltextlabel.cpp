/*
 * Keeps the texts, fonts, brushes and weights of both parts and does their measuring and painting.
 * A derived form computes m_labelExtent from labelHint(), headerHint() and the weights, turns it
 * into two rectangles inside contentRect() and hands these to paintParts(). The setters store
 * their value, while the split itself waits for the next resize.
 */
#include "ui/widgets/dbltextlabel.h"

#include "ui/widgets/labelpainting.h"

#include <QPainter>

#include <cmath>

using namespace labelpainting;

// Fonts and brushes are copies taken here, so a later change of the widget's own font or palette
// doesn't reach the parts by itself.
DblTextLabel::DblTextLabel(const QString &text, const QString &header, QWidget *parent, Qt::WindowFlags f)
    : QWidget(parent, f),
      m_text(text),
      m_labelFont(font()),
      m_labelBackBrush(palette().brush(QPalette::Active, QPalette::Window)),
      m_labelForeBrush(palette().brush(QPalette::Active, QPalette::Text)),
      m_header(header),
      m_headerFont(font()),
      m_headerBackBrush(palette().brush(QPalette::Active, QPalette::Mid)),
      m_headerForeBrush(palette().brush(QPalette::Active, QPalette::Text))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    updateOpaque();
}

// A setter that changes a value tested here has to call this. The label's foreground counts
// because the frame is drawn with it, while the header's colours text alone. m_margin is left out,
// as it insets the texts and not the fills.
void DblTextLabel::updateOpaque()
{
    // The parts tile the content, the fills cover them and a one-pixel
    // frame the edge the frame rectangle leaves.
    setAttribute(Qt::WA_OpaquePaintEvent, m_frame == 1 && innerMargins.isNull() && m_labelBackBrush.isOpaque()
                                              && m_headerBackBrush.isOpaque() && m_labelForeBrush.isOpaque());
}

void DblTextLabel::setText(const QString &text)
{
    // The same text again needs no paint.
    if (text == m_text)
        return;
    m_text = text;
    // The split doesn't follow the text, so the header's pixels stay right and paintParts() can
    // skip them.
    update(labelPartRect());
}

void DblTextLabel::setHeader(const QString &header)
{
    if (header == m_header)
        return;
    m_header = header;
    update();
}

void DblTextLabel::setFrame(bool on)
{
    // The conditional yields an int, so this picks the width overload; passing the bool on would
    // call this method again without end.
    setFrame(on ? 1 : 0);
}

void DblTextLabel::setFrame(int width)
{
    m_frame = width;
    updateOpaque();
    update();
}

void DblTextLabel::setMargin(int margin)
{
    m_margin = margin;
    update();
}

void DblTextLabel::setOrder(bool headerFirst)
{
    m_order = headerFirst;
    update();
}

void DblTextLabel::setLabelPointSize(int size)
{
    m_labelFont = withPointSize(m_labelFont, size);
    update();
}

void DblTextLabel::setHeaderPointSize(int size)
{
    m_headerFont = withPointSize(m_headerFont, size);
    update();
}

void DblTextLabel::setLabelBold(bool on)
{
    m_labelFont = withWeight(m_labelFont, on);
    update();
}

void DblTextLabel::setHeaderBold(bool on)
{
    m_headerFont = withWeight(m_headerFont, on);
    update();
}

void DblTextLabel::setLabelAlignment(Qt::Alignment alignment)
{
    m_labelAlignment = alignment;
    update();
}

void DblTextLabel::setHeaderAlignment(Qt::Alignment alignment)
{
    m_headerAlignment = alignment;
    update();
}

void DblTextLabel::setWordWrap(bool on)
{
    m_wordWrap = on;
    update();
}

void DblTextLabel::setPaletteRoles(QPalette::ColorRole background, QPalette::ColorRole foreground)
{
    m_labelBackBrush = palette().brush(QPalette::Active, background);
    m_labelForeBrush = palette().brush(QPalette::Active, foreground);
    updateOpaque();
    update();
}

void DblTextLabel::setHeaderPaletteRoles(QPalette::ColorRole background, QPalette::ColorRole foreground)
{
    m_headerBackBrush = palette().brush(QPalette::Active, background);
    m_headerForeBrush = palette().brush(QPalette::Active, foreground);
    updateOpaque();
    update();
}

// Sets the stretch weights, not the text alignments. The repaint still shows the old split, since
// the weights are read on a resize.
void DblTextLabel::setAlignments(int labelWeight, int headerWeight)
{
    m_labelStretch = labelWeight;
    m_headerStretch = headerWeight;
    update();
}

void DblTextLabel::setMargins(int left, int top, int right, int bottom)
{
    innerMargins = QMargins(left, top, right, bottom);
    // An inner margin leaves a strip that neither part fills, so the opaque attribute can't stay
    // set.
    updateOpaque();
}

QSize DblTextLabel::sizeHint() const
{
    // A virtual call, so the preferred size is the minimum of the derived form.
    return minimumSizeHint();
}

QSize DblTextLabel::labelHint() const
{
    // The width of one X is added as slack. A text of 50 by 14 with an X 8 wide, margin 1 and no
    // inner margins gives 60 by 16.
    const QFontMetrics metrics(m_labelFont);
    return metrics.size(textFlags(Qt::Alignment(), m_wordWrap), m_text)
        + QSize(metrics.horizontalAdvance(QLatin1Char('X')) + innerMargins.left() + innerMargins.right()
                    + 2 * m_margin,
                innerMargins.top() + innerMargins.bottom() + 2 * m_margin);
}

QSize DblTextLabel::headerHint() const
{
    const QFontMetrics metrics(m_headerFont);
    // The header is measured without wrapping, whatever m_wordWrap says, because paintParts()
    // draws it that way.
    return metrics.size(textFlags(Qt::Alignment(), false), m_header)
        + QSize(metrics.horizontalAdvance(QLatin1Char('X')) + innerMargins.left() + innerMargins.right()
                    + 2 * m_margin,
                innerMargins.top() + innerMargins.bottom() + 2 * m_margin);
}

QRect DblTextLabel::contentRect() const
{
    return frameRect(*this, m_frame)
        .adjusted(innerMargins.left(), innerMargins.top(), -innerMargins.right(), -innerMargins.bottom());
}

// extra is negative when the widget is smaller than both hints, and there the place of the cut
// matters: with hint 40 and a share of -2.5, cutting the sum 37.5 gives 37, while cutting the
// share alone gives 38. The default weights 1 and 0 add the whole of extra to the label.
int DblTextLabel::sharedExtent(int hint, int extra, bool truncateWithHint) const
{
    if (m_labelStretch == m_headerStretch)
        return hint + (extra >> 1);
    const double share = double(m_labelStretch) * extra / double(m_labelStretch + m_headerStretch);
    return truncateWithHint ? int(std::trunc(share + hint)) : hint + int(std::trunc(share));
}

void DblTextLabel::paintParts(const QRect &labelRect, const QRect &headerRect, bool withHeader,
                              const QRegion &region)
{
    QPainter painter(this);
    const QMargins inset(m_margin, m_margin, m_margin, m_margin);
    painter.fillRect(labelRect, m_labelBackBrush);
    // drawLabelText() takes its colour from the painter's pen, so the pen is set before the call.
    painter.setPen(m_labelForeBrush.color());
    m_figureGlyphs.drawLabelText(painter, labelRect - inset, m_labelAlignment, m_wordWrap, m_text, m_labelFont,
                                 *this);
    // A repaint asked for by setText() covers the label part alone, and this test then spares the
    // header's fill and text.
    if (withHeader && region.intersects(headerRect)) {
        painter.fillRect(headerRect, m_headerBackBrush);
        painter.setPen(m_headerForeBrush.color());
        // A figure here too is drawn smaller until it fits, never cut: a
        // received payment that lost its first digits reads as another sum.
        m_headerGlyphs.drawLabelText(painter, headerRect - inset, m_headerAlignment, false, m_header, m_headerFont,
                                     *this);
    }
    if (m_frame != 0) {
        // Within a clip rectangle the raster engine draws a thin frame
        // straight into the image instead of pixel by pixel.
        painter.setClipRect(rect());
        painter.setPen(QPen(m_labelForeBrush, m_frame, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        // Drawn last, so that the fills can't cover the frame.
        painter.drawRect(frameRect(*this, m_frame));
    }
}
