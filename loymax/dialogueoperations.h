/*
 * Splits each exchange with the service into separate steps that the controller can order: a build
 * method prepares the request, sendRequest starts it, an apply method takes over the answer, and
 * the make and emit methods turn the result into receipt text and signals.
 */
#pragma once

#include "core/cashcurrency.h"
#include "core/dialoguemodule.h"

#include <QString>

namespace loymax {

// What the dialogue controller asks of the Loymax module; the module
// implements it, and a test can play the module.
class DialogueOperations : public DialogueModule
{
public:
    virtual void showProgress(const QString &text) = 0;
    virtual QString errorString() const = 0;
    // Final, so the base class's error text and errorString cannot differ; an implementer
    // overrides errorString alone.
    QString lastError() const final { return errorString(); }
    virtual bool sendRequest() = 0;
    virtual void abortRequest() = 0;
    virtual void finishProcess() = 0;
    virtual void buildDirectDiscountRequest() = 0;
    virtual void buildAvailableAmountRequest() = 0;
    virtual void buildPaymentRequest() = 0;
    virtual void applyBalance() = 0;
    virtual void applyDirectDiscount() = 0;
    virtual void applyAvailableAmount() = 0;
    virtual void applyDiscount() = 0;
    virtual void applyPayment() = 0;
    virtual void applyRefund() = 0;
    virtual void makeAccrualText(bool ok) = 0;
    virtual void makePaymentText(bool ok) = 0;
    virtual void makeRefundText(bool ok, const CashCurrency &paymentRefund,
                                const CashCurrency &discountRefund) = 0;
    virtual void emitCloseCheque() = 0;
    virtual void emitRefundCheque() = 0;
};

} // namespace loymax
