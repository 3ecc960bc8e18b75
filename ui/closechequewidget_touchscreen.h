#pragma once

#include "ui/closechequewidget.h"

class NumPadWidget;
class QPushButton;

// The touch layout: the keypad below the received lines and a button that
// steps through the payment types.
class CloseChequeWidget_TouchScreen : public CloseChequeWidget
{
    Q_OBJECT

public:
    explicit CloseChequeWidget_TouchScreen(QWidget *parent = nullptr);

    NumPadWidget *keypad() const { return numPad; }
    QPushButton *methodButton() const { return payMethodButton; }

public slots:
    void slotChangeCurrentNumber(QString text) override;
    void back() override;

protected:
    // The ZK2W layout types plain digits instead of money.
    CloseChequeWidget_TouchScreen(bool moneyMode, QWidget *parent);

private:
    NumPadWidget *numPad = nullptr;
    QPushButton *payMethodButton = nullptr;
};
