#pragma once

#include "core/cashcurrency.h"
#include "core/dialoguemodule.h"

#include <QString>

namespace arifmetika {

// What the service-payment dialogue asks of its module; the module
// implements it, and a test can play the module.
class DialogueOperations : public DialogueModule
{
public:
    // Requests; false when one could not be started.
    virtual bool processActionGetTemplates() = 0;
    virtual bool processActionCreateCustomerSpace() = 0;
    virtual bool processActionDeletePaymentTemplate() = 0;
    virtual bool processActionCreatePaymentTemplate() = 0;
    virtual bool processActionCreatePayment() = 0;
    virtual bool processActionGetPaymentFee() = 0;
    virtual bool processActionCommitPayments() = 0;
    virtual bool processActionGetPaymentStates() = 0;
    virtual bool processActionGetMobileOperator() = 0;
    virtual void cancelRequest() = 0;
    virtual QString errorText() const = 0;
    QString lastError() const final { return errorText(); }

    // The screen.
    virtual void setWaitText(const QString &text) = 0;
    virtual void setTemplateDeleteMode(bool on) = 0;
    virtual void selectTemplateRow(int row) = 0;
    virtual void askDeleteConfirmation() = 0;
    virtual void removeCurrentTemplate() = 0;
    virtual void resetCategoryPage() = 0;
    virtual void showProvidersOfCategory() = 0;
    virtual void prepareAmountEntry() = 0;
    virtual bool setCurrentPaymentAmount() = 0;
    virtual void preparePaymentConfirmation() = 0;

    // The payments of the receipt.
    virtual QString currentPaymentErrorText() const = 0;
    virtual void addCurrentPayment() = 0;
    virtual bool isExtendedMode() const = 0;
    virtual CashCurrency remainingChange() const = 0;
    virtual bool hasTemplates() const = 0;
    virtual bool hasPayments() const = 0;
    virtual bool startPaymentIteration() = 0;
    virtual bool hasMorePayments() const = 0;
    virtual QString failedPaymentsText() const = 0;
    // After a commit round: payments whose state the service left untold
    // stay registered, the others left are refunded.
    virtual QString unconfirmedPaymentsText() const { return QString(); }
    virtual bool hasPaymentsToRefund() const { return hasPayments(); }
    // Whether the cashier sees the dialogue's screen now.
    virtual bool isScreenShown() const { return true; }
    virtual void removeFailedPayments() = 0;
    virtual void emitCloseCheque() = 0;
    virtual void refund() = 0;
    virtual void emitFinishProcess(bool refunded) = 0;
};

} // namespace arifmetika
