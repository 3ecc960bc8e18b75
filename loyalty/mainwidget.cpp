/*
 * Builds the three pages of the loyalty screen, switches between them and routes key presses to
 * the page in view. The screen installs itself as event filter on each page, so a key passes
 * through eventFilter here before the page gets it. The amount page's entry and rejection are
 * passed on as the screen's own signals, while signalCommit travels the other way, into the amount
 * page.
 */
#include "loyalty/mainwidget.h"

#include "loyalty/amountwidget.h"

#include "ui/widgets/flattextlabel.h"
#include "ui/widgets/ppmessagewidget.h"

#include <QEvent>
#include <QLayout>
#include <QStackedWidget>

namespace loyalty {

MainWidget::MainWidget(QWidget *parent, Qt::WindowFlags flags, bool touch)
    : ModuleScreen(touch, parent, flags)
{
    m_amountPage = new AmountWidget(this, Qt::WindowFlags(), touch);
    m_amountPage->installEventFilter(this);
    // The index from addPage is kept because a page's place in the stack need not equal its Page
    // value; setCurrentPage translates between the two.
    amountIndex = addPage(m_amountPage);

    // Built with touch off whatever the screen was given, unlike the other two pages.
    m_waitPage = new arifmetika::PPMessageWidget(this, Qt::WindowFlags(), false);
    m_waitPage->setTitle(tr("ЗАПРОС"));
    m_waitPage->installEventFilter(this);
    waitIndex = addPage(m_waitPage);

    m_messagePage = new arifmetika::PPMessageWidget(this, Qt::WindowFlags(), touch);
    m_messagePage->setTitle(tr("ВНИМАНИЕ"));
    // The one button left posts Escape, the window's cancel key, under its
    // own caption.
    m_messagePage->setCancelButtonVisible(false);
    m_messagePage->setNextButton(Qt::Key_Escape, QString());
    m_messagePage->installEventFilter(this);
    messageIndex = addPage(m_messagePage);

    pages()->setContentsMargins(0, 0, 0, 0);
    m_footer = new FlatTextLabel(QStringLiteral("Loyalty"), this);
    m_footer->setFrame(0);
    m_footer->setMargin(4);
    m_footer->setBold(true);
    m_footer->setPointSize(20);
    m_footer->setBackBrush(palette().brush(QPalette::Active, QPalette::Mid));
    layout()->addWidget(m_footer);
    layout()->setContentsMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    resize(640, 480);

    // Stands until setWaitMessage replaces it; showing another page does not restore it.
    m_waitPage->setMessage(tr("Выполняется запрос..."));

    connect(m_amountPage, &AmountWidget::signalSetBonusAmount, this, &MainWidget::signalSetBonusAmount);
    connect(m_amountPage, &AmountWidget::signalReject, this, &MainWidget::signalCancel);
    connect(this, &MainWidget::signalCommit, m_amountPage, &AmountWidget::slotReturnPressed);
}

void MainWidget::setDataSource(DataSource *source)
{
    m_amountPage->setDataSource(source);
}

void MainWidget::setCurrentPage(int page)
{
    setCurrentIndex(page == AmountPage ? amountIndex : page == WaitPage ? waitIndex : messageIndex);
}

void MainWidget::setCurrentIndex(int index)
{
    // An index outside the stack leaves the current page showing, and widget(index) below is not
    // reached with a null result.
    if (index < 0 || index >= pages()->count())
        return;
    pages()->setCurrentIndex(index);
    // Acts on the top-level window that holds the page, so the amount page still needs its own
    // activate call afterwards.
    pages()->widget(index)->activateWindow();
    if (index == amountIndex)
        m_amountPage->activate();
}

void MainWidget::setMessageTitle(const QString &text)
{
    m_messagePage->setTitle(text);
}

void MainWidget::setMessage(const QString &text)
{
    m_messagePage->setMessage(text);
}

void MainWidget::setWaitMessage(const QString &text)
{
    m_waitPage->setMessage(text);
}

void MainWidget::resetAmountEntry()
{
    m_amountPage->resetEntry();
}

void MainWidget::activateAmountPage()
{
    m_amountPage->activate();
}

bool MainWidget::eventFilter(QObject *watched, QEvent *event)
{
    const bool onPage = watched == m_amountPage || watched == m_waitPage || watched == m_messagePage;
    if (!onPage || event->type() != QEvent::KeyPress)
        return ModuleScreen::eventFilter(watched, event);
    // The page shown answers the key, whichever page it was sent to.
    QWidget *current = pages()->currentWidget();
    // The page's filter is called as a plain function and its result goes back to Qt, where true
    // keeps the key from the watched object.
    if (current == m_amountPage)
        return m_amountPage->eventFilter(watched, event);
    if (current == m_waitPage)
        return m_waitPage->eventFilter(watched, event);
    return m_messagePage->eventFilter(watched, event);
}

} // namespace loyalty
