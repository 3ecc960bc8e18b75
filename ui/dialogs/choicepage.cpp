/*
 * Keeps a list of buttons with one current position and leads each way of choosing to the same
 * slot. A digit key, a click and the product-code keys all trigger the button's QAction, which
 * runs the derived page's slotAction(); there triggeredButton() tells which button it was. Derived
 * pages add buttons, place them in a layout and call select(), because a new button has no frame.
 */
#include "ui/dialogs/choicepage.h"

#include "core/hotkeys.h"
#include "ui/dialogs/dialoglook.h"
#include "ui/dialogs/pageactions.h"
#include "ui/widgets/dblhtextlabel.h"
#include "ui/widgets/escapekey.h"

#include <QAction>
#include <QBoxLayout>

namespace {

// The hot-key table entry of the product-code (Enter) key.
enum { HotkeyProductCode = 7 };

// Accepts null, which a failed cast or a position outside the list gives. The first action is the
// one addButton() attached.
void trigger(DblHTextLabel *button)
{
    if (button && !button->actions().isEmpty())
        button->actions().first()->trigger();
}

} // namespace

ChoicePage::ChoicePage(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    m_mainLayout = new QVBoxLayout(this);
    m_title = dialoglook::titleLine(title, this);
    m_mainLayout->addWidget(m_title);
    addPageAction(this, {QKeySequence(Qt::Key_Down)}, &ChoicePage::slotNext);
    addPageAction(this, {QKeySequence(Qt::Key_Up)}, &ChoicePage::slotPrevious);
    addPageAction(this, hotkeysForAction(HotkeyProductCode), &ChoicePage::slotSelect);
}

QString ChoicePage::digit(int position)
{
    if (position < 0 || position > 9)
        return QString();
    return QString::number((position + 1) % 10);
}

// The buttons are deleted at once, together with their actions and digit shortcuts, so pointers
// kept from buttons() are dangling afterwards.
void ChoicePage::clearButtons()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_current = 0;
}

DblHTextLabel *ChoicePage::addButton(const QString &text, QWidget *container)
{
    // The size before appending is the new position: the tenth button gets 9 and the key "0", the
    // eleventh has no digit and no shortcut.
    const int position = m_buttons.size();
    auto *button = new DblHTextLabel(text, digit(position), container);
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
    // triggeredButton() finds the button as the action's parent, so this parent must stay the
    // button.
    auto *action = new QAction(button);
    if (!digit(position).isEmpty())
        action->setShortcut(QKeySequence(digit(position)));
    button->addAction(action);
    connect(action, &QAction::triggered, this, &ChoicePage::slotAction);
    connect(button, &DblHTextLabel::clicked, this, &ChoicePage::slotClicked);
    m_buttons.append(button);
    return button;
}

// Works only while a slot of this page runs from an action's signal; after a direct call sender()
// is null and so is the result.
DblHTextLabel *ChoicePage::triggeredButton() const
{
    auto *action = qobject_cast<QAction *>(sender());
    return action ? qobject_cast<DblHTextLabel *>(action->parent()) : nullptr;
}

void ChoicePage::select(int i)
{
    if (DblHTextLabel *old = m_buttons.value(m_current))
        old->setFrame(false);
    if (DblHTextLabel *now = m_buttons.value(i))
        now->setFrame(true);
    m_current = i;
}

void ChoicePage::slotNext()
{
    // Moves through the virtual select(), so an override sees arrow steps too. The size check also
    // keeps an empty list away from the modulo.
    if (m_buttons.size() > 1)
        select((m_current + 1) % m_buttons.size());
}

void ChoicePage::slotPrevious()
{
    if (m_buttons.size() > 1)
        select((m_current + m_buttons.size() - 1) % m_buttons.size());
}

void ChoicePage::slotSelect()
{
    if (!m_buttons.isEmpty())
        trigger(m_buttons.value(m_current));
}

// Runs the clicked button's action without calling select(), so the frame does not move here.
void ChoicePage::slotClicked()
{
    trigger(qobject_cast<DblHTextLabel *>(sender()));
}

void ChoicePage::slotBack()
{
    postEscapeKeyPress(this);
}
