#pragma once

#include "ui/touchchequewidget.h"

// The touch layout with the keypad and the catalogue on two tabs.
// So far the receipt column with the code line and the keypad; the function
// buttons and the goods catalogue come with this layout's own screen work.
class ChequeWidget_TouchScreen_1 : public TouchChequeWidget
{
    Q_OBJECT

public:
    explicit ChequeWidget_TouchScreen_1(QWidget *parent = nullptr);
};
