#pragma once

#include "ui/cataloguechequewidget.h"

// The touch layout with the goods catalogue beside the receipt.
class ChequeWidget_TouchScreen : public CatalogueChequeWidget
{
    Q_OBJECT

public:
    explicit ChequeWidget_TouchScreen(QWidget *parent = nullptr);

    void showManzanaButton() override;

protected slots:
    void repeatLastProduct() override;
};
