/*
 * Drives the dialogue as a state machine: an event reaches the current state, which calls the
 * module through the Controller and names the next state. Requests started by the user come from
 * the passive state's table, and RequestState then waits for the answer as an event. The small
 * done and failed functions hold what differs between requests, so the nine request classes are
 * only constructors. The second argument of next() is read by the entered state as value();
 * STATE_FINISH_PROCESS there makes the passive state end the process on entry.
 */
#include "loymax/controller.h"

#include "core/logwriter.h"

#include <QCoreApplication>

namespace loymax {

namespace {

QString tr(const char *text)
{
    // The context name is the key of the translations, shared by the table, the states and the
    // done functions; changing it loses the translated texts.
    return QCoreApplication::translate("loymax::Controller", text);
}

// The passive state's request events: the state each starts and the text of
// a start that failed.
struct PassiveRequest
{
    EventId event;
    StateId target;
    const char *refused;
};

// Searched by event in PassiveState and by target in refusedText. Each event and each target
// occurs once; with a duplicate the first row would win.
const PassiveRequest kPassiveRequests[] = {
    {EVENT_REQUEST_BALANCE, STATE_REQUEST_BALANCE, "Ошибка запуска процесса запроса информации о балансе."},
    {EVENT_REQUEST_DIRECT_DISCOUNT, STATE_REQUEST_DIRECT_DISCOUNT,
     "Ошибка запуска процесса запроса расчета прямой скидки."},
    {EVENT_REQUEST_DISCOUNT, STATE_REQUEST_DISCOUNT, "Ошибка запуска процесса запроса информации о скидке."},
    {EVENT_REQUEST_PAYMENT, STATE_REQUEST_PAYMENT, "Ошибка запуска процесса запроса оплаты баллами."},
    {EVENT_REQUEST_AVIABLE_AMOUNT, STATE_REQUEST_AVAILABLE_AMOUNT,
     "Ошибка запуска процесса запроса максимальной суммы для оплаты баллами."},
    {EVENT_REQUEST_DEPOSIT, STATE_REQUEST_DEPOSIT, "Ошибка запуска процесса запроса пополнения карты."},
    {EVENT_REQUEST_REFUND, STATE_REQUEST_REFUND, "Ошибка запуска процесса запроса на возврат товара."},
    {EVENT_REQUEST_CARD_REPLACE, STATE_REQUEST_CARD_REPLACE, "Ошибка запуска процесса запроса на замену карты."},
    {EVENT_REQUEST_DISCOUNT_CALCULATE, STATE_REQUEST_DISCOUNT_CALCULATE,
     "Ошибка запуска процесса запроса правил расчета скидки."},
};

const char *refusedText(StateId target)
{
    // For requests started from another state's code, which know their target but have no table
    // row at hand. A target outside the table gives an empty text.
    for (const PassiveRequest &r : kPassiveRequests) {
        if (r.target == target)
            return r.refused;
    }
    return "";
}

// What a successful answer does in each request state.
void balanceDone(Controller *c)
{
    // First link of a chain: one EVENT_REQUEST_BALANCE runs balance, direct discount and available
    // amount in turn before the passive state returns. Each answer is applied before the next
    // request is built, so the builder works on the updated module.
    c->applyBalance();
    c->prepareDirectDiscountRequest();
    c->startRequest(STATE_REQUEST_DIRECT_DISCOUNT, tr(refusedText(STATE_REQUEST_DIRECT_DISCOUNT)));
}

void directDiscountDone(Controller *c)
{
    c->applyDirectDiscount();
    c->prepareAvailableAmountRequest();
    c->startRequest(STATE_REQUEST_AVAILABLE_AMOUNT, tr(refusedText(STATE_REQUEST_AVAILABLE_AMOUNT)));
}

void availableAmountDone(Controller *c)
{
    // End of the chain. No value is passed, so the passive state shows page 0 and the dialogue
    // stays open.
    c->applyAvailableAmount();
    c->next(STATE_PASSIVE);
}

void paymentDone(Controller *c)
{
    // A payment leaves the dialogue open as well: the cashier returns to page 0 instead of
    // finishing.
    c->applyPayment();
    c->next(STATE_PASSIVE);
}

void discountDone(Controller *c)
{
    // The discount is applied before the cheque is closed, and the process ends only after both,
    // on entry to the passive state.
    c->applyDiscount();
    c->closeCheque();
    c->next(STATE_PASSIVE, STATE_FINISH_PROCESS);
}

void refundDone(Controller *c)
{
    c->applyRefund();
    c->refundCheque();
    c->next(STATE_PASSIVE, STATE_FINISH_PROCESS);
}

// For deposit, card replacement and discount calculation: nothing of the answer is applied here,
// the process just ends.
void finishDone(Controller *c) { c->next(STATE_PASSIVE, STATE_FINISH_PROCESS); }

// These run before the error message is shown and have the module write the text of the failed
// operation. The discount request uses the accrual text, reached through writeDepositText.
void paymentFailed(Controller *c) { c->writePaymentText(false); }
void discountFailed(Controller *c) { c->writeDepositText(false); }
void refundFailed(Controller *c) { c->writeRefundText(false); }

} // namespace

Controller::Controller(DialogueOperations *module)
    : DialogueController(this, module, QStringLiteral("LoymaxFSM"), QStringLiteral("loymax::Controller"))
{
    // Every StateId gets its state here, before start(). A new state needs its id, its class and a
    // line in this list.
    addState<PassiveState>(STATE_PASSIVE, QStringLiteral("PassiveState"));
    addState<MessageState>(STATE_MESSAGE, QStringLiteral("MessageState"));
    addState<ConfirmPaymentState>(STATE_CONFIRM_PAYMENT, QStringLiteral("ConfirmPaymentState"));
    addState<RequestBalanceState>(STATE_REQUEST_BALANCE, QStringLiteral("RequestBalanceState"));
    addState<RequestDirectDiscountState>(STATE_REQUEST_DIRECT_DISCOUNT, QStringLiteral("RequestDirectDiscountState"));
    addState<RequestDiscountState>(STATE_REQUEST_DISCOUNT, QStringLiteral("RequestDiscountState"));
    addState<RequestPaymentState>(STATE_REQUEST_PAYMENT, QStringLiteral("RequestPaymentState"));
    addState<RequestAvailableAmountState>(STATE_REQUEST_AVAILABLE_AMOUNT,
                                          QStringLiteral("RequestAvailableAmountState"));
    addState<RequestDepositState>(STATE_REQUEST_DEPOSIT, QStringLiteral("RequestDepositState"));
    addState<RequestRefundState>(STATE_REQUEST_REFUND, QStringLiteral("RequestRefundState"));
    addState<RequestCardReplaceState>(STATE_REQUEST_CARD_REPLACE, QStringLiteral("RequestCardReplaceState"));
    addState<RequestDiscountCalculateState>(STATE_REQUEST_DISCOUNT_CALCULATE,
                                            QStringLiteral("RequestDiscountCalculateState"));
    addState<FinishProcess>(STATE_FINISH_PROCESS, QStringLiteral("FinishProcess"));
    m_context.start();
}

QString Controller::eventName(int event)
{
    // The list begins with event 1, as EVENT_UNKNOWN has no name in it. EVENT_CONFIRM_PAYMENT, 9,
    // is therefore at index 8, and a new event must be added at the matching place.
    static const char *const names[] = {
        "EVENT_SUCCESS",
        "EVENT_TIMEOUT_ERROR",
        "EVENT_CONNECTION_ERROR",
        "EVENT_TRANSPORT_ERROR",
        "EVENT_LOGICAL_ERROR",
        "EVENT_UNKNOWN_ERROR",
        "EVENT_ENTER",
        "EVENT_CANCEL",
        "EVENT_CONFIRM_PAYMENT",
        "EVENT_REQUEST_BALANCE",
        "EVENT_REQUEST_DIRECT_DISCOUNT",
        "EVENT_REQUEST_DISCOUNT",
        "EVENT_REQUEST_PAYMENT",
        "EVENT_REQUEST_AVIABLE_AMOUNT",
        "EVENT_REQUEST_DEPOSIT",
        "EVENT_REQUEST_REFUND",
        "EVENT_REQUEST_CONFIRM",
        "EVENT_REQUEST_CANCEL",
        "EVENT_REQUEST_CARD_REPLACE",
        "EVENT_REQUEST_DISCOUNT_CALCULATE",
        "EVENT_CLOSE_CHEQUE",
        "EVENT_FINISH_PROCESS",
    };
    return eventNameOf(names, event);
}

bool Controller::processEvent(EventId event, const QString &text)
{
    // The states get a pointer to this parameter, valid only during the call; none of the handlers
    // below reads it.
    return dispatch(event, &text);
}

void Controller::startRequest(StateId target, const QString &refused)
{
    // The request state is entered only once the request is on its way. After a refusal the
    // message state is entered without a value, so Enter or Cancel there ends the process.
    if (sendRequest()) {
        next(target);
        return;
    }
    setMessage(refused);
    next(STATE_MESSAGE);
}

// --- the states ---------------------------------------------------------------

void PassiveState::onEnter()
{
    owner()->setPage(0);
    // Finishing goes through this state so that the machine already rests in passive when the
    // module is told to finish.
    if (value() == STATE_FINISH_PROCESS)
        owner()->finishProcess();
}

bool PassiveState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    if (event == EVENT_CANCEL) {
        c->finishProcess();
        return true;
    }
    if (event == EVENT_CONFIRM_PAYMENT) {
        c->next(STATE_CONFIRM_PAYMENT);
        return true;
    }
    // Nothing is built here, unlike in the chained requests: the module must hold the prepared
    // request before the event is raised.
    for (const PassiveRequest &r : kPassiveRequests) {
        if (r.event == event) {
            c->startRequest(r.target, tr(r.refused));
            return true;
        }
    }
    // Any other event, such as an EVENT_SUCCESS that arrives with no request waiting, leaves the
    // state as it is.
    return false;
}

