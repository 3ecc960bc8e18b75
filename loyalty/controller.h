/*
 * Ties the numbered events and states of the loyalty dialogue to the operations of its module. A
 * request event reaches processEvent from the module's queue while the dialogue is passive, and a
 * start method then begins the matching service call. When the call ends, the module sends its
 * outcome back as one of the events 1 to 5, and a finish method hands the result on. The
 * controller declares no request or answer of its own: the forwarders go through m_module, and
 * without a module they do nothing or return a fixed default.
 */
#pragma once

#include "loyalty/dialogueoperations.h"

#include "core/dialoguecontroller.h"

#include <QString>

namespace loyalty {

// Events 1 to 5 are the outcomes of a service call: Module::slotFunctionFinished turns result 0
// into EVENT_SUCCESS, 1 to 3 into the connection, transport and logical errors, and other results
// into EVENT_UNKNOWN_ERROR. A result is thus one below its event, so it has to be mapped, not
// cast.
enum EventId {
    EVENT_UNKNOWN = 0,
    EVENT_SUCCESS = 1,
    EVENT_CONNECTION_ERROR = 2,
    EVENT_TRANSPORT_ERROR = 3,
    EVENT_LOGICAL_ERROR = 4,
    EVENT_UNKNOWN_ERROR = 5,
    EVENT_ENTER = 6,
    EVENT_CANCEL = 7,
    EVENT_RESET = 8,
    EVENT_REQUEST_PING = 9,
    EVENT_REQUEST_BALANCE_INFO = 10,
    EVENT_REQUEST_NEW_BARCODE_FOR_DISCOUNT = 11,
    EVENT_REQUEST_DISCOUNT_BY_BARCODE = 12,
    EVENT_REQUEST_DISCOUNT_BY_BARCODE_COMMIT = 13,
    EVENT_REQUEST_ROULETTE_SALE_PERCENT = 14,
    EVENT_REQUEST_AVALIABLE_POINT = 15,
    EVENT_REQUEST_TRY_TO_PAY_BY_POINTS = 16,
    EVENT_REQUEST_PAY_BY_POINTS_COMMIT = 17,
    EVENT_REQUEST_MAX_QTY_FIXING_SALE = 18,
    EVENT_REQUEST_MAX_QTY_FIXING_SALE_PRE_COMMIT = 19,
    EVENT_REQUEST_MAX_QTY_FIXING_SALE_COMMIT = 20,
    EVENT_REQUEST_CAN_ADD_GIFT_CARD = 21,
    EVENT_REQUEST_ADD_GIFT_CARDS = 22,
    EVENT_CLOSE_CHEQUE = 23,
    EVENT_FINISH_PROCESS = 24,
};

// States start at 1, so 0 names none of them. From the ping on, a state's number is its event's
// number minus 6, as in 9 to 3 and 24 to 18; as plain integers the two enums must not be mixed.
enum StateId {
    STATE_PASSIVE = 1,
    STATE_MESSAGE = 2,
    STATE_REQUEST_PING = 3,
    STATE_REQUEST_BALANCE_INFO = 4,
    STATE_REQUEST_NEW_BARCODE_FOR_DISCOUNT = 5,
    STATE_REQUEST_DISCOUNT_BY_BARCODE = 6,
    STATE_REQUEST_DISCOUNT_BY_BARCODE_COMMIT = 7,
    STATE_REQUEST_ROULETTE_SALE_PERCENT = 8,
    STATE_REQUEST_AVALIABLE_POINT = 9,
    STATE_REQUEST_TRY_TO_PAY_BY_POINTS = 10,
    STATE_REQUEST_PAY_BY_POINTS_COMMIT = 11,
    STATE_REQUEST_MAX_QTY_FIXING_SALE = 12,
    STATE_REQUEST_MAX_QTY_FIXING_SALE_PRE_COMMIT = 13,
    STATE_REQUEST_MAX_QTY_FIXING_SALE_COMMIT = 14,
    STATE_REQUEST_CAN_ADD_GIFT_CARD = 15,
    STATE_REQUEST_ADD_GIFT_CARDS = 16,
    STATE_CLOSE_CHEQUE = 17,
    STATE_FINISH_PROCESS = 18,
};

// The loyalty-proxy dialogue: "LoyaltyFSM", eighteen states that start the
// module's service calls, show their progress and turn their outcomes into
// the module's results and messages.
class Controller : public fsm::DialogueController<Controller, DialogueOperations, EventId, StateId>
{
public:
    // Module passes itself from its own initialiser list, so the operations must not be called
    // from here: module members declared after the controller do not exist yet.
    explicit Controller(DialogueOperations *module);

    bool processEvent(const EventId &event, const QString &data = QString());
    // Passive again at once, without an entry action.
    void reset() { restart(); }
    static QString eventName(int event);

