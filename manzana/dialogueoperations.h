/*
 * Sets out, as pure virtual calls, what the controller can ask for: starting or cancelling
 * requests, showing results, settling the identification and handling coupons. Questions are const
 * and separate from the actions, so asking about inapplicable coupons or a cashier message changes
 * nothing by contract.
 */
#pragma once

#include "core/dialoguemodule.h"

#include <QString>

namespace manzana {

// What the dialogue controller asks of its module; the module implements
// it, and a test can play the module.
class DialogueOperations : public DialogueModule
{
public:
    // The start calls return a bool, so a caller can tell at once how the start went, apart from
    // the answer itself.
    virtual bool startBalanceRequest() = 0;
    virtual bool startSoftChequeRequest() = 0;
    virtual bool startFiscalChequeRequest() = 0;
    virtual bool startCardChangeRequest() = 0;
    virtual void cancelRequest() = 0;
    virtual void showProgress(const QString &text) = 0;
    virtual QString lastErrorText() const = 0;
    // Final, so that the base class's question and lastErrorText() cannot give different texts;
    // implementers override lastErrorText() alone.
    QString lastError() const final { return lastErrorText(); }
    virtual void finishProcess() = 0;
    virtual void fillWidget(bool ok) = 0;
    virtual void commitBonusAmount(bool ok) = 0;
    virtual void setDelayedRequest(bool delayed) = 0;
    virtual void applyBalanceResponse() = 0;
    virtual bool cardStatusAllowed() const = 0;
    virtual bool identificationRequired() const = 0;
    virtual void sendIdentificationRequest() = 0;
    virtual void sendIdentificationReject() = 0;
    virtual void takeSoftChequeResult() = 0;
    virtual void copySoftChequeResult() = 0;
    virtual void prepareChequeRepeat() = 0;
    virtual bool hasInapplicableCoupons() const = 0;
    virtual void dropInapplicableCoupons() = 0;
    virtual void enterCouponsReview() = 0;
    virtual void leaveCouponsReview() = 0;
    virtual bool hasCashierMessage() const = 0;
    virtual void showCashierMessage() = 0;
    virtual void clearCoupons() = 0;
};

} // namespace manzana
