// Payment entry and bank-card operations.

#include "engine/cash.h"

#include "core/cashcontroller.h"
#include "core/logwriter.h"
#include "engine/cashwindow.h"
#include "receipt/discountengine.h"
#include "receipt/paymenttypes.h"
#include "receipt/receipt.h"

#include <QCoreApplication>
#include <QMap>
#include <QThread>

namespace {
const QString kCategory = QStringLiteral("Cash");

// The change rounding the receipt's last discount run settled.
CashCurrency changeRoundOf(const Receipt *receipt)
{
    // A receipt without a discount engine has no rounding, so its amount due stays the full total.
    return receipt->discountEngine() ? receipt->discountEngine()->changeRound() : CashCurrency(0);
}

QString modeName(int mode)
{
    static const char *const names[] = {"MD_PASSIVE", "MD_PAYMENT", "MD_REFUND", "MD_VOID", "MD_SERVICE", "MD_CLOSEDAY"};
    // The names must stand in the order of the mode values 0 to 5, since the mode is used as the
    // index: 1 gives MD_PAYMENT. The range test keeps any other value from reading past the table.
    return mode >= 0 && mode <= 5 ? QLatin1String(names[mode]) : QStringLiteral("MD_UNKNOWN");
}
} // namespace

void Cash::refreshCloseChequeTotals()
{
    if (!receipt_)
        return;
    // The discounts run again before any sum is read, because the rounding passed to the window
    // comes from the last run.
    receipt_->processDiscount(false, false);
    if (mainWidget_)
        mainWidget_->setPaymentSums(receipt_->sectionTotal(0), receipt_->receiptDiscount(), changeRoundOf(receipt_),
                                receipt_->servicePaymentPosition());
    cashControl_.notifySubtotal(cashControlContext(), receipt_->receiptTotal(0).toString());
}

void Cash::resetPaymentEntry(const QString &text)
{
    // Once the receipt holds a non-cash payment the entry is kept, so that sums already taken that
    // way are not dropped from it.
    if (hasNonCashPayment())
        return;
    paymentEntry_.clear();
    if (mainWidget_)
        mainWidget_->resetPaymentEntry(text);
}

// Checks the entered sums before any money moves. Cash over the limit is refused, a suspicious sum
// is put to the cashier as a question, and anything else goes straight to testCardpayment(). After
// a question, control comes back through recProcessingMessageExit().
void Cash::prepareReceiptProcessing(const PaymentSet &payments)
{
    const QString source = QStringLiteral("Cash::prepareReceiptProcessing");
    if (!receipt_ || receipt_->itemCount() == 0) {
        logMessage(kCategory, LOG_INFO, QStringLiteral("Zero Sized Receipt"), source);
        return;
    }
    // Stored before the checks: the answer to the question arrives later, when the argument is
    // gone, and then continues with paymentEntry_.
    paymentEntry_ = payments;
    // The rounding is taken off the total: 100.40 with a rounding of 0.40 leaves 100.00 due.
    const CashCurrency due = receipt_->receiptTotal(0) - changeRoundOf(receipt_);
    const CashCurrency cash = payments.amount(0);
    // A limit of zero or less switches this check off. Only type 0, cash, is compared, and a sum
    // equal to the limit passes: with a limit of 1000, 1000 goes on and 1001 is refused.
    if (cashPaymentMax_.value() > 0 && cash.value() > cashPaymentMax_.value()) {
        if (mainWidget_) {
            // Button 1 is disabled and button 2 is the cancel, so this message offers no button to
            // confirm the sum, unlike the question further down.
            mainWidget_->setMsgButton(1, false, QString(), QString());
            mainWidget_->setMsgButton(2, true, QStringLiteral("Отмена"), QString());
            mainWidget_->setMsgMessage(QStringLiteral("Внимание"),
                                   QStringLiteral("Введённая сумма наличных превышает максимально разрешённую.\n"
                                                  "Максимальная сумма наличных: %1\nВведенная сумма:\n%2")
                                       .arg(cashPaymentMax_.toString(), cash.toString()),
                                   2, [this](bool accepted) { recProcessingMessageExit(accepted); });
        }
        logMessage(kCategory, LOG_INFO,
                   QStringLiteral("cashpay exceed cashPaymentMax_:  %1 > %2").arg(cash.toString(), cashPaymentMax_.toString()),
                   source);
        return;
    }
    if (!receipt_->hasServicePayments() && changeCheck_.isSuspicious(due, cash)) {
        const QString question = QStringLiteral("Проверьте правильность введенной суммы.\nСумма чека = %1\nВведенная сумма\n%2")
                                     .arg(due.toString(), cash.toString());
        if (mainWidget_) {
            mainWidget_->setMsgButton(1, true, QStringLiteral("Да"), QStringLiteral("Подтвердить сумму"));
            mainWidget_->setMsgButton(2, true, QStringLiteral("Отмена"), QStringLiteral("Отменить платеж"));
            mainWidget_->setMsgMessage(QStringLiteral("Внимание"), question, 3,
                                   [this](bool accepted) { recProcessingMessageExit(accepted); });
        }
        logMessage(kCategory, LOG_INFO, QStringLiteral("agreement: %1").arg(question), source);
        return;
    }
    logMessage(kCategory, LOG_DEBG, QStringLiteral("call testCardpayment"), source);
    testCardpayment(payments);
}

