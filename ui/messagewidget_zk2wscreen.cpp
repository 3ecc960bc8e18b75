/*
 * Selects the mask-keeping constructor of the touch layout; the rest is inherited.
 */
#include "ui/messagewidget_zk2wscreen.h"

MessageWidget_ZK2WScreen::MessageWidget_ZK2WScreen(QWidget *parent)
    : MessageWidget_TouchScreen(true, parent)
{
}
