#pragma once

#include "supra/dialogueoperations.h"

#include "core/fsmcontext.h"

#include <QString>

namespace supra {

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
class Controller
{
public:
    using ContextType = fsm::Context<EventId, StateId, Controller>;
    using StateType = ContextType::StateType;

    explicit Controller(DialogueOperations *module);

    bool processEvent(EventId event);
    void reset();

    StateId currentStateId() const { return m_context.currentState()->id(); }
    QString currentStateName() const { return m_context.currentState()->name(); }
    static QString eventName(int event);

    DialogueOperations *module() const { return m_module; }
    void next(StateId id, int value = 0) { m_context.setNextState(id, value); }

private:
    DialogueOperations *m_module;
    ContextType m_context;
    QString m_name = QStringLiteral("SupraFSM");
};

#define SUPRA_STATE(Class)                                                                                   \
    class Class : public Controller::StateType                                                               \
    {                                                                                                        \
    public:                                                                                                  \
        Class(StateId id, Controller::ContextType *context, Controller *owner)                                \
            : Controller::StateType(id, QStringLiteral(#Class), context, owner)                              \
        {                                                                                                    \
        }                                                                                                    \
        void onEnter() override;                                                                             \
        bool handleEvent(const EventId &event, const void *data) override;                                   \
    };

SUPRA_STATE(PassiveState)
SUPRA_STATE(MessageState)
SUPRA_STATE(AuthState)
SUPRA_STATE(RequestBalanceState)
SUPRA_STATE(InputAmountState)
SUPRA_STATE(RequestPaymentState)
SUPRA_STATE(RequestRefundState)
SUPRA_STATE(FinishProcess)

#undef SUPRA_STATE

} // namespace supra
