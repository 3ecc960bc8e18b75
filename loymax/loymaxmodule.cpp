/*
 * Runs one receipt's exchange with the Loymax service for the engine. An engine call fills m_data,
 * builds m_request and posts an event to the controller, which calls back to have it sent. The
 * client's outcome arrives in slotRequestFinished, is kept in m_response and becomes the next
 * event, during which an apply method copies the answer into m_data. Results are saved before they
 * are signalled to the engine, and setStoragePath brings them back after a restart. Confirmations
 * and cancellations bypass the controller and go straight to the unsent queue.
 */
#include "loymax/loymaxmodule.h"

#include "loymax/mainwidget.h"
#include "loymax/modulestorage.h"

#include "core/identifiers.h"
#include "core/logexcerpt.h"
#include "core/logwriter.h"

#include <QRegExp>

#include <algorithm>

namespace loymax {

namespace {

QString newPurchaseId()
{
    return misc::createUuidString(QRegExp(QStringLiteral("[{}\\-]")), true);
}

// Takes the snapshot that the storage writes. Sums are narrowed to 32 bits, so a sum's value() has
// to stay within 2147483647. Transaction ids are stored signed and cast back in applyRecord. A
// field added to one of these two functions must be added to the other, or it is lost on a
// restart.
DialogueRecord recordOf(const DataSource &d)
{
    DialogueRecord r;
    r.cardNumber = d.requestCardNumber();
    r.maskedNumber = d.cardNumber();
    r.holder = d.cardHolder();
    r.amountBeforeDiscount = qint32(d.chequeSum().value());
    r.discountAmount = qint32(d.discountSum().value());
    r.amountAfterDiscount = qint32(d.sumWithDiscount().value());
    r.balance = qint32(d.balance().value());
    r.availableAmount = qint32(d.availableAmount().value());
    r.accruedAmount = qint32(d.accruedAmount().value());
    r.firstText = d.firstText();
    r.secondText = d.secondText();
    r.paymentTransactionId = qint64(d.paymentTransactionId());
    r.accrualTransactionId = qint64(d.depositTransactionId());
    r.refundTransactionId = qint64(d.refundTransactionId());
    r.furtherInteger = d.extraValue();
    r.purchaseId = d.purchaseId();
    r.cashier = d.chequeId();
    r.cheque = d.cheque();
    r.pays = d.pays();
    r.operationIds = d.operationIds();
    r.paymentDone = d.isPaymentDone();
    r.bonusAmount = qint32(d.bonusAmount().value());
    return r;
}

// The reverse of recordOf. It goes through the setters, so the shown values are announced to the
// row model as they are restored.
void applyRecord(DataSource &d, const DialogueRecord &r)
{
    d.setRequestCardNumber(r.cardNumber);
    d.setCardNumber(r.maskedNumber);
    d.setCardHolder(r.holder);
    d.setChequeSum(CashCurrency(r.amountBeforeDiscount));
    d.setDiscountSum(CashCurrency(r.discountAmount));
    d.setSumWithDiscount(CashCurrency(r.amountAfterDiscount));
    d.setBalance(CashCurrency(r.balance));
    d.setAvailableAmount(CashCurrency(r.availableAmount));
    d.setAccruedAmount(CashCurrency(r.accruedAmount));
    d.setFirstText(r.firstText);
    d.setSecondText(r.secondText);
    d.setPaymentTransactionId(quint64(r.paymentTransactionId));
    d.setDepositTransactionId(quint64(r.accrualTransactionId));
    d.setRefundTransactionId(quint64(r.refundTransactionId));
    d.setExtraValue(r.furtherInteger);
    d.setPurchaseId(r.purchaseId);
    d.setChequeId(r.cashier);
    d.setCheque(r.cheque);
    d.setPays(r.pays);
    d.setOperationIds(r.operationIds);
    d.setPaymentDone(r.paymentDone);
    // Must follow setAvailableAmount: the amount is limited to the maximum set there, and in the
    // other order it would be cut to the previous maximum.
    d.setBonusAmount(CashCurrency(r.bonusAmount));
}

} // namespace

Module::Module(QObject *parent)
    : IntegrationModule(QStringLiteral("LoymaxModule"), QStringLiteral("loymax::Module"), parent)
    , m_client(this)
    , m_controller(this)
{
    setAvailable();
    // Registered under the name the signals use, so that a Currency argument can also travel
    // through a queued connection.
    qRegisterMetaType<Currency>("Currency");
    m_request.version = QStringLiteral("2.2");
    m_storage = new ModuleStorage(&m_data, this);
    // The storage reaches the dialogue data through these two functions: the first reads a
    // snapshot, the second writes a loaded record back.
    m_storage->setAccess([this] { return recordOf(m_data); },
                         [this](const DialogueRecord &record) { applyRecord(m_data, record); });
    connect(m_storage, &ModuleStorage::signalWriteError, this, &Module::signalWriteError);
    connect(&m_unsent, &Unsent::signalWriteError, this, &Module::signalWriteError);
    connect(&m_client, &Client::requestFinished, this, &Module::slotRequestFinished);
}

Module::~Module() = default;

// --- start-up -------------------------------------------------------------------

void Module::setUrl(const QString &url)
{
    // The dialogue and the unsent queue each have their own client, so every connection setting
    // has to be given to both; otherwise confirmations would be sent with different settings from
    // the requests they confirm.
    m_client.setUrl(url);
    m_unsent.client().setUrl(url);
}

void Module::setSslCertificate(const QString &path)
{
    m_client.setSslCertificate(path);
    m_unsent.client().setSslCertificate(path);
}

void Module::setUsername(const QString &username)
{
    m_client.setUsername(username);
    m_unsent.client().setUsername(username);
}

void Module::setPassword(const QString &password)
{
    m_client.setPassword(password);
    m_unsent.client().setPassword(password);
}

void Module::setTimeout(int milliseconds)
{
    m_client.setTimeout(milliseconds);
    m_unsent.client().setTimeout(milliseconds);
}

void Module::setStoragePath(const QString &path)
{
    // Loads the record into m_data, so the payment check below sees the stored state and not an
    // empty one.
    m_storage->setPath(path);
    m_unsent.setStoragePath(path);
    if (!m_data.isPaymentDone())
        return;
    // Repeats what the engine was told before the restart. The signals are emitted during this
    // call, so the engine has to be connected before it sets the path. The payment text is not
    // stored and is rebuilt from the figures.
    emit signalFinishDirectDiscount(m_data.discountSum());
    makePaymentText(true);
    emit signalFinishPayment(m_data.bonusAmount());
}

void Module::setUnsentDelay(int seconds)
{
    m_unsent.setDelay(seconds);
}

void Module::processUnsent()
{
    m_unsent.slotTimer();
}

void Module::setWidget(MainWidget *widget)
{
    // Stops the previous widget's buttons from driving this dialogue. Passing null leaves the
    // module without a widget: pages, progress and messages are then not shown.
    if (m_widget)
        disconnect(m_widget, nullptr, this, nullptr);
    m_widget = widget;
    if (!widget)
        return;
    widget->setDataSource(&m_data);
    // Unique connections allow the same widget to be set again without a signal arriving twice,
    // which matters for the two below that run from the module to the widget and are not removed
    // by the disconnect above.
    connect(widget, &MainWidget::signalPaymentConfirmed, this, &Module::slotPaymentConfirmed, Qt::UniqueConnection);
    connect(widget, &MainWidget::signalSetBonusAmount, this, &Module::slotSetBonusAmount, Qt::UniqueConnection);
    connect(this, &Module::signalCloseCheque, widget, &MainWidget::signalCloseCheque, Qt::UniqueConnection);
    connect(this, &Module::signalRefundCheque, widget, &MainWidget::signalRefundCheque, Qt::UniqueConnection);
    connect(widget, &MainWidget::signalCancel, this, &Module::slotWidgetCancel, Qt::UniqueConnection);
}

// --- the receipt ------------------------------------------------------------------

void Module::startDialogue()
{
    // Without a widget nothing happens at all, so the previous receipt's data stays as it was.
    if (!m_widget)
        return;
    m_widget->reset();
    m_data.reset();
    // Overwrites the stored record with the empty one, so a restart does not bring the previous
    // receipt back.
    save();
    m_controller.reset();
}

void Module::setCardNumber(const QString &number) { m_data.setRequestCardNumber(number); }
void Module::setCheque(const Cheque &cheque) { m_data.setCheque(cheque); }
void Module::setCashier(const QString &name) { m_data.setChequeId(name); }
void Module::setAvailableAmount(const CashCurrency &amount) { m_data.setAvailableAmount(amount); }
void Module::setPays(const QList<Pay> &pays) { m_data.setPays(pays); }
void Module::setRefundTransactionId(quint64 id) { m_data.setRefundTransactionId(id); }

void Module::requestBalance()
{
    // The id is made once per receipt, and the later discount and payment requests reuse it. It is
    // saved before anything is sent, so after a restart the receipt goes on under the same id.
    if (m_data.purchaseId().isEmpty()) {
        m_data.setPurchaseId(newPurchaseId());
        save();
    }
    buildBalanceRequest();
    post(EVENT_REQUEST_BALANCE);
}

bool Module::requestDiscount()
{
    // The last answer already carries the registration, so there is nothing to ask for.
    if (!m_response.discounts.isEmpty())
        return false;
    // A registration stored before a restart is not sent twice: its text is
    // rebuilt from the stored figures.
    if (m_data.depositTransactionId() != 0) {
        makeAccrualText(true);
        emit signalSetChequeText(m_paymentText + m_accrualText);
        return false;
    }
    buildDiscountRequest();
    return post(EVENT_REQUEST_DISCOUNT);
}

void Module::requestRefund()
{
    // A refund starts under an id of its own, even if the data still holds one from a purchase.
    m_data.setPurchaseId(newPurchaseId());
    save();
    buildRefundRequest();
    post(EVENT_REQUEST_REFUND);
}

void Module::confirmOperations()
{
    // Uses the ids collected by the apply methods. The request does not pass through m_client, so
    // no event and no answer come back to the dialogue.
    buildConfirmRequests();
    m_unsent.append(m_request);
}

void Module::cancelOperations()
{
    buildCancelRequests();
    m_unsent.append(m_request);
}

void Module::reset()
{
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("loymax::Module::reset"));
    // The dialogue is put back first, before the data it works on is emptied.
    m_controller.reset();
    m_data.reset();
    save();
    m_paymentText.clear();
    m_accrualText.clear();
    m_refundText.clear();
    m_request.clear();
    // Empties the answer's lists but keeps its version and error fields. A discounts list left
    // here would make requestDiscount refuse the next receipt.
    RootResponse empty;
    empty.version = m_response.version;
    empty.errorCode = m_response.errorCode;
    empty.errorMessage = m_response.errorMessage;
    m_response = empty;
}

