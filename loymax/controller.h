/*
 * Declares the dialogue's events, its states and the Controller that joins them to the module.
 * Events enter by processEvent, the current state handles them, and the states act on the module
 * only through the Controller's forwarders. Those forwarders tolerate a missing module, so the
 * states need no checks of their own. RequestState holds the common behaviour of all waiting
 * states, and the macro below it only gives each kind its own type.
 */
#pragma once

#include "loymax/dialogueoperations.h"

#include "core/dialoguecontroller.h"

#include <QString>

namespace loymax {

// Events 1 to 6 follow the order of ErrorType, each one higher: TIMEOUT_ERROR is 1 and
// EVENT_TIMEOUT_ERROR is 2. The numbers also fix the order of the list in eventName, so both
// change together.
enum EventId {
    EVENT_UNKNOWN = 0,
    EVENT_SUCCESS = 1,
    EVENT_TIMEOUT_ERROR = 2,
    EVENT_CONNECTION_ERROR = 3,
    EVENT_TRANSPORT_ERROR = 4,
    EVENT_LOGICAL_ERROR = 5,
    EVENT_UNKNOWN_ERROR = 6,
    EVENT_ENTER = 7,
    EVENT_CANCEL = 8,
    EVENT_CONFIRM_PAYMENT = 9,
    EVENT_REQUEST_BALANCE = 10,
    EVENT_REQUEST_DIRECT_DISCOUNT = 11,
    EVENT_REQUEST_DISCOUNT = 12,
    EVENT_REQUEST_PAYMENT = 13,
    EVENT_REQUEST_AVIABLE_AMOUNT = 14,
    EVENT_REQUEST_DEPOSIT = 15,
    EVENT_REQUEST_REFUND = 16,
    EVENT_REQUEST_CONFIRM = 17,
    EVENT_REQUEST_CANCEL = 18,
    EVENT_REQUEST_CARD_REPLACE = 19,
    EVENT_REQUEST_DISCOUNT_CALCULATE = 20,
    EVENT_CLOSE_CHEQUE = 21,
    EVENT_FINISH_PROCESS = 22,
};

// The ids start at 1 because 0 means "no state" where an id is passed as a state's value, as
// MessageState tests. The numbers have gaps; 11, 12 and 15 are not used.
enum StateId {
    STATE_PASSIVE = 1,
    STATE_MESSAGE = 2,
    STATE_CONFIRM_PAYMENT = 3,
    STATE_REQUEST_BALANCE = 4,
    STATE_REQUEST_DIRECT_DISCOUNT = 5,
    STATE_REQUEST_DISCOUNT = 6,
    STATE_REQUEST_PAYMENT = 7,
    STATE_REQUEST_AVAILABLE_AMOUNT = 8,
    STATE_REQUEST_DEPOSIT = 9,
    STATE_REQUEST_REFUND = 10,
    STATE_REQUEST_CARD_REPLACE = 13,
    STATE_REQUEST_DISCOUNT_CALCULATE = 14,
    STATE_FINISH_PROCESS = 16,
};

// The Loymax dialogue of one receipt, "LoymaxFSM": which request runs next,
// which page the cashier sees and what each answer does to the module.
class Controller : public fsm::DialogueController<Controller, DialogueOperations, EventId, StateId>
{
public:
    // Registers all states and starts the machine, so events can be given as soon as it returns.
    // The module is not owned by anything shown in this class and may be null.
    explicit Controller(DialogueOperations *module);

    bool processEvent(EventId event, const QString &text = QString());
    // Back to the passive state without its entry action.
    void reset() { restart(); }
    static QString eventName(int event);

