#pragma once

#include "ui/cataloguechequewidget.h"

class QTabWidget;

// The touch layout with the keypad and the catalogue on two tabs.
class ChequeWidget_TouchScreen_1 : public CatalogueChequeWidget
{
    Q_OBJECT

public:
    explicit ChequeWidget_TouchScreen_1(QWidget *parent = nullptr);

    QTabWidget *tabs() const { return tabWidget; }

protected slots:
    void repeatLastProduct() override;
    // The category strip shows one category at a time and wraps around.
    void categoriesDownButtonPressd() override;
    void categoriesUpButtonPressd() override;

private:
    void stepCategory(int step);

    QTabWidget *tabWidget = nullptr;
};
