#include "ui/chequewidget_zk2wscreen.h"

#include "ui/models/chequeproxymodel.h"

#include <QTableView>
#include <QVBoxLayout>

ChequeWidget_ZK2WScreen::ChequeWidget_ZK2WScreen(QWidget *parent)
    : ChequeWidget(parent)
{
    table = new QTableView(this);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);
    auto *layout = new QVBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
    setContentsMargins(0, 0, 0, 0);
    mainLayout = layout;
    setLayout(layout);
}

void ChequeWidget_ZK2WScreen::refreshLayout()
{
    fitColumns(table, proxy);
}

void ChequeWidget_ZK2WScreen::setModels(ChequeProxyModel *proxyModel, QItemSelectionModel *selmodel, QDataWidgetMapper *,
                     QDataWidgetMapper *, QDataWidgetMapper *)
{
    proxy = proxyModel;
    table->setModel(proxy);
    if (selmodel)
        table->setSelectionModel(selmodel);
    refreshLayout();
}

void ChequeWidget_ZK2WScreen::resizeEvent(QResizeEvent *event)
{
    ChequeWidget::resizeEvent(event);
    refreshLayout();
}
