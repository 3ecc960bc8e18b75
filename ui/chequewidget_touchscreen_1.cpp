#include "ui/chequewidget_touchscreen_1.h"

#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

ChequeWidget_TouchScreen_1::ChequeWidget_TouchScreen_1(QWidget *parent)
    : TouchChequeWidget({NumPadWidget::RemoveLastDigit, NumPadWidget::Reset}, NumPadWidget::Below, true, parent)
{
    auto *receipt = new QVBoxLayout;
    receipt->addLayout(cashierRow());
    receipt->addLayout(totalsRow(false));
    receipt->addWidget(table);

    auto *manual = new QVBoxLayout;
    manual->setSpacing(0);
    manual->setContentsMargins(0, 0, 0, 0);
    auto *code = new QHBoxLayout;
    code->addWidget(modeLabel, 1);
    code->addWidget(codeEdit, 3);
    manual->addLayout(code);
    manual->addLayout(keypad->buttonLayout());
    manual->addStretch();

    auto *row = new QHBoxLayout;
    row->addLayout(receipt, 1);
    row->addLayout(manual, 0);
    installScreenLayout(row);
}
