#include "ui/chequewidget_touchscreen.h"

#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

ChequeWidget_TouchScreen::ChequeWidget_TouchScreen(QWidget *parent)
    : TouchChequeWidget(NumPadWidget::defaultButtons, NumPadWidget::Right, true, parent)
{
    auto *receipt = new QVBoxLayout;
    receipt->addLayout(cashierRow());
    receipt->addLayout(totalsRow(false));
    receipt->addWidget(table);
    auto *code = new QHBoxLayout;
    code->addWidget(modeLabel, 1);
    code->addWidget(codeEdit, 5);
    receipt->addLayout(code);
    receipt->addLayout(keypad->buttonLayout());

    auto *row = new QHBoxLayout;
    row->addLayout(receipt);
    installScreenLayout(row);
}
