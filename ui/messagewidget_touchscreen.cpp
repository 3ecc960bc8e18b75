/*
 * Builds a message screen answered by two push buttons. A press on the first runs the inherited
 * slotAffirm; a press on the second runs back, which withdraws the answer and then sends an Escape
 * key press. setMessage clears the answer as its last step.
 */
#include "ui/messagewidget_touchscreen.h"

#include "ui/widgets/escapekey.h"

#include <QPushButton>
#include <QVBoxLayout>

MessageWidget_TouchScreen::MessageWidget_TouchScreen(QWidget *parent)
    : MessageWidget_TouchScreen(false, parent)
{
}

MessageWidget_TouchScreen::MessageWidget_TouchScreen(bool keepsMask, QWidget *parent)
    : MessageWidget(parent)
    , keepsMask(keepsMask)
{
    affirmButton = new QPushButton(tr("Подтвердить"), this);
    denyButton = new QPushButton(tr("Отменить"), this);
    for (QPushButton *button : {affirmButton, denyButton}) {
        button->setMinimumHeight(60);
        screenLayout()->addWidget(button);
    }
    connect(affirmButton, &QPushButton::clicked, this, &MessageWidget::slotAffirm);
    connect(denyButton, &QPushButton::clicked, this, &MessageWidget_TouchScreen::back);
}

void MessageWidget_TouchScreen::setMessage(const QString &caption, const QString &text, int mask)
{
    setCaptionAndText(caption, text);
    // The mask has no effect on the two push buttons, which stay as the constructor made them.
    if (!keepsMask)
        setButtonsMask(mask);
    setAccepted(false);
}

void MessageWidget_TouchScreen::back()
{
    // Cleared before the key press goes out, so the cancel handling meets a message that is not
    // accepted.
    setAccepted(false);
    postEscapeKeyPress(this);
}
