#include "ui/chequewidget_touchscreen.h"

#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

ChequeWidget_TouchScreen::ChequeWidget_TouchScreen(QWidget *parent)
    : TouchChequeWidget(NumPadWidget::defaultButtons, NumPadWidget::Right, true, parent)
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
    auto *code = new QHBoxLayout;
    code->addWidget(modeLabel, 1);
    code->addWidget(codeEdit, 5);
    receipt->addLayout(code);
    receipt->addLayout(keypad->buttonLayout());

    auto *row = new QHBoxLayout;
    row->addLayout(receipt);
    auto *layout = new QVBoxLayout;
    layout->setMargin(0);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    mainLayout = layout;
    setLayout(layout);
}