// --- building the requests ----------------------------------------------------------

Card Module::card() const
{
    Card c;
    // The number found in the receipt, not the masked one from the service, which is only for
    // printing.
    c.number = m_data.requestCardNumber();
    return c;
}

void Module::buildBalanceRequest()
{
    // Each builder starts from a cleared request, so it carries one kind of operation and
    // missingAnswerList looks for that answer only.
    m_request.clear();
    BalanceRequest r;
    r.cashier = m_data.chequeId();
    r.card = card();
    m_request.balances.append(r);
}

void Module::buildDirectDiscountRequest()
{
    m_request.clear();
    DirectDiscountRequest r;
    r.purchaseId = m_data.purchaseId();
    r.cashier = m_data.chequeId();
    r.card = card();
    // Before applyDirectDiscount has run, this still holds the full line amounts; the requests
    // built afterwards send the reduced ones.
    r.cheque = m_data.cheque();
    m_request.directDiscounts.append(r);
}

void Module::buildAvailableAmountRequest()
{
    m_request.clear();
    AvailableAmountRequest r;
    r.purchaseId = m_data.purchaseId();
    r.cashier = m_data.chequeId();
    r.card = card();
    r.cheque = m_data.cheque();
    m_request.availableAmounts.append(r);
}

void Module::buildPaymentRequest()
{
    m_request.clear();
    PaymentRequest r;
    r.purchaseId = m_data.purchaseId();
    r.cashier = m_data.chequeId();
    r.card = card();
    r.cheque = m_data.cheque();
    // Read from the data source, where the entry has been limited to the available amount.
    r.amount = m_data.bonusAmount();
    m_request.payments.append(r);
}

