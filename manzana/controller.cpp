/*
 * Runs the loyalty dialogue as a state machine. An event enters through processEvent() and goes to
 * the current state's handleEvent(), which calls operations on the controller, names the following
 * state with next() and returns whether it used the event. Entering a state shows its page. The
 * usual road is balance, perhaps a card verification, then the soft cheque, perhaps with a coupon
 * review; fiscal cheques, returns and card changes start from the passive state on their own. A
 * lost connection puts the request off, except for balance refusals and card changes, which end in
 * a message.
 */
#include "manzana/controller.h"

#include "core/logwriter.h"

#include <QCoreApplication>

namespace manzana {

namespace {

// One translation context for the texts of all the states.
QString tr(const char *text)
{
    return QCoreApplication::translate("manzana::Controller", text);
}

// Begins with a colon because offline() appends it to the sentence that names the failed request.
const char *const kOffline = ":\nнет связи, операция начисления бонусов будет произведена позже.\n"
                             "Если покупатель предъявлял купоны верните их покупателю.";

void trace(const char *function)
{
    logMessage(QStringLiteral("ManzanaFSM"), LOG_DEBG, QStringLiteral("%1; ").arg(QLatin1String(function)),
               QLatin1String(function));
}

// The offline road of the balance, soft and fiscal cheque states.
void offline(Controller *c, const char *what)
{
    // The message and the flags are set before the move to the message state, so they are in place
    // when its page appears.
    c->setMessage(tr(what) + QString::fromUtf8(kOffline));
    c->fillWidget(false);
    c->commitBonusAmount(false);
    c->setDelayedRequest(true);
    c->next(STATE_MESSAGE);
}

// started is the result of a request the caller has already launched; this only picks the state
// that follows. A request that did not start ends in the message state with the refused text.
void start(Controller *c, bool started, StateId target, const char *refused)
{
    if (started)
        c->next(target);
    else
        c->fail(tr(refused));
}

} // namespace

Controller::Controller(DialogueOperations *module)
    : DialogueController(this, module, QStringLiteral("ManzanaFSM"), QStringLiteral("manzana::Controller"))
{
    // The registered names need not match the classes: MessageState goes by "ErrorMessageState"
    // and UserVerificationState by "CardVerificationState".
    addState<PassiveState>(STATE_PASSIVE, QStringLiteral("PassiveState"));
    addState<MessageState>(STATE_MESSAGE, QStringLiteral("ErrorMessageState"));
    addState<RequestBalanceState>(STATE_REQUEST_BALANCE, QStringLiteral("RequestBalanceState"));
    addState<RequestChequeState>(STATE_REQUEST_CHEQUE, QStringLiteral("RequestChequeState"));
    addState<RequestChequeFiscalState>(STATE_REQUEST_CHEQUE_FISCAL, QStringLiteral("RequestChequeFiscalState"));
    addState<UserVerificationState>(STATE_USER_VERIFICATION, QStringLiteral("CardVerificationState"));
    addState<RequestReturnState>(STATE_REQUEST_RETURN, QStringLiteral("RequestReturnState"));
    addState<CouponsState>(STATE_COUPONS, QStringLiteral("CouponsState"));
    addState<CashierMessageState>(STATE_CASHIER_MESSAGE, QStringLiteral("CashierMessageState"));
    // The card change reports the return's name.
    addState<RequestCardChangeState>(STATE_REQUEST_CARDCHANGE, QStringLiteral("RequestReturnState"));
    // Started last, when every state is registered.
    m_context.start();
}

QString Controller::eventName(int event)
{
    // Looked up by the event's number, so the names must stay in the order of EventId.
    static const char *const names[] = {
        "EVENT_NO_ERROR",     "EVENT_CONNECTION_ERROR", "EVENT_TRANSPORT_ERROR",    "EVENT_LOGICAL_ERROR",
        "EVENT_NEED_REPEAT",  "EVENT_UNKNOWN_ERROR",    "EVENT_ENTER",              "EVENT_CANCEL",
        "EVENT_REQUEST_BALANCE", "EVENT_REQUEST_CHEQUE", "EVENT_REQUEST_CHEQUE_FISCAL", "EVENT_REQUEST_RETURN",
        "EVENT_REQUEST_CARDCHANGE"};
    return eventNameOf(names, event);
}

bool Controller::processEvent(EventId event, const QString &value)
{
    return dispatch(event, &value);
}

// Sets a text and moves to the message state, nothing more, so it also serves for a message of
// success.
void Controller::fail(const QString &text)
{
    setMessage(text);
    next(STATE_MESSAGE);
}

// --- entry actions ----------------------------------------------------------

void PassiveState::onEnter() { owner()->showPage(0); }
// Page 2 is shared with CashierMessageState, which calls showCashierMessage() before showing it.
void MessageState::onEnter() { owner()->showPage(2); }

void RequestBalanceState::onEnter()
{
    owner()->showProgress(tr("Выполняется запрос баланса..."));
    owner()->showPage(1);
}

void RequestChequeState::onEnter()
{
    owner()->showProgress(tr("Выполняется запрос мягкого чека..."));
    owner()->showPage(1);
}

void RequestChequeFiscalState::onEnter()
{
    owner()->showProgress(tr("Выполняется запрос фискального чека..."));
    owner()->showPage(1);
}

void UserVerificationState::onEnter() { owner()->showPage(3); }

void RequestReturnState::onEnter()
{
    owner()->showProgress(tr("Выполняется запрос на возврат..."));
    owner()->showPage(1);
}

void CouponsState::onEnter()
{
    owner()->enterCouponsReview();
    owner()->showPage(4);
}

void CashierMessageState::onEnter()
{
    owner()->showCashierMessage();
    owner()->showPage(2);
}

void RequestCardChangeState::onEnter()
{
    owner()->showProgress(tr("Выполняется запрос замены карты..."));
    owner()->showPage(1);
}

// --- event handlers ---------------------------------------------------------

bool PassiveState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_CANCEL:
        c->finishProcess();
        return true;
    case EVENT_REQUEST_BALANCE:
        start(c, c->startBalanceRequest(), STATE_REQUEST_BALANCE, "Ошибка запуска процесса запроса баланса.");
        return true;
    case EVENT_REQUEST_CHEQUE:
        trace("manzana::PassiveState::processEvent");
        start(c, c->startSoftChequeRequest(), STATE_REQUEST_CHEQUE, "Ошибка запуска процесса запроса мягкого чека.");
        return true;
    case EVENT_REQUEST_CHEQUE_FISCAL:
        start(c, c->startFiscalChequeRequest(), STATE_REQUEST_CHEQUE_FISCAL,
              "Ошибка запуска процесса запроса фискального чека.");
        return true;
    case EVENT_REQUEST_RETURN:
        // A return is sent by the same operation as a fiscal cheque; only the state that waits for
        // the answer differs, and with it the texts and the handling of errors.
        start(c, c->startFiscalChequeRequest(), STATE_REQUEST_RETURN, "Ошибка запуска процесса запроса возврата.");
        return true;
    case EVENT_REQUEST_CARDCHANGE:
        start(c, c->startCardChangeRequest(), STATE_REQUEST_CARDCHANGE, "Ошибка запуска запроса замены карты .");
        return true;
    default:
        return false;
    }
}

