/*
 * Declares the events, states and controller of the points dialogue. Events enter through
 * processEvent, the current state's handler acts on the DialogueOperations module, and next()
 * moves to another StateId.
 */
#pragma once

#include "supra/dialogueoperations.h"

#include "core/dialoguecontroller.h"

#include <QString>

namespace supra {

// Values 1 to 7 are outcomes, 8 and 9 the Enter and Cancel inputs, and the rest steps of the
// dialogue. They run without gaps from 1, as the name table in eventName lists them in this order.
enum EventId {
    EVENT_SUCCESS = 1,
    EVENT_DENIED = 2,
    EVENT_TIMEOUT_ERROR = 3,
    EVENT_CONNECTION_ERROR = 4,
    EVENT_TRANSPORT_ERROR = 5,
    EVENT_LOGICAL_ERROR = 6,
    EVENT_UNKNOWN_ERROR = 7,
    EVENT_ENTER = 8,
    EVENT_CANCEL = 9,
    EVENT_AUTH = 10,
    EVENT_REQUEST_BALANCE = 11,
    EVENT_REQUEST_PAYMENT = 12,
    EVENT_REQUEST_REFUND = 13,
    EVENT_FINISH_PROCESS = 14,
};

enum StateId {
    STATE_PASSIVE = 1,
    STATE_MESSAGE = 2,
    STATE_AUTH = 3,
    STATE_REQUEST_BALANCE = 4,
    STATE_INPUT_AMOUNT = 5,
    STATE_REQUEST_PAYMENT = 6,
    STATE_REQUEST_REFUND = 7,
    STATE_FINISH_PROCESS = 8,
};

// What PassiveState does on entry with the value it was handed.
enum PassiveEntry { ENTRY_FINISH = 8, ENTRY_RESET_AND_FINISH = 9 };

// The Supra dialogue, "SupraFSM": which page shows, which request runs and
// what its outcome does.
class Controller : public fsm::DialogueController<Controller, DialogueOperations, EventId, StateId>
{
public:
    explicit Controller(DialogueOperations *module);

    // Returns what the dispatch yields; a state's handler gives false for an event it does not
    // use.
    bool processEvent(EventId event);
    void reset() { restart(); }
    static QString eventName(int event);
};

FSM_DIALOGUE_STATE(PassiveState, Controller)
FSM_DIALOGUE_STATE(MessageState, Controller)
FSM_DIALOGUE_STATE(AuthState, Controller)
FSM_DIALOGUE_STATE(RequestBalanceState, Controller)
FSM_DIALOGUE_STATE(InputAmountState, Controller)
FSM_DIALOGUE_STATE(RequestPaymentState, Controller)
FSM_DIALOGUE_STATE(RequestRefundState, Controller)
FSM_DIALOGUE_STATE(FinishProcess, Controller)

} // namespace supra