void Module::buildDiscountRequest()
{
    m_request.clear();
    DiscountRequest r;
    r.purchaseId = m_data.purchaseId();
    r.cashier = m_data.chequeId();
    r.card = card();
    r.cheque = m_data.cheque();
    // The receipt's payments go along with its lines here, unlike in the other requests.
    r.pays.items = m_data.pays();
    m_request.discounts.append(r);
}

void Module::buildRefundRequest()
{
    m_request.clear();
    RefundRequest r;
    // A known transaction id stands for the purchase being refunded, so card and purchase id are
    // sent only without one; 0 means that none is known.
    if (m_data.refundTransactionId() != 0) {
        r.refundTransactionId = m_data.refundTransactionId();
    } else {
        r.purchaseId = newPurchaseId();
        r.card = card();
    }
    r.cashier = m_data.chequeId();
    r.cheque = m_data.cheque();
    m_request.refunds.append(r);
}

void Module::buildConfirmRequests()
{
    m_request.clear();
    for (const QString &id : m_data.operationIds()) {
        // One entry for each operation id, in the order in which the answers delivered them.
        ConfirmRequest r;
        r.operationId = id;
        m_request.confirms.append(r);
    }
}

void Module::buildCancelRequests()
{
    m_request.clear();
    for (const QString &id : m_data.operationIds()) {
        CancelRequest r;
        r.operationId = id;
        m_request.cancels.append(r);
    }
}

