#include "supra/supramodule.h"

#include "supra/mainwidget.h"
#include "supra/modulestorage.h"

#include "core/logwriter.h"


namespace supra {

namespace {

const QString kCategory = QStringLiteral("SupraModule");

void enter(const char *function)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), QLatin1String(function));
}

} // namespace

Module::Module(QObject *parent)
    : IntegrationModule(kCategory, QStringLiteral("supra::Module"), parent)
    , m_controller(this)
    , m_storage(new ModuleStorage(this, &m_data))
{
    setAvailable();
    qRegisterMetaType<Currency>("Currency");
    connect(m_storage, &ModuleStorage::signalWriteError, this, &Module::signalWriteError);
    connect(&m_client, &Client::signalFinished, this, &Module::slotRequestFinished);
}

Module::~Module() = default;

void Module::setStoragePath(const QString &path, const QString &openReceiptId, const ClosedReceiptCheck &closed)
{
    const QString function = QStringLiteral("supra::Module::setStoragePath");
    if (!m_storage->setPath(path) || !m_data.isPaid())
        return;
    const QString paidFor = m_data.receiptId();
    // A record of the earlier form names no receipt: it goes with the open one.
    if (!openReceiptId.isEmpty() && (paidFor.isEmpty() || paidFor == openReceiptId)) {
        applyPayment();
        return;
    }
    if (!paidFor.isEmpty() && closed.isClosed(paidFor)) {
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("Restored Supra payment of the closed receipt %1 stays with it").arg(paidFor),
                   function);
        reset();
        return;
    }
    // The authorization code stays out of the log; the cashier's message
    // carries it.
    logMessage(kCategory, LOG_CRIT,
               QStringLiteral("Supra payment of a receipt no longer open (a void stopped before its refund was "
                              "known), not refunded again: card %1, amount %2")
                   .arg(m_data.maskedCardNumber(), m_data.currentAmount().toString()),
               function);
    m_restartNotice = failedRefundText(m_data.cardNumber(), m_data.currentAmount(), m_data.authCode());
    // Dropped here, but kept on disk until the cashier has seen the message:
    // it alone carries the code of the manual refund.
    m_controller.reset();
    m_data.clear();
}

void Module::restartNoticeSeen()
{
    if (m_restartNotice.isEmpty())
        return;
    m_restartNotice.clear();
    store();
}

QString Module::failedRefundText(const QString &card, const CashCurrency &amount, const QString &authCode)
{
    return tr("Возврат баллов СУПРА не выполнен. Карта: %1, сумма: %2, код авторизации: %3. "
              "Обратитесь к администратору.")
        .arg(maskedCard(card), amount.toString(), authCode);
}

void Module::setWidget(MainWidget *screen)
{
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = screen;
    if (!screen)
        return;
    screen->setDataSource(&m_data);
    connect(screen, &MainWidget::signalCard, this, &Module::slotCard);
    connect(screen, &MainWidget::signalAuth, this, &Module::slotAuth);
    connect(screen, &MainWidget::signalPayment, this, &Module::slotPayment);
    connect(screen, &MainWidget::signalCancel, this, &Module::slotWidgetCancel);
}

void Module::setSumm(const CashCurrency &sum)
{
    enter("supra::Module::setSumm");
    m_data.setSum(sum);
}

void Module::store()
{
    const bool ok = m_storage->save();
    logMessage(kCategory, LOG_DEBG, ok ? QStringLiteral("store success") : QStringLiteral("store fail"),
               QStringLiteral("supra::Module::store"));
}

void Module::reset()
{
    enter("supra::Module::reset");
    m_controller.reset();
    m_data.clear();
    // The stored payment of an unseen failed-refund message stays.
    if (m_restartNotice.isEmpty())
        store();
}

void Module::rollbackOperation()
{
    enter("supra::Module::rollbackOperation");
    // A void must refund even while the paid amount is still on the screen
    // or a message is shown: no exchange runs there.
    const StateId state = m_controller.currentStateId();
    if (state == STATE_INPUT_AMOUNT || state == STATE_MESSAGE)
        m_controller.reset();
    m_controller.processEvent(EVENT_REQUEST_REFUND);
}

void Module::slotCard(const QString &cardNumber)
{
    enter("supra::Module::slotCard");
    m_data.setCardNumber(cardNumber);
    m_controller.processEvent(EVENT_AUTH);
}

void Module::slotAuth(const QString &pinCode)
{
    enter("supra::Module::slotAuth");
    m_data.setLastFour(pinCode);
    m_controller.processEvent(EVENT_REQUEST_BALANCE);
}

void Module::slotPayment()
{
    enter("supra::Module::slotPayment");
    m_controller.processEvent(EVENT_REQUEST_PAYMENT);
}

void Module::slotWidgetCancel()
{
    enter("supra::Module::slotWidgetCancel");
    m_controller.processEvent(EVENT_CANCEL);
}

void Module::slotRequestFinished(ErrorType result)
{
    enter("supra::Module::slotRequestFinished");
    if (m_refund.running)
        endRefund(result == SUCCESS);
    EventId event = EVENT_UNKNOWN_ERROR;
    switch (result) {
    case SUCCESS: event = EVENT_SUCCESS; break;
    case TIMEOUT_ERROR: event = EVENT_TIMEOUT_ERROR; break;
    case CONNECTION_ERROR: event = EVENT_CONNECTION_ERROR; break;
    case TRANSPORT_ERROR: event = EVENT_TRANSPORT_ERROR; break;
    case LOGICAL_ERROR: event = EVENT_LOGICAL_ERROR; break;
    }
    m_controller.processEvent(event);
}

