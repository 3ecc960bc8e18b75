#pragma once

#include "ui/messagewidget.h"

class DblHTextLabel;

// The keyboard layout: the two buttons only show which key answers how.
class MessageWidget_UsualScreen : public MessageWidget
{
    Q_OBJECT

public:
    explicit MessageWidget_UsualScreen(QWidget *parent = nullptr);

    // Every new message starts unanswered.
    void setMessage(const QString &caption, const QString &text, int buttons) override;
    void setButton(int which, bool visible, const QString &buttonText, const QString &text) override;

    DblHTextLabel *firstButton() const { return button1; }
    DblHTextLabel *secondButton() const { return button2; }

private:
    DblHTextLabel *button1 = nullptr;
    DblHTextLabel *button2 = nullptr;
};