// --- applying the answers -------------------------------------------------------------

void Module::applyBalance()
{
    // Leaves the data untouched when the answer has no such list, so the first() below is never
    // called on an empty one.
    if (m_response.balances.isEmpty())
        return;
    const BalanceResponse &a = m_response.balances.items.first();
    m_data.setCardNumber(a.card.maskedNumber);
    m_data.setCardHolder(a.card.holder);
    m_data.setBalance(a.amount);
}

void Module::applyDirectDiscount()
{
    if (m_response.directDiscounts.isEmpty())
        return;
    const DiscountResponse &a = m_response.directDiscounts.items.first();
    m_data.setCardNumber(a.card.maskedNumber);
    m_data.setCardHolder(a.card.holder);
    // Totals over the receipt's own lines, matched to the answer by posId. With lines of 10000 and
    // 5000 and an answer for the first only, discount 1000 and amount 9000, this gives before
    // 15000, discount 1000 and after 14000.
    qint64 before = 0, discount = 0, after = 0;
    Cheque cheque = m_data.cheque();
    for (ChequeLine &line : cheque.lines) {
        before += line.amount.value();
        auto result = std::find_if(a.lines.cbegin(), a.lines.cend(),
                                   [&line](const ChequeLineResult &r) { return r.posId == line.posId; });
        // A line the service left out keeps its amount.
        if (result != a.lines.cend()) {
            // The line's old amount is already counted in before, so it can be replaced here.
            // Running this again on the same receipt would take the reduced amount as the starting
            // one.
            discount += result->discount.value();
            line.amount = result->amount;
        }
        after += line.amount.value();
    }
    // Stores the reduced amounts, so the available amount, payment and registration requests that
    // follow are based on them.
    m_data.setCheque(cheque);
    m_data.setChequeSum(CashCurrency(before));
    m_data.setDiscountSum(CashCurrency(discount));
    m_data.setSumWithDiscount(CashCurrency(after));
    save();
    emit signalFinishDirectDiscount(m_data.discountSum());
}

