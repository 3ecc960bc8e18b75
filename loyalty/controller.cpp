/*
 * Drives the loyalty dialogue as a state machine: PassiveState takes a request event, starts the
 * matching call through kStarts and moves to that request's state, which shows a wait page until
 * an outcome or a cancel arrives. handleRequest does the part the request states share and reads
 * kRequests for the texts, the result operation and the way on. States pass each other one int
 * through next(): PassiveState reads it on entry to choose between ending the process and taking
 * the next queued event, MessageState when the message is dismissed. Both tables are indexed by
 * distance from the ping entry, so their row order must follow the enums.
 */
#include "loyalty/controller.h"

#include "core/logwriter.h"

#include <QCoreApplication>

namespace loyalty {

namespace {

// The tables below hold plain source texts, and each is translated here at the moment it is shown.
// Translating them in the table initialisers would come too early, as static data is set up before
// a translator can be installed.
QString tr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

using Result = void (Controller::*)(bool);

// What one request state shows and where its outcomes lead.
struct RequestRoad
{
    StateId id;
    const char *progress;
    const char *errorTitle;
    // Value handed to MessageState with the error text, so it takes effect only once the cashier
    // dismisses the message. STATE_PASSIVE, which several commits use, leads back to the queue: a
    // failed commit does not keep the events behind it from being taken up.
    int errorValue;
    Result result;       // reports the outcome; none for ping and balance
    bool cancellable;    // the cashier may leave while the call runs
    // Goes to PassiveState directly, without a message between. STATE_CLOSE_CHEQUE ends in
    // finishProcess(true), STATE_FINISH_PROCESS in finishProcess(false), and 0 goes on with the
    // queue. It is read only where cancellable is true; the other rows just carry 0.
    int cancelValue;     // PassiveState's value after a cancel
};

// One row for each request state, in StateId order from STATE_REQUEST_PING on; a new state needs
// its row at the matching place. A null result means that the shared path reports nothing to the
// module. That also holds for the gift-card sale, whose state reports its outcome itself:
// finishAddGiftCards returns a value and so does not fit the Result type.
const RequestRoad kRequests[] = {
    {STATE_REQUEST_PING, "Выполняется запрос проверки связи...", "Ошибка в процессе запроса проверки связи", 0,
     nullptr, true, STATE_FINISH_PROCESS},
    {STATE_REQUEST_BALANCE_INFO, "Выполняется запрос информации о балансе...",
     "Ошибка в процессе запроса информации о балансе", 0, nullptr, true, STATE_FINISH_PROCESS},
    {STATE_REQUEST_NEW_BARCODE_FOR_DISCOUNT, "Выполняется запрос нового штрих-кода для скидки...",
     "Ошибка в процессе запроса нового штрих-кода для скидки", STATE_CLOSE_CHEQUE,
     &Controller::finishNewBarcodeForDiscount, true, STATE_CLOSE_CHEQUE},
    {STATE_REQUEST_DISCOUNT_BY_BARCODE, "Выполняется запрос скидки по штрих-коду...",
     "Ошибка в процессе запроса скидки по штрих-коду", 0, &Controller::finishDiscountByBarcode, true,
     STATE_FINISH_PROCESS},
    {STATE_REQUEST_DISCOUNT_BY_BARCODE_COMMIT, "Выполняется запрос подтверждения скидки по штрих-коду...",
     "Ошибка в процессе запроса подтверждения скидки по штрих-коду", STATE_PASSIVE,
     &Controller::finishDiscountByBarcodeCommit, false, 0},
    {STATE_REQUEST_ROULETTE_SALE_PERCENT, "Выполняется запрос скидки \"Сюрприз\"...",
     "Ошибка в процессе запроса скидки \"Сюрприз\"", STATE_CLOSE_CHEQUE, &Controller::finishRouletteSalePercent,
     true, STATE_CLOSE_CHEQUE},
    {STATE_REQUEST_AVALIABLE_POINT, "Выполняется запрос доступных баллов...",
     "Ошибка в процессе запроса доступных баллов", STATE_CLOSE_CHEQUE, &Controller::finishAvaliablePoint, true, 0},
    {STATE_REQUEST_TRY_TO_PAY_BY_POINTS, "Выполняется запрос оплаты баллами...",
     "Ошибка в процессе запроса оплаты баллами", 0, &Controller::acceptTryToPayByPoints, true, STATE_FINISH_PROCESS},
    {STATE_REQUEST_PAY_BY_POINTS_COMMIT, "Выполняется подтверждение оплаты баллами...",
     "Ошибка в процессе подтверждения оплаты баллами", STATE_PASSIVE, &Controller::finishPayByPointsCommit, false, 0},
    {STATE_REQUEST_MAX_QTY_FIXING_SALE, "Выполняется запрос максимального количества товара для скидки...",
     "Ошибка в процессе запроса максимального количества товара для скидки", 0, &Controller::finishMaxQtyFixingSale,
     false, 0},
    {STATE_REQUEST_MAX_QTY_FIXING_SALE_PRE_COMMIT, "Выполняется запрос подтверждения количества товара по скидке...",
     "Ошибка в процессе запроса подтверждения количества товара по скидке", STATE_PASSIVE,
     &Controller::finishMaxQtyFixingSale, false, 0},
    {STATE_REQUEST_MAX_QTY_FIXING_SALE_COMMIT, "Выполняется запрос подтверждения количества товара по скидке...",
     "Ошибка в процессе запроса подтверждения количества товара по скидке", STATE_PASSIVE,
     &Controller::finishMaxQtyFixingSaleCommit, false, 0},
    {STATE_REQUEST_CAN_ADD_GIFT_CARD, "Выполняется запрос возможности продажи подарочной карты...",
     "Ошибка в процессе запроса возможности продажи подарочной карты", STATE_FINISH_PROCESS,
     &Controller::finishCanAddGiftCard, false, 0},
    {STATE_REQUEST_ADD_GIFT_CARDS, "Выполняется запрос на продажу подарочных карт...",
     "Ошибка в процессе запроса на продажу подарочных карт", STATE_FINISH_PROCESS, nullptr, false, 0},
};

// The id must be that of a request state, since the index is not checked. The row is found by
// position alone and its id field is not consulted: STATE_REQUEST_BALANCE_INFO, one after ping,
// gives index 1 and so the second row.
const RequestRoad &requestRoad(StateId id)
{
    return kRequests[id - STATE_REQUEST_PING];
}

// The request event PassiveState takes up: its start, its state and the
// text shown when the call cannot be started.
struct StartRoad
{
    // Returns false when the call could not be started; PassiveState then shows the refused text
    // and does not enter the target state.
    bool (Controller::*start)();
    StateId target;
    const char *refused;
};

// Shared by three places: the pre-commit and commit rows below, and the pre-commit state, which
// starts the commit itself.
const char *const kQtyCommitRefused = "Ошибка запуска процесса запроса подтверждения количества товара по скидке.";

// Indexed by event minus EVENT_REQUEST_PING, so the rows must keep the order of the request events
// without a gap. PassiveState's range check on the event keeps the index within the table.
const StartRoad kStarts[] = {
    {&Controller::startPing, STATE_REQUEST_PING, "Ошибка запуска процесса запроса проверки связи."},
    {&Controller::startBalanceInfo, STATE_REQUEST_BALANCE_INFO,
     "Ошибка запуска процесса запроса информации о балансе."},
    {&Controller::startNewBarcodeForDiscount, STATE_REQUEST_NEW_BARCODE_FOR_DISCOUNT,
     "Ошибка запуска процесса запроса нового штрих-кода для скидки."},
    {&Controller::startDiscountByBarcode, STATE_REQUEST_DISCOUNT_BY_BARCODE,
     "Ошибка запуска процесса запроса скидки по штрих-коду."},
    // The commit runs the same call; the module has the commit request loaded.
    {&Controller::startDiscountByBarcode, STATE_REQUEST_DISCOUNT_BY_BARCODE_COMMIT,
     "Ошибка запуска процесса запроса подтверждения скидки по штрих-коду."},
    {&Controller::startRouletteSalePercent, STATE_REQUEST_ROULETTE_SALE_PERCENT,
     "Ошибка запуска процесса запроса скидки \"Сюрприз\"."},
    {&Controller::startAvaliablePoint, STATE_REQUEST_AVALIABLE_POINT,
     "Ошибка запуска процесса запроса доступных баллов."},
    {&Controller::startTryToPayByPoints, STATE_REQUEST_TRY_TO_PAY_BY_POINTS,
     "Ошибка запуска процесса запроса оплаты баллами."},
    {&Controller::startPayByPointsCommit, STATE_REQUEST_PAY_BY_POINTS_COMMIT,
     "Ошибка запуска процесса запроса подтверждения оплаты баллами."},
    {&Controller::startMaxQtyFixingSale, STATE_REQUEST_MAX_QTY_FIXING_SALE,
     "Ошибка запуска процесса запроса максимального количества товара для скидки."},
    {&Controller::startMaxQtyFixingSalePreCommit, STATE_REQUEST_MAX_QTY_FIXING_SALE_PRE_COMMIT, kQtyCommitRefused},
    {&Controller::startMaxQtyFixingSaleCommit, STATE_REQUEST_MAX_QTY_FIXING_SALE_COMMIT, kQtyCommitRefused},
    {&Controller::startCanAddGiftCard, STATE_REQUEST_CAN_ADD_GIFT_CARD,
     "Ошибка запуска процесса запроса возможности продажи подарочной карты."},
    {&Controller::startAddGiftCards, STATE_REQUEST_ADD_GIFT_CARDS,
     "Ошибка запуска процесса запроса на продажу подарочных карт."},
};

// Relies on the outcome events standing together in EventId, from success to unknown error. A new
// outcome has to go between these two to be recognised by the request states.
bool isOutcome(EventId event)
{
    return event >= EVENT_SUCCESS && event <= EVENT_UNKNOWN_ERROR;
}

// The value a step ends with when it would end the dialogue without the
// subtotal: while the close has events queued behind it, the dialogue goes
// on with them instead (else the commits behind are never sent).
int endOrGoOn(Controller *c, int goOn)
{
    // With nothing queued, the result is STATE_FINISH_PROCESS and the process ends with
    // finishProcess(false). With one event waiting, it is goOn, which the caller picks to suit the
    // next state: 0 for PassiveState, STATE_PASSIVE for MessageState, and both lead to
    // processQueuedEvent().
    return c->isQueueEmpty() ? int(STATE_FINISH_PROCESS) : goOn;
}

// Takes errorValue apart from the row, because RequestAddGiftCards works out its own from the
// queue. The transition comes last, so the text is in place when the message page is shown.
void reportError(Controller *c, const RequestRoad &s, EventId event, int errorValue)
{
    const QString title = tr(s.errorTitle);
    // An unknown error shows the title alone, without lastError(). In the other case both texts go
    // through one arg() call, which fills the markers in a single pass; with two chained calls, a
    // "%2" inside the title or a "%1" in the error text could be taken for a marker.
    const QString message = event == EVENT_UNKNOWN_ERROR ? tr("%1.").arg(title)
                                                         : tr("%1:\n%2").arg(title, c->lastError());
    c->setMessage(message);
    c->next(STATE_MESSAGE, errorValue);
}

// The common part of every request state: cancel, errors and the result
// operation. Answers whether the event was handled; success is left to
// onSuccess.
template <typename OnSuccess>
bool handleRequest(Controller *c, StateId id, EventId event, OnSuccess onSuccess)
{
    const RequestRoad &s = requestRoad(id);
    if (event == EVENT_CANCEL) {
        // Returning false leaves the state as it is: a commit, once started, keeps its wait page
        // until an outcome arrives.
        if (!s.cancellable)
            return false;
        // The module hears of the failure first, then the call is cancelled, and only then does
        // PassiveState take over. The order matters because entering PassiveState may end the
        // process or take up the next queued event, which must not meet a request still open.
        if (s.result)
            (c->*s.result)(false);
        c->cancelRequest();
        c->next(STATE_PASSIVE, s.cancelValue);
        return true;
    }
    if (!isOutcome(event))
        return false;
    // The result operation is not called here on success. Each state does that in onSuccess, since
    // some have to choose the next step from what it leaves behind, and the pre-commit reports
    // nothing at that point.
    if (event == EVENT_SUCCESS) {
        onSuccess();
        return true;
    }
    if (s.result)
        (c->*s.result)(false);
    reportError(c, s, event, s.errorValue);
    return true;
}

// Changes only the display. The call itself was started before the transition, by PassiveState or,
// for the quantity commit, by the pre-commit state. The text is set before the page is shown, so
// the page does not come up with the previous request's wording.
void enterRequest(Controller *c, StateId id)
{
    c->setWaitMessage(tr(requestRoad(id).progress));
    c->showPage(1);
}

} // namespace

// Registers the states under their ids and names and starts the machine as the last step. A new
// request state needs an addState line here as well as its rows in kRequests and kStarts.
Controller::Controller(DialogueOperations *module)
    : DialogueController(this, module, QStringLiteral("LoyaltyFSM"), QStringLiteral("loyalty::Controller"))
{
    addState<PassiveState>(STATE_PASSIVE, QStringLiteral("PassiveState"));
    addState<MessageState>(STATE_MESSAGE, QStringLiteral("MessageState"));
    addState<RequestPingState>(STATE_REQUEST_PING, QStringLiteral("RequestPingState"));
    addState<RequestBalanceInfoState>(STATE_REQUEST_BALANCE_INFO, QStringLiteral("RequestBalanceInfoState"));
    addState<RequestNewBarcodeForDiscount>(STATE_REQUEST_NEW_BARCODE_FOR_DISCOUNT,
                                           QStringLiteral("RequestNewBarcodeForDiscount"));
    addState<RequestDiscountByBarcode>(STATE_REQUEST_DISCOUNT_BY_BARCODE, QStringLiteral("RequestDiscountByBarcode"));
    addState<RequestDiscountByBarcodeCommit>(STATE_REQUEST_DISCOUNT_BY_BARCODE_COMMIT,
                                             QStringLiteral("RequestDiscountByBarcodeCommit"));
    addState<RequestRouletteSalePercent>(STATE_REQUEST_ROULETTE_SALE_PERCENT,
                                         QStringLiteral("RequestRouletteSalePercent"));
    addState<RequestAvaliablePoint>(STATE_REQUEST_AVALIABLE_POINT, QStringLiteral("RequestAvaliablePoint"));
    addState<RequestTryToPayByPoints>(STATE_REQUEST_TRY_TO_PAY_BY_POINTS, QStringLiteral("RequestTryToPayByPoints"));
    addState<RequestPayByPointsCommit>(STATE_REQUEST_PAY_BY_POINTS_COMMIT, QStringLiteral("RequestPayByPointsCommit"));
    addState<RequestMaxQtyFixingSale>(STATE_REQUEST_MAX_QTY_FIXING_SALE, QStringLiteral("RequestMaxQtyFixingSale"));
    addState<RequestMaxQtyFixingSalePreCommit>(STATE_REQUEST_MAX_QTY_FIXING_SALE_PRE_COMMIT,
                                               QStringLiteral("RequestMaxQtyFixingSalePreCommit"));
    addState<RequestMaxQtyFixingSaleCommit>(STATE_REQUEST_MAX_QTY_FIXING_SALE_COMMIT,
                                            QStringLiteral("RequestMaxQtyFixingSaleCommit"));
    addState<RequestCanAddGiftCard>(STATE_REQUEST_CAN_ADD_GIFT_CARD, QStringLiteral("RequestCanAddGiftCard"));
    addState<RequestAddGiftCards>(STATE_REQUEST_ADD_GIFT_CARDS, QStringLiteral("RequestAddGiftCards"));
    addState<CloseCheque>(STATE_CLOSE_CHEQUE, QStringLiteral("CloseCheque"));
    addState<FinishProcess>(STATE_FINISH_PROCESS, QStringLiteral("FinishProcess"));
    // Must stay after the addState calls: by now each state that the handlers below pass to next()
    // is registered.
    m_context.start();
}

QString Controller::eventName(int event)
{
    // Names are looked up by the event's number, so the list must follow EventId; an event
    // inserted in the middle needs its name at the same position, or the later ones are reported
    // under wrong names.
    static const char *const names[] = {"EVENT_SUCCESS",
                                        "EVENT_CONNECTION_ERROR",
                                        "EVENT_TRANSPORT_ERROR",
                                        "EVENT_LOGICAL_ERROR",
                                        "EVENT_UNKNOWN_ERROR",
                                        "EVENT_ENTER",
                                        "EVENT_CANCEL",
                                        "EVENT_RESET",
                                        "EVENT_REQUEST_PING",
                                        "EVENT_REQUEST_BALANCE_INFO",
                                        "EVENT_REQUEST_NEW_BARCODE_FOR_DISCOUNT",
                                        "EVENT_REQUEST_DISCOUNT_BY_BARCODE",
                                        "EVENT_REQUEST_DISCOUNT_BY_BARCODE_COMMIT",
                                        "EVENT_REQUEST_ROULETTE_SALE_PERCENT",
                                        "EVENT_REQUEST_AVALIABLE_POINT",
                                        "EVENT_REQUEST_TRY_TO_PAY_BY_POINTS",
                                        "EVENT_REQUEST_PAY_BY_POINTS_COMMIT",
                                        "EVENT_REQUEST_MAX_QTY_FIXING_SALE",
                                        "EVENT_REQUEST_MAX_QTY_FIXING_SALE_PRE_COMMIT",
                                        "EVENT_REQUEST_MAX_QTY_FIXING_SALE_COMMIT",
                                        "EVENT_REQUEST_CAN_ADD_GIFT_CARD",
                                        "EVENT_REQUEST_ADD_GIFT_CARDS",
                                        "EVENT_CLOSE_CHEQUE",
                                        "EVENT_FINISH_PROCESS"};
    return eventNameOf(names, event);
}

bool Controller::processEvent(const EventId &event, const QString &data)
{
    // Passes the address of the caller's string, not a copy, so the pointer holds good only as
    // long as that string lives. The handlers in this machine leave the payload unnamed and decide
    // by the event and their own value.
    return dispatch(event, &data);
}

// --- PassiveState and MessageState ------------------------------------------

void PassiveState::onEnter()
{
    owner()->showPage(0);
    // Only the two end values are told apart; any other value means the next queued event. So a
    // request state's id passed here, as the barcode states do to repeat themselves, does not
    // start a call by itself: the request has to come in as an event.
    if (value() == STATE_CLOSE_CHEQUE)
        owner()->finishProcess(true);
    else if (value() == STATE_FINISH_PROCESS)
        owner()->finishProcess(false);
    else
        owner()->processQueuedEvent();
}

// Cancel and reset finish the process without a transition; reset first puts the module back, so
// that finishProcess() runs on the reset module. Of the remaining events only the request events
// are taken, and others are answered with false.
bool PassiveState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    if (event == EVENT_CANCEL) {
        c->finishProcess(false);
        return true;
    }
    if (event == EVENT_RESET) {
        c->resetModule();
        c->finishProcess(false);
        return true;
    }
    if (event < EVENT_REQUEST_PING || event > EVENT_REQUEST_ADD_GIFT_CARDS)
        return false;
    const StartRoad &s = kStarts[event - EVENT_REQUEST_PING];
    // The start runs before the transition, so a request state is entered only with its call
    // already under way. For example, EVENT_REQUEST_BALANCE_INFO gives index 1: startBalanceInfo()
    // runs, and on true the balance state shows its wait page; on false the refusal text goes to
    // MessageState.
    if ((c->*s.start)()) {
        c->next(s.target, 0);
    } else {
        c->setMessage(tr(s.refused));
        c->next(STATE_MESSAGE, 0);
    }
    return true;
}

