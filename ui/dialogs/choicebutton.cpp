/*
 * Builds numbered choice buttons and computes moves among them without keeping any state. The
 * caller holds the list and the current position, and stores what select(), next() and previous()
 * return. It also connects the action's signal, since create() connects nothing.
 */
#include "ui/dialogs/choicebutton.h"

#include "ui/widgets/dblhtextlabel.h"

#include <QAction>

namespace choicebutton {

QString digit(int position)
{
    if (position < 0 || position > 9)
        return QString();
    // Position 0 gives 1, and position 9 gives 10 % 10 = 0.
    return QString::number((position + 1) % 10);
}

DblHTextLabel *create(const QString &text, int position, QWidget *parent)
{
    auto *button = new DblHTextLabel(text, digit(position), parent);
    button->setOrder(true);
    button->setAlignments(1, 0);
    button->setLabelBold(true);
    button->setLabelPointSize(14);
    button->setHeaderBold(true);
    button->setHeaderPointSize(16);
    button->setMargin(4);
    button->setMargins(3, 3, 3, 3);
    button->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    button->setFrame(false);
    // The button is the action's parent, so both are deleted together.
    auto *action = new QAction(button);
    const QString key = digit(position);
    if (!key.isEmpty())
        action->setShortcut(QKeySequence(key));
    button->addAction(action);
    return button;
}

int select(const QList<DblHTextLabel *> &buttons, int current, int i)
{
    // value() gives null outside the list, so a stale position is skipped.
    if (DblHTextLabel *old = buttons.value(current))
        old->setFrame(false);
    if (DblHTextLabel *now = buttons.value(i))
        now->setFrame(true);
    return i;
}

int next(int count, int current)
{
    return count < 2 ? current : (current + 1) % count;
}

int previous(int count, int current)
{
    // Adding count avoids a negative remainder: with 3 buttons, 0 goes to 2 % 3 = 2.
    return count < 2 ? current : (current + count - 1) % count;
}

void trigger(DblHTextLabel *button)
{
    if (button && !button->actions().isEmpty())
        button->actions().first()->trigger();
}

} // namespace choicebutton