void Module::applyAvailableAmount()
{
    if (m_response.availableAmounts.isEmpty())
        return;
    const AvailableAmountResponse &a = m_response.availableAmounts.items.first();
    m_data.setCardNumber(a.card.maskedNumber);
    m_data.setCardHolder(a.card.holder);
    // The answer can lower the limit set by the engine but not raise it: with 5000 set, an answer
    // of 3000 gives 3000, while 8000 leaves 5000.
    if (m_data.availableAmount() > a.amount)
        m_data.setAvailableAmount(a.amount);
}

void Module::applyPayment()
{
    if (m_response.payments.isEmpty())
        return;
    const PaymentResponse &a = m_response.payments.items.first();
    // Kept so that confirmOperations or cancelOperations can later settle this write-off.
    m_data.appendOperationId(a.operationId);
    m_data.setPaymentTransactionId(a.transactionId);
    m_data.setPaymentDone(true);
    // Saved before the engine hears of it: after a restart setStoragePath finds the payment done
    // and reports it again.
    save();
    makePaymentText(true);
    emit signalFinishPayment(m_data.bonusAmount());
}

void Module::applyDiscount()
{
    if (m_response.discounts.isEmpty())
        return;
    const DiscountResponse &a = m_response.discounts.items.first();
    m_data.appendOperationId(a.operationId);
    // A value other than 0 marks the purchase as registered; requestDiscount checks it so as not
    // to send the registration twice.
    m_data.setDepositTransactionId(a.transactionId);
    // The accrued amount is the sum of the lines' cashback: lines with 150 and 50 give 200.
    qint64 cashback = 0;
    for (const ChequeLineResult &line : a.lines)
        cashback += line.cashback.value();
    m_data.setAccruedAmount(CashCurrency(cashback));
    save();
    // Comes after the setters, because the text is put together from the stored card, accrued
    // amount and transaction id.
    makeAccrualText(true);
}

void Module::applyRefund()
{
    // Both sums start at zero, so a kind of refund missing from the answer is printed and
    // signalled as 0. Entries of other types are passed over.
    CashCurrency paymentRefund, discountRefund;
    QString operationId;
    for (const RefundResponse &a : m_response.refunds.items) {
        if (a.refundOperationType == QLatin1String("PaymentRefund")) {
            paymentRefund = a.amount;
            operationId = a.operationId;
        } else if (a.refundOperationType == QLatin1String("DiscountRefund")) {
            discountRefund = a.amount;
            operationId = a.operationId;
        }
    }
    // An operation without an id could never be confirmed.
    if (!operationId.isEmpty()) {
        m_data.appendOperationId(operationId);
        save();
    }
    makeRefundText(true, paymentRefund, discountRefund);
    emit signalFinishRefund(paymentRefund);
}

// --- receipt texts ----------------------------------------------------------------------

void Module::makePaymentText(bool ok)
{
    m_paymentText.clear();
    // Nothing was to be written off, so the receipt gets no payment text, whether ok is true or
    // false.
    if (m_data.bonusAmount().value() == 0)
        return;
    if (!ok) {
        m_paymentText = tr("\nАвторизация карты: ОШИБКА") + QStringLiteral("\n");
        return;
    }
    // Each part fills its own placeholder before the parts are joined, so a percent sign in a
    // value cannot be taken for the placeholder of another part.
    m_paymentText = tr("\nАвторизация карты: УСПЕШНО") + tr("\nКарта: %1").arg(m_data.cardNumber())
                    + tr("\nСписано бонусов: %1").arg(m_data.bonusAmount().toString())
                    + tr("\nКод транзакции: %1").arg(m_data.paymentTransactionId()) + QStringLiteral("\n");
}

