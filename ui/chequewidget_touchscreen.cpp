#include "ui/chequewidget_touchscreen.h"

#include "ui/models/chequeproxymodel.h"

#include <QTableView>
#include <QVBoxLayout>

ChequeWidget_TouchScreen::ChequeWidget_TouchScreen(QWidget *parent)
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

void ChequeWidget_TouchScreen::refreshLayout()
{
    fitColumns(table, proxy);
}

void ChequeWidget_TouchScreen::setModels(ChequeProxyModel *proxyModel, QItemSelectionModel *selmodel, QDataWidgetMapper *,
                     QDataWidgetMapper *, QDataWidgetMapper *)
{
    proxy = proxyModel;
    table->setModel(proxy);
    if (selmodel)
        table->setSelectionModel(selmodel);
    refreshLayout();
}

void ChequeWidget_TouchScreen::resizeEvent(QResizeEvent *event)
{
    ChequeWidget::resizeEvent(event);
    refreshLayout();
}
