#include "supra/mainwidget.h"

#include "supra/amountwidget.h"
#include "supra/authwidget.h"
#include "supra/cardwidget.h"
#include "supra/datamodel.h"
#include "supra/datasource.h"
#include "supra/pagecommon.h"

#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/ppmessagewidget.h"

#include <QDataWidgetMapper>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace supra {

MainWidget::MainWidget(QWidget *parent, Qt::WindowFlags flags, bool touch)
    : ModuleScreen(touch, parent, flags)
{
    m_card = new CardWidget(this, touch);
    m_auth = new AuthWidget(this, touch);
    m_amount = new AmountWidget(this, touch);
    m_wait = new arifmetika::PPMessageWidget(this, Qt::WindowFlags(), touch);
    m_wait->setMessage(tr("Выполняется запрос..."));
    m_message = new arifmetika::PPMessageWidget(this, Qt::WindowFlags(), touch);
    for (QWidget *page : {static_cast<QWidget *>(m_card), static_cast<QWidget *>(m_auth),
                          static_cast<QWidget *>(m_amount), static_cast<QWidget *>(m_wait),
                          static_cast<QWidget *>(m_message)}) {
        addPage(page);
        page->installEventFilter(this);
    }
    // Escape on the wait and message pages (or their "Отмена") cancels.
    for (arifmetika::PPMessageWidget *page : {m_wait, m_message})
        connect(page, &arifmetika::PPMessageWidget::signalReject, this, &MainWidget::signalCancel);
    addInputLine(m_card->field());

    m_title = pageLabel(tr("Supra"), this, true);
    m_title->setWordWrap(false);
    layout()->addWidget(m_title);

    connect(m_card, &CardWidget::signalCommit, this, &MainWidget::signalCard);
    connect(m_card, &CardWidget::signalKeyboardEvent, this, &MainWidget::signalKeyboardEvent);
    connect(m_auth, &AuthWidget::signalAuth, this, &MainWidget::signalAuth);
    connect(m_amount, &AmountWidget::signalPayment, this, &MainWidget::signalPayment);
    resize(640, 480);
}

void MainWidget::keyEvent(QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        emit m_card->signalKeyboardEvent(event);
}

bool MainWidget::eventFilter(QObject *watched, QEvent *event)
{
    QWidget *current = pages()->currentWidget();
    if (event->type() == QEvent::KeyPress && watched == current) {
        // A page's own filter decides first; a cancel key it leaves ends
        // as the screen's cancel (the "Отмена" and "Назад" buttons post one).
        if (current->eventFilter(watched, event))
            return true;
        if (isCancelKey(static_cast<QKeyEvent *>(event)->key())) {
            emit signalCancel();
            return true;
        }
        return false;
    }
    return ModuleScreen::eventFilter(watched, event);
}

void MainWidget::showPage(int kind)
{
    QWidget *pagesByKind[] = {m_card, m_auth, m_wait, m_amount, m_message};
    QWidget *page = kind >= 0 && kind < 5 ? pagesByKind[kind] : m_wait;
    pages()->setCurrentWidget(page);
    activateWindow();
    if (page == m_card)
        m_card->enterPage();
    else if (page == m_auth)
        m_auth->enterPage();
    else if (page == m_amount)
        m_amount->enterPage();
    else
        page->setFocus(Qt::OtherFocusReason);
}

void MainWidget::setDataSource(DataSource *source)
{
    m_amount->setModel(source->model());
    connect(m_amount, &AmountWidget::signalNext, source, &DataSource::slotNext, Qt::UniqueConnection);
    connect(m_amount, &AmountWidget::signalUpdatePaymentAmount, source, &DataSource::slotUpdateAmount,
            Qt::UniqueConnection);
    connect(source, &DataSource::signalInvalidate, m_amount, &AmountWidget::slotInvalidate, Qt::UniqueConnection);
    m_amount->mapper()->setCurrentIndex(0);
}

void MainWidget::setMessage(const QString &text)
{
    m_message->setMessage(text);
}

void MainWidget::setWaitText(const QString &text)
{
    m_wait->setMessage(text);
}

QString MainWidget::message() const
{
    return m_message->message();
}

QString MainWidget::waitText() const
{
    return m_wait->message();
}

void MainWidget::clearCardInput()
{
    m_card->field()->clear();
}

QLineEdit *MainWidget::cardLine() const
{
    return m_card->field();
}

QLineEdit *MainWidget::authLine() const
{
    return m_auth->field();
}

QLineEdit *MainWidget::amountLine() const
{
    return m_amount->field();
}

} // namespace supra
