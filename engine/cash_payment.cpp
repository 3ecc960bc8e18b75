// Payment entry and bank-card operations.

#include "engine/cash.h"

#include "core/logwriter.h"
#include "engine/cashwindow.h"
#include "receipt/paymenttypes.h"
#include "receipt/receipt.h"

namespace {
const QString kCategory = QStringLiteral("Cash");
} // namespace

void Cash::refreshCloseChequeTotals()
{
    if (!receipt_)
        return;
    receipt_->processDiscount(false, false);
    if (window_)
        window_->setPaymentSums(receipt_->sectionTotal(0), receipt_->receiptDiscount(), receipt_->engineDiscountTotal(),
                                receipt_->servicePaymentPosition());
    cashControl_.notifySubtotal(cashControlContext(), receipt_->receiptTotal(0).toString());
}

void Cash::resetPaymentEntry(const QString &text)
{
    if (hasNonCashPayment())
        return;
    paymentEntry_.clear();
    if (window_)
        window_->resetPaymentEntry(text);
}

void Cash::prepareReceiptProcessing(const PaymentSet &payments)
{
    Q_UNUSED(payments)
}

void Cash::recProcessingMessageExit(bool accepted)
{
    Q_UNUSED(accepted)
}

void Cash::testCardpayment(const PaymentSet &payments)
{
    Q_UNUSED(payments)
}

void Cash::slotCardPaymentFinished() {}

void Cash::dispatchCardPayOperation() {}

void Cash::finishCardPayment() {}

void Cash::startPrintCardSlip() {}

void Cash::slotPayWidgetFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("Cash::slotPayWidgetFinished"));
    // The answer belongs to the terminal of the operation the engine started.
    cardPayment_.userGuiFinished(item, text, sign, cardTerminal_);
    logMessage(kCategory, LOG_DEBG, QStringLiteral("exit"), QStringLiteral("Cash::slotPayWidgetFinished"));
}

void Cash::finishPrintNonFiscalDoc(int errors)
{
    Q_UNUSED(errors)
}
