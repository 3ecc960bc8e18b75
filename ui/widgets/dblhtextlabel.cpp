/*
 * Lays the two parts side by side, split at m_labelExtent, the label's width. The constructor
 * seeds that width from the label's hint and a resize computes it again, so new text, weights or
 * setProportional() don't move the split until then. partRects() turns it into rectangles for
 * painting and, through labelPartRect(), for the area the base's setText() repaints.
 */
#include "ui/widgets/dblhtextlabel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>

#include <cmath>

DblHTextLabel::DblHTextLabel(const QString &text, const QString &header, QWidget *parent, Qt::WindowFlags f)
    : DblTextLabel(text, header, parent, f)
{
    m_labelExtent = labelHint().width();
}

void DblHTextLabel::setLayoutFlag(bool headerVisible)
{
    if (headerVisible == !headerHidden)
        return;
    headerHidden = !headerVisible;
    update();
}

QSize DblHTextLabel::minimumSizeHint() const
{
    const QSize label = labelHint();
    const QSize head = headerHint();
    return QSize(label.width() + head.width() + innerMargins.left() + innerMargins.right() + frameWidth(),
                 qMax(label.height(), head.height()) + innerMargins.top() + innerMargins.bottom() + frameWidth());
}

void DblHTextLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

void DblHTextLabel::partRects(QRect *label, QRect *head) const
{
    const QRect content = contentRect();
    const int w = content.width();
    const int s = m_labelExtent;
    // With the header hidden the label takes its room too. For w 100, s 30 and the header first,
    // the label is 30 wide at offset 70, or 100 wide at offset 0 when the header is hidden.
    const int e = headerHidden ? 0 : w - s;
    if (order()) {
        *head = QRect(content.left(), content.top(), w - s, content.height());
        *label = QRect(content.left() + e, content.top(), w - e, content.height());
    } else {
        *head = QRect(content.left() + s, content.top(), w - s, content.height());
        *label = QRect(content.left(), content.top(), w - e, content.height());
    }
}

QRect DblHTextLabel::labelPartRect() const
{
    QRect label, head;
    partRects(&label, &head);
    return label;
}

void DblHTextLabel::paintEvent(QPaintEvent *event)
{
    QRect label, head;
    partRects(&label, &head);
    paintParts(label, head, !headerHidden, event->region());
}

void DblHTextLabel::resizeEvent(QResizeEvent *event)
{
    // Weights 0 and 0 can't be divided by, so they take the other branch, where equal weights
    // halve the free space. Weights 1 and 3 give the label 50 of a width of 200.
    const int sum = labelStretch() + headerStretch();
    if (m_proportional && sum != 0) {
        m_labelExtent = int(std::trunc(double(width()) * labelStretch() / double(sum)));
    } else {
        const int hint = labelHint().width();
        m_labelExtent = sharedExtent(hint, event->size().width() - headerHint().width() - hint, true);
    }
    QWidget::resizeEvent(event);
}