void Cash::recProcessingMessageExit(bool accepted)
{
    const QString source = QStringLiteral("Cash::recProcessingMessageExit");
    if (accepted) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("call testCardpayment"), source);
        // The entry was stored before the question was shown, so the confirmed sums are the ones
        // the cashier saw.
        testCardpayment(paymentEntry_);
        return;
    }
    refreshCloseChequeTotals();
    if (!hasNonCashPayment()) {
        paymentEntry_.clear();
        if (mainWidget_)
            mainWidget_->resetPaymentEntry(QString());
    }
    logMessage(kCategory, LOG_INFO, QStringLiteral("answer FALSE"), source);
}

// The common way out when a terminal operation cannot start. The mode returns to passive, so a
// later dispatch does not take the failed start for a running payment, and the entry is cleared
// unless the receipt already holds a non-cash payment. An empty message only skips the dialog.
void Cash::failCardStart(const QString &message)
{
    cardOperationMode_ = MD_PASSIVE;
    refreshCloseChequeTotals();
    if (!hasNonCashPayment()) {
        paymentEntry_.clear();
        if (mainWidget_)
            mainWidget_->resetPaymentEntry(QString());
    }
    if (!message.isEmpty())
        showStandardMessage(QStringLiteral("Внимание"), message);
}

// Decides how the non-cash part is taken. Without such a part, or with one already on the receipt,
// closing begins at once. Otherwise the sums are grouped by terminal: no terminal means payment by
// hand, one is started, and more than one is refused.
void Cash::testCardpayment(const PaymentSet &payments)
{
    const QString source = QStringLiteral("Cash::testCardpayment");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    if (!receipt_)
        return;
    const CashCurrency due = receipt_->receiptTotal(0) - changeRoundOf(receipt_);
    // Here the amount due only decides on this run: a receipt with nothing to pay gets the same
    // discount run as one with a flagged payment.
    if (payments.hasFlaggedPayment() || due.value() == 0)
        receipt_->processDiscount(true, true);
    if (payments.nonCashTotal().value() == 0) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("cash payment"), source);
        preProcessCloseCheque(payments);
        return;
    }
    // The receipt already holds a non-cash payment, so it goes on to closing without starting a
    // terminal, which would charge the customer again.
    if (hasNonCashPayment()) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("cashless manual mode payment"), source);
        preProcessCloseCheque(payments);
        return;
    }
    // One receipt is charged on one terminal: the sum of the types that
    // terminal serves. Types no terminal serves by configuration are taken
    // by hand beside it; a terminal that is configured but did not start
    // must not turn into a payment by hand.
    QMap<int, CashCurrency> byTerminal;
    // Starts at 1 because type 0 is cash. Types without a positive sum or with code 0 are skipped.
    for (int type = 1; type < paymentTypeCount(); ++type) {
        const CashCurrency amount = payments.amount(type);
        const int code = paymentTypeCode(type);
        if (amount.value() <= 0 || code == 0)
            continue;
        // Tested while the sums are still being collected, before any terminal starts, so one
        // unavailable terminal refuses the whole entry with nothing charged.
        if (cardPayment_.isMissingEngine(code)) {
            logMessage(kCategory, LOG_ERRR, QStringLiteral("processPayment %1 FAILED").arg(amount.toString()), source);
            failCardStart(QStringLiteral("Платёжный терминал \"%1\" недоступен. Оплата по этому типу невозможна.")
                              .arg(paymentTypeName(type)));
            return;
        }
        // Types sharing a code add up. If types with codes 5, 5 and 0 hold 100, 50 and 30, and
        // code 5 has an engine, the map gets the single entry 5 with 150, and the 30 stays outside
        // the terminal's charge.
        if (cardPayment_.engineForCode(code))
            byTerminal[code] = byTerminal.value(code) + amount;
    }
    if (byTerminal.isEmpty()) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("cashless manual mode payment"), source);
        preProcessCloseCheque(payments);
        return;
    }
    if (byTerminal.size() > 1) {
        logMessage(kCategory, LOG_WARN, QStringLiteral("payments need more than one terminal"), source);
        failCardStart(QStringLiteral("Безналичная оплата одного чека возможна только через один терминал."));
        return;
    }
    const int terminal = byTerminal.firstKey();
    const CashCurrency amount = byTerminal.first();
    // The terminal is switched only while no operation is in process, and the reset follows only
    // when selectTerminal() returned true.
    if (!cardPayment_.inProcess() && cardPayment_.selectTerminal(terminal, terminal))
        cardPayment_.reset();
    // Set before the start, so that a dialog answer arriving during it is already passed by
    // slotPayWidgetFinished() to the right terminal.
    cardTerminal_ = terminal;
    if (cardPayment_.processPayment(amount, docNumber_.value(), terminal)) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("cashless payment : %1 STARTED").arg(amount.toString()), source);
        // Set only after a successful start. The dispatch reads this mode to send the end of the
        // operation to finishCardPayment().
        cardOperationMode_ = MD_PAYMENT;
        return;
    }
    logMessage(kCategory, LOG_ERRR, QStringLiteral("processPayment %1 FAILED").arg(amount.toString()), source);
    failCardStart(QString());
}

