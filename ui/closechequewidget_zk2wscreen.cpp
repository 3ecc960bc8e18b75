/*
 * Builds the touch layout with the keypad's money mode left off.
 */
#include "ui/closechequewidget_zk2wscreen.h"

CloseChequeWidget_ZK2WScreen::CloseChequeWidget_ZK2WScreen(QWidget *parent)
    : CloseChequeWidget_TouchScreen(false, parent)
{
}
