/*
 * Paints a receipt cell as background, selection and text, and gives the cell's size. The text
 * takes one of three ways: a figure too wide for its column is drawn in a smaller font, a fitting
 * figure or unwrapped text comes from singleLine's cache, and other text is wrapped. sizeHint uses
 * the same margin and wrappedSize as paint, so the height it asks for is the one the wrapped text
 * needs. The cache holds texts laid out for one font.
 */
#include "ui/receiptlinedelegate.h"

#include "ui/widgets/figureglyphs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>
#include <QTextLayout>
#include <QtMath>

namespace {

QTextOption wrapping(Qt::Alignment alignment)
{
    // Vertical alignment is left out here; paint applies it by moving the top of the text's
    // rectangle.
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

QPalette::ColorGroup colourGroup(const QStyleOptionViewItem &option)
{
    if (!(option.state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return (option.state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
}

// Prepared texts kept for repainting; a receipt shows far fewer.
constexpr int kMaxKeptLines = 4000;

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
    // A line is repainted whole on every scan: only the three things a
    // receipt line has are asked for and painted, without the style's
    // general item path (the selection and the background as it fills them).
    const QVariant background = index.data(Qt::BackgroundRole);
    if (background.canConvert<QBrush>())
        painter->fillRect(option.rect, qvariant_cast<QBrush>(background));
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(colourGroup(option), QPalette::Highlight));
    const QString text = index.data(Qt::DisplayRole).toString();
    // An empty text leaves before save, with background and selection already painted.
    if (text.isEmpty())
        return;
    const QVariant aligned = index.data(Qt::TextAlignmentRole);
    const int alignment = aligned.isValid() ? aligned.toInt() : int(option.displayAlignment);
    const int margin = textMargin(option);
    const QRectF area = QRectF(option.rect).adjusted(margin, 0, -margin, 0);
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(colourGroup(option), selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(option.rect);
    // A figure keeps to one line, whole: too wide for its column, it is drawn smaller.
    const bool figure = FigureGlyphs::isFigure(text);
    const QFont fitted = figure && option.widget
        ? FigureGlyphs::fittingFont(option.font, text, int(area.width()), *option.widget)
        : option.font;
    // Drawn directly and not through singleLine, which keeps one font and would empty its cache
    // whenever the size changed.
    if (fitted != option.font) {
        painter->setFont(fitted);
        painter->drawText(area, (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine, text);
    } else if (figure || !(option.features & QStyleOptionViewItem::WrapText)) {
        const QStaticText &line = singleLine(text, option.font, int(area.width()));
        const QSizeF size = line.size();
        // With an area from 3 to 97 and a text 40 wide, x is 57 when aligned right, 30 when
        // centred and 3 otherwise.
        qreal x = area.left();
        if (alignment & Qt::AlignRight)
            x = area.right() - size.width();
        else if (alignment & Qt::AlignHCenter)
            x = area.left() + (area.width() - size.width()) / 2;
        painter->drawStaticText(QPointF(x, area.top() + (area.height() - size.height()) / 2), line);
    } else {
        const QSizeF size = wrappedSize(text, option.font, area.width());
        QRectF textRect = area;
        // qMax makes a text taller than the cell start at its top, so that the first line stays
        // visible. An area 60 high and a text 32 high move the top down by 14.
        if (alignment & Qt::AlignVCenter)
            textRect.setTop(area.top() + qMax<qreal>(0, (area.height() - size.height()) / 2));
        else if (alignment & Qt::AlignBottom)
            textRect.setTop(area.bottom() - size.height());
        painter->drawText(textRect, text, wrapping(Qt::Alignment(alignment)));
    }
    painter->restore();
}

const QStaticText &ReceiptLineDelegate::singleLine(const QString &text, const QFont &font, int width) const
{
    // The returned reference points into m_lines, so it may be used only until the next call,
    // which can empty the hash here.
    if (font != m_font || m_lines.size() > kMaxKeptLines) {
        m_lines.clear();
        m_font = font;
    }
    // The null character parts text from width: without it "1" at width 23 and "12" at width 3
    // would share the key 123.
    const QString key = text + QChar(0) + QString::number(width);
    auto it = m_lines.find(key);
    if (it == m_lines.end()) {
        // Laid out once: its own width tells whether it fits.
        QStaticText line(text);
        // Left to itself, QStaticText guesses the format and would draw a text that looks like
        // markup as rich text.
        line.setTextFormat(Qt::PlainText);
        line.prepare(QTransform(), font);
        if (qRound(line.size().width()) > width) {
            line.setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
            line.prepare(QTransform(), font);
        }
        it = m_lines.insert(key, line);
    }
    return it.value();
}

QSize ReceiptLineDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const int margin = textMargin(opt);
    // Unwrapped, a figure, or without a column width yet, the text is one line.
    const bool wrap = (opt.features & QStyleOptionViewItem::WrapText) && opt.rect.width() > 2 * margin
        && !FigureGlyphs::isFigure(opt.text);
    const QSizeF size = wrap ? wrappedSize(opt.text, opt.font, opt.rect.width() - 2 * margin)
                             : QSizeF(QFontMetrics(opt.font).horizontalAdvance(opt.text), QFontMetrics(opt.font).height());
    // A column 100 wide with a margin of 3 wraps at 94, as in paint, and the margins are added
    // back here. Fractions round up so that the cell is not smaller than its text.
    return QSize(qCeil(size.width()) + 2 * margin, qCeil(size.height()));
}