bool MessageState::handleEvent(const EventId &event, const void *)
{
    if (event != EVENT_CANCEL)
        return false;
    // Passive before finishProcess(), so the machine is ready for a new request by the time the
    // process ends.
    owner()->next(STATE_PASSIVE);
    owner()->finishProcess();
    return true;
}

bool RequestBalanceState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_NO_ERROR:
        // The response is applied before the checks that follow. A forbidden card status stops
        // with a message, a needed identification waits in the verification state, and otherwise
        // the soft cheque is requested at once, without any action by the cashier.
        c->applyBalanceResponse();
        if (!c->cardStatusAllowed()) {
            c->fail(tr("Операция запрещена по статусу карты."));
        } else if (c->identificationRequired()) {
            c->sendIdentificationRequest();
            c->next(STATE_USER_VERIFICATION);
        } else {
            start(c, c->startSoftChequeRequest(), STATE_REQUEST_CHEQUE, "Ошибка запуска процесса запроса баланса.");
        }
        return true;
    case EVENT_CONNECTION_ERROR:
    case EVENT_TRANSPORT_ERROR:
        offline(c, "Ошибка в процессе запроса баланса");
        return true;
    // There is no amount to lower in a balance request, so NEED_REPEAT is treated as a refusal.
    case EVENT_LOGICAL_ERROR:
    case EVENT_NEED_REPEAT:
        c->fail(tr("Ошибка в процессе запроса баланса:\n%1").arg(c->lastErrorText()));
        return true;
    case EVENT_UNKNOWN_ERROR:
        c->fail(tr("Ошибка в процессе запроса баланса."));
        return true;
    case EVENT_CANCEL:
        // The move comes before cancelRequest(), so that an error event from the cancelled request
        // would meet PassiveState, which ignores it, and not the offline branch above.
        c->next(STATE_PASSIVE);
        c->cancelRequest();
        c->finishProcess();
        return true;
    default:
        return false;
    }
}