void MessageState::onEnter() { owner()->showPage(2); }

// Enter and cancel both count as dismissing the message; where the dialogue goes then depends only
// on the value the message was given, not on which of the two was used.
bool MessageState::handleEvent(const EventId &event, const void *)
{
    if (event != EVENT_ENTER && event != EVENT_CANCEL)
        return false;
    const int v = value();
    // Turns the value into the next step. After a failed points commit it is STATE_PASSIVE, so
    // PassiveState gets 0 and takes the next queued event; after a failed surprise-discount
    // request it is STATE_CLOSE_CHEQUE, so PassiveState calls finishProcess(true). A value
    // strictly between STATE_MESSAGE and STATE_CLOSE_CHEQUE is entered as a state directly, and
    // what remains ends with finishProcess(false).
    if (v == STATE_CLOSE_CHEQUE)
        owner()->next(STATE_PASSIVE, STATE_CLOSE_CHEQUE);
    else if (v > STATE_MESSAGE && v < STATE_CLOSE_CHEQUE)
        owner()->next(StateId(v), 0);
    else if (v == STATE_PASSIVE)
        owner()->next(STATE_PASSIVE, 0);
    else
        owner()->next(STATE_PASSIVE, STATE_FINISH_PROCESS);
    return true;
}

// --- request states ----------------------------------------------------------

