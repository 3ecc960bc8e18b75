/*
 * Defines the service-payment dialogue as a state machine: numbered events drive numbered states,
 * and the controller stands between the states and the module that does the work. A state starts a
 * request or changes the screen through the controller's forwarders, and events come in through
 * processEvent(). The controller itself stores just the new-template mark; templates, payments and
 * error texts are asked of the module at the moment of use. The forwarders check the module
 * pointer first, so with no module a state sees refusals, empty texts and default values instead
 * of a crash.
 */
#pragma once

#include "arifmetika/dialogueoperations.h"

#include "core/dialoguecontroller.h"

#include <QString>

namespace arifmetika {

// The numbers are explicit because events also travel as plain int, as in eventName(). They
// overlap with StateId, where 5 is STATE_CREATE_CUSTOMER_SPACE and not EVENT_ENTER, so a bare
// number needs its context.
enum EventId {
    EVENT_NO_ERROR = 1,
    EVENT_CUST_AUTH_FAIL = 2,
    EVENT_INVALID_AUTH_CREDENTIALS = 3,
    EVENT_UNKNOWN_ERROR = 4,
    EVENT_ENTER = 5,
    EVENT_CANCEL = 6,
    EVENT_DELETE_TEMPLATE = 7,
    EVENT_CREATE_TEMPLATE = 8,
    EVENT_CHOSEN_TEMPLATE = 9,
    EVENT_CHOSEN_TEMPLATE_FIXED_AMOUNT = 10,
    EVENT_MNP_PROVIDER = 11,
    EVENT_CATEGORY_CHOSEN = 12,
    EVENT_PROVIDER_CHOSEN = 13,
    EVENT_INVALID_PROVIDER_CHOSEN = 14,
    EVENT_INVALID_TEMPLATE_CHOSEN = 15,
    EVENT_CLOSE_CHEQUE = 16,
    EVENT_CHECK_PAYMENTS = 17, // payments a closed receipt left registered
};

// These values leave the enum as int through currentStateValue() and come back as the returnState
// of a message, so renumbering affects whoever compares the raw numbers. The value 4 is not used.
enum StateId {
    STATE_PASSIVE = 1,
    STATE_MESSAGE = 2,
    STATE_LOGIN = 3,
    STATE_CREATE_CUSTOMER_SPACE = 5,
    STATE_TEMPLATES = 6,
    STATE_CHOOSE_TEMPLATE_FOR_DELETE = 7,
    STATE_DELETE_CONFIRMATION = 8,
    STATE_DELETE_TEMPLATE = 9,
    STATE_CHOOSE_CATEGORY = 10,
    STATE_GET_MOBILE_OPERATOR = 11,
    STATE_CHOOSE_PROVIDER = 12,
    STATE_CREATE_TEMPLATE = 13,
    STATE_SET_PAYMENT_AMOUNT = 14,
    STATE_PAYMENT_CONFIRMATION = 15,
    STATE_CREATE_PAYMENT = 16,
    STATE_GET_PAYMENT_STATE = 17,
    STATE_CLOSE_CHEQUE = 18,
    STATE_COMMIT_PAYMENT = 19,
    STATE_REFUND = 20,
    STATE_GET_PAYMENT_FEE = 21,
    STATE_FINISH_PROCESS = 22,
};

// Transition values the passive state reads: how the dialogue ended.
enum FinishValue {
    // Has the same number as STATE_FINISH_PROCESS, while 23 matches no StateId. Read these values
    // as an ending, not as a state to enter.
    FINISH_REJECTED = 22,
    FINISH_REFUNDED = 23,
};

// The service-payment dialogue: "ArifmetikaFSM", deciding which request of
// the module runs next, which page the cashier sees and when it ends.
class Controller : public fsm::DialogueController<Controller, DialogueOperations, EventId, StateId>
{
public:
    explicit Controller(DialogueOperations *module);

    // The text is optional; an event without one arrives with a null QString.
    bool processEvent(EventId event, const QString &text = QString());
    void reset() { restart(); }
    // Dereferences the current state without a check, so the machine must have one when this is
    // called.
    int currentStateValue() const { return m_context.currentState()->value(); }
    static QString eventName(int event);