void MessageState::onEnter() { owner()->setPage(2); }

bool MessageState::handleEvent(const EventId &event, const void *)
{
    if (event != EVENT_ENTER && event != EVENT_CANCEL)
        return false;
    // A value names the state to go on with: 1 leads back to page 0 with the dialogue open. With 0
    // or STATE_FINISH_PROCESS the passive state is entered and ends the process.
    if (value() != 0 && value() != STATE_FINISH_PROCESS)
        owner()->next(StateId(value()));
    else
        owner()->next(STATE_PASSIVE, STATE_FINISH_PROCESS);
    return true;
}

void ConfirmPaymentState::onEnter() { owner()->setPage(3); }

bool ConfirmPaymentState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    if (event == EVENT_CANCEL) {
        c->next(STATE_PASSIVE);
        return true;
    }
    // Here the event means that the payment was confirmed, not that an answer came. The payment
    // request is built only now, so a cancelled confirmation leaves none behind.
    if (event == EVENT_SUCCESS) {
        c->preparePaymentRequest();
        c->startRequest(STATE_REQUEST_PAYMENT, tr(refusedText(STATE_REQUEST_PAYMENT)));
        return true;
    }
    return false;
}

void FinishProcess::onEnter() { owner()->finishProcess(); }

// Takes every event as handled and does nothing, so no event leads out of this state.
bool FinishProcess::handleEvent(const EventId &, const void *) { return true; }

