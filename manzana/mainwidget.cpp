/*
 * Builds the six pages, keeps them in the stack of ModuleScreen and passes signals between them
 * and the module. showPage() turns a kind into a page, and setPage() then keeps a fixed order:
 * leave the old page, switch, activate, enter the new one. Leaving and entering pair up the
 * keyboard grab of the message and identification pages. Key presses sent to a page are filtered
 * here first and handed to the page on show, whose own eventFilter() decides on them.
 * setDataSource() joins amount entry to the data.
 */
#include "manzana/mainwidget.h"

#include "manzana/amountwidget.h"
#include "manzana/cardchangewidget.h"
#include "manzana/couponswidget.h"
#include "manzana/datamodel.h"
#include "manzana/datasource.h"
#include "manzana/manzanaidentwidget.h"

#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/ppmessagewidget.h"

#include <QDataWidgetMapper>
#include <QEvent>
#include <QLayout>
#include <QStackedWidget>

namespace manzana {

MainWidget::MainWidget(QWidget *parent, Qt::WindowFlags flags, bool touch)
    : ModuleScreen(touch, parent, flags)
{
    m_amount = new AmountWidget(nullptr, Qt::WindowFlags(), touch);
    m_progress = new arifmetika::PPMessageWidget(nullptr, Qt::WindowFlags(), false);
    m_message = new arifmetika::PPMessageWidget(nullptr, Qt::WindowFlags(), true);
    m_message->setCancelButtonText(tr("Отмена:\nВернуться в чек"));
    m_message->setNextButton(Qt::Key_F5, tr("Подытог:\nПерейти к оплате"));
    // The last argument asks for buttons; without it the two button setters below would return at
    // once and there would be nothing to click.
    m_ident = new ManzanaIdentWidget(nullptr, Qt::WindowFlags(), true);
    m_ident->setMessageText(tr("Предъявлена карта для пенсионеров «Зарнава».\nУдостоверьтесь, что покупатель имеет "
                               "право применять эту карту\n(возраст, при необходимости проверьте документ)."));
    // The page posts this key to itself on a click, and its filter answers only Return and Enter
    // with signalAffirm, so the key has to be one of those.
    m_ident->setAffirmButton(Qt::Key_Enter, tr("ПОДТВЕРЖДАЮ"));
    m_ident->setRejectButtonText(tr("НЕ ПОДТВЕРЖДАЮ"));
    m_coupons = new CouponsWidget(nullptr, Qt::WindowFlags(), touch);
    m_cardChange = new CardChangeWidget;

    // The casts give the braced list a single element type, without which the loop could not
    // deduce one.
    for (QWidget *page : {static_cast<QWidget *>(m_amount), static_cast<QWidget *>(m_progress),
                          static_cast<QWidget *>(m_message), static_cast<QWidget *>(m_ident),
                          static_cast<QWidget *>(m_coupons), static_cast<QWidget *>(m_cardChange)}) {
        addPage(page);
        // Puts this screen ahead of the page for its key presses, including those the
        // identification page posts to itself from its buttons.
        page->installEventFilter(this);
    }

    connect(m_amount, &AmountWidget::signalSetBonusAmount, this, &MainWidget::signalSetBonusAmount);
    connect(m_amount, &AmountWidget::signalReject, this, &MainWidget::signalCancel);
    // Runs the other way from its neighbours: a signal of the screen drives a slot of the amount
    // page.
    connect(this, &MainWidget::signalCommit, m_amount, &AmountWidget::slotReturnPressed);
    connect(m_message, &arifmetika::PPMessageWidget::signalAffirm, this, &MainWidget::signalAffirm);
    // Comes out as the same signalAffirm as on the message page, so a receiver has to know which
    // page is on show to tell them apart.
    connect(m_coupons, &CouponsWidget::signalContinue, this, &MainWidget::signalAffirm);
    connect(m_message, &arifmetika::PPMessageWidget::signalReject, this, &MainWidget::signalReject);
    connect(m_ident, &ManzanaIdentWidget::signalAffirm, this, &MainWidget::signalUserVerified);
    // The refusal button posts the cancel key to the page, which holds the
    // keyboard: unrelayed, the button would do nothing.
    connect(m_ident, &ManzanaIdentWidget::signalReject, this, &MainWidget::signalReject);
    connect(m_coupons, &CouponsWidget::signalSaveState, this, &MainWidget::signalSaveState);
    connect(m_cardChange, &CardChangeWidget::cardChangeSignal, this, &MainWidget::cardChangeSignal);

    m_caption = new FlatTextLabel(tr("Manzana loyality"), this);
    m_caption->setFrame(0);
    m_caption->setMargin(4);
    m_caption->setBold(true);
    m_caption->setPointSize(20);
    m_caption->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    layout()->addWidget(m_caption);
    layout()->setContentsMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    resize(640, 480);
}

void MainWidget::showPage(int kind)
{
    QWidget *page = m_message;
    switch (kind) {
    case AmountPage: page = m_amount; break;
    case ProgressPage: page = m_progress; break;
    case IdentificationPage: page = m_ident; break;
    case CouponsPage: page = m_coupons; break;
    case CardChangePage: page = m_cardChange; break;
    default: break;
    }
    // The index is looked up from the pointer, so the Page numbers need not follow the order in
    // which the pages were added.
    setPage(pages()->indexOf(page));
}

int MainWidget::currentPage() const
{
    QWidget *page = pages()->currentWidget();
    if (page == m_message)
        return MessagePage;
    if (page == m_progress)
        return ProgressPage;
    if (page == m_ident)
        return IdentificationPage;
    if (page == m_coupons)
        return CouponsPage;
    if (page == m_cardChange)
        return CardChangePage;
    // Also the answer when the stack has no current widget, since none of the comparisons above
    // matches then.
    return AmountPage;
}

void MainWidget::setPage(int index)
{
    // indexOf() gives -1 for a page outside the stack; the old page then stays as it is, keyboard
    // grab included.
    if (index < 0 || index >= pages()->count())
        return;
    // Must come before the switch, while the current index still names the old page. Showing the
    // page already on show passes here as well, so a card change page shown again is reset.
    leavePage(pages()->currentIndex());
    pages()->setCurrentIndex(index);
    pages()->widget(index)->activateWindow();
    // Comes last because Qt lets only a visible widget grab the keyboard, and setCurrentIndex() is
    // what brings the page up.
    enterPage(index);
}

void MainWidget::leavePage(int index)
{
    QWidget *page = pages()->widget(index);
    // Undoes the grab made in enterPage(), so that the next page can receive keys through the
    // normal focus.
    if (page == m_message || page == m_ident)
        page->releaseKeyboard();
    else if (page == m_cardChange)
        m_cardChange->reset();
}

void MainWidget::enterPage(int index)
{
    QWidget *page = pages()->widget(index);
    if (page == m_amount)
        m_amount->setFocus(Qt::OtherFocusReason);
    else if (page == m_message || page == m_ident)
        // While shown they take every key.
        page->grabKeyboard();
}

void MainWidget::setDataSource(DataSource *source)
{
    if (!source)
        return;
    m_amount->setModel(source->model());
    // Connections are added and none is dropped, so calling this twice with one source would run
    // each of these slots twice per signal.
    connect(m_amount, &AmountWidget::signalNext, source, &DataSource::slotNext);
    connect(m_amount, &AmountWidget::signalUpdatePaymentAmount, source, &DataSource::slotUpdateAmount);
    connect(source, &DataSource::signalInvalidate, m_amount, &AmountWidget::slotInvalidate);
    if (isTouchScreen())
        connect(source, &DataSource::newValue, m_amount, &AmountWidget::getNewValue);
    // A mapper without a current row stands at -1, so this step takes it to row 0, the single row
    // of the model.
    m_amount->mapper()->toNext();
}

void MainWidget::setCouponsModel(CouponsModel *model)
{
    m_coupons->setModel(model);
}

void MainWidget::setProgressMessage(const QString &text)
{
    m_progress->setMessage(text);
}

QString MainWidget::progressMessage() const
{
    return m_progress->message();
}

void MainWidget::setMessage(const QString &text)
{
    m_message->setMessage(text);
}

QString MainWidget::message() const
{
    return m_message->message();
}

void MainWidget::setIdentification(const QString &header, const InfoMessage &info)
{
    m_ident->setHeaderText(header);
    // Without an INFO element the label keeps its last text and colours and is merely hidden.
    if (!info.parsed) {
        m_ident->hideStatus();
        return;
    }
    m_ident->showStatus();
    m_ident->setStatus(info.text, info.backgroundColor, info.textColor, info.fontSize);
}

void MainWidget::showCouponsCheck()
{
    m_coupons->showCheckMode();
}

void MainWidget::showCouponsEntry()
{
    m_coupons->showEntryMode();
}

void MainWidget::resetAmountEntry()
{
    m_amount->resetEntry();
}

void MainWidget::focusAmountPage()
{
    m_amount->setFocus(Qt::OtherFocusReason);
}

void MainWidget::enterScreen()
{
    // Sets the focus only; the page on show is not changed.
    focusAmountPage();
}

bool MainWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses alone are shared out below; other events keep the handling of the base class.
    if (!watched || event->type() != QEvent::KeyPress)
        return ModuleScreen::eventFilter(watched, event);
    QWidget *page = pages()->currentWidget();
    // The page on show decides, not the watched object, so a key that reaches another page is
    // still judged by the visible one.
    if (page == m_amount)
        return m_amount->eventFilter(watched, event);
    // Both pages are of one class, so a single cast serves them.
    if (page == m_progress || page == m_message)
        return static_cast<arifmetika::PPMessageWidget *>(page)->eventFilter(watched, event);
    if (page == m_ident)
        return m_ident->eventFilter(watched, event);
    if (page == m_coupons)
        return m_coupons->eventFilter(watched, event);
    if (page == m_cardChange)
        return m_cardChange->eventFilter(watched, event);
    return false;
}

} // namespace manzana
