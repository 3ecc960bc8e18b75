// Card refund of a sale-return receipt and the sale-return print.

#include "engine/cash.h"

#include "core/cashcontroller.h"
#include "core/logwriter.h"
#include "core/textlayout.h"
#include "engine/cashwindow.h"
#include "receipt/paymenttypes.h"
#include "receipt/receipt.h"

namespace {
const QString kCategory = QStringLiteral("Cash");
const QString kPrintText = QStringLiteral("Печать чека возврата продажи");
// The refund screen's mode: cash, or to the card (any other type).
const int kRefundInCash = 0;
const int kRefundToCard = 1;
} // namespace

bool Cash::processCardRefund(int paymentType)
{
    const QString source = QStringLiteral("Cash::processCardRefund");
    if (!receipt_)
        return false;
    // Money already refunded to the card is never refunded again (after a
    // failed print or a restart): the receipt goes on with that refund.
    if (hasNonCashPayment()) {
        logMessage(kCategory, LOG_INFO, QStringLiteral("refund already approved"), source);
        paymentEntry_ = receipt_->activePaymentSet();
        closeCardRefundedReturn();
        return true;
    }
    const CashCurrency amount = receipt_->receiptTotal(0);
    const int terminal = paymentTypeCode(paymentType);
    paymentEntry_.clear();
    paymentEntry_.setAmount(paymentType, amount);
    // The terminal's dialog answers go back to the terminal that refunds.
    cardTerminal_ = terminal;
    const int saleOperation = receipt_->refundSourceNumber();
    const bool started = receipt_->allGoodsItems() && saleOperation != 0
                             ? cardPayment_.processVoid(amount, saleOperation, terminal)
                             : cardPayment_.processRefund(amount, docNumber_.value(), terminal);
    if (started) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("processRefund started"), source);
        cardOperationMode_ = MD_REFUND;
        return true;
    }
    logMessage(kCategory, LOG_WARN, QStringLiteral("processRefund FAILED"), source);
    paymentEntry_.clear();
    if (mainWidget_)
        mainWidget_->setMsgMessage(QStringLiteral("ВНИМАНИЕ"),
                               QStringLiteral("Ошибка при старте операции возврата на платежную карту"), 0, nullptr);
    return false;
}

void Cash::finishCardRefund()
{
    const QString source = QStringLiteral("Cash::finishCardRefund");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    cardOperationMode_ = MD_PASSIVE;
    QString text;
    int code = -1;
    const bool answered = cardPayment_.getResult(text, code);
    if (answered && code == 0 && receipt_) {
        // Kept in the receipt's state file, so the refund survives a failed
        // print or a restart and is not made twice.
        receipt_->setApproved(paymentEntry_);
        cardApprovedInReceipt_ = true;
        closeCardRefundedReturn();
        return;
    }
    // Only an approved refund may be printed as paid to the card.
    if (!hasNonCashPayment())
        paymentEntry_.clear();
    if (!answered)
        return;
    if (mainWidget_)
        mainWidget_->setMsgMessage(
            QStringLiteral("ВНИМАНИЕ"),
            QStringLiteral("%1 : %2").arg(QStringLiteral("Получен отказ по операции возврата на платежную карту"), text),
            0, nullptr);
}

void Cash::closeCardRefundedReturn()
{
    if (!receipt_)
        return;
    if (mainWidget_) {
        mainWidget_->setRefundChoice(receipt_->receiptTotal(0), kPrintText, kRefundToCard);
        mainWidget_->processEvent(CashController::CE_REFUND_CARD_FINISHED);
    }
    const PaymentSet payments = paymentEntry_;
    showSaleReturnTotalOnDisplay(payments);
    preProcessCloseCheque(payments);
}

bool Cash::printSaleReturn(bool byCard)
{
    if (!receipt_)
        return false;
    const CashCurrency amount = receipt_->receiptTotal(0);
    QString text = kPrintText;
    // A refund the card terminal approved is printed as such, never paid
    // out once more in cash.
    const bool approved = hasNonCashPayment();
    const bool toCard = byCard || approved;
    PaymentSet payments;
    bool print = true;
    if (approved) {
        payments = receipt_->activePaymentSet();
    } else if (byCard) {
        payments = paymentEntry_;
        // Nothing went to a card: a return paid to nobody is not printed.
        if (payments.nonCashTotal() == CashCurrency()) {
            logMessage(kCategory, LOG_WARN, QStringLiteral("no card refund to print"), QStringLiteral("Cash::printSaleReturn"));
            print = false;
        }
    } else {
        payments.setAmount(0, amount);
        if (cashTotals_.cashInDrawer < amount) {
            print = false;
            text = QStringLiteral("Для покрытия суммы чека (%1) в кассе не хватает наличности. Текущая наличность в кассе %2")
                       .arg(amount.toString(), cashTotals_.cashInDrawer.toString());
        }
    }
    if (print) {
        showSaleReturnTotalOnDisplay(payments);
        preProcessCloseCheque(payments);
    }
    if (mainWidget_)
        mainWidget_->setRefundChoice(amount, text, toCard ? kRefundToCard : kRefundInCash);
    return print;
}

void Cash::showSaleReturnTotalOnDisplay(const PaymentSet &payments)
{
    const int width = lineDisplay_.displayState() > 0 ? lineDisplay_.displayState() : 20;
    lineDisplay_.showLines(QStringLiteral("ВОЗВРАТ ПРОДАЖИ"),
                           misc::joinJustified(QStringLiteral("СУММА "),
                                               QStringLiteral(" = %1").arg(payments.total().toString()), width));
}