RequestState::RequestState(StateId id, const QString &name, Controller::ContextType *context, Controller *owner,
                           const Texts &texts, void (*onSuccess)(Controller *), void (*beforeError)(Controller *))
    : DialogueState(id, name, context, owner)
    , m_texts(texts)
    , m_onSuccess(onSuccess)
    , m_beforeError(beforeError)
{
}

void RequestState::onEnter()
{
    // Set before the page is shown, so that it does not appear with the previous request's text.
    owner()->setProgressText(tr(m_texts.progress));
    owner()->setPage(1);
}

bool RequestState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_SUCCESS:
        // The function itself picks the next state, either directly or by starting another
        // request.
        m_onSuccess(c);
        return true;
    case EVENT_CANCEL:
        c->abortRequest();
        c->next(STATE_PASSIVE, STATE_FINISH_PROCESS);
        return true;
    case EVENT_TIMEOUT_ERROR:
    case EVENT_CONNECTION_ERROR:
    case EVENT_TRANSPORT_ERROR:
    case EVENT_LOGICAL_ERROR:
    case EVENT_UNKNOWN_ERROR:
        // May be null, unlike m_onSuccess, which is called unchecked.
        if (m_beforeError)
            m_beforeError(c);
        // A timeout puts the client's text in place of %1, on the line after the colon. An unknown
        // error has no such text and takes the short form.
        c->setMessage(event == EVENT_UNKNOWN_ERROR ? tr(m_texts.shortError)
                                                   : tr(m_texts.error).arg(c->lastError()));
        c->next(STATE_MESSAGE);
        return true;
    default:
        return false;
    }
}