bool RequestChequeState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_NO_ERROR:
        // The result is taken and copied before the widget is filled and the coupons are checked.
        // Inapplicable coupons lead to the review; without them the dialogue is back at rest.
        c->takeSoftChequeResult();
        c->copySoftChequeResult();
        c->fillWidget(false);
        c->next(c->hasInapplicableCoupons() ? STATE_COUPONS : STATE_PASSIVE);
        return true;
    case EVENT_CONNECTION_ERROR:
    case EVENT_TRANSPORT_ERROR:
        offline(c, "Ошибка в процессе запроса мягкого чека");
        return true;
    case EVENT_LOGICAL_ERROR:
        c->fail(tr("Ошибка в процессе запроса мягкого чека:\n%1").arg(c->lastErrorText()));
        return true;
    case EVENT_NEED_REPEAT:
        // The answer is taken first and the cheque is then prepared again from it. The new request
        // re-enters this same state, so its answer is handled like the first one.
        c->takeSoftChequeResult();
        c->prepareChequeRepeat();
        start(c, c->startSoftChequeRequest(), STATE_REQUEST_CHEQUE, "Ошибка запуска процесса запроса мягкого чека.");
        return true;
    case EVENT_UNKNOWN_ERROR:
        c->fail(tr("Ошибка в процессе запроса мягкого чека."));
        return true;
    case EVENT_CANCEL:
        c->next(STATE_PASSIVE);
        c->cancelRequest();
        c->finishProcess();
        return true;
    default:
        return false;
    }
}

// Cancel has no case here and returns false: once a fiscal cheque is on its way, the dialogue
// waits for its result.
bool RequestChequeFiscalState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_NO_ERROR:
        c->fillWidget(true);
        // Committed with true only on this success; offline() commits with false and marks the
        // request as delayed.
        c->commitBonusAmount(true);
        c->next(c->hasCashierMessage() ? STATE_CASHIER_MESSAGE : STATE_PASSIVE);
        return true;
    case EVENT_CONNECTION_ERROR:
    case EVENT_TRANSPORT_ERROR:
        offline(c, "Ошибка в процессе запроса фискального чека");
        return true;
    case EVENT_LOGICAL_ERROR:
    case EVENT_NEED_REPEAT:
        c->fail(tr("Ошибка в процессе запроса фискального чека:\n%1").arg(c->lastErrorText()));
        return true;
    case EVENT_UNKNOWN_ERROR:
        c->fail(tr("Ошибка в процессе запроса фискального чека."));
        return true;
    default:
        return false;
    }
}

