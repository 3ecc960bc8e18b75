#pragma once

#include "ui/receiptlinedelegate.h"
#include "ui/widgets/dbltextlabel.h"
#include "ui/widgets/figureglyphs.h"
#include "ui/widgets/flattextlabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QIcon>
#include <QListView>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QStringList>
#include <QAbstractItemDelegate>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QWidget>

// What a cashier would find wrong with a screen as it is laid out: controls
// that overlap, controls squeezed below the size they need, keys smaller
// than their text, wrapped text taller than its label.
namespace layoutcheck {

// The application font a desk's X server gives the program, for the time of
// a check: the offscreen platform of the tests would give a larger one.
class DeskFont
{
public:
    DeskFont() : m_saved(QApplication::font()) { QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9)); }
    ~DeskFont() { QApplication::setFont(m_saved); }
    DeskFont(const DeskFont &) = delete;
    DeskFont &operator=(const DeskFont &) = delete;

private:
    QFont m_saved;
};

inline QString describe(const QWidget *w)
{
    QString text;
    for (const char *name : {"text", "header"}) {
        const QVariant value = w->property(name);
        if (value.type() == QVariant::String && !value.toString().isEmpty())
            text = value.toString();
    }
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(w->metaObject()->className()), text.left(40));
}

// Widgets that are one control to the cashier: their insides are not looked into.
inline bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QTabBar *>(w)
           || qobject_cast<const QLabel *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || w->property("text").isValid();
}

inline void collect(QWidget *root, QWidget *w, QList<QWidget *> &out)
{
    for (QWidget *child : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(root) || child->isWindow() || child->width() <= 0 || child->height() <= 0)
            continue;
        if (isControl(child))
            out << child;
        else
            collect(root, child, out);
    }
}

inline QList<QWidget *> controls(QWidget *root)
{
    QList<QWidget *> out;
    collect(root, root, out);
    return out;
}

inline QRect rectIn(const QWidget *root, const QWidget *w)
{
    return QRect(w->mapTo(root, QPoint(0, 0)), w->size());
}

// The smallest size the widget's own hints and policy allow it.
inline QSize needed(const QWidget *w)
{
    const QSizePolicy policy = w->sizePolicy();
    auto side = [](int minimum, QSizePolicy::Policy p, int hint, int minimumHint) {
        if (minimum > 0)
            return minimum;
        if (p == QSizePolicy::Ignored)
            return 0;
        return (p & QSizePolicy::ShrinkFlag) ? qMax(minimumHint, 0) : qMax(hint, 0);
    };
    const int width = side(w->minimumWidth(), policy.horizontalPolicy(), w->sizeHint().width(),
                           w->minimumSizeHint().width());
    int height = side(w->minimumHeight(), policy.verticalPolicy(), w->sizeHint().height(),
                      w->minimumSizeHint().height());
    if (w->hasHeightForWidth())
        height = qMax(w->minimumHeight(), w->heightForWidth(w->width()));
    return QSize(width, height);
}

// The receipt lines whose text the table cannot show whole: the cell's
// delegate needs more width than the column or more height than the line.
inline QStringList cutCells(const QTableView *table)
{
    QStringList out;
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (table->isColumnHidden(column) || text.isEmpty())
                continue;
            // The receipt's cells draw a figure too wide for them smaller.
            if (FigureGlyphs::isFigure(text) && qobject_cast<const ReceiptLineDelegate *>(table->itemDelegate(index)))
                continue;
            QStyleOptionViewItem option;
            option.initFrom(table);
            option.widget = table;
            option.font = table->font();
            option.rect = QRect(0, 0, table->columnWidth(column), table->rowHeight(row));
            if (table->wordWrap())
                option.features |= QStyleOptionViewItem::WrapText;
            const QSize need = table->itemDelegate(index)->sizeHint(option, index);
            if (need.width() > option.rect.width() || need.height() > option.rect.height())
                out << QStringLiteral("%1 cuts \"%2\" (needs %3 x %4, has %5 x %6)")
                           .arg(describe(table), text)
                           .arg(need.width())
                           .arg(need.height())
                           .arg(option.rect.width())
                           .arg(option.rect.height());
        }
    }
    return out;
}

// The list's items whose text the list cannot show whole: wider than the
// room beside the item's picture, or, wrapped, taller than the item (a
// list with pictures and names too narrow for both shows "…").
inline QStringList cutItems(const QListView *list)
{
    QStringList out;
    const QAbstractItemModel *model = list->model();
    if (!model)
        return out;
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const QFontMetrics metrics(list->font());
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, list->modelColumn(), list->rootIndex());
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        const QRect item = list->visualRect(index);
        const bool picture = !qvariant_cast<QIcon>(index.data(Qt::DecorationRole)).isNull();
        const int room = item.width() - 2 * margin - (picture ? list->iconSize().width() + 2 * margin : 0);
        const QRect need = metrics.boundingRect(QRect(0, 0, qMax(room, 1), 1 << 20),
                                                list->wordWrap() ? int(Qt::TextWordWrap) : 0, text);
        if (need.width() > room || need.height() > item.height())
            out << QStringLiteral("%1 cuts \"%2\" (needs %3 x %4, has %5 x %6%7)")
                       .arg(describe(list), text)
                       .arg(need.width())
                       .arg(need.height())
                       .arg(qMax(room, 0))
                       .arg(item.height())
                       .arg(picture ? QStringLiteral(" beside its picture") : QString());
    }
    return out;
}

