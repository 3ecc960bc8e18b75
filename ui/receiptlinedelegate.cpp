#include "ui/receiptlinedelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace {

QTextOption wrapping(Qt::Alignment alignment)
{
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// The text's margin on either side, as the style's own item text has it.
int textMargin(const QStyleOptionViewItem &option)
{
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, widget) + 1;
}

QColor textColour(const QStyleOptionViewItem &option)
{
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    return option.palette.color(group, (option.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                : QPalette::Text);
}

} // namespace

QSizeF ReceiptLineDelegate::wrappedSize(const QString &text, const QFont &font, qreal width)
{
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping(Qt::AlignLeft));
    qreal height = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return QSizeF(widest, height);
}

void ReceiptLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // The style paints the background and the selection; the text is ours.
    opt.text.clear();
    const QWidget *widget = opt.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (text.isEmpty())
        return;
    const int margin = textMargin(opt);
    const QRectF area = QRectF(opt.rect).adjusted(margin, 0, -margin, 0);
    if (!(opt.features & QStyleOptionViewItem::WrapText)) {
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(textColour(opt));
        const QString shown = QFontMetrics(opt.font).elidedText(text, Qt::ElideRight, int(area.width()));
        painter->drawText(area, int(opt.displayAlignment) | Qt::TextSingleLine, shown);
        painter->restore();
        return;
    }
    const QSizeF size = wrappedSize(text, opt.font, area.width());
    QRectF textRect = area;
    if (opt.displayAlignment & Qt::AlignVCenter)
        textRect.setTop(area.top() + qMax<qreal>(0, (area.height() - size.height()) / 2));
    else if (opt.displayAlignment & Qt::AlignBottom)
        textRect.setTop(area.bottom() - size.height());
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(textColour(opt));
    painter->setClipRect(opt.rect);
    painter->drawText(textRect, text, wrapping(opt.displayAlignment));
    painter->restore();
}

QSize ReceiptLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const int margin = textMargin(opt);
    // Unwrapped, or without a column width yet, the text is one line.
    const bool wrap = (opt.features & QStyleOptionViewItem::WrapText) && opt.rect.width() > 2 * margin;
    const QSizeF size = wrap ? wrappedSize(opt.text, opt.font, opt.rect.width() - 2 * margin)
                             : QSizeF(QFontMetrics(opt.font).horizontalAdvance(opt.text), QFontMetrics(opt.font).height());
    return QSize(qCeil(size.width()) + 2 * margin, qCeil(size.height()));
}