// The subject is joined to its neighbours as adjacent string literals, so it must be a literal
// itself. It appears in both error texts and has to fit grammatically after "Ошибка в процессе".
#define LOYMAX_REQUEST_STATE(Class, progress, subject, success, failure)                                     \
    Class::Class(StateId id, const QString &name, Controller::ContextType *context, Controller *owner)       \
        : RequestState(id, name, context, owner,                                                             \
                       {progress, "Ошибка в процессе " subject ":\n%1", "Ошибка в процессе " subject "."},   \
                       success, failure)                                                                     \
    {                                                                                                        \
    }

// The last two arguments are the success step, required, and the failure step, nullptr where the
// module has no text to write.
LOYMAX_REQUEST_STATE(RequestBalanceState, "Выполняется запрос информации о балансе...",
                     "запроса информации о балансе", balanceDone, nullptr)
LOYMAX_REQUEST_STATE(RequestDirectDiscountState, "Выполняется запрос расчета прямой скидки...",
                     "запроса расчета прямой скидки", directDiscountDone, nullptr)
LOYMAX_REQUEST_STATE(RequestDiscountState, "Выполняется запрос информации о скидке...",
                     "запроса информации о скидке", discountDone, discountFailed)
LOYMAX_REQUEST_STATE(RequestPaymentState, "Выполняется запрос оплаты баллами...", "запроса оплаты баллами",
                     paymentDone, paymentFailed)
LOYMAX_REQUEST_STATE(RequestAvailableAmountState, "Выполняется запрос максимальной суммы для оплаты баллами...",
                     "запроса максимальной суммы для оплаты баллами", availableAmountDone, nullptr)
LOYMAX_REQUEST_STATE(RequestDepositState, "Выполняется запрос пополнения карты...", "запроса пополнения карты",
                     finishDone, nullptr)
LOYMAX_REQUEST_STATE(RequestRefundState, "Выполняется запрос на возврат товара...", "запроса на возврат товара",
                     refundDone, refundFailed)
LOYMAX_REQUEST_STATE(RequestCardReplaceState, "Выполняется запрос на замену карты...", "запроса на замену карты",
                     finishDone, nullptr)
LOYMAX_REQUEST_STATE(RequestDiscountCalculateState, "Выполняется запрос правил расчета скидки...",
                     "запроса правил расчета скидки", finishDone, nullptr)
#undef LOYMAX_REQUEST_STATE

} // namespace loymax