void RequestPingState::onEnter() { enterRequest(owner(), id()); }
void RequestBalanceInfoState::onEnter() { enterRequest(owner(), id()); }
void RequestNewBarcodeForDiscount::onEnter() { enterRequest(owner(), id()); }
void RequestDiscountByBarcode::onEnter() { enterRequest(owner(), id()); }
void RequestDiscountByBarcodeCommit::onEnter() { enterRequest(owner(), id()); }
void RequestRouletteSalePercent::onEnter() { enterRequest(owner(), id()); }
void RequestAvaliablePoint::onEnter() { enterRequest(owner(), id()); }
void RequestTryToPayByPoints::onEnter() { enterRequest(owner(), id()); }
void RequestPayByPointsCommit::onEnter() { enterRequest(owner(), id()); }
void RequestMaxQtyFixingSale::onEnter() { enterRequest(owner(), id()); }
void RequestMaxQtyFixingSalePreCommit::onEnter() { enterRequest(owner(), id()); }
// Uses the pre-commit row, whose progress text is the same as the commit's, so the wait text does
// not change as one call follows the other. Outcomes are still handled by the commit's own row.
void RequestMaxQtyFixingSaleCommit::onEnter() { enterRequest(owner(), STATE_REQUEST_MAX_QTY_FIXING_SALE_PRE_COMMIT); }
void RequestCanAddGiftCard::onEnter() { enterRequest(owner(), id()); }
void RequestAddGiftCards::onEnter() { enterRequest(owner(), id()); }

