#pragma once

#include "ui/closechequewidget_touchscreen.h"

// The ZK2W layout: the touch layout with a keypad that types plain digits.
class CloseChequeWidget_ZK2WScreen : public CloseChequeWidget_TouchScreen
{
    Q_OBJECT

public:
    explicit CloseChequeWidget_ZK2WScreen(QWidget *parent = nullptr);
};
