#pragma once

#include "ui/cashinoutwidget_touchscreen.h"

// The ZK2W layout: the touch layout with a keypad that types plain digits.
class CashInOutWidget_ZK2WScreen : public CashInOutWidget_TouchScreen
{
    Q_OBJECT

public:
    explicit CashInOutWidget_ZK2WScreen(QWidget *parent = nullptr);
};
