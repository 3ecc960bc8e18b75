#include "arifmetika/mainwidget.h"

#include "arifmetika/confirmwidget.h"
#include "arifmetika/enterwidget.h"
#include "arifmetika/paymentamountwidget.h"
#include "arifmetika/paymentconfirmwidget.h"
#include "arifmetika/providercategorywidget.h"
#include "arifmetika/templatewidget.h"
#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/ppextmenublock.h"
#include "ui/widgets/ppmessagewidget.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QLayout>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>

namespace arifmetika {

MainWidget::MainWidget(QWidget *parent, Qt::WindowFlags flags) : ModuleScreen(false, parent, flags)
{
    m_login = new EnterWidget;
    m_templates = new TemplateWidget;
    m_wait = new PPMessageWidget;
    m_message = new PPMessageWidget;
    m_amount = new PaymentAmountWidget;
    m_paymentConfirm = new PaymentConfirmWidget;
    m_deleteConfirm = new ConfirmWidget;
    m_categories = new ProviderCategoryWidget;
    m_providers = new ProviderWidget;
    pageList = {m_login,          m_templates,      m_wait,       m_message,  m_amount,
                m_paymentConfirm, m_deleteConfirm, m_categories, m_providers};
    for (QWidget *page : pageList) {
        addPage(page);
        page->installEventFilter(this);
    }

    m_caption = new FlatTextLabel(QStringLiteral("Daduvudire"), this);
    m_caption->setFrame(0);
    m_caption->setMargin(4);
    m_caption->setBold(true);
    m_caption->setPointSize(20);
    m_caption->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    layout()->addWidget(m_caption);

    // The window's card reader sees the login keys the page does not take;
    // the page's own filter goes first.
    addInputLine(m_login->inputLine());
    m_login->inputLine()->installEventFilter(m_login);

    connect(m_login, &EnterWidget::signalReject, this, &MainWidget::signalReject);
    connect(m_message, &PPMessageWidget::signalAffirm, this, &MainWidget::signalAffirm);
    connect(m_message, &PPMessageWidget::signalReject, this, &MainWidget::signalReject);
    connect(m_templates, &TemplateWidget::signalChosenIndex, this, &MainWidget::signalTemplateChosenIndex);
    connect(m_templates, &TemplateWidget::signalReject, this, &MainWidget::signalReject);
    connect(m_deleteConfirm, &ConfirmWidget::signalAffirm, this, &MainWidget::signalAffirm);
    connect(m_deleteConfirm, &ConfirmWidget::signalReject, this, &MainWidget::signalReject);
    connect(m_paymentConfirm, &PaymentConfirmWidget::signalAffirm, this, &MainWidget::signalAffirm);
    connect(m_paymentConfirm, &PaymentConfirmWidget::signalReject, this, &MainWidget::signalReject);
    connect(m_categories, &ProviderCategoryWidget::signalCategoryChosen, this, &MainWidget::signalCategoryChosen);
    connect(m_categories, &ProviderCategoryWidget::signalReject, this, &MainWidget::signalReject);
    connect(m_providers, &ProviderWidget::signalReject, this, &MainWidget::signalReject);
    connect(m_providers, &ProviderWidget::signalProviderChosen, this, &MainWidget::signalProviderChosen);
    connect(m_amount, &PaymentAmountWidget::signalReject, this, &MainWidget::signalReject);
    resize(640, 480);
}

void MainWidget::setLoginEnabled(bool on)
{
    loginEnabled = on;
    if (on && !loginInput) {
        loginInput = connect(m_login, &EnterWidget::signalLogin, this, &MainWidget::signalLogin);
    } else if (!on && loginInput) {
        disconnect(loginInput);
        loginInput = QMetaObject::Connection();
    }
}

QLineEdit *MainWidget::inputLine() const
{
    return m_login->inputLine();
}

QString MainWidget::captionText() const
{
    return m_caption->text();
}

void MainWidget::enterScreen()
{
    inputLine()->setFocus(Qt::OtherFocusReason);
    inputLine()->grabKeyboard();
}

void MainWidget::showPage(int id)
{
    if (id < PAGE_TEMPLATES || id > PAGE_PROVIDERS) {
        inputLine()->clear();
        setCurrentPage(PAGE_LOGIN);
        return;
    }
    if (id == PAGE_PAYMENT_CONFIRM)
        m_paymentConfirm->selectFirstItem();
    else if (id == PAGE_DELETE_CONFIRM)
        m_deleteConfirm->selectFirstItem();
    setCurrentPage(id);
}

void MainWidget::setCurrentPage(int index)
{
    if (index < 0 || index >= pageList.size())
        return;
    pageInputRelease(pages()->currentIndex());
    pages()->setCurrentIndex(index);
    if (index == PAGE_AMOUNT)
        m_amount->markShown();
    else if (index == PAGE_PAYMENT_CONFIRM)
        m_paymentConfirm->loadSums();
    if (loginEnabled)
        pageInputGrab(index);
}

void MainWidget::pageInputGrab(int index)
{
    switch (index) {
    case PAGE_LOGIN:
        inputLine()->setFocus(Qt::OtherFocusReason);
        inputLine()->grabKeyboard();
        break;
    case PAGE_TEMPLATES:
        m_templates->grabInput();
        break;
    case PAGE_MESSAGE:
        m_message->grabKeyboard();
        break;
    case PAGE_PAYMENT_CONFIRM:
        m_paymentConfirm->activate();
        break;
    case PAGE_DELETE_CONFIRM:
        m_deleteConfirm->grabKeyboard();
        break;
    case PAGE_CATEGORIES:
        m_categories->accountLine()->setFocus(Qt::OtherFocusReason);
        m_categories->accountLine()->grabKeyboard();
        break;
    case PAGE_PROVIDERS:
        m_providers->table()->setFocus(Qt::OtherFocusReason);
        m_providers->table()->grabKeyboard();
        break;
    default:
        break;
    }
}

void MainWidget::pageInputRelease(int index)
{
    switch (index) {
    case PAGE_LOGIN:
        inputLine()->releaseKeyboard();
        break;
    case PAGE_TEMPLATES:
        m_templates->table()->releaseKeyboard();
        break;
    case PAGE_MESSAGE:
        m_message->releaseKeyboard();
        break;
    case PAGE_PAYMENT_CONFIRM:
        m_paymentConfirm->releaseKeyboard();
        break;
    case PAGE_DELETE_CONFIRM:
        m_deleteConfirm->releaseKeyboard();
        break;
    case PAGE_CATEGORIES:
        m_categories->accountLine()->releaseKeyboard();
        break;
    case PAGE_PROVIDERS:
        m_providers->table()->releaseKeyboard();
        break;
    default:
        break;
    }
}

void MainWidget::setWaitText(const QString &text)
{
    m_wait->setMessage(text);
}

void MainWidget::setMessage(const QString &text)
{
    m_message->setMessage(text);
}

void MainWidget::setDeleteQuestion(const QString &question, const QString &text, const QString &confirmCaption,
                                   const QString &cancelCaption)
{
    m_deleteConfirm->setQuestion(question, text, confirmCaption, cancelCaption);
}

void MainWidget::selectTemplateRow(int row)
{
    m_templates->table()->selectRow(row);
}

void MainWidget::selectProviderRow(int row)
{
    m_providers->table()->selectRow(row);
}

void MainWidget::resetCategoryPage()
{
    m_categories->accountLine()->clear();
    m_categories->table()->selectRow(0);
}

void MainWidget::setCategoryModel(QAbstractItemModel *model)
{
    m_categories->table()->setModel(model);
}

void MainWidget::setProviderModel(QAbstractItemModel *model)
{
    m_providers->table()->setModel(model);
}

void MainWidget::setTemplateModel(QAbstractItemModel *model)
{
    m_templates->table()->setModel(model);
    m_templates->fitColumns();
}

void MainWidget::setAuthModel(QAbstractItemModel *model)
{
    m_login->setAuthModel(model);
}

void MainWidget::setPaymentAmount(PaymentAmount *entry)
{
    m_amount->setPaymentAmount(entry);
}

void MainWidget::setConfirmationSource(PaymentAmount *entry)
{
    m_paymentConfirm->setPaymentAmount(entry);
}

void MainWidget::resetAmountEntry()
{
    m_amount->resetEntry();
}

bool MainWidget::eventFilter(QObject *watched, QEvent *event)
{
    const bool routed = event->type() == QEvent::KeyPress || event->type() == QEvent::CloseSoftwareInputPanel;
    if (routed && pageList.contains(qobject_cast<QWidget *>(watched))) {
        QWidget *current = pages()->currentWidget();
        return current && current->eventFilter(current, event);
    }
    return ModuleScreen::eventFilter(watched, event);
}

} // namespace arifmetika