void Cash::slotCardPaymentFinished()
{
    if (mainWidget_)
        mainWidget_->quitExternalControlWidget();
    dispatchCardPayOperation();
}

void Cash::dispatchCardPayOperation()
{
    logMessage(kCategory, LOG_DEBG, modeName(cardOperationMode_), QStringLiteral("Cash::dispatchCardPayOperation"));
    switch (cardOperationMode_) {
    case MD_PASSIVE:
        // No card operation is pending, so the only thing left to do is to close a receipt that
        // already holds a non-cash payment, with the sums kept in closePayments_.
        if (hasNonCashPayment())
            processCloseCheque(closePayments_);
        break;
    case MD_PAYMENT:
        finishCardPayment();
        break;
    case MD_REFUND:
        finishCardRefund();
        break;
    // These modes end by clearing the mode alone: no payment is booked and no receipt is closed
    // for them here.
    case MD_VOID:
    case MD_SERVICE:
    case MD_CLOSEDAY:
        cardOperationMode_ = MD_PASSIVE;
        break;
    default:
        break;
    }
}

void Cash::finishCardPayment()
{
    const QString source = QStringLiteral("Cash::finishCardPayment");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    // Cleared before the result is read, so every way out leaves no operation pending, and a
    // further finish call is not routed here again.
    cardOperationMode_ = MD_PASSIVE;
    QString text;
    int code = -1;
    const bool answered = cardPayment_.getResult(text, code);
    // Approval needs both an answer and code 0. The code starts at -1, so a value left untouched
    // does not pass for an approval.
    if (answered && code == 0) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("pay operation APPROVED"), source);
        // The approval is noted on the receipt before closing starts, so if the print fails
        // afterwards, the receipt still knows that the money was taken and it is not charged
        // again.
        if (receipt_)
            receipt_->setApproved(paymentEntry_);
        cardApprovedInReceipt_ = true;
        preProcessCloseCheque(paymentEntry_);
        return;
    }
    if (answered)
        logMessage(kCategory, LOG_INFO, QStringLiteral("pay operation REJECTED"), source);
    else
        logMessage(kCategory, LOG_ERRR, QStringLiteral("getResult FAILED"), source);
    refreshCloseChequeTotals();
    // After a refusal the terminal's text is shown in the cleared entry, and the cashier can enter
    // the payment anew. An earlier non-cash payment keeps the entry as it is.
    if (!hasNonCashPayment()) {
        paymentEntry_.clear();
        if (mainWidget_)
            mainWidget_->resetPaymentEntry(text);
    }
}

