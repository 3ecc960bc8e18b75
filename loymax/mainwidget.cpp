#include "loymax/mainwidget.h"

#include "loymax/amountwidget.h"
#include "loymax/datamodel.h"
#include "loymax/datasource.h"

#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/ppmessagewidget.h"

#include <QEvent>
#include <QLayout>
#include <QStackedWidget>

namespace loymax {

MainWidget::MainWidget(QWidget *parent, Qt::WindowFlags flags, bool touch)
    : ModuleScreen(touch, parent, flags)
{
    // The amounts travel by their signature name, also through spies and queues.
    qRegisterMetaType<Currency>("Currency");
    m_amount = new AmountWidget(nullptr, Qt::WindowFlags(), touch);
    m_confirmation = new arifmetika::PPMessageWidget(nullptr, Qt::WindowFlags(), true);
    m_confirmation->setMessage(
        tr("Для подтверждения операции нажмите «Да», для отмены операции нажмите «Отмена»."));
    m_confirmation->setNextButton(Qt::Key_Enter, tr("Подтвердить"));
    m_progress = new arifmetika::PPMessageWidget(nullptr, Qt::WindowFlags(), false);
    m_progress->setMessage(tr("Выполняется запрос..."));
    m_message = new arifmetika::PPMessageWidget(nullptr, Qt::WindowFlags(), true);
    m_message->setNextButton(Qt::Key_F5, QString());

    for (QWidget *page : {static_cast<QWidget *>(m_amount), static_cast<QWidget *>(m_confirmation),
                          static_cast<QWidget *>(m_progress), static_cast<QWidget *>(m_message)}) {
        addPage(page);
        page->installEventFilter(this);
    }

    connect(m_confirmation, &arifmetika::PPMessageWidget::signalAffirm, this, &MainWidget::signalPaymentConfirmed);
    connect(m_amount, &AmountWidget::signalSetBonusAmount, this, &MainWidget::signalSetBonusAmount);
    connect(m_amount, &AmountWidget::signalCloseCheque, this, &MainWidget::signalCloseCheque);

    m_caption = new FlatTextLabel(tr("ЛУМИРА"), this);
    m_caption->setFrame(0);
    m_caption->setMargin(4);
    m_caption->setBold(true);
    m_caption->setPointSize(20);
    m_caption->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    m_caption->setMinimumSize(m_caption->sizeHint());
    layout()->addWidget(m_caption);
    setContentsMargins(0, 0, 0, 0);
    resize(640, 480);
}

void MainWidget::setDataSource(DataSource *source)
{
    if (!source)
        return;
    m_amount->setModel(source->model());
    connect(m_amount, &AmountWidget::signalNext, source, &DataSource::slotNext, Qt::UniqueConnection);
    connect(m_amount, &AmountWidget::signalUpdatePaymentAmount, source, &DataSource::slotUpdateAmount,
            Qt::UniqueConnection);
    connect(source, &DataSource::signalInvalidate, m_amount, &AmountWidget::slotInvalidate, Qt::UniqueConnection);
    m_amount->slotInvalidate();
}

void MainWidget::setPage(int code)
{
    QWidget *page = m_message;
    switch (code) {
    case AmountPage: page = m_amount; break;
    case ProgressPage: page = m_progress; break;
    case ConfirmationPage: page = m_confirmation; break;
    default: break;
    }
    const int index = pages()->indexOf(page);
    if (index < 0)
        return;
    if (pages()->currentWidget() == m_confirmation && page != m_confirmation)
        m_confirmation->releaseKeyboard();
    pages()->setCurrentIndex(index);
    page->activateWindow();
    if (page == m_confirmation)
        m_confirmation->grabKeyboard();
    else if (page == m_amount)
        m_amount->focusEntry();
}

int MainWidget::currentPage() const
{
    QWidget *page = pages()->currentWidget();
    if (page == m_progress)
        return ProgressPage;
    if (page == m_message)
        return MessagePage;
    if (page == m_confirmation)
        return ConfirmationPage;
    return AmountPage;
}

void MainWidget::setProgressText(const QString &text) { m_progress->setMessage(text); }
void MainWidget::setMessage(const QString &text) { m_message->setMessage(text); }
QString MainWidget::progressText() const { return m_progress->message(); }
QString MainWidget::message() const { return m_message->message(); }

void MainWidget::reset() { m_amount->resetEntry(); }

void MainWidget::enterScreen() { m_amount->focusEntry(); }

bool MainWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return ModuleScreen::eventFilter(watched, event);
    QWidget *page = pages()->currentWidget();
    if (page == m_amount)
        return m_amount->eventFilter(watched, event);
    return static_cast<arifmetika::PPMessageWidget *>(page)->eventFilter(watched, event);
}

} // namespace loymax
