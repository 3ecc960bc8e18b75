#include "ui/cashmainwidget.h"

#include "core/logwriter.h"
#include "engine/cash.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

CashMainWidget::CashMainWidget(const QString &cashMode, QWidget *parent, Qt::WindowFlags flags)
    : CashWindow(parent, flags)
    , m_cashMode(cashMode)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    m_loginScreen = new QWidget(m_stack);
    m_loginScreen->setObjectName(QStringLiteral("loginScreen"));
    m_loginScreen->setFocusPolicy(Qt::StrongFocus);
    auto *loginLayout = new QVBoxLayout(m_loginScreen);
    m_denialLabel = new QLabel(m_loginScreen);
    m_denialLabel->setObjectName(QStringLiteral("denialLabel"));
    m_denialLabel->setAlignment(Qt::AlignCenter);
    m_denialLabel->setWordWrap(true);
    loginLayout->addWidget(m_denialLabel);
    m_stack->addWidget(m_loginScreen);

    m_arifmetikaWidget = addModuleScreen(QStringLiteral("arifmetikaScreen"));
    m_manzanaWidget = addModuleScreen(QStringLiteral("manzanaScreen"));
    m_loyaltyWidget = addModuleScreen(QStringLiteral("loyaltyScreen"));
    m_loymaxWidget = addModuleScreen(QStringLiteral("loymaxScreen"));
    m_supraWidget = addModuleScreen(QStringLiteral("supraScreen"));

    m_stack->setCurrentWidget(m_loginScreen);

    m_controller = new CashController(this, this);
}

CashMainWidget::~CashMainWidget() = default;

QWidget *CashMainWidget::addModuleScreen(const QString &name)
{
    auto *screen = new QWidget(m_stack);
    screen->setObjectName(name);
    m_stack->addWidget(screen);
    return screen;
}

void CashMainWidget::setCash(Cash *cash)
{
    m_cash = cash;
    m_controller->setCash(cash);
}

int CashMainWidget::currentIndex() const
{
    return m_stack->currentIndex();
}

void CashMainWidget::enterScreen(int index)
{
    QWidget *screen = m_stack->widget(index);
    if (!screen)
        return;
    m_stack->setCurrentIndex(index);
    screen->show();
    screen->setFocus(Qt::OtherFocusReason);
}

QString CashMainWidget::denialText() const
{
    return m_denialLabel->text();
}

void CashMainWidget::setDenialLabel(const QString &text, int kind)
{
    Q_UNUSED(kind)
    m_denialLabel->setText(text);
}

bool CashMainWidget::processEvent(int eventId)
{
    return m_controller->processEvent(CashEvent(eventId));
}

void CashMainWidget::setReferenceEnable(bool enabled)
{
    m_controller->setReferenceEnabled(enabled);
}

QWidget *CashMainWidget::screenOf(int state) const
{
    switch (state) {
    case FSM_LOGIN: return m_loginScreen;
    case FSM_ARIFMETIKA: return m_arifmetikaWidget;
    case FSM_MANZANA: return m_manzanaWidget;
    case FSM_LOYALTY: return m_loyaltyWidget;
    case FSM_LOYMAX: return m_loymaxWidget;
    case FSM_SUPRA: return m_supraWidget;
    default: return nullptr;
    }
}

void CashMainWidget::setCurrentIndexNum(CashStateId state)
{
    QWidget *screen = screenOf(state);
    if (!screen)
        screen = m_loginScreen;
    m_stack->setCurrentWidget(screen);
    screen->setFocus(Qt::OtherFocusReason);
}

int CashMainWidget::currentStateId() const
{
    const QWidget *current = m_stack->currentWidget();
    for (int state = FSM_LOGIN; state <= FSM_AGERESTRICT; ++state) {
        if (screenOf(state) == current)
            return state;
    }
    return FSM_LOGIN;
}

// The receipt, closing, cash in/out, message and document search screens
// and the status bar come with those screens; until then these hooks have
// nothing to act on.

void CashMainWidget::restrictionExit() {}

void CashMainWidget::setCloseChequeLocked(bool locked)
{
    Q_UNUSED(locked)
}

void CashMainWidget::setCashInOutType(int type)
{
    Q_UNUSED(type)
}

void CashMainWidget::prepareCashOut(const Currency &amount, bool clear)
{
    Q_UNUSED(amount)
    Q_UNUSED(clear)
}

void CashMainWidget::setProgressRange(int maximum, int minimum)
{
    Q_UNUSED(maximum)
    Q_UNUSED(minimum)
}

void CashMainWidget::setProgressValue(int value)
{
    Q_UNUSED(value)
}

void CashMainWidget::setMsgButton(int button, bool visible, const QString &key, const QString &label)
{
    Q_UNUSED(button)
    Q_UNUSED(visible)
    Q_UNUSED(key)
    Q_UNUSED(label)
}

void CashMainWidget::setMsgMessage(const QString &title, const QString &text, int mask, MessageHandler handler)
{
    Q_UNUSED(mask)
    m_messageTitle = title;
    m_messageText = text;
    m_messageHandler = std::move(handler);
    m_messageAccepted = false;
    processEvent(CashController::CE_MESSAGE);
}

void CashMainWidget::messageExit()
{
    MessageHandler handler = std::move(m_messageHandler);
    m_messageHandler = nullptr;
    if (handler) {
        handler(m_messageAccepted);
        return;
    }
    if (!m_cash)
        return;
    m_cash->queryPrinterStatus();
    if (m_messageAccepted)
        m_cash->tryRegisterChequeItem();
}

bool CashMainWidget::tryLogin(const QString &code, int scan)
{
    if (!m_cash)
        return false;
    const bool ok = scan != 0 ? m_cash->tryScannerLogin(code) : m_cash->tryManualLogin(code);
    processEvent(ok ? CashController::CE_LOGINREQUEST : CashController::CE_LOGIN);
    return ok;
}

void CashMainWidget::resetDocumentSearch() {}

void CashMainWidget::slotPrintSaleRet(bool card)
{
    if (m_cash)
        m_cash->printSaleReturn(card);
}

void CashMainWidget::ageApprovedSlot()
{
    processEvent(CashController::CE_EXIT);
    if (m_cash)
        m_cash->slotAgeApproved();
}

void CashMainWidget::MAXAgeVerifyRequest(const QString &sessionId)
{
    logMessage(QStringLiteral("CashMainWidget"), LOG_DEBG, QStringLiteral("sessionId: %1").arg(sessionId),
               QStringLiteral("CashMainWidget::MAXAgeVerifyRequest"));
    if (m_cash)
        m_cash->slotMAXAgeVerifyRequest(sessionId);
}

void CashMainWidget::MAXAgeVerifyResponce(bool verified)
{
    // The age screen that shows a refusal is not built yet; a refusal keeps
    // the screen up for another scan.
    if (verified)
        ageApprovedSlot();
}
