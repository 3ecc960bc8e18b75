/*
 * Walks a widget tree and reports its texts, either as a plain list or as entries with position
 * and size. Both walks go through direct children, skip separate windows and hidden widgets, stop
 * at the widget kinds they know and descend only into the others. A known widget's inner children
 * are therefore not reported a second time.
 */
#include "ui/widgets/screentexts.h"

#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVariant>

namespace {

// Whitespace is trimmed and collapsed, so a two-line "Сумма\n 5" goes in as "Сумма 5", and a text
// of blanks alone is dropped.
void add(QStringList &out, const QString &text)
{
    // A rich text's pictures are no text.
    const QString plain = QString(text).remove(QChar::ObjectReplacementCharacter).simplified();
    if (!plain.isEmpty())
        out << plain;
}

// The cells of the lines in view, and the column titles.
void addCells(QStringList &out, const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    if (const auto *titles = view->findChild<QHeaderView *>(); titles && titles->orientation() == Qt::Horizontal
        && titles->isVisible()) {
        for (int column = 0; column < model->columnCount(); ++column)
            if (!titles->isSectionHidden(column))
                add(out, model->headerData(column, Qt::Horizontal).toString());
    }
    const QRect area = view->viewport()->rect();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            // A row counts as in view when any part of it shows: in a viewport 100 high a row
            // starting at 90 is taken, one starting at 100 is not.
            if (view->visualRect(index).intersects(area))
                add(out, index.data(Qt::DisplayRole).toString());
        }
}

void collect(QStringList &out, const QWidget *root, const QWidget *w)
{
    for (const QWidget *child : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Visibility is judged relative to root, so the result does not depend on root itself
        // being shown.
        if (child->isWindow() || !child->isVisibleTo(root))
            continue;
        if (const auto *label = qobject_cast<const QLabel *>(child)) {
            // Markup is converted first, or its tags would be reported as text.
            add(out, Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                         : label->text());
            continue;
        }
        if (const auto *key = qobject_cast<const QAbstractButton *>(child)) {
            // The ampersand marks the shortcut letter and is not part of the caption: "&Печать"
            // becomes "Печать".
            add(out, QString(key->text()).remove(QLatin1Char('&')));
            continue;
        }
        // What the cashier types (codes, card numbers) is not the screen's.
        if (qobject_cast<const QLineEdit *>(child))
            continue;
        if (const auto *tabs = qobject_cast<const QTabBar *>(child)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(out, tabs->tabText(i));
            continue;
        }
        if (const auto *view = qobject_cast<const QAbstractItemView *>(child)) {
            addCells(out, view);
            continue;
        }
        // The self-painted labels: a text and, on the two-part ones, a caption.
        const QVariant text = child->property("text");
        // Input lines have a text property too, which is why they are passed over before this
        // check. A widget without the property gives an invalid value and has its children
        // searched instead.
        if (text.type() == QVariant::String) {
            add(out, text.toString());
            const QVariant header = child->property("header");
            if (header.type() == QVariant::String)
                add(out, header.toString());
            continue;
        }
        collect(out, root, child);
    }
}

QString plainText(const QString &text) { return QString(text).remove(QChar::ObjectReplacementCharacter).simplified(); }

// The side a text too long for its room runs out of.
QString overflowSide(Qt::Alignment alignment)
{
    // Right-aligned text is held at its right edge and so grows to the left; with neither flag set
    // it is taken as left-aligned.
    if (alignment & Qt::AlignRight)
        return QStringLiteral("L");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("LR");
    return QStringLiteral("R");
}

// The margin comes off all four sides before mapping: a 100 by 30 rectangle at 0,0 with margin 4,
// in a label at 10,20 of origin, is written as 14,24,92,22.
void addPart(QStringList &out, const QWidget *origin, const QWidget *label, const QString &name, const QString &text,
             const QRect &rect, int margin, Qt::Alignment alignment)
{
    const QString shown = plainText(text);
    if (shown.isEmpty())
        return;
    const QRect drawn = rect.adjusted(margin, margin, -margin, -margin);
    const QPoint at = label->mapTo(origin, drawn.topLeft());
    out << QStringLiteral("%1=%2@%3,%4,%5,%6,%7")
               .arg(plainText(name), shown)
               .arg(at.x())
               .arg(at.y())
               .arg(drawn.width())
               .arg(drawn.height())
               .arg(overflowSide(alignment));
}

void collectParts(QStringList &out, const QWidget *root, const QWidget *origin, const QWidget *w)
{
    for (const QWidget *child : w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || !child->isVisibleTo(root))
            continue;
        if (const auto *flat = qobject_cast<const FlatTextLabel *>(child)) {
            // Half the frame comes off each side and one more pixel off the right and bottom: with
            // frame 2 a 100 by 30 label leaves 97 by 27 at 1,1.
            const int h = flat->frame() / 2;
            addPart(out, origin, flat, flat->objectName(), flat->text(), flat->rect().adjusted(h, h, -h - 1, -h - 1),
                    flat->marginWidth(), flat->alignment());
            continue;
        }
        QRect label, head;
        bool withHeader = true;
        if (const auto *v = qobject_cast<const DblVTextLabel *>(child)) {
            v->partRects(&label, &head);
        } else if (const auto *hl = qobject_cast<const DblHTextLabel *>(child)) {
            hl->partRects(&label, &head);
            withHeader = !hl->isHeaderHidden();
        } else {
            collectParts(out, root, origin, child);
            continue;
        }
        const auto *two = static_cast<const DblTextLabel *>(child);
        // Each part is named by the other, so a hidden header still names the text although it
        // gets no entry itself.
        addPart(out, origin, two, two->header(), two->text(), label, two->margin(), two->labelAlignment());
        if (withHeader)
            addPart(out, origin, two, two->text(), two->header(), head, two->margin(), two->headerAlignment());
    }
}

} // namespace

namespace screentexts {

QStringList visible(const QWidget *root)
{
    QStringList out;
    if (root)
        collect(out, root, root);
    return out;
}

QStringList parts(const QWidget *root, const QWidget *origin)
{
    QStringList out;
    // mapTo() needs origin to be the label itself or its ancestor, so an unrelated or null pair
    // gives an empty list.
    if (root && origin && (root == origin || origin->isAncestorOf(root)))
        collectParts(out, root, origin, root);
    return out;
}

} // namespace screentexts
