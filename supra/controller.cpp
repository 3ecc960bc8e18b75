/*
 * Defines what each state of the points dialogue does on entry and on each event. Entry actions
 * mostly choose the page; handlers call DialogueOperations and name the following state with
 * next(). A payment runs from the card page through the balance request to the amount page, then
 * through the payment request and back to the amount page. A handler returns true if it took the
 * event and false if the event means nothing in that state.
 */
#include "supra/controller.h"

#include "core/logwriter.h"

#include <QCoreApplication>

namespace supra {

namespace {

// Keeps the dialogue's texts in one translation context, supra::Controller; under another context
// name their translations would not be found.
QString tr(const char *text)
{
    return QCoreApplication::translate("supra::Controller", text);
}

const char *const kUnavailable = "Сервис СУПРА временно недоступен, попробуйте повторить операцию через минуту.";

// The failure messages of a balance or payment request; the outcome picks
// which of them the page shows.
bool requestFailed(Controller *c, EventId event, const char *withText, const char *plain)
{
    DialogueOperations *m = c->module();
    switch (event) {
    case EVENT_TIMEOUT_ERROR:
    case EVENT_CONNECTION_ERROR:
    case EVENT_TRANSPORT_ERROR:
        m->setMessage(tr(withText).arg(m->lastError()));
        m->setMessage(tr(kUnavailable));
        break;
    // A logical error gets only the message with lastError(), without the text about the service
    // being unavailable.
    case EVENT_LOGICAL_ERROR:
        m->setMessage(tr(withText).arg(m->lastError()));
        break;
    case EVENT_UNKNOWN_ERROR:
        m->setMessage(tr(plain));
        break;
    // Other events set no message and change no state, so a caller may use this as its default
    // branch.
    default:
        return false;
    }
    c->next(STATE_MESSAGE);
    return true;
}

} // namespace

// Every state that next() can name is registered before start(). A new state needs an id, an
// addState here and an FSM_DIALOGUE_STATE in the header.
Controller::Controller(DialogueOperations *module)
    : DialogueController(this, module, QStringLiteral("SupraFSM"), QStringLiteral("supra::Controller"))
{
    addState<PassiveState>(STATE_PASSIVE, QStringLiteral("PassiveState"));
    addState<MessageState>(STATE_MESSAGE, QStringLiteral("MessageState"));
    addState<AuthState>(STATE_AUTH, QStringLiteral("AuthState"));
    addState<RequestBalanceState>(STATE_REQUEST_BALANCE, QStringLiteral("RequestBalanceState"));
    addState<InputAmountState>(STATE_INPUT_AMOUNT, QStringLiteral("InputAmountState"));
    addState<RequestPaymentState>(STATE_REQUEST_PAYMENT, QStringLiteral("RequestPaymentState"));
    addState<RequestRefundState>(STATE_REQUEST_REFUND, QStringLiteral("RequestRefundState"));
    addState<FinishProcess>(STATE_FINISH_PROCESS, QStringLiteral("FinishProcess"));
    m_context.start();
}

QString Controller::eventName(int event)
{
    // One name per event in the order of EventId, whose values start at 1: the ninth name belongs
    // to EVENT_CANCEL = 9. A new event has to be added in both places.
    static const char *const names[] = {
        "EVENT_SUCCESS",       "EVENT_DENIED",           "EVENT_TIMEOUT_ERROR",   "EVENT_CONNECTION_ERROR",
        "EVENT_TRANSPORT_ERROR", "EVENT_LOGICAL_ERROR",  "EVENT_UNKNOWN_ERROR",   "EVENT_ENTER",
        "EVENT_CANCEL",        "EVENT_AUTH",             "EVENT_REQUEST_BALANCE", "EVENT_REQUEST_PAYMENT",
        "EVENT_REQUEST_REFUND", "EVENT_FINISH_PROCESS"};
    return eventNameOf(names, event);
}

bool Controller::processEvent(EventId event)
{
    // Events carry no data, which is why the handlers leave their second parameter unnamed.
    return dispatch(event, nullptr);
}

// --- entry actions ----------------------------------------------------------

void PassiveState::onEnter()
{
    DialogueOperations *m = owner()->module();
    m->showPage(PAGE_CARD);
    // The value comes from the second argument of next(). Any value other than these two only
    // shows the card page.
    if (value() == ENTRY_FINISH) {
        m->finishProcess();
    } else if (value() == ENTRY_RESET_AND_FINISH) {
        // The reset comes before finishProcess(), so the data is already reset when the process is
        // ended.
        m->reset();
        m->finishProcess();
    }
}

void MessageState::onEnter() { owner()->module()->showPage(PAGE_MESSAGE); }
void AuthState::onEnter() { owner()->module()->showPage(PAGE_AUTH); }
void InputAmountState::onEnter() { owner()->module()->showPage(PAGE_AMOUNT); }

void RequestBalanceState::onEnter()
{
    // Entry only sets the text and shows the wait page; the request was already started by the
    // handler that led here. The payment and refund states work the same way.
    owner()->module()->setWaitText(tr("Выполняется запрос информации о балансе..."));
    owner()->module()->showPage(PAGE_WAIT);
}

void RequestPaymentState::onEnter()
{
    owner()->module()->setWaitText(tr("Выполняется запрос оплаты баллами..."));
    owner()->module()->showPage(PAGE_WAIT);
}

void RequestRefundState::onEnter()
{
    owner()->module()->setWaitText(tr("Выполняется запрос отмены оплаты баллами..."));
    owner()->module()->showPage(PAGE_WAIT);
}

void FinishProcess::onEnter()
{
    owner()->module()->showPage(PAGE_CARD);
    owner()->module()->finishProcess();
}

// --- event handlers ---------------------------------------------------------

bool PassiveState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    DialogueOperations *m = c->module();
    switch (event) {
    case EVENT_CANCEL:
        // Ends the process without a change of state, as the dialogue is already passive.
        m->finishProcess();
        return true;
    case EVENT_AUTH:
        c->next(STATE_AUTH);
        return true;
    case EVENT_REQUEST_BALANCE:
        // The request starts while this state is still current, and PassiveState handles no
        // outcomes. Client therefore holds back an outcome raised inside startExchange until after
        // this event, when RequestBalanceState can take it.
        m->requestBalance();
        c->next(STATE_REQUEST_BALANCE);
        return true;
    case EVENT_REQUEST_PAYMENT:
        m->requestPayment();
        c->next(STATE_REQUEST_PAYMENT);
        return true;
    case EVENT_REQUEST_REFUND:
        m->requestRefund();
        c->next(STATE_REQUEST_REFUND);
        return true;
    default:
        return false;
    }
}