bool RequestPingState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    // A ping has nothing to report to the module, so success just ends the process with
    // finishProcess(false).
    return handleRequest(c, id(), event, [c] { c->next(STATE_PASSIVE, STATE_FINISH_PROCESS); });
}

bool RequestBalanceInfoState::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    return handleRequest(c, id(), event, [c] { c->next(STATE_PASSIVE, STATE_FINISH_PROCESS); });
}

bool RequestNewBarcodeForDiscount::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    return handleRequest(c, id(), event, [c] {
        c->finishNewBarcodeForDiscount(true);
        // Repeats for as long as the module has a further barcode request: PassiveState gets a
        // value that sends it to the queue. When none is left, STATE_CLOSE_CHEQUE makes it call
        // finishProcess(true). An error or a cancel leaves this loop at once, also towards
        // finishProcess(true).
        c->next(STATE_PASSIVE, c->takeNextNewBarcodeRequest() ? int(STATE_REQUEST_NEW_BARCODE_FOR_DISCOUNT)
                                                              : int(STATE_CLOSE_CHEQUE));
    });
}

bool RequestDiscountByBarcode::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    return handleRequest(c, id(), event, [c] {
        c->finishDiscountByBarcode(true);
        c->next(STATE_PASSIVE, STATE_FINISH_PROCESS);
    });
}

