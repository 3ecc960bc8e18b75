#pragma once

#include "ui/touchchequewidget.h"

// The single-column touch layout of the ZK2W desks: no validation, no hot-key forwarding, no mode caption.
// So far the receipt column with the code line and the keypad; the function
// buttons and the goods catalogue come with this layout's own screen work.
class ChequeWidget_ZK2WScreen : public TouchChequeWidget
{
    Q_OBJECT

public:
    explicit ChequeWidget_ZK2WScreen(QWidget *parent = nullptr);
};
