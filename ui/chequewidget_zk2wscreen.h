#pragma once

#include "ui/touchchequewidget.h"

// The single-column touch layout of the ZK2W desks: no catalogue, no
// validation, no hot-key forwarding, no mode caption. Its keypad's "Ok"
// sends the code and "Коррекция" also sends the selected line's code.
class ChequeWidget_ZK2WScreen : public TouchChequeWidget
{
    Q_OBJECT

public:
    explicit ChequeWidget_ZK2WScreen(QWidget *parent = nullptr);

protected slots:
    void recAdjustSlot();
    void addProductToReceipt();
};
