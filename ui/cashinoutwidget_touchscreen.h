#pragma once

#include "ui/cashinoutwidget.h"

class NumPadWidget;

// The touch layout: the keypad under the amount line.
class CashInOutWidget_TouchScreen : public CashInOutWidget
{
    Q_OBJECT

public:
    explicit CashInOutWidget_TouchScreen(QWidget *parent = nullptr);

    NumPadWidget *keypad() const { return numPad; }

protected:
    // The ZK2W layout types plain digits instead of money.
    CashInOutWidget_TouchScreen(bool moneyMode, QWidget *parent);

    void amountReset() override;

private:
    NumPadWidget *numPad = nullptr;
};