bool RequestDiscountByBarcodeCommit::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    return handleRequest(c, id(), event, [c] {
        c->finishDiscountByBarcodeCommit(true);
        // Works off the pending commits one at a time and reports each before asking for the next.
        // After the last one the queue decides: empty gives STATE_FINISH_PROCESS, otherwise 0 lets
        // PassiveState carry on with the events behind.
        if (c->takeNextDiscountByBarcodeRequest())
            c->next(STATE_PASSIVE, STATE_REQUEST_DISCOUNT_BY_BARCODE_COMMIT);
        else
            c->next(STATE_PASSIVE, endOrGoOn(c, 0));
    });
}

bool RequestRouletteSalePercent::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    return handleRequest(c, id(), event, [c] {
        c->finishRouletteSalePercent(true);
        const PerCent p = c->rouletteSalePercent();
        // A zero percent is a valid answer without a discount, so the cashier sees no message. Any
        // other value is shown first; in the text only "%1" is replaced and the last percent sign
        // stays, so a string of "5" reads "5%". Both ways end in finishProcess(true).
        if (p.value() != 0) {
            c->setMessage(tr("Вам предоставлена скидка \"Сюрприз\" в размере: %1%").arg(p.toString()));
            c->next(STATE_MESSAGE, STATE_CLOSE_CHEQUE);
        } else {
            c->next(STATE_PASSIVE, STATE_CLOSE_CHEQUE);
        }
    });
}

