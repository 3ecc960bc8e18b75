/*
 * Builds the touch layout with the keypad's money mode left off.
 */
#include "ui/cashinoutwidget_zk2wscreen.h"

CashInOutWidget_ZK2WScreen::CashInOutWidget_ZK2WScreen(QWidget *parent)
    : CashInOutWidget_TouchScreen(false, parent)
{
}
