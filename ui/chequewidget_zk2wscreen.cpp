#include "ui/chequewidget_zk2wscreen.h"

#include "ui/widgets/dblvtextlabel.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/numpadwidget.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

ChequeWidget_ZK2WScreen::ChequeWidget_ZK2WScreen(QWidget *parent)
    : TouchChequeWidget(NumPadWidget::defaultButtons, NumPadWidget::Right, false, parent)
{
    modeLabel->hide();
    auto *layout = new QVBoxLayout;
    layout->setMargin(0);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *cashier = new QHBoxLayout;
    cashier->addWidget(operatorLabel);
    cashier->addWidget(categoryLabel);
    layout->addLayout(cashier);
    auto *totals = new QHBoxLayout;
    totals->addWidget(totalLabel);
    totals->addWidget(discountLabel);
    totals->addWidget(quantityLabel);
    layout->addLayout(totals);
    layout->addWidget(table);
    layout->addWidget(codeEdit);
    layout->addLayout(keypad->buttonLayout());
    mainLayout = layout;
    setLayout(layout);
}