void Module::makeAccrualText(bool ok)
{
    if (!ok) {
        m_accrualText = tr("\nПополнение карты: ОШИБКА") + QStringLiteral("\n");
        // Bonuses written off before a failed registration still get their slip.
        emit signalSetChequeText(m_paymentText + m_accrualText);
        return;
    }
    // A successful text is only kept here; emitCloseCheque or requestDiscount hands it to the
    // engine. A failed one is sent at once, above.
    m_accrualText = tr("\nПополнение карты: УСПЕШНО") + tr("\nКарта: %1").arg(m_data.cardNumber())
                    + tr("\nПополнена на: %1").arg(m_data.accruedAmount().toString())
                    + tr("\nОбщая сумма баллов: %1").arg(m_data.balance().toString())
                    + tr("\nКод транзакции: %1").arg(m_data.depositTransactionId()) + QStringLiteral("\n");
}

void Module::makeRefundText(bool ok, const CashCurrency &paymentRefund, const CashCurrency &discountRefund)
{
    if (!ok) {
        m_refundText = tr("\nВозврат: ОШИБКА") + QStringLiteral("\n");
        return;
    }
    m_refundText = tr("\nВозврат бонусов: %1").arg(paymentRefund.toString())
                   + tr("\nВозврат отложенной скидки: %1").arg(discountRefund.toString()) + QStringLiteral("\n");
}

void Module::emitCloseCheque()
{
    // The two-argument form replaces both placeholders in one pass, so text inside the payment
    // part is not searched again. The text goes out before the close signal, so the engine has it
    // when the receipt closes.
    emit signalSetChequeText(QStringLiteral("%1%2").arg(m_paymentText, m_accrualText));
    emit signalCloseCheque();
}

void Module::emitRefundCheque()
{
    emit signalSetChequeText(m_refundText);
    emit signalRefundCheque();
}

// --- the controller's other operations ------------------------------------------------------

void Module::showPage(int page)
{
    if (m_widget)
        m_widget->setPage(page);
}

void Module::showProgress(const QString &text)
{
    if (m_widget)
        m_widget->setProgressText(text);
}

void Module::setMessage(const QString &text)
{
    // Logged before the widget check, so the message leaves a trace even when there is no widget
    // to show it.
    logMessage(m_logCategory, LOG_INFO, QStringLiteral("ErrorMessage: %1").arg(misc::logExcerpt(text)),
               QStringLiteral("loymax::Module::setMessage"));
    if (m_widget)
        m_widget->setMessage(text);
}

QString Module::errorString() const
{
    // An answer without its list is a success for the client, so the module's own message has to
    // take precedence.
    return m_answerError.isEmpty() ? m_client.errorString() : m_answerError;
}

bool Module::sendRequest()
{
    // A message left from an earlier answer would hide the client's error for this request.
    m_answerError.clear();
    m_client.request(m_request);
    // Reports only that the request was handed over; success or failure comes later through
    // slotRequestFinished.
    return true;
}

void Module::abortRequest()
{
    // The client ends the aborted exchange at once; its outcome belongs to
    // no state any more.
    m_aborting = true;
    m_client.abort();
    m_aborting = false;
}

void Module::finishProcess()
{
    emit signalFinishProcess();
}

// --- slots -------------------------------------------------------------------------------------

void Module::slotPaymentConfirmed()
{
    post(EVENT_SUCCESS);
}

void Module::slotWidgetCancel()
{
    post(EVENT_CANCEL);
}

