#include "ui/chequewidget_touchscreen_1.h"

#include "ui/models/chequeproxymodel.h"

#include <QTableView>
#include <QVBoxLayout>

ChequeWidget_TouchScreen_1::ChequeWidget_TouchScreen_1(QWidget *parent)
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

void ChequeWidget_TouchScreen_1::refreshLayout()
{
    fitColumns(table, proxy);
}

void ChequeWidget_TouchScreen_1::setModels(ChequeProxyModel *proxyModel, QItemSelectionModel *selmodel, QDataWidgetMapper *,
                     QDataWidgetMapper *, QDataWidgetMapper *)
{
    proxy = proxyModel;
    table->setModel(proxy);
    if (selmodel)
        table->setSelectionModel(selmodel);
    refreshLayout();
}

void ChequeWidget_TouchScreen_1::resizeEvent(QResizeEvent *event)
{
    ChequeWidget::resizeEvent(event);
    refreshLayout();
}
