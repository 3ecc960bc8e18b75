#include "ui/chequewidget_touchscreen_1.h"

#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

ChequeWidget_TouchScreen_1::ChequeWidget_TouchScreen_1(QWidget *parent)
    : TouchChequeWidget({NumPadWidget::RemoveLastDigit, NumPadWidget::Reset}, NumPadWidget::Below, true, parent)
{
    auto *receipt = new QVBoxLayout;
    auto *cashier = new QHBoxLayout;
    cashier->addWidget(operatorLabel);
    cashier->addWidget(categoryLabel);
    receipt->addLayout(cashier);
    auto *totals = new QHBoxLayout;
    totals->addWidget(quantityLabel);
    totals->addWidget(discountLabel);
    totals->addWidget(totalLabel);
    receipt->addLayout(totals);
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
    auto *layout = new QVBoxLayout;
    layout->setMargin(0);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    mainLayout = layout;
    setLayout(layout);
}
