/*
 * Shows a message with two labels below it that tell which key gives which answer. The labels take
 * no presses themselves; their visibility follows the buttons mask. setMessage replaces the whole
 * mask, while setButton changes one bit and the texts of its label. Label texts outlive a message,
 * because setMessage does not touch them.
 */
#include "ui/messagewidget_usualscreen.h"

#include "ui/widgets/dblhtextlabel.h"

#include <QVBoxLayout>

namespace {

DblHTextLabel *keyLabel(QWidget *parent)
{
    auto *label = new DblHTextLabel(QString(), QString(), parent);
    label->setMargin(1);
    label->setWordWrap(true);
    label->setLabelPointSize(16);
    label->setHeaderPointSize(20);
    label->setLabelBold(true);
    label->setHeaderBold(true);
    label->setAlignments(4, 1);
    label->setProportional(true);
    // An explicit hide keeps the label hidden when the parent is shown, until setMessage or
    // setButton makes it visible.
    label->hide();
    return label;
}

} // namespace

MessageWidget_UsualScreen::MessageWidget_UsualScreen(QWidget *parent)
    : MessageWidget(parent)
{
    button1 = keyLabel(this);
    button2 = keyLabel(this);
    screenLayout()->addWidget(button1, 0);
    screenLayout()->addWidget(button2, 0);
}

void MessageWidget_UsualScreen::setMessage(const QString &caption, const QString &text, int mask)
{
    setCaptionAndText(caption, text);
    setButtonsMask(mask);
    button1->setVisible(mask & FirstButton);
    button2->setVisible(mask & SecondButton);
    setAccepted(false);
}

void MessageWidget_UsualScreen::setButton(int which, bool visible, const QString &buttonText, const QString &text)
{
    // Exactly one button must be named; a combination of both matches neither and is ignored.
    DblHTextLabel *button = which == FirstButton ? button1 : which == SecondButton ? button2 : nullptr;
    if (!button)
        return;
    // With both bits set, hiding SecondButton leaves just FirstButton. The mask must change first,
    // as the visibility below is read back from it.
    setButtonsMask(visible ? (buttons() | which) : (buttons() & ~which));
    button->setHeader(buttonText);
    button->setText(text);
    button->setVisible(buttons() & which);
}