    // Forwarders to the module; nothing without one.
    bool processActionGetTemplates() { return m_module && m_module->processActionGetTemplates(); }
    // False means either that there is no module or that the module could not start the request;
    // the caller cannot tell which. True says that the request was started, not that it succeeded.
    bool processActionCreateCustomerSpace() { return m_module && m_module->processActionCreateCustomerSpace(); }
    bool processActionDeletePaymentTemplate() { return m_module && m_module->processActionDeletePaymentTemplate(); }
    bool processActionCreatePaymentTemplate() { return m_module && m_module->processActionCreatePaymentTemplate(); }
    bool processActionCreatePayment() { return m_module && m_module->processActionCreatePayment(); }
    bool processActionGetPaymentFee() { return m_module && m_module->processActionGetPaymentFee(); }
    bool processActionCommitPayments() { return m_module && m_module->processActionCommitPayments(); }
    bool processActionGetPaymentStates() { return m_module && m_module->processActionGetPaymentStates(); }
    bool processActionGetMobileOperator() { return m_module && m_module->processActionGetMobileOperator(); }
    void cancelRequest() { if (m_module) m_module->cancelRequest(); }
    // Goes through the inherited lastError() instead of the module pointer. In DialogueOperations
    // lastError() is final and returns errorText(), so a module has one error text to supply.
    QString errorText() const { return lastError(); }
    void setWaitText(const QString &text) { if (m_module) m_module->setWaitText(text); }
    void setTemplateDeleteMode(bool on) { if (m_module) m_module->setTemplateDeleteMode(on); }
    void selectTemplateRow(int row) { if (m_module) m_module->selectTemplateRow(row); }
    void askDeleteConfirmation() { if (m_module) m_module->askDeleteConfirmation(); }
    void removeCurrentTemplate() { if (m_module) m_module->removeCurrentTemplate(); }
    void resetCategoryPage() { if (m_module) m_module->resetCategoryPage(); }
    void showProvidersOfCategory() { if (m_module) m_module->showProvidersOfCategory(); }
    void prepareAmountEntry() { if (m_module) m_module->prepareAmountEntry(); }
    // Not a plain setter: the result tells whether the module took the amount, so a state has to
    // check it before going on to the confirmation.
    bool setCurrentPaymentAmount() { return m_module && m_module->setCurrentPaymentAmount(); }
    void preparePaymentConfirmation() { if (m_module) m_module->preparePaymentConfirmation(); }
    // An empty text can also mean that there is no module, so it does not prove that the payment
    // went well.
    QString currentPaymentErrorText() const { return m_module ? m_module->currentPaymentErrorText() : QString(); }
    void addCurrentPayment() { if (m_module) m_module->addCurrentPayment(); }
    bool isExtendedMode() const { return m_module && m_module->isExtendedMode(); }
    CashCurrency remainingChange() const { return m_module ? m_module->remainingChange() : CashCurrency(); }
    bool hasTemplates() const { return m_module && m_module->hasTemplates(); }
    bool hasPayments() const { return m_module && m_module->hasPayments(); }
    // Non-const, unlike hasMorePayments(), which just asks and can be repeated without moving the
    // module on.
    bool startPaymentIteration() { return m_module && m_module->startPaymentIteration(); }
    bool hasMorePayments() const { return m_module && m_module->hasMorePayments(); }
    QString failedPaymentsText() const { return m_module ? m_module->failedPaymentsText() : QString(); }
    QString unconfirmedPaymentsText() const { return m_module ? m_module->unconfirmedPaymentsText() : QString(); }
    // Unless the module overrides it, this equals hasPayments(). A module that reports unconfirmed
    // payments must override it too, or those payments would count as refundable.
    bool hasPaymentsToRefund() const { return m_module && m_module->hasPaymentsToRefund(); }
    // Without a module the screen counts as hidden, although the module's own default is shown.
    bool isScreenShown() const { return m_module && m_module->isScreenShown(); }
    void removeFailedPayments() { if (m_module) m_module->removeFailedPayments(); }
    void emitCloseCheque() { if (m_module) m_module->emitCloseCheque(); }
    void refund() { if (m_module) m_module->refund(); }
    void emitFinishProcess(bool refunded) { if (m_module) m_module->emitFinishProcess(refunded); }

    // The mark lives in the controller, so it outlasts the state that set it and stays until
    // clearNewTemplate() is called.
    void markNewTemplate() { newTemplate = true; }
    void clearNewTemplate();
    bool isNewTemplate() const { return newTemplate; }

    // For the states: a message with its return state, a request's error,
    // and a request that must start.
    void message(const QString &text, int returnState);
    void errorMessage(const QString &prefix, int returnState);
    // When a processAction call is passed as started, it runs while the arguments are evaluated,
    // before this function is entered. The request is therefore already running or refused by
    // then, and target must be the state that handles its outcome.
    void startOr(bool started, StateId target, const QString &refused, int returnState);
    void wait(const QString &text);

private:
    // Starts false, so a template counts as new only after markNewTemplate().
    bool newTemplate = false;
};

// One state class for each StateId, in the same order as the enum. A new state needs an entry in
// both lists.
FSM_DIALOGUE_STATE(PassiveState, Controller)
FSM_DIALOGUE_STATE(MessageState, Controller)
FSM_DIALOGUE_STATE(LoginState, Controller)
FSM_DIALOGUE_STATE(CreateCustomerSpace, Controller)
FSM_DIALOGUE_STATE(Templates, Controller)
FSM_DIALOGUE_STATE(ChooseTemplateForDelete, Controller)
FSM_DIALOGUE_STATE(DeleteConfirmation, Controller)
FSM_DIALOGUE_STATE(DeleteTemplate, Controller)
FSM_DIALOGUE_STATE(ChooseCategory, Controller)
FSM_DIALOGUE_STATE(GetMobileOperator, Controller)
FSM_DIALOGUE_STATE(ChooseProvider, Controller)
FSM_DIALOGUE_STATE(CreateTemplate, Controller)
FSM_DIALOGUE_STATE(SetPaymentAmount, Controller)
FSM_DIALOGUE_STATE(PaymentConfirmation, Controller)
FSM_DIALOGUE_STATE(CreatePayment, Controller)
FSM_DIALOGUE_STATE(GetPaymentState, Controller)
FSM_DIALOGUE_STATE(CloseCheque, Controller)
FSM_DIALOGUE_STATE(CommitPayment, Controller)
FSM_DIALOGUE_STATE(Refund, Controller)
FSM_DIALOGUE_STATE(GetPaymentFee, Controller)
FSM_DIALOGUE_STATE(FinishProcess, Controller)

} // namespace arifmetika
