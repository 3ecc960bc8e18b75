#pragma once

#include "ui/widgets/menuwidget_touchscreen.h"

// The ZK2W layout's menu: the touch menu under its own class name.
class MenuWidget_ZK2WScreen : public MenuWidget_TouchScreen
{
    Q_OBJECT

public:
    explicit MenuWidget_ZK2WScreen(QWidget *parent = nullptr) : MenuWidget_TouchScreen(parent) {}
};