// Shows the terminal's result, then prints its slips. If slips were queued, the work goes on in
// finishPrintNonFiscalDoc() when the printer reports the end. If they cannot be read, that method
// is called directly, since no printer signal would come.
void Cash::startPrintCardSlip()
{
    const QString source = QStringLiteral("Cash::startPrintCardSlip");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    if (mainWidget_)
        mainWidget_->quitExternalControlWidget();
    QString text;
    int code = -1;
    if (cardPayment_.getResult(text, code)) {
        if (code != 0) {
            logMessage(kCategory, LOG_INFO, QStringLiteral("operation REJECTED"), source);
            if (mainWidget_)
                mainWidget_->setMsgMessage(QStringLiteral("ОПЕРАЦИЯ ОТКЛОНЕНА"),
                                       QStringLiteral("%1 : %2").arg(QStringLiteral("Получен отказ операции по карте"), text), 0,
                                       nullptr);
        } else {
            // The mode still names the running operation, because it is cleared only in the
            // dispatch after the slip. So the approval is noted before anything prints and does
            // not depend on the printer.
            if ((cardOperationMode_ == MD_PAYMENT || cardOperationMode_ == MD_REFUND) && receipt_) {
                receipt_->setApproved(paymentEntry_);
                cardApprovedInReceipt_ = true;
            }
            logMessage(kCategory, LOG_INFO, QStringLiteral("operation APPROVED"), source);
            if (mainWidget_)
                mainWidget_->setMsgMessage(QStringLiteral("ОПЕРАЦИЯ ОДОБРЕНА"), text, 0, nullptr);
        }
    }
    QStringList slips;
    if (!cardPayment_.getReceipts(slips)) {
        logMessage(kCategory, LOG_INFO, QStringLiteral("getReceipt FAILED"), source);
        finishPrintNonFiscalDoc(0);
    } else if (slips.isEmpty()) {
        processCloseCheque(closePayments_);
        return;
    } else if (!receipt_ || !receipt_->printSlips(&fiscalPrinter_, slips, false)) {
        fiscalPrinter_.clearTasks();
        return;
    } else {
        // Connected before the start, so that a quick finish is not missed. The slot removes the
        // connection itself; otherwise connections would pile up and a later slip would call it
        // several times.
        connect(&fiscalPrinter_, SIGNAL(commandDone(int)), this, SLOT(finishPrintNonFiscalDoc(int)));
        printerBusy_ = true;
        if (!fiscalPrinter_.startIfReadyPrint())
            disconnect(&fiscalPrinter_, SIGNAL(commandDone(int)), this, SLOT(finishPrintNonFiscalDoc(int)));
        logMessage(kCategory, LOG_DEBG, QStringLiteral("getReceipt SUCCESS"), source);
    }
    logMessage(kCategory, LOG_DEBG, QStringLiteral("exit"), source);
}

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
    const QString source = QStringLiteral("Cash::finishPrintNonFiscalDoc");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    // The connection serves one slip only. Without this, the end of any later printer operation
    // would run this method too.
    disconnect(&fiscalPrinter_, SIGNAL(commandDone(int)), this, SLOT(finishPrintNonFiscalDoc(int)));
    fiscalPrinter_.clearTasks();
    if (cardOperationMode_ == MD_CLOSEDAY && fiscalPrinter_.restartAfterZ() && payJournalUploadOnZreport_) {
        // The terminal's day close came with the Z report: the device is
        // restarted now, while the cashier is told to wait for it.
        fiscalPrinter_.restartKKT();
        if (mainWidget_) {
            mainWidget_->setMsgButton(2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить"));
            mainWidget_->setMsgMessage(QStringLiteral("Внимание!"),
                                       QStringLiteral("ККТ будет перезагружен!\nДождитесь звукового сигнала об окончании "
                                                      "перезагрузки!\nНЕ ПЕРЕЗАГРУЖАЙТЕ КАССУ!!!"),
                                       2, nullptr);
        }
        // Lets the window draw the message just set: the sleep that follows blocks this thread,
        // and with it the event loop, for 30000 ms, which is 30 seconds.
        QCoreApplication::processEvents();
        QThread::msleep(30000);
        fiscalPrinter_.startTasks();
    }
    if (mainWidget_) {
        mainWidget_->setProgressRange(1, 0);
        mainWidget_->setProgressValue(1);
    }
    cardPayment_.slipPrintFinished();
    // Comes after the card module has been told that the slip is done. The dispatch behind this
    // call reads cardOperationMode_, so the mode must not be cleared earlier in this method.
    slotCardPaymentFinished();
    logMessage(kCategory, LOG_DEBG, QStringLiteral("exit"), source);
}
