#pragma once

#include "manzana/dialogueoperations.h"

#include "core/fsmcontext.h"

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
class Controller
{
public:
    using ContextType = fsm::Context<EventId, StateId, Controller>;
    using StateType = ContextType::StateType;

    explicit Controller(DialogueOperations *module);

    bool processEvent(EventId event, const QString &value = QString());
    StateId currentStateId() const { return m_context.currentState()->id(); }
    QString currentStateName() const { return m_context.currentState()->name(); }
    static QString eventName(int event);

    DialogueOperations *module() const { return m_module; }
    ContextType &context() { return m_context; }

    // Forwarders to the module; nothing without one.
    bool startBalanceRequest() { return m_module && m_module->startBalanceRequest(); }
    bool startSoftChequeRequest() { return m_module && m_module->startSoftChequeRequest(); }
    bool startFiscalChequeRequest() { return m_module && m_module->startFiscalChequeRequest(); }
    bool startCardChangeRequest() { return m_module && m_module->startCardChangeRequest(); }
    void cancelRequest() { if (m_module) m_module->cancelRequest(); }
    void showPage(int page) { if (m_module) m_module->showPage(page); }
    void showProgress(const QString &text) { if (m_module) m_module->showProgress(text); }
    void setMessage(const QString &text) { if (m_module) m_module->setMessage(text); }
    QString lastErrorText() const { return m_module ? m_module->lastErrorText() : QString(); }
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
    void next(StateId id) { m_context.setNextState(id, 0); }

private:
    DialogueOperations *m_module;
    ContextType m_context;
    QString m_name = QStringLiteral("ManzanaFSM");
};

#define MANZANA_STATE(Class)                                                                                 \
    class Class : public Controller::StateType                                                               \
    {                                                                                                        \
    public:                                                                                                  \
        Class(StateId id, const QString &name, Controller::ContextType *context, Controller *owner)           \
            : Controller::StateType(id, name, context, owner)                                                \
        {                                                                                                    \
        }                                                                                                    \
        void onEnter() override;                                                                             \
        bool handleEvent(const EventId &event, const void *data) override;                                   \
    };

MANZANA_STATE(PassiveState)
MANZANA_STATE(MessageState)
MANZANA_STATE(RequestBalanceState)
MANZANA_STATE(RequestChequeState)
MANZANA_STATE(RequestChequeFiscalState)
MANZANA_STATE(UserVerificationState)
MANZANA_STATE(RequestReturnState)
MANZANA_STATE(CouponsState)
MANZANA_STATE(CashierMessageState)
MANZANA_STATE(RequestCardChangeState)
#undef MANZANA_STATE

} // namespace manzana