    // Forwarders to the module; nothing without one.
    void resetModule() { if (m_module) m_module->reset(); }
    // A cancelled call sends no outcome event, so the dialogue has to leave its request state by
    // itself and not wait for one.
    void cancelRequest() { if (m_module) m_module->cancelRequest(); }
    // For this and the other start methods true means only that the call has begun; its outcome
    // follows as an event. False means that there is no module or that it is still busy with
    // another call.
    bool startPing() { return m_module && m_module->startPing(); }
    bool startBalanceInfo() { return m_module && m_module->startBalanceInfo(); }
    bool startNewBarcodeForDiscount() { return m_module && m_module->startNewBarcodeForDiscount(); }
    bool startDiscountByBarcode() { return m_module && m_module->startDiscountByBarcode(); }
    bool startRouletteSalePercent() { return m_module && m_module->startRouletteSalePercent(); }
    bool startAvaliablePoint() { return m_module && m_module->startAvaliablePoint(); }
    bool startTryToPayByPoints() { return m_module && m_module->startTryToPayByPoints(); }
    bool startPayByPointsCommit() { return m_module && m_module->startPayByPointsCommit(); }
    bool startMaxQtyFixingSale() { return m_module && m_module->startMaxQtyFixingSale(); }
    bool startMaxQtyFixingSalePreCommit() { return m_module && m_module->startMaxQtyFixingSalePreCommit(); }
    bool startMaxQtyFixingSaleCommit() { return m_module && m_module->startMaxQtyFixingSaleCommit(); }
    bool startCanAddGiftCard() { return m_module && m_module->startCanAddGiftCard(); }
    bool startAddGiftCards() { return m_module && m_module->startAddGiftCards(); }
    void setWaitMessage(const QString &text) { if (m_module) m_module->setWaitMessage(text); }
    void finishProcess(bool subTotal) { if (m_module) m_module->finishProcess(subTotal); }
    void processQueuedEvent() { if (m_module) m_module->processQueuedEvent(); }
    // Without a module the queue counts as empty, so nobody waits for events that cannot come.
    bool isQueueEmpty() const { return !m_module || m_module->isQueueEmpty(); }
    void finishNewBarcodeForDiscount(bool ok) { if (m_module) m_module->finishNewBarcodeForDiscount(ok); }
    void finishDiscountByBarcode(bool ok) { if (m_module) m_module->finishDiscountByBarcode(ok); }
    void finishDiscountByBarcodeCommit(bool ok) { if (m_module) m_module->finishDiscountByBarcodeCommit(ok); }
    void finishRouletteSalePercent(bool ok) { if (m_module) m_module->finishRouletteSalePercent(ok); }
    void finishMaxQtyFixingSale(bool ok) { if (m_module) m_module->finishMaxQtyFixingSale(ok); }
    void finishMaxQtyFixingSaleCommit(bool ok) { if (m_module) m_module->finishMaxQtyFixingSaleCommit(ok); }
    void finishAvaliablePoint(bool ok) { if (m_module) m_module->finishAvaliablePoint(ok); }
    void acceptTryToPayByPoints(bool ok) { if (m_module) m_module->acceptTryToPayByPoints(ok); }
    // The outcome is dropped here on purpose of the interface: DialogueOperations has no matching
    // operation.
    void finishPayByPointsCommit(bool) {}
    void finishCanAddGiftCard(bool ok) { if (m_module) m_module->finishCanAddGiftCard(ok); }
    // Can be false although ok is true: one refused card among the answers is enough.
    bool finishAddGiftCards(bool ok) { return m_module && m_module->finishAddGiftCards(ok); }
    bool takeNextNewBarcodeRequest() { return m_module && m_module->takeNextNewBarcodeRequest(); }
    bool takeNextDiscountByBarcodeRequest() { return m_module && m_module->takeNextDiscountByBarcodeRequest(); }
    PerCent rouletteSalePercent() const { return m_module ? m_module->rouletteSalePercent() : PerCent(); }
};

// One state for each StateId, in the order of the enum.
FSM_DIALOGUE_STATE(PassiveState, Controller)
FSM_DIALOGUE_STATE(MessageState, Controller)
FSM_DIALOGUE_STATE(RequestPingState, Controller)
FSM_DIALOGUE_STATE(RequestBalanceInfoState, Controller)
FSM_DIALOGUE_STATE(RequestNewBarcodeForDiscount, Controller)
FSM_DIALOGUE_STATE(RequestDiscountByBarcode, Controller)
FSM_DIALOGUE_STATE(RequestDiscountByBarcodeCommit, Controller)
FSM_DIALOGUE_STATE(RequestRouletteSalePercent, Controller)
FSM_DIALOGUE_STATE(RequestAvaliablePoint, Controller)
FSM_DIALOGUE_STATE(RequestTryToPayByPoints, Controller)
FSM_DIALOGUE_STATE(RequestPayByPointsCommit, Controller)
FSM_DIALOGUE_STATE(RequestMaxQtyFixingSale, Controller)
FSM_DIALOGUE_STATE(RequestMaxQtyFixingSalePreCommit, Controller)
FSM_DIALOGUE_STATE(RequestMaxQtyFixingSaleCommit, Controller)
FSM_DIALOGUE_STATE(RequestCanAddGiftCard, Controller)
FSM_DIALOGUE_STATE(RequestAddGiftCards, Controller)
FSM_DIALOGUE_STATE(CloseCheque, Controller)
FSM_DIALOGUE_STATE(FinishProcess, Controller)

} // namespace loyalty
