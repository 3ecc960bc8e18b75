#pragma once

#include "manzana/dialogueoperations.h"

#include "core/dialoguecontroller.h"

#include <QString>

namespace manzana {

enum EventId {
    EVENT_NO_ERROR = 1,
    EVENT_CONNECTION_ERROR = 2,
    EVENT_TRANSPORT_ERROR = 3,
    EVENT_LOGICAL_ERROR = 4,
    EVENT_NEED_REPEAT = 5,
    EVENT_UNKNOWN_ERROR = 6,
    EVENT_ENTER = 7,
    EVENT_CANCEL = 8,
    EVENT_REQUEST_BALANCE = 9,
    EVENT_REQUEST_CHEQUE = 10,
    EVENT_REQUEST_CHEQUE_FISCAL = 11,
    EVENT_REQUEST_RETURN = 12,
    EVENT_REQUEST_CARDCHANGE = 13,
};

enum StateId {
    STATE_PASSIVE = 1,
    STATE_MESSAGE = 2,
    STATE_REQUEST_BALANCE = 3,
    STATE_REQUEST_CHEQUE = 4,
    STATE_REQUEST_CHEQUE_FISCAL = 5,
    STATE_USER_VERIFICATION = 6,
    STATE_REQUEST_RETURN = 7,
    STATE_COUPONS = 8,
    STATE_CASHIER_MESSAGE = 9,
    STATE_REQUEST_CARDCHANGE = 10,
};

// The Manzana dialogue of one receipt: "ManzanaFSM", ten states deciding
// which request runs next and what the cashier sees.
class Controller : public fsm::DialogueController<Controller, DialogueOperations, EventId, StateId>
{
public:
    explicit Controller(DialogueOperations *module);

    bool processEvent(EventId event, const QString &value = QString());
    static QString eventName(int event);

    // Forwarders to the module; nothing without one.
    bool startBalanceRequest() { return m_module && m_module->startBalanceRequest(); }
    bool startSoftChequeRequest() { return m_module && m_module->startSoftChequeRequest(); }
    bool startFiscalChequeRequest() { return m_module && m_module->startFiscalChequeRequest(); }
    bool startCardChangeRequest() { return m_module && m_module->startCardChangeRequest(); }
    void cancelRequest() { if (m_module) m_module->cancelRequest(); }
    void showProgress(const QString &text) { if (m_module) m_module->showProgress(text); }
    QString lastErrorText() const { return lastError(); }
    void finishProcess() { if (m_module) m_module->finishProcess(); }
    void fillWidget(bool ok) { if (m_module) m_module->fillWidget(ok); }
    void commitBonusAmount(bool ok) { if (m_module) m_module->commitBonusAmount(ok); }
    void setDelayedRequest(bool b) { if (m_module) m_module->setDelayedRequest(b); }
    void applyBalanceResponse() { if (m_module) m_module->applyBalanceResponse(); }
    bool cardStatusAllowed() const { return m_module && m_module->cardStatusAllowed(); }
    bool identificationRequired() const { return m_module && m_module->identificationRequired(); }
    void sendIdentificationRequest() { if (m_module) m_module->sendIdentificationRequest(); }
    void sendIdentificationReject() { if (m_module) m_module->sendIdentificationReject(); }
    void takeSoftChequeResult() { if (m_module) m_module->takeSoftChequeResult(); }
    void copySoftChequeResult() { if (m_module) m_module->copySoftChequeResult(); }
    void prepareChequeRepeat() { if (m_module) m_module->prepareChequeRepeat(); }
    bool hasInapplicableCoupons() const { return m_module && m_module->hasInapplicableCoupons(); }
    void dropInapplicableCoupons() { if (m_module) m_module->dropInapplicableCoupons(); }
    void enterCouponsReview() { if (m_module) m_module->enterCouponsReview(); }
    void leaveCouponsReview() { if (m_module) m_module->leaveCouponsReview(); }
    bool hasCashierMessage() const { return m_module && m_module->hasCashierMessage(); }
    void showCashierMessage() { if (m_module) m_module->showCashierMessage(); }
    void clearCoupons() { if (m_module) m_module->clearCoupons(); }

    // Shows text (the module logs it) and goes to the message state.
    void fail(const QString &text);
};

FSM_DIALOGUE_STATE(PassiveState, Controller)
FSM_DIALOGUE_STATE(MessageState, Controller)
FSM_DIALOGUE_STATE(RequestBalanceState, Controller)
FSM_DIALOGUE_STATE(RequestChequeState, Controller)
FSM_DIALOGUE_STATE(RequestChequeFiscalState, Controller)
FSM_DIALOGUE_STATE(UserVerificationState, Controller)
FSM_DIALOGUE_STATE(RequestReturnState, Controller)
FSM_DIALOGUE_STATE(CouponsState, Controller)
FSM_DIALOGUE_STATE(CashierMessageState, Controller)
FSM_DIALOGUE_STATE(RequestCardChangeState, Controller)

} // namespace manzana