// Every fault found, one line each; empty when the screen is sound.
inline QStringList faults(QWidget *root)
{
    QStringList out;
    const QList<QWidget *> all = controls(root);
    const QRect area = root->rect();
    for (int i = 0; i < all.size(); ++i) {
        const QWidget *w = all.at(i);
        const QRect r = rectIn(root, w);
        if (!area.contains(r))
            out << QStringLiteral("%1 at %2,%3 %4x%5 leaves the screen")
                       .arg(describe(w))
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height());
        QSize need = needed(w);
        // A self-painted label draws a figure wider than itself smaller.
        const bool figure = FigureGlyphs::isFigure(w->property("text").toString())
            && (qobject_cast<const FlatTextLabel *>(w) || qobject_cast<const DblTextLabel *>(w));
        if (figure)
            need.setWidth(0);
        if (w->width() < need.width() || w->height() < need.height())
            out << QStringLiteral("%1 is %2x%3, needs %4x%5")
                       .arg(describe(w))
                       .arg(w->width())
                       .arg(w->height())
                       .arg(need.width())
                       .arg(need.height());
        if (const auto *label = qobject_cast<const FlatTextLabel *>(w)) {
            // Its text within the frame and the margins, whatever its size policy
            // (the frame's last pixel row and column may take the text's leading).
            const int inner = label->width() - 2 * (label->frame() / 2) - 2 * label->marginWidth();
            const QRect text = QFontMetrics(label->labelFont())
                                   .boundingRect(QRect(0, 0, qMax(inner, 1), 1 << 20),
                                                 label->wordWrap() ? int(Qt::TextWordWrap) : 0, label->text());
            const int innerHeight = label->height() - 2 * (label->frame() / 2) - 2 * label->marginWidth();
            if ((text.width() > inner && !(figure && !label->wordWrap())) || text.height() > innerHeight)
                out << QStringLiteral("%1 text is %2x%3 in %4x%5")
                           .arg(describe(w))
                           .arg(text.width())
                           .arg(text.height())
                           .arg(inner)
                           .arg(innerHeight);
        }
        if (const auto *key = qobject_cast<const QAbstractButton *>(w)) {
            const QFontMetrics metrics(key->font());
            const QSize text = metrics.size(Qt::TextShowMnemonic, key->text());
            if (key->width() < text.width() || key->height() < text.height())
                out << QStringLiteral("%1 is %2x%3, smaller than its text %4x%5")
                           .arg(describe(w))
                           .arg(key->width())
                           .arg(key->height())
                           .arg(text.width())
                           .arg(text.height());
        }
        if (const auto *list = qobject_cast<const QListView *>(w))
            out << cutItems(list);
        if (const auto *line = qobject_cast<const QLineEdit *>(w); line && !line->text().isEmpty()) {
            // What was typed, whole within the line's text area.
            QStyleOptionFrame option;
            option.initFrom(line);
            option.rect = line->rect();
            option.lineWidth = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line) : 0;
            const QMargins margins = line->textMargins();
            const int room = line->style()->subElementRect(QStyle::SE_LineEditContents, &option, line).width()
                - margins.left() - margins.right() - 4;
            const int text = QFontMetrics(line->font()).horizontalAdvance(line->displayText());
            if (text > room)
                out << QStringLiteral("QLineEdit \"%1\" is %2 wide in %3").arg(line->displayText()).arg(text).arg(room);
        }
        if (const auto *table = qobject_cast<const QTableView *>(w); table && table->model()) {
            // The receipt's lines: their titles whole, two whole lines at least, every column in view.
            const QHeaderView *titles = table->horizontalHeader();
            if (titles->isVisible() && titles->height() < titles->sizeHint().height())
                out << QStringLiteral("%1 titles are %2 high, need %3")
                           .arg(describe(w))
                           .arg(titles->height())
                           .arg(titles->sizeHint().height());
            const int lines = qMin(3, table->model()->rowCount());
            int linesHeight = 0;
            for (int row = 0; row < lines; ++row)
                linesHeight += table->rowHeight(row);
            if (table->viewport()->height() < linesHeight)
                out << QStringLiteral("%1 shows fewer than %2 whole lines (%3 high) in %4")
                           .arg(describe(w))
                           .arg(lines)
                           .arg(linesHeight)
                           .arg(table->viewport()->height());
            out << cutCells(table);
            int columns = 0;
            for (int c = 0; c < table->model()->columnCount(); ++c)
                columns += table->isColumnHidden(c) ? 0 : table->columnWidth(c);
            if (columns > table->viewport()->width())
                out << QStringLiteral("%1 columns take %2 of %3").arg(describe(w)).arg(columns).arg(table->viewport()->width());
        }
        for (int j = i + 1; j < all.size(); ++j) {
            const QRect other = rectIn(root, all.at(j));
            if (r.intersects(other))
                out << QStringLiteral("%1 overlaps %2").arg(describe(w), describe(all.at(j)));
        }
    }
    return out;
}

} // namespace layoutcheck