bool RequestAvaliablePoint::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    return handleRequest(c, id(), event, [c] {
        c->finishAvaliablePoint(true);
        // Success and cancel both pass 0 and go on with the queue. An error differs: once its
        // message is dismissed, the row's STATE_CLOSE_CHEQUE leads to finishProcess(true).
        c->next(STATE_PASSIVE, 0);
    });
}

bool RequestTryToPayByPoints::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    return handleRequest(c, id(), event, [c] {
        c->acceptTryToPayByPoints(true);
        // The 0 goes on with the queue, whereas a cancel takes the row's STATE_FINISH_PROCESS and
        // ends the process.
        c->next(STATE_PASSIVE, 0);
    });
}

bool RequestPayByPointsCommit::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    return handleRequest(c, id(), event, [c] {
        c->finishPayByPointsCommit(true);
        c->next(STATE_PASSIVE, 0);
    });
}

bool RequestMaxQtyFixingSale::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    return handleRequest(c, id(), event, [c] {
        c->finishMaxQtyFixingSale(true);
        // A successful query ends the process here, unlike the pre-commit and commit of the same
        // discount, which belong to a running sequence and go on.
        c->next(STATE_PASSIVE, STATE_FINISH_PROCESS);
    });
}

bool RequestMaxQtyFixingSalePreCommit::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    // No result signal on success: the commit follows straight away.
    return handleRequest(c, id(), event, [c] {
        // Starts the commit without going through PassiveState, which would take up the next
        // queued event between the two calls. As in PassiveState, the commit's state is entered
        // only if the start succeeded.
        if (c->startMaxQtyFixingSaleCommit()) {
            c->next(STATE_REQUEST_MAX_QTY_FIXING_SALE_COMMIT, 0);
        } else {
            c->setMessage(tr(kQtyCommitRefused));
            c->next(STATE_MESSAGE, 0);
        }
    });
}

