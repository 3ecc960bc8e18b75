#include "ui/chequewidget_zk2wscreen.h"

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
    layout->setSpacing(0);
    layout->addLayout(cashierRow());
    layout->addLayout(totalsRow(true));
    layout->addWidget(table);
    layout->addWidget(codeEdit);
    layout->addLayout(keypad->buttonLayout());
    installScreenLayout(layout);
}
