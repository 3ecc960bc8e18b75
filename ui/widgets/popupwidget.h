#pragma once

#include "core/cashquantity.h"

#include <QWidget>

class NumPadWidget;

// The keypad in a popup window under its target widget (the goods reference
// screen's search line): "<-", "C", "*" and "Ok" below the digits.
class PopupWidget : public QWidget
{
    Q_OBJECT

public:
    PopupWidget(QWidget *parent, QWidget *target);

    NumPadWidget *keypad() const { return m_keypad; }
    void setText(const QString &text);
    // Hidden: show and place; shown: hide.
    void toggle();
    // Top-right corner at the target's bottom-right corner on the screen.
    void place();

signals:
    void signalDone();
    void signalBack();
    void signalQuantity(Quantity quantity);
    void signalChanged(QString text);

public slots:
    // The key as the target would get it from the keyboard.
    void slotKeyPressed(int key, QString text);

private:
    NumPadWidget *m_keypad = nullptr;
    QWidget *m_target = nullptr;
};
