/*
 * Stacks the code line header, the receipt table and the footer in one column and forwards the
 * ChequeWidget interface to them. Input calls go to the header, whose signals are passed on as
 * this widget's own. setModels() gives the proxy to the table and the mappers to header and
 * footer. Column widths depend on that proxy and on the widget's width, so they are fitted again
 * after a model change and after a resize.
 */
#include "ui/chequewidget_usualscreen.h"

#include "ui/models/chequeproxymodel.h"
#include "ui/receiptlinedelegate.h"
#include "ui/receipttableview.h"
#include "ui/widgets/chequefooter.h"
#include "ui/widgets/chequeheader.h"
#include "ui/widgets/edittableeventsdispatcher.h"

#include <QDataWidgetMapper>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

ChequeWidget_UsualScreen::ChequeWidget_UsualScreen(QWidget *parent)
    : ChequeWidget(parent)
{
    header = new ChequeHeader(this);
    header->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    table = new ReceiptTableView(this);

    QFont f = font();
    f.setPointSize(11);
    setFont(f);

    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    table->verticalHeader()->setVisible(true);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click on a line must not take the keyboard focus away from the code line.
    table->setFocusPolicy(Qt::NoFocus);
    // A view does not own its delegate, so the table is also made its parent and deletes it.
    table->setItemDelegate(new ReceiptLineDelegate(table));
    table->setWordWrap(false);

    footer = new ChequeFooter(this);
    footer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    auto *layout = new QVBoxLayout;
    layout->setMargin(0);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header, 0);
    layout->addWidget(table, 2);
    layout->addWidget(footer, 0);
    setContentsMargins(0, 0, 0, 0);
    // setFooterVisible() later moves the footer within this layout through the base class pointer.
    mainLayout = layout;
    setLayout(layout);

    dispatcher = new EditTableEventsDispatcher(this);
    header->installEventFilter(dispatcher);
    table->installEventFilter(dispatcher);
    dispatcher->setTargets(header, table);

    connect(header, &ChequeHeader::signalQuantity, this, &ChequeWidget::signalQuantity);
    connect(header, &ChequeHeader::signalCode, this, &ChequeWidget::signalCode);
    connect(header, &ChequeHeader::signalKeyboardEvent, this, &ChequeWidget::signalKeyboardEvent);
    connect(header, &ChequeHeader::getWeight, this, &ChequeWidget::getWeight);
    connect(header, &ChequeHeader::signalSupra, this, &ChequeWidget::signalSupra);
}

void ChequeWidget_UsualScreen::scrollToLastItem()
{
    table->scrollToBottom();
}

void ChequeWidget_UsualScreen::refreshLayout()
{
    // Can run before setModels(), for instance on an early resize: fitColumns() does nothing while
    // the proxy is null.
    fitColumns(table, proxy);
}

void ChequeWidget_UsualScreen::grabInput()
{
    header->grabInput();
}

void ChequeWidget_UsualScreen::releaseInput()
{
    header->releaseInput();
}

void ChequeWidget_UsualScreen::clearInput()
{
    header->clearInput();
}

void ChequeWidget_UsualScreen::setEditValidatorPattern(const QSet<QString> &patterns)
{
    header->setEditValidatorPattern(patterns);
}

void ChequeWidget_UsualScreen::addEditValidatorPattern(const QString &pattern)
{
    header->addEditValidatorPattern(pattern);
}

void ChequeWidget_UsualScreen::setEditValidateInput(bool on)
{
    header->setEditValidateInput(on);
}

void ChequeWidget_UsualScreen::markInputConsumed()
{
    header->markInputConsumed();
}

void ChequeWidget_UsualScreen::setModels(ChequeProxyModel *proxyModel, QItemSelectionModel *selmodel,
                                         QDataWidgetMapper *hdr, QDataWidgetMapper *ftr, QDataWidgetMapper *usr)
{
    proxy = proxyModel;
    table->setModel(proxy);
    // Has to follow setModel(), which installs a fresh selection model of its own, and Qt refuses
    // a selection model that belongs to a different model than the view's.
    if (selmodel)
        table->setSelectionModel(selmodel);
    // The engine always hands all three mappers; a missing one maps nothing.
    if (hdr && usr)
        header->setModels(hdr, usr);
    // Without a footer mapper the footer keeps what it had; it does not depend on the other two.
    if (ftr)
        footer->setModels(ftr);
    refreshLayout();
}

void ChequeWidget_UsualScreen::setFooterVisible(bool visible, bool moveup)
{
    footer->setVisible(visible);
    if (visible && moveup) {
        // Taken out first so that index 1 means the place between header and table. A repeated
        // call puts the footer back in the same place, and hiding it later does not move it down
        // again.
        mainLayout->removeWidget(footer);
        mainLayout->insertWidget(1, footer, 0);
    }
}

void ChequeWidget_UsualScreen::setVerticalHeaderVisible(bool value)
{
    table->verticalHeader()->setVisible(value);
}

void ChequeWidget_UsualScreen::clearFooter()
{
    footer->clear();
}

void ChequeWidget_UsualScreen::resizeEvent(QResizeEvent *event)
{
    ChequeWidget::resizeEvent(event);
    refreshLayout();
}