bool UserVerificationState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_REQUEST_CHEQUE:
        // The event means that the identification went well, and the dialogue goes on with the
        // soft cheque that RequestBalanceState held back.
        start(c, c->startSoftChequeRequest(), STATE_REQUEST_CHEQUE, "Ошибка запуска процесса запроса мягкого чека.");
        return true;
    case EVENT_CANCEL:
        c->next(STATE_PASSIVE);
        c->cancelRequest();
        // Answers the identification request that RequestBalanceState sent.
        c->sendIdentificationReject();
        return true;
    default:
        return false;
    }
}

bool RequestReturnState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_NO_ERROR:
        // Unlike a fiscal cheque, a successful return ends in the message state, so
        // finishProcess() runs when the cashier closes the message with Cancel.
        c->setMessage(tr("Запрос на возврат успешно выполнен."));
        c->fillWidget(true);
        c->commitBonusAmount(true);
        c->next(STATE_MESSAGE);
        return true;
    case EVENT_CONNECTION_ERROR:
    case EVENT_TRANSPORT_ERROR:
        // Does not use offline(): the text has no sentence about coupons, and the bonus amount is
        // not committed here.
        c->setMessage(tr("Ошибка в процессе запроса возврата:\nнет связи, операция начисления будет произведена позже."));
        c->fillWidget(false);
        c->setDelayedRequest(true);
        c->next(STATE_MESSAGE);
        return true;
    case EVENT_LOGICAL_ERROR:
    case EVENT_NEED_REPEAT:
        // For a return the widget is filled even when the request is refused; the other request
        // states go straight to the message.
        c->fillWidget(false);
        c->fail(tr("Ошибка в процессе запроса возврата:\n%1").arg(c->lastErrorText()));
        return true;
    case EVENT_UNKNOWN_ERROR:
        c->fillWidget(false);
        c->fail(tr("Ошибка в процессе запроса возврата."));
        return true;
    default:
        return false;
    }
}

bool CouponsState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_ENTER:
        trace("manzana::CouponsState::processEvent");
        // Enter drops the inapplicable coupons and asks for the soft cheque again. If the new
        // answer finds others, RequestChequeState leads back here.
        c->leaveCouponsReview();
        c->dropInapplicableCoupons();
        start(c, c->startSoftChequeRequest(), STATE_REQUEST_CHEQUE, "Ошибка запуска процесса запроса мягкого чека.");
        return true;
    case EVENT_CANCEL:
        // Cancel gives up the coupons and the whole process, whereas Enter goes on with those that
        // remain.
        c->clearCoupons();
        c->cancelRequest();
        c->finishProcess();
        c->leaveCouponsReview();
        c->next(STATE_PASSIVE);
        return true;
    default:
        return false;
    }
}

bool CashierMessageState::handleEvent(const EventId &event, const void *)
{
    // Entered only after a successful fiscal cheque, whose bonus is already committed, so Enter
    // and Cancel do the same and there is nothing left to undo.
    if (event != EVENT_ENTER && event != EVENT_CANCEL)
        return false;
    owner()->next(STATE_PASSIVE);
    return true;
}

bool RequestCardChangeState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    switch (event) {
    case EVENT_NO_ERROR:
        // fail() only shows the text in the message state, so success goes through it too.
        c->fail(tr("Запрос замены карты успешно выполнен."));
        return true;
    // A card change is not put off for later: a lost connection is reported like a refusal, with
    // the last error's text, and no delayed request is set.
    case EVENT_CONNECTION_ERROR:
    case EVENT_TRANSPORT_ERROR:
    case EVENT_LOGICAL_ERROR:
    case EVENT_NEED_REPEAT:
        c->fail(tr("Ошибка в процессе запроса замены карты:\n%1").arg(c->lastErrorText()));
        return true;
    case EVENT_UNKNOWN_ERROR:
        c->fail(tr("Ошибка в процессе запроса замены карты."));
        return true;
    default:
        return false;
    }
}

} // namespace manzana
