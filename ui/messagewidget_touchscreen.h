#pragma once

#include "ui/messagewidget.h"

class QPushButton;

// The touch layout: "Подтвердить" confirms, "Отменить" leaves the screen
// through the window's cancel handling.
class MessageWidget_TouchScreen : public MessageWidget
{
    Q_OBJECT

public:
    explicit MessageWidget_TouchScreen(QWidget *parent = nullptr);

    // Every new message starts unanswered, as on the keyboard layout: an
    // answer left over from the last message must not confirm this one.
    void setMessage(const QString &caption, const QString &text, int buttons) override;
    void setButton(int, bool, const QString &, const QString &) override {}

    QPushButton *confirmButton() const { return affirmButton; }
    QPushButton *cancelButton() const { return denyButton; }

public slots:
    void back() override;

protected:
    // The ZK2W layout keeps the buttons mask as it was.
    MessageWidget_TouchScreen(bool keepsMask, QWidget *parent);

private:
    QPushButton *affirmButton = nullptr;
    QPushButton *denyButton = nullptr;
    const bool keepsMask = false;
};
