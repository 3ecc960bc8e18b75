/*
 * Stacks the two parts, split at m_labelExtent, here the label's height. The constructor seeds it
 * from the label's hint and a resize shares the free height anew; painting and setText()'s partial
 * repaint both take their rectangles from partRects().
 */
#include "ui/widgets/dblvtextlabel.h"

#include <QPaintEvent>
#include <QResizeEvent>

DblVTextLabel::DblVTextLabel(const QString &text, const QString &header, QWidget *parent, Qt::WindowFlags f)
    : DblTextLabel(text, header, parent, f)
{
    m_labelExtent = labelHint().height();
}

QSize DblVTextLabel::minimumSizeHint() const
{
    const QSize label = labelHint();
    const QSize head = headerHint();
    // Added on both axes to hints that already hold their own margins: 5 pixels with a frame of 1
    // and a margin of 1.
    const int edge = frameWidth() + 4 * margin();
    return QSize(qMax(label.width(), head.width()) + innerMargins.left() + innerMargins.right() + edge,
                 label.height() + head.height() + innerMargins.top() + innerMargins.bottom() + edge);
}

void DblVTextLabel::partRects(QRect *label, QRect *head) const
{
    const QRect content = contentRect();
    const int s = m_labelExtent;
    // The header gets what the label leaves, so the parts meet without a gap: a content height of
    // 60 and an extent of 40 leave it 20. The extent was shared from the full widget height, so
    // the frame and inner margins come off the header's part.
    const int rest = content.height() - s;
    if (order()) {
        *head = QRect(content.left(), content.top(), content.width(), rest);
        *label = QRect(content.left(), content.top() + rest, content.width(), s);
    } else {
        *label = QRect(content.left(), content.top(), content.width(), s);
        *head = QRect(content.left(), content.top() + s, content.width(), rest);
    }
}

QRect DblVTextLabel::labelPartRect() const
{
    QRect label, head;
    partRects(&label, &head);
    return label;
}

void DblVTextLabel::paintEvent(QPaintEvent *event)
{
    QRect label, head;
    partRects(&label, &head);
    paintParts(label, head, true, event->region());
}

void DblVTextLabel::resizeEvent(QResizeEvent *event)
{
    const int hint = labelHint().height();
    m_labelExtent = sharedExtent(hint, event->size().height() - headerHint().height() - hint, false);
    QWidget::resizeEvent(event);
}
