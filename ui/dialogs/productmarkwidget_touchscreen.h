#pragma once

#include "ui/dialogs/productmarkwidget.h"

class QPushButton;

// The mark input of the touch layout: a confirm and a cancel button below.
class ProductMarkWidget_TouchScreen : public ProductMarkWidget
{
    Q_OBJECT

public:
    explicit ProductMarkWidget_TouchScreen(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *denialButton() const { return m_denial; }

public slots:
    void denialSlot();

private:
    QPushButton *m_confirm = nullptr;
    QPushButton *m_denial = nullptr;
};