bool RequestMaxQtyFixingSaleCommit::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    return handleRequest(c, id(), event, [c] {
        c->finishMaxQtyFixingSaleCommit(true);
        c->next(STATE_PASSIVE, 0);
    });
}

bool RequestCanAddGiftCard::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    return handleRequest(c, id(), event, [c] {
        c->finishCanAddGiftCard(true);
        // Success also goes through the message page; once the cashier dismisses it, the process
        // ends with finishProcess(false).
        c->next(STATE_MESSAGE, STATE_FINISH_PROCESS);
    });
}

bool RequestAddGiftCards::handleEvent(const EventId &event, const void *)
{
    Controller *c = owner();
    // Failures are taken out before handleRequest, because the way on after the message depends on
    // the queue and cannot stand in the fixed table. Success and other events still go the shared
    // way, where a cancel is refused.
    if (isOutcome(event) && event != EVENT_SUCCESS) {
        c->finishAddGiftCards(false);
        reportError(c, requestRoad(id()), event, endOrGoOn(c, STATE_PASSIVE));
        return true;
    }
    return handleRequest(c, id(), event, [c] {
        // A successful call can still give false here, and then the cashier gets the message page
        // before the dialogue goes on. The two branches differ in the goOn value because
        // MessageState turns STATE_PASSIVE into PassiveState with 0, the value the first branch
        // passes directly.
        if (c->finishAddGiftCards(true))
            c->next(STATE_PASSIVE, endOrGoOn(c, 0));
        else
            c->next(STATE_MESSAGE, endOrGoOn(c, STATE_PASSIVE));
    });
}

// --- the two end states --------------------------------------------------------

void CloseCheque::onEnter()
{
    owner()->showPage(0);
    owner()->finishProcess(true);
}

// Answers true to whatever arrives, so events reaching this state after finishProcess(true) are
// consumed without effect.
bool CloseCheque::handleEvent(const EventId &, const void *) { return true; }

void FinishProcess::onEnter()
{
    // Same steps as CloseCheque, but the process ends with false. Page 0 is put back first, so
    // that no wait or message page is left showing when the process ends.
    owner()->showPage(0);
    owner()->finishProcess(false);
}

bool FinishProcess::handleEvent(const EventId &, const void *) { return true; }

} // namespace loyalty