void Module::slotSetBonusAmount(const Currency &value)
{
    // The value only decides whether there is a payment to make; the amount sent is read from the
    // data source in buildPaymentRequest.
    if (value.value() != 0) {
        post(EVENT_CONFIRM_PAYMENT);
        return;
    }
    // With zero there is nothing to ask the service, so the step is finished here without a
    // request: done, saved, back to page 0 and reported to the engine.
    m_paymentText.clear();
    m_data.setPaymentDone(true);
    save();
    showPage(0);
    emit signalFinishPayment(m_data.bonusAmount());
}

QString Module::missingAnswerList() const
{
    // Compares the request last built with the answer last received, so m_request must not be
    // rebuilt while an exchange is running. Confirmations and cancellations are not listed, as
    // they go through the unsent queue.
    const struct { bool asked; bool answered; const QString &name; } lists[] = {
        {!m_request.balances.isEmpty(), !m_response.balances.isEmpty(), m_response.balances.name},
        {!m_request.directDiscounts.isEmpty(), !m_response.directDiscounts.isEmpty(),
         m_response.directDiscounts.name},
        {!m_request.availableAmounts.isEmpty(), !m_response.availableAmounts.isEmpty(),
         m_response.availableAmounts.name},
        {!m_request.payments.isEmpty(), !m_response.payments.isEmpty(), m_response.payments.name},
        {!m_request.discounts.isEmpty(), !m_response.discounts.isEmpty(), m_response.discounts.name},
        {!m_request.refunds.isEmpty(), !m_response.refunds.isEmpty(), m_response.refunds.name},
    };
    for (const auto &l : lists) {
        if (l.asked && !l.answered)
            return l.name;
    }
    return QString();
}

void Module::slotRequestFinished(const RootResponse &response, ErrorType error)
{
    if (m_aborting)
        return;
    // An outcome reported while the dialogue is still handling the event
    // that sent the request waits until the state has changed.
    if (m_inEvent) {
        // The answer is captured by copy, because the references are no longer valid when the
        // queued call runs. With this as the context object, the call is dropped if the module is
        // destroyed first.
        QMetaObject::invokeMethod(
            this, [this, response, error] { slotRequestFinished(response, error); }, Qt::QueuedConnection);
        return;
    }
    // Stored before the event is posted, since the apply methods called during that event read the
    // answer from here.
    m_response = response;
    if (error == SUCCESS) {
        // A success that does not carry the answer the request asked for
        // cannot be applied: it is a fault of the exchange.
        const QString missing = missingAnswerList();
        if (!missing.isEmpty()) {
            m_answerError = tr("Ответ сервиса не содержит списка %1").arg(missing);
            // The controller then takes the same path as for a failed exchange, and errorString
            // returns the text set above.
            error = TRANSPORT_ERROR;
        }
    }
    // Indexed by the numeric value of ErrorType, so the order must follow that enumeration; a new
    // error kind needs an entry here and a wider range check below.
    static const EventId events[] = {EVENT_SUCCESS, EVENT_TIMEOUT_ERROR, EVENT_CONNECTION_ERROR,
                                     EVENT_TRANSPORT_ERROR, EVENT_LOGICAL_ERROR, EVENT_UNKNOWN_ERROR};
    const int index = int(error);
    if (index < 0 || index > 5)
        return;
    post(events[index]);
}

bool Module::post(EventId event)
{
    // Events can be posted from within an event. Only the outermost call clears the flag, so an
    // outcome arriving after an inner event has returned is still deferred until the outer one has
    // finished.
    const bool outer = !m_inEvent;
    m_inEvent = true;
    const bool handled = m_controller.processEvent(event);
    if (outer)
        m_inEvent = false;
    // False tells the caller that the controller did not take the event; requestDiscount passes
    // this on to the engine.
    return handled;
}

void Module::save()
{
    m_storage->save();
}

} // namespace loymax
