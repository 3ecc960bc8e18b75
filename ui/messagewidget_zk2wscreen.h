#pragma once

#include "ui/messagewidget_touchscreen.h"

// The ZK2W layout: the touch buttons, but a message never changes the
// buttons mask, so only an input line or "Отменить" closes it.
class MessageWidget_ZK2WScreen : public MessageWidget_TouchScreen
{
    Q_OBJECT

public:
    explicit MessageWidget_ZK2WScreen(QWidget *parent = nullptr);
};