void Module::endRefund(bool refunded)
{
    const PendingRefund r = m_refund;
    m_refund = PendingRefund();
    if (refunded)
        return;
    // The authorization code stays out of the log; the cashier's message
    // carries it.
    logMessage(kCategory, LOG_CRIT,
               QStringLiteral("Supra refund failed: card %1, amount %2").arg(maskedCard(r.card), r.amount.toString()),
               QStringLiteral("supra::Module::endRefund"));
    emit signalShowMessage(failedRefundText(r.card, r.amount, r.authCode));
}

void Module::startRequest(int transType)
{
    // A new exchange abandons a refund still running: it counts as failed.
    if (m_refund.running)
        endRefund(false);
    Request r;
    r.transType = transType;
    r.cardNo = m_data.cardNumber();
    r.lastFour = m_data.lastFour();
    r.posCode = m_posCode;
    if (transType != TRANS_BALANCE)
        r.amount = m_data.currentAmount();
    if (transType == TRANS_REFUND) {
        r.authCode = m_data.authCode();
        m_refund = PendingRefund{true, r.cardNo, r.amount, r.authCode};
    }
    m_client.setRequest(r);
    m_client.startExchange();
}

void Module::requestBalance()
{
    enter("supra::Module::requestBalance");
    startRequest(TRANS_BALANCE);
}

void Module::requestPayment()
{
    enter("supra::Module::requestPayment");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("requested amount = %1").arg(m_data.currentAmount().toString()),
               QStringLiteral("supra::Module::requestPayment"));
    m_client.setAuthLimit(m_data.maxPayable());
    startRequest(TRANS_PAYMENT);
}

void Module::requestRefund()
{
    enter("supra::Module::requestRefund");
    startRequest(TRANS_REFUND);
}

void Module::updateBalance()
{
    enter("supra::Module::updateBalance");
    m_data.setBalance(m_client.reply().authSumma);
    applyBalance();
}

void Module::applyBalance()
{
    enter("supra::Module::applyBalance");
    m_data.setMaxPayable(qMin(m_data.balance(), m_data.sum()));
}

void Module::updatePayment()
{
    const QString function = QStringLiteral("supra::Module::updatePayment");
    enter("supra::Module::updatePayment");
    const Reply reply = m_client.reply();
    logMessage(kCategory, LOG_DEBG, QStringLiteral("authSumm = %1").arg(reply.authSumma.toString()), function);
    if (reply.authSumma != m_data.currentAmount())
        logMessage(kCategory, LOG_DEBG,
                   tr("Супра косячит: запрошено %1, возвращено %2")
                       .arg(m_data.currentAmount().toString(), reply.authSumma.toString()),
                   function);
    m_data.setPaid(true);
    m_data.setAuthCode(reply.authCode);
    m_data.setCurrentAmount(reply.authSumma);
    store();
    applyPayment();
}

void Module::applyPayment()
{
    enter("supra::Module::applyPayment");
    QString text;
    text += tr("\nКарта: %1").arg(m_data.maskedCardNumber());
    text += tr("\nКод авторизации: %1").arg(m_data.authCode());
    text += tr("\nСумма: %1").arg(m_data.currentAmount().toString());
    text += tr("\n") + tr("\n") + tr("\n");
    text += tr("\n--------------------");
    text += tr("\n  подпись держателя");
    text += tr("\n") + tr("\n") + tr("\n");
    text += tr("\n--------------------");
    text += tr("\n  подпись кассира");
    text += tr("\n");
    emit signalSetChequeText(text);
    emit signalFinishPayment(m_data.currentAmount());
}

void Module::updateRefund()
{
    enter("supra::Module::updateRefund");
}

void Module::dumpReply()
{
    // The authorization code stays out of the trace.
    const Reply r = m_client.reply();
    logMessage(kCategory, LOG_DEBG,
               QStringLiteral("TransType: %1, ResultCode: %2, AuthSumma: %3, StatusAuth: %4, MsgStr: %5")
                   .arg(r.transType)
                   .arg(r.resultCode)
                   .arg(r.authSumma.toString())
                   .arg(r.statusAuth ? 1 : 0)
                   .arg(r.msgStr),
               QStringLiteral("supra::Module::dumpReply"));
}

void Module::cancelRequest()
{
    enter("supra::Module::cancelRequest");
    m_client.cancel();
}

void Module::finishProcess()
{
    enter("supra::Module::finishProcess");
    emit signalFinishProcess();
}

void Module::setMessage(const QString &text)
{
    logMessage(kCategory, LOG_INFO, QStringLiteral("ErrorMessage: %1").arg(text),
               QStringLiteral("supra::Module::setMessage"));
    if (m_screen)
        m_screen->setMessage(text);
}

void Module::setWaitText(const QString &text)
{
    if (m_screen)
        m_screen->setWaitText(text);
}

void Module::showPage(int page)
{
    if (m_screen)
        m_screen->showPage(page);
}

} // namespace supra
