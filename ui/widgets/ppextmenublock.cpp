/*
 * Keeps a column of labels, each paired with an action, and moves a highlight frame among the
 * visible ones. setItems() fills the block, reusing labels from earlier calls, and sets the count,
 * visible count and active flag that the navigation relies on. Up and Down only move the
 * highlight; Enter, an item's shortcut or a tap sends signalItemSelected with an index.
 */
#include "ui/widgets/ppextmenublock.h"

#include "ui/widgets/dblhtextlabel.h"

#include <QAction>
#include <QKeySequence>
#include <QVBoxLayout>

namespace arifmetika {

namespace {

constexpr int kHighlightFrame = 3;

} // namespace

PPExtMenuBlock::PPExtMenuBlock(QWidget *parent, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(2, 2, 2, 2);

    auto *next = new QAction(this);
    next->setShortcut(QKeySequence::MoveToNextLine);
    connect(next, &QAction::triggered, this, &PPExtMenuBlock::toNext);
    addAction(next);

    auto *previous = new QAction(this);
    previous->setShortcut(QKeySequence::MoveToPreviousLine);
    connect(previous, &QAction::triggered, this, &PPExtMenuBlock::toPrev);
    addAction(previous);

    auto *def = new QAction(this);
    // Qt tells the numeric keypad's Enter from the main Return, so both are listed.
    def->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    connect(def, &QAction::triggered, this, &PPExtMenuBlock::defAction);
    addAction(def);

    auto *escape = new QAction(this);
    connect(escape, &QAction::triggered, this, &PPExtMenuBlock::escapeAction);
    addAction(escape);
}

void PPExtMenuBlock::setItems(const QStringList &texts, bool showKeys)
{
    int n = 0;
    // Trailing empty texts do not count, inner ones keep their index as hidden items: "A", "",
    // "B", "" gives a count of 3 with 2 visible.
    for (int i = texts.size() - 1; i >= 0; --i) {
        if (!texts.at(i).isEmpty()) {
            n = i + 1;
            break;
        }
    }
    count = n;
    active = n > 0;
    visibleCount = 0;
    for (int i = 0; i < n; ++i) {
        if (i >= items.size())
            addItem(QString::number(i), texts.at(i));
        MenuItem &item = items[i];
        if (!texts.at(i).isEmpty()) {
            ++visibleCount;
            item.label->setText(texts.at(i));
            item.hidden = false;
            item.label->show();
        } else {
            item.hidden = true;
            item.label->hide();
        }
        item.label->setLayoutFlag(showKeys);
        if (showKeys) {
            item.label->setMargins(3, 3, 3, 3);
        } else {
            // This also takes the highlight off the current item; selectFirstVisible() puts it
            // back after the loops.
            item.label->setFrame(0);
            item.label->setMargins(1, 1, 1, 1);
        }
    }
    for (int i = n; i < items.size(); ++i) {
        items[i].hidden = true;
        items[i].label->hide();
    }
    // Has to come last, since it reads the hidden and active flags set above.
    selectFirstVisible();
    update();
}

int PPExtMenuBlock::addItem(const QString &keyText, const QString &itemText)
{
    const int index = items.size();
    MenuItem item;
    item.action = new QAction(this);
    item.action->setShortcut(QKeySequence(keyText));
    item.label = new DblHTextLabel(itemText, item.action->shortcut().toString(QKeySequence::PortableText), this);
    item.label->setFrame(0);
    item.label->setMargin(3);
    item.label->setMargins(3, 3, 3, 3);
    item.label->setLabelBold(true);
    item.label->setLabelPointSize(14);
    item.label->setHeaderBold(true);
    item.label->setHeaderPointSize(16);
    item.label->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item.label->setAlignments(4, 1);
    item.label->setProportional(true);
    // On the label, the digit's shortcut is live only while the label is shown.
    item.label->addAction(item.action);
    // The current index starts at 0, so the first item added gets the highlight at once.
    if (current == index)
        item.label->setFrame(kHighlightFrame);
    // slotAction() reads the index back from here, so it must match the item's place in the list.
    item.action->setData(index);
    m_layout->addWidget(item.label);
    connect(item.action, &QAction::triggered, this, &PPExtMenuBlock::slotAction);
    // A tap triggers the same action as the shortcut, so both end in slotAction().
    connect(item.label, &DblHTextLabel::clicked, item.action, &QAction::trigger);
    items.append(item);
    return index;
}

void PPExtMenuBlock::setCurrentItem(int index)
{
    if (!active || index < 0 || index >= items.size())
        return;
    // The old frame goes before the new one is set; the other way round, choosing the current item
    // again would leave it without a highlight.
    if (current >= 0 && current < items.size())
        items[current].label->setFrame(0);
    items[index].label->setFrame(kHighlightFrame);
    current = index;
    update();
}

void PPExtMenuBlock::selectFirstVisible()
{
    if (!active || items.isEmpty())
        return;
    // The walk is bounded by the items, not the visible count: hidden items
    // between visible ones would otherwise end it on a hidden one.
    int i = 0;
    // At most size - 1 steps: with three items and the first two hidden, i goes 0, 1, 2 while k
    // falls 3, 2, 1.
    int k = items.size();
    while (items.at(i).hidden && k > 1) {
        i = (i + 1 >= items.size()) ? 0 : i + 1;
        --k;
    }
    setCurrentItem(i);
}

void PPExtMenuBlock::step(int direction)
{
    if (!active || visibleCount < 2 || count <= 0)
        return;
    int i = current;
    int k = count;
    // Moves before it tests, so the current item is left even when it is visible. With a count of
    // 3 and item 1 hidden, Down goes from 0 to 2 and from there round to 0. k ends the walk after
    // one full round.
    do {
        i += direction;
        if (i >= count)
            i = 0;
        else if (i < 0)
            i = count - 1;
    } while (items.at(i).hidden && --k > 0);
    setCurrentItem(i);
}

void PPExtMenuBlock::toNext()
{
    step(1);
}

void PPExtMenuBlock::toPrev()
{
    step(-1);
}

void PPExtMenuBlock::defAction()
{
    if (!items.isEmpty())
        emit signalItemSelected(current);
}

void PPExtMenuBlock::escapeAction()
{
    // No item has the index -1, so listeners can tell leaving from a choice.
    emit signalItemSelected(-1);
}

void PPExtMenuBlock::slotAction()
{
    // Null when the slot is called directly and not by an action's signal; nothing is selected
    // then.
    auto *action = qobject_cast<QAction *>(sender());
    if (!active || !action)
        return;
    const int index = action->data().toInt();
    // The highlight moves before the signal, so a listener that asks currentItem() gets the chosen
    // item.
    setCurrentItem(index);
    emit signalItemSelected(index);
}

} // namespace arifmetika