    // Forwarders to the module; nothing (false, empty) without one.
    void setPage(int page) { showPage(page); }
    void setProgressText(const QString &text) { if (m_module) m_module->showProgress(text); }
    // Without a module this is false, so startRequest treats it like a request that could not be
    // sent and shows the refusal.
    bool sendRequest() { return m_module && m_module->sendRequest(); }
    void abortRequest() { if (m_module) m_module->abortRequest(); }
    void finishProcess() { if (m_module) m_module->finishProcess(); }
    void prepareDirectDiscountRequest() { if (m_module) m_module->buildDirectDiscountRequest(); }
    void prepareAvailableAmountRequest() { if (m_module) m_module->buildAvailableAmountRequest(); }
    void preparePaymentRequest() { if (m_module) m_module->buildPaymentRequest(); }
    void applyBalance() { if (m_module) m_module->applyBalance(); }
    void applyDirectDiscount() { if (m_module) m_module->applyDirectDiscount(); }
    void applyAvailableAmount() { if (m_module) m_module->applyAvailableAmount(); }
    void applyDiscount() { if (m_module) m_module->applyDiscount(); }
    void applyPayment() { if (m_module) m_module->applyPayment(); }
    void applyRefund() { if (m_module) m_module->applyRefund(); }
    // Writes the accrual text. The state machine calls it when the discount request fails, not for
    // the deposit request.
    void writeDepositText(bool ok) { if (m_module) m_module->makeAccrualText(ok); }
    void writePaymentText(bool ok) { if (m_module) m_module->makePaymentText(ok); }
    // Passes default sums, so it suits only a text that needs no amounts, as after a failed
    // refund.
    void writeRefundText(bool ok) { if (m_module) m_module->makeRefundText(ok, CashCurrency(), CashCurrency()); }
    void closeCheque() { if (m_module) m_module->emitCloseCheque(); }
    void refundCheque() { if (m_module) m_module->emitRefundCheque(); }

    // Sends the prepared request and goes to its state, or shows refused
    // and goes to the message state.
    void startRequest(StateId target, const QString &refused);
};

// Each of these four has its own onEnter and handleEvent in the source file.
FSM_DIALOGUE_STATE(PassiveState, Controller)
FSM_DIALOGUE_STATE(MessageState, Controller)
FSM_DIALOGUE_STATE(ConfirmPaymentState, Controller)
FSM_DIALOGUE_STATE(FinishProcess, Controller)

// A state that waits for the answer of one request. The kinds differ in
// their texts and in what a successful answer does.
class RequestState : public fsm::DialogueState<Controller>
{
public:
    // Only pointers are kept, so the texts must outlive the state; string literals do. They are
    // translated when shown, not when stored.
    struct Texts
    {
        const char *progress;
        const char *error;      // with "%1" for the client's error text
        const char *shortError; // an outcome the client did not name
    };

    // onSuccess must not be null and has to choose the next state; beforeError may be null.
    RequestState(StateId id, const QString &name, Controller::ContextType *context, Controller *owner,
                 const Texts &texts, void (*onSuccess)(Controller *), void (*beforeError)(Controller *));

    void onEnter() override;
    bool handleEvent(const EventId &event, const void *data) override;

private:
    Texts m_texts;
    void (*m_onSuccess)(Controller *);
    void (*m_beforeError)(Controller *);
};

// A separate class for each kind lets addState create it by type alone, with the same four
// constructor arguments as the other states. The name is undefined again below because the source
// file defines a macro of that name with more parameters.
#define LOYMAX_REQUEST_STATE(Class)                                                                          \
    class Class : public RequestState                                                                        \
    {                                                                                                        \
    public:                                                                                                  \
        Class(StateId id, const QString &name, Controller::ContextType *context, Controller *owner);         \
    };

LOYMAX_REQUEST_STATE(RequestBalanceState)
LOYMAX_REQUEST_STATE(RequestDirectDiscountState)
LOYMAX_REQUEST_STATE(RequestDiscountState)
LOYMAX_REQUEST_STATE(RequestPaymentState)
LOYMAX_REQUEST_STATE(RequestAvailableAmountState)
LOYMAX_REQUEST_STATE(RequestDepositState)
LOYMAX_REQUEST_STATE(RequestRefundState)
LOYMAX_REQUEST_STATE(RequestCardReplaceState)
LOYMAX_REQUEST_STATE(RequestDiscountCalculateState)
#undef LOYMAX_REQUEST_STATE

} // namespace loymax