// Enter and Cancel both close the message and finish the process; there is no way from here back
// to the failed step.
bool MessageState::handleEvent(const EventId &event, const void *)
{
    if (event != EVENT_ENTER && event != EVENT_CANCEL)
        return false;
    owner()->next(STATE_PASSIVE, ENTRY_FINISH);
    return true;
}

bool AuthState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_CANCEL:
        // Goes back to the card page without asking for a finish, unlike Cancel on the amount
        // page.
        c->next(STATE_PASSIVE);
        return true;
    case EVENT_REQUEST_BALANCE:
        c->module()->requestBalance();
        c->next(STATE_REQUEST_BALANCE);
        return true;
    default:
        return false;
    }
}

bool RequestBalanceState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_SUCCESS:
        // The reply is taken over before the state changes, so the amount page is entered with the
        // balance already updated.
        c->module()->dumpReply();
        c->module()->updateBalance();
        c->next(STATE_INPUT_AMOUNT);
        return true;
    case EVENT_CANCEL:
        // Client reports a cancelled exchange only later. By then PassiveState is current and
        // returns false for the error, so no failure message appears.
        c->module()->cancelRequest();
        c->next(STATE_PASSIVE, ENTRY_FINISH);
        return true;
    default:
        return requestFailed(c, event, "Ошибка в процессе запроса информации о балансе:\n%1",
                             "Ошибка в процессе запроса информации о балансе.");
    }
}

// Entered after the balance and again after a successful payment, so Cancel is also the way out
// once the points are paid.
bool InputAmountState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_CANCEL:
        c->next(STATE_PASSIVE, ENTRY_FINISH);
        return true;
    case EVENT_REQUEST_PAYMENT:
        c->module()->requestPayment();
        c->next(STATE_REQUEST_PAYMENT);
        return true;
    default:
        return false;
    }
}

// Cancel is not handled: requestFailed returns false for it, so the wait goes on until the payment
// has an outcome.
bool RequestPaymentState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    if (event == EVENT_SUCCESS) {
        c->module()->dumpReply();
        c->module()->updatePayment();
        c->next(STATE_INPUT_AMOUNT);
        return true;
    }
    return requestFailed(c, event, "Ошибка в процессе запроса оплаты баллами:\n%1",
                         "Ошибка в процессе запроса оплаты баллами.");
}

// Success and the five listed errors all end in a reset and a finish, and failures show no message
// page. Only success runs updateRefund(). Cancel is left unhandled, as for a payment.
bool RequestRefundState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_SUCCESS:
        c->module()->dumpReply();
        c->module()->updateRefund();
        c->next(STATE_PASSIVE, ENTRY_RESET_AND_FINISH);
        return true;
    case EVENT_TIMEOUT_ERROR:
    case EVENT_CONNECTION_ERROR:
    case EVENT_TRANSPORT_ERROR:
    case EVENT_LOGICAL_ERROR:
    case EVENT_UNKNOWN_ERROR:
        c->next(STATE_PASSIVE, ENTRY_RESET_AND_FINISH);
        return true;
    default:
        return false;
    }
}

// Takes every event without acting on it, so no event moves the dialogue out of this state.
bool FinishProcess::handleEvent(const EventId &, const void *)
{
    return true;
}

} // namespace supra
