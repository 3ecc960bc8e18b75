// Payment entry, bank-card operations, card refunds and the other roads of
// returns and corrections.

#include "engine/paymententry.h"

#include "engine/modulehooks.h"

#include "cardpayment/cardpayment.h"
#include "engine/cardsession.h"
#include "core/cashcontroller.h"
#include "core/cashcontrollerwindow.h"
#include "core/configfile.h"
#include "core/typedamount.h"
#include "core/logwriter.h"
#include "core/shiftdocnumber.h"
#include "engine/deskframe.h"
#include "engine/login.h"
#include "engine/printerstatus.h"
#include "engine/receiptclose.h"
#include "engine/registration.h"
#include "engine/returnedgoods.h"
#include "engine/salestate.h"
#include "engine/settingsread.h"
#include "fiscal/fiscalprinter.h"
#include "receipt/shift.h"
#include "reportsystem/docquerycontroller.h"
#include "reportsystem/documentstorage.h"
#include "engine/cashwindow.h"
#include "receipt/discountengine.h"
#include "receipt/paymenttypes.h"
#include "receipt/productmarkmodule.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"

#include <QCoreApplication>
#include <QMap>
#include <QThread>

namespace {

const QString kCategory = QStringLiteral("Cash");

// The change rounding the receipt's last discount run settled.
CashCurrency changeRoundOf(const Receipt *receipt)
{
    // A receipt without a discount engine has no rounding, so the due sum the callers compute is
    // then the plain total.
    return receipt->discountEngine() ? receipt->discountEngine()->changeRound() : CashCurrency(0);
}

// Used for the log only. The names are picked by the mode's number, so their order must follow the
// CardSession constants; a new mode needs both an entry here and a higher bound than 5, or it is
// logged as MD_UNKNOWN.
QString modeName(int mode)
{
    static const char *const names[] = {"MD_PASSIVE", "MD_PAYMENT", "MD_REFUND",
                                        "MD_VOID",    "MD_SERVICE", "MD_CLOSEDAY"};
    return mode >= 0 && mode <= 5 ? QLatin1String(names[mode]) : QStringLiteral("MD_UNKNOWN");
}

const QString kPrintText = QStringLiteral("Печать чека возврата продажи");
// The refund screen's mode: cash, or to the card (any other type).
const int kRefundInCash = 0;
const int kRefundToCard = 1;

} // namespace

// The collaborators are held by reference, and the callback handed to the card session captures
// this object, so the session must not call it after this object is gone.
PaymentEntry::PaymentEntry(QObject &engine, DeskFrame &frame, SaleState &sale, Receipt &receipt, Login &login,
                           FiscalPrinter &fiscalPrinter, CardPayment &cardPayment, CardSession &cardSession,
                           CashControl &cashControl, Registration &registration, ReceiptClose &close,
                           PrinterStatus &printerStatus, const Documents &documents, ModuleHooks &moduleHooks)
    : engine_(engine), frame_(frame), sale_(sale), receipt_(receipt), login_(login), fiscalPrinter_(fiscalPrinter),
      cardPayment_(cardPayment), cardSession_(cardSession), cashControl_(cashControl), registration_(registration),
      close_(close),
      printerStatus_(printerStatus), documents_(documents), moduleHooks_(moduleHooks)
{
    // The terminal's operation, its slips out, ends here unless the
    // printing named another way on.
    cardSession_.setOperationEnd([this] { slotCardPaymentFinished(); });
}

// Returns true only when the terminal took the function. The mode becomes MD_SERVICE after the
// successful start, so a refused start leaves the previous mode alone. When the function ends,
// dispatchCardPayOperation only puts the mode back to passive and the receipt is not touched.
bool PaymentEntry::openTerminalFunctions(int operation)
{
    constexpr int kTerminalRight = 7;
    if (!sale_.hasRight(kTerminalRight)) {
        frame_.showStandardMessage(QStringLiteral("Внимание"),
                                   QStringLiteral("Вы не имеете полномочий для выполнения данной операции"));
        return false;
    }
    // Kept as built: the service functions run on payment type 1's terminal.
    const int terminal = paymentTypeCode(1);
    cardSession_.setCardTerminal(terminal);
    if (!cardPayment_.processService(operation, terminal)) {
        // Without a terminal there is no menu to refuse.
        if (cardPayment_.engineForCode(terminal))
            frame_.showStandardMessage(
                QStringLiteral("Внимание"),
                cardStartFailureText(terminal, QStringLiteral("Ошибка при старте функции платежного терминала")));
        return false;
    }
    cardSession_.setCardOperationMode(CardSession::MD_SERVICE);
    return true;
}

// Brings the closing screen back in line with the receipt after a payment was refused or failed.
// The discounts are run first because the sums sent to the window and to cash control are read
// from their result.
void PaymentEntry::refreshCloseChequeTotals()
{
    receipt_.processDiscount(false, false);
    frame_.window().setPaymentSums(receipt_.sectionTotal(0), receipt_.receiptDiscount(),
                                  changeRoundOf(&receipt_), receipt_.servicePaymentPosition());
    cashControl_.notifySubtotalCash(frame_.cashControlContext(), receipt_.receiptTotal(0).toString());
}

// Once the receipt holds a non-cash payment, the entry describes money already taken, so it is
// neither forgotten nor wiped from the screen.
void PaymentEntry::resetPaymentEntry(const QString &text)
{
    if (receipt_.hasNonCashPayment())
        return;
    paymentEntry_.clear();
    frame_.window().resetPaymentEntry(text);
}

// The gate between the typed payment and its execution. An empty receipt, a running card
// operation, too much cash or a doubtful sum stops it here; otherwise testCardpayment goes on. The
// two questions do not block: the method returns at once and the answer comes to
// recProcessingMessageExit.
void PaymentEntry::prepareReceiptProcessing(const PaymentSet &payments)
{
    const QString source = QStringLiteral("Cash::prepareReceiptProcessing");
    if (receipt_.itemCount() == 0) {
        logMessage(kCategory, LOG_INFO, QStringLiteral("Zero Sized Receipt"), source);
        return;
    }
    // Before anything is taken over: the entry of the payment that runs
    // stays as it is.
    if (cardSession_.refuseWhileCardOperationRuns()) {
        frame_.window().resetPaymentEntry(QString());
        return;
    }
    // Kept before the questions are asked, because recProcessingMessageExit goes on with this
    // copy, and a later card approval is recorded from it as well.
    paymentEntry_ = payments;
    // The customer owes the total less the change rounding: a total of 100.40 with a rounding of
    // 0.40 makes 100.00 due.
    const CashCurrency due = receipt_.receiptTotal(0) - changeRoundOf(&receipt_);
    const CashCurrency cash = payments.amount(0);
    // A maximum of zero means there is no limit. The maximum itself is still accepted: with 5000
    // set, 5000 in cash passes and 5001 is stopped. Only the cash part is compared, so a large
    // card sum never triggers this.
    if (cashPaymentMax_.value() > 0 && cash.value() > cashPaymentMax_.value()) {
        frame_.showMessageBox(QStringLiteral("Внимание"),
                             QStringLiteral("Введённая сумма наличных превышает максимально разрешённую.\n"
                                            "Максимальная сумма наличных: %1\nВведенная сумма:\n%2")
                                 .arg(cashPaymentMax_.toString(), cash.toString()),
                             2, {{1, false}, {2, true, QStringLiteral("Отмена")}},
                             [this](bool accepted) { recProcessingMessageExit(accepted); });
        logMessage(
            kCategory, LOG_INFO,
            QStringLiteral("cashpay exceed cashPaymentMax_:  %1 > %2").arg(cash.toString(), cashPaymentMax_.toString()),
            source);
        return;
    }
    // Guards against a mistyped sum by comparing the cash with what is due. Receipts with service
    // payments skip the question. The cashier can confirm the sum here, and the payment then goes
    // on unchanged.
    if (!receipt_.hasServicePayments() && changeCheck_.isSuspicious(due, cash)) {
        const QString question =
            QStringLiteral("Проверьте правильность введенной суммы.\nСумма чека = %1\nВведенная сумма\n%2")
                .arg(due.toString(), cash.toString());
        frame_.showMessageBox(QStringLiteral("Внимание"), question, 3,
                             {{1, true, QStringLiteral("Да"), QStringLiteral("Подтвердить сумму")},
                              {2, true, QStringLiteral("Отмена"), QStringLiteral("Отменить платеж")}},
                             [this](bool accepted) { recProcessingMessageExit(accepted); });
        logMessage(kCategory, LOG_INFO, QStringLiteral("agreement: %1").arg(question), source);
        return;
    }
    logMessage(kCategory, LOG_DEBG, QStringLiteral("call testCardpayment"), source);
    testCardpayment(payments);
}

// Takes the answer to either question of prepareReceiptProcessing. Acceptance resumes with the
// stored entry and does not repeat the checks, so the same question is not asked twice. Refusal
// recomputes the totals and drops the entry, unless the receipt already holds a non-cash payment.
void PaymentEntry::recProcessingMessageExit(bool accepted)
{
    const QString source = QStringLiteral("Cash::recProcessingMessageExit");
    if (accepted) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("call testCardpayment"), source);
        testCardpayment(paymentEntry_);
        return;
    }
    refreshCloseChequeTotals();
    if (!receipt_.hasNonCashPayment()) {
        paymentEntry_.clear();
        frame_.window().resetPaymentEntry(QString());
    }
    logMessage(kCategory, LOG_INFO, QStringLiteral("answer FALSE"), source);
}

// The common way out when a card payment could not start: the mode is passive again, the totals
// are recomputed and the cashier can enter the payment anew. The message comes last, over a screen
// already restored; an empty one shows no box.
void PaymentEntry::failCardStart(const QString &message)
{
    cardSession_.setCardOperationMode(CardSession::MD_PASSIVE);
    refreshCloseChequeTotals();
    if (!receipt_.hasNonCashPayment()) {
        paymentEntry_.clear();
        frame_.window().resetPaymentEntry(QString());
    }
    if (!message.isEmpty())
        frame_.showStandardMessage(QStringLiteral("Внимание"), message);
}

// Decides whether a payment goes straight to closing or through a terminal first. Cash alone, a
// receipt already holding a non-cash payment and types served by no terminal go straight to
// preProcessCloseCheque. Otherwise one charge is started and the method returns; the receipt is
// closed later from finishCardPayment, when the terminal has approved.
void PaymentEntry::testCardpayment(const PaymentSet &payments)
{
    const QString source = QStringLiteral("Cash::testCardpayment");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    const CashCurrency due = receipt_.receiptTotal(0) - changeRoundOf(&receipt_);
    // Done before any road to closing is taken, so that closing works with the recomputed receipt.
    if (payments.hasFlaggedPayment() || due.value() == 0)
        receipt_.processDiscount(true, true);
    if (payments.nonCashTotal().value() == 0) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("cash payment"), source);
        close_.preProcessCloseCheque(payments);
        return;
    }
    // The card has already been charged or the payment already taken, as when closing is tried
    // again after an approval. Going on to the terminal would take the money a second time.
    if (receipt_.hasNonCashPayment()) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("cashless manual mode payment"), source);
        close_.preProcessCloseCheque(payments);
        return;
    }
    // One receipt is charged on one terminal: the sum of the types that
    // terminal serves (one engine may serve several codes). Types no
    // terminal serves by configuration are taken by hand beside it; a
    // terminal that is configured but did not start must not turn into a
    // payment by hand.
    struct Charge
    {
        int terminal = 0; // the code of the last type it serves
        CashCurrency amount;
    };
    // Keyed by the engine and not by the code, so codes that share a terminal add up. With codes 2
    // and 3 on one engine and sums of 100 and 50, the map holds a single charge of 150 under code
    // 3.
    QMap<CardPaymentEngine *, Charge> byEngine;
    // Starts at 1 because type 0 is cash, which no terminal takes.
    for (int type = 1; type < paymentTypeCount(); ++type) {
        const CashCurrency amount = payments.amount(type);
        const int code = paymentTypeCode(type);
        if (amount.value() <= 0 || code == 0)
            continue;
        // Checked for each type while the charges are still being collected. One unavailable
        // terminal therefore refuses the whole payment before any card is charged, even if an
        // earlier type found its terminal.
        if (cardPayment_.isMissingEngine(code)) {
            logMessage(kCategory, LOG_ERRR, QStringLiteral("processPayment %1 FAILED").arg(amount.toString()), source);
            failCardStart(QStringLiteral("Платёжный терминал \"%1\" недоступен. Оплата по этому типу невозможна.")
                              .arg(paymentTypeName(type)));
            return;
        }
        if (CardPaymentEngine *engine = cardPayment_.engineForCode(code)) {
            Charge &charge = byEngine[engine];
            charge.terminal = code;
            charge.amount = charge.amount + amount;
        }
    }
    // No paid type has a terminal, so the cashier has taken the money by hand and the receipt can
    // be closed at once.
    if (byEngine.isEmpty()) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("cashless manual mode payment"), source);
        close_.preProcessCloseCheque(payments);
        return;
    }
    if (byEngine.size() > 1) {
        logMessage(kCategory, LOG_WARN, QStringLiteral("payments need more than one terminal"), source);
        failCardStart(QStringLiteral("Безналичная оплата одного чека возможна только через один терминал."));
        return;
    }
    const int terminal = byEngine.first().terminal;
    const CashCurrency amount = byEngine.first().amount;
    // The reset is tried only when no operation is in process, so a running one is not disturbed;
    // processPayment below then decides whether a new one can start.
    if (!cardPayment_.inProcess() && cardPayment_.selectTerminal(terminal))
        cardPayment_.reset();
    // Named before the start because slotPayWidgetFinished sends the cashier's dialog answers to
    // this terminal.
    cardSession_.setCardTerminal(terminal);
    // True means started, not paid. MD_PAYMENT then leads the end of the operation to
    // finishCardPayment and lets startPrintCardSlip and slotApprovedOperation count an approval as
    // this receipt's payment.
    if (cardPayment_.processPayment(amount, int(documents_.docNumber.value()), terminal)) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("cashless payment : %1 STARTED").arg(amount.toString()), source);
        cardSession_.setCardOperationMode(CardSession::MD_PAYMENT);
        return;
    }
    logMessage(kCategory, LOG_ERRR, QStringLiteral("processPayment %1 FAILED").arg(amount.toString()), source);
    failCardStart(cardStartFailureText(terminal, QStringLiteral("Ошибка при старте операции оплаты платежной картой")));
}

// The end of a terminal operation, also reached through the callback set in the constructor. The
// terminal's widget is closed first, because the dispatch may go straight on to closing the
// receipt or showing a message.
void PaymentEntry::slotCardPaymentFinished()
{
    frame_.window().quitExternalControlWidget();
    dispatchCardPayOperation();
}

// The mode set when the operation started is the only record of what it was, so it chooses the
// finishing step. Each start must set it, and each finish must return it to passive.
void PaymentEntry::dispatchCardPayOperation()
{
    const int mode = cardSession_.cardOperationMode();
    logMessage(kCategory, LOG_DEBG, modeName(mode), QStringLiteral("Cash::dispatchCardPayOperation"));
    switch (mode) {
    // No operation is on record, so there is no result to read. Only a receipt that already holds
    // a non-cash payment is closed, with the payments kept by the closing.
    case CardSession::MD_PASSIVE:
        if (receipt_.hasNonCashPayment())
            close_.processCloseCheque(close_.closePayments());
        break;
    case CardSession::MD_PAYMENT:
        finishCardPayment();
        break;
    case CardSession::MD_REFUND:
        finishCardRefund();
        break;
    // These operations do not pay the receipt, so ending them only frees the desk. A return made
    // by voiding the original card operation does not come here: processCardRefund runs it as
    // MD_REFUND.
    case CardSession::MD_VOID:
    case CardSession::MD_SERVICE:
    case CardSession::MD_CLOSEDAY:
        cardSession_.setCardOperationMode(CardSession::MD_PASSIVE);
        break;
    default:
        break;
    }
}

// Reads the terminal's verdict on a payment. Approval records the entry in the receipt and closes
// it; a decline or an unreadable result brings back the totals and an empty entry, with the
// terminal's text shown in the window.
void PaymentEntry::finishCardPayment()
{
    const QString source = QStringLiteral("Cash::finishCardPayment");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    // Put back before the result is read, so that every outcome, a failed reading included, leaves
    // the desk free for the next operation.
    cardSession_.setCardOperationMode(CardSession::MD_PASSIVE);
    QString text;
    // Starts as a refusal: zero is the approval code, so an answer that sets no code is not taken
    // for an approval.
    int code = -1;
    const bool answered = cardPayment_.getResult(text, &code);
    if (answered && code == 0) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("pay operation APPROVED"), source);
        // Recorded before closing begins. If closing then fails, testCardpayment finds the
        // non-cash payment in the receipt and does not charge the card again.
        receipt_.setApproved(paymentEntry_);
        cardSession_.noteCardApproval();
        close_.preProcessCloseCheque(paymentEntry_);
        return;
    }
    if (answered)
        logMessage(kCategory, LOG_INFO, QStringLiteral("pay operation REJECTED"), source);
    else
        logMessage(kCategory, LOG_ERRR, QStringLiteral("getResult FAILED"), source);
    refreshCloseChequeTotals();
    if (!receipt_.hasNonCashPayment()) {
        paymentEntry_.clear();
        frame_.window().resetPaymentEntry(text);
    }
}

// Shows the terminal's verdict and sends its slips to print. The mode is left as it is, because
// the finishing step that follows the printing still needs it to choose its way; finishCardPayment
// or finishCardRefund then reads the same result again.
void PaymentEntry::startPrintCardSlip()
{
    const QString source = QStringLiteral("Cash::startPrintCardSlip");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    frame_.window().quitExternalControlWidget();
    QString text;
    int code = -1;
    // Only the slip of the receipt's own approved payment or refund may go
    // into the receipt; a decline's or a terminal function's is its own.
    bool receiptsSlip = false;
    if (cardPayment_.getResult(text, &code)) {
        if (code != 0) {
            logMessage(kCategory, LOG_INFO, QStringLiteral("operation REJECTED"), source);
            frame_.showMessageBox(QStringLiteral("ОПЕРАЦИЯ ОТКЛОНЕНА"),
                                 QStringLiteral("%1 : %2").arg(QStringLiteral("Получен отказ операции по карте"), text),
                                 0, {});
        } else {
            const int mode = cardSession_.cardOperationMode();
            if (mode == CardSession::MD_PAYMENT || mode == CardSession::MD_REFUND) {
                // Recorded ahead of the slip's printing, so a printer failure cannot lose the
                // approval. This relies on paymentEntry_ still being the entry the operation
                // started with, which is why prepareReceiptProcessing refuses new entries while
                // one runs.
                receipt_.setApproved(paymentEntry_);
                cardSession_.noteCardApproval();
                receiptsSlip = true;
            }
            logMessage(kCategory, LOG_INFO, QStringLiteral("operation APPROVED"), source);
            frame_.showMessageBox(QStringLiteral("ОПЕРАЦИЯ ОДОБРЕНА"), text, 0, {});
        }
    }
    QStringList slips;
    // Slips that cannot be read do not hold up the operation: the card session's finishing step is
    // called directly, with nothing printed.
    if (!cardPayment_.getReceipts(slips)) {
        logMessage(kCategory, LOG_INFO, QStringLiteral("getReceipt FAILED"), source);
        cardSession_.finishPrintNonFiscalDoc(0);
    } else if (slips.isEmpty()) {
        close_.processCloseCheque(close_.closePayments());
        return;
    } else if (!cardSession_.printCardSlips(slips, receiptsSlip, [this] { slotCardPaymentFinished(); })) {
        return;
    } else {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("getReceipt SUCCESS"), source);
    }
    logMessage(kCategory, LOG_DEBG, QStringLiteral("exit"), source);
}

// Passes the cashier's answer in a terminal's dialog on to that terminal. Its code was stored by
// setCardTerminal, which payments, refunds and service functions here call before they start.
void PaymentEntry::slotPayWidgetFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("Cash::slotPayWidgetFinished"));
    // The answer belongs to the terminal of the operation the engine
    // started, and to nobody while none runs.
    if (cardSession_.cardOperationMode() != CardSession::MD_PASSIVE)
        cardPayment_.userGuiFinished(item, text, sign, cardSession_.cardTerminal());
    logMessage(kCategory, LOG_DEBG, QStringLiteral("exit"), QStringLiteral("Cash::slotPayWidgetFinished"));
}

// Starts the refund of the whole receipt to the card. True means that the refund has started or
// that an earlier approved one went on to closing; false means that nothing was started. The
// outcome of a started refund arrives in finishCardRefund.
bool PaymentEntry::processCardRefund(int paymentType)
{
    const QString source = QStringLiteral("Cash::processCardRefund");
    // Money already refunded to the card is never refunded again (after a
    // failed print or a restart): the receipt goes on with that refund.
    if (receipt_.hasNonCashPayment()) {
        logMessage(kCategory, LOG_INFO, QStringLiteral("refund already approved"), source);
        paymentEntry_ = receipt_.activePaymentSet();
        closeCardRefundedReturn();
        return true;
    }
    const CashCurrency amount = receipt_.receiptTotal(0);
    const int terminal = paymentTypeCode(paymentType);
    paymentEntry_.clear();
    // Filled before the start because the approval is later recorded from this entry, under the
    // payment type chosen for the refund.
    paymentEntry_.setAmount(paymentType, amount);
    // The terminal's dialog answers go back to the terminal that refunds.
    cardSession_.setCardTerminal(terminal);
    const int saleOperation = receipt_.refundSourceNumber();
    // A void cancels the original card operation, so it needs that operation's number and a
    // receipt returning all the goods. With all goods and number 57 the terminal is asked to void
    // 57; with only some of the goods, or number 0, it gets an ordinary refund under the current
    // document number.
    const bool started = receipt_.allGoodsItems() && saleOperation != 0
                             ? cardPayment_.processVoid(amount, saleOperation, terminal)
                             : cardPayment_.processRefund(amount, int(documents_.docNumber.value()), terminal);
    if (started) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("processRefund started"), source);
        cardSession_.setCardOperationMode(CardSession::MD_REFUND);
        return true;
    }
    logMessage(kCategory, LOG_WARN, QStringLiteral("processRefund FAILED"), source);
    // An entry left here would look like a completed card refund to printSaleReturn, which prints
    // whatever non-cash sum it finds.
    paymentEntry_.clear();
    frame_.showMessageBox(QStringLiteral("ВНИМАНИЕ"),
                         QStringLiteral("Ошибка при старте операции возврата на платежную карту"), 0, {});
    return false;
}

// The refund's counterpart of finishCardPayment: the mode is freed first, then approval records
// the refund and closes the return. A decline clears the entry and shows the terminal's reason.
void PaymentEntry::finishCardRefund()
{
    const QString source = QStringLiteral("Cash::finishCardRefund");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    cardSession_.setCardOperationMode(CardSession::MD_PASSIVE);
    QString text;
    int code = -1;
    const bool answered = cardPayment_.getResult(text, &code);
    if (answered && code == 0) {
        // Kept in the receipt's state file, so the refund survives a failed
        // print or a restart and is not made twice.
        receipt_.setApproved(paymentEntry_);
        cardSession_.noteCardApproval();
        closeCardRefundedReturn();
        return;
    }
    // Only an approved refund may be printed as paid to the card.
    if (!receipt_.hasNonCashPayment())
        paymentEntry_.clear();
    // Without an answer there is no reason from the terminal to show.
    if (!answered)
        return;
    frame_.showMessageBox(
        QStringLiteral("ВНИМАНИЕ"),
        QStringLiteral("%1 : %2").arg(QStringLiteral("Получен отказ по операции возврата на платежную карту"), text), 0,
        {});
}

// Closes a return whose money is already back on the card. Both callers fill paymentEntry_ first:
// finishCardRefund with the refund just approved, processCardRefund with the one found in the
// receipt. The window learns of the finished refund before closing starts.
void PaymentEntry::closeCardRefundedReturn()
{
    frame_.window().setRefundChoice(receipt_.receiptTotal(0), kPrintText, kRefundToCard);
    frame_.window().processEvent(CashController::CE_REFUND_CARD_FINISHED);
    // A copy, so the payments handed to closing stay the same even if the entry is cleared on the
    // way.
    const PaymentSet payments = paymentEntry_;
    close_.showSaleReturnTotalOnDisplay(payments);
    close_.preProcessCloseCheque(payments);
}

// Chooses what the return is paid with, checks that it may be paid and starts its closing. The
// result tells whether closing was started. An approved card refund overrides the byCard argument,
// so asking for cash afterwards still prints a card return.
bool PaymentEntry::printSaleReturn(bool byCard)
{
    if (cardSession_.refuseWhileCardOperationRuns())
        return false;
    const CashCurrency amount = receipt_.receiptTotal(0);
    QString text = kPrintText;
    // A refund the card terminal approved is printed as such, never paid
    // out once more in cash.
    const bool approved = receipt_.hasNonCashPayment();
    const bool toCard = byCard || approved;
    PaymentSet payments;
    bool print = true;
    if (approved) {
        payments = receipt_.activePaymentSet();
    } else if (byCard) {
        // Filled by processCardRefund, or by chooseRefundPayment when the type has no terminal and
        // the refund is made by hand.
        payments = paymentEntry_;
        // Nothing went to a card: a return paid to nobody is not printed.
        if (payments.nonCashTotal() == CashCurrency()) {
            logMessage(kCategory, LOG_WARN, QStringLiteral("no card refund to print"),
                       QStringLiteral("Cash::printSaleReturn"));
            print = false;
        }
    } else {
        payments.setAmount(0, amount);
        // The drawer must cover the whole sum: 500 in it pays a return of 500, while 499 refuses
        // and the text names both sums. The figure is the last one read from the printer, as by
        // prepareSaleRetClose; it is not read again here.
        if (printerStatus_.cashTotals().cashInDrawer < amount) {
            print = false;
            text = QStringLiteral(
                       "Для покрытия суммы чека (%1) в кассе не хватает наличности. Текущая наличность в кассе %2")
                       .arg(amount.toString(), printerStatus_.cashTotals().cashInDrawer.toString());
        }
    }
    if (print) {
        close_.showSaleReturnTotalOnDisplay(payments);
        close_.preProcessCloseCheque(payments);
    }
    // Sent whether or not the return is printed, so that a shortage of cash reaches the cashier
    // through the text.
    frame_.window().setRefundChoice(amount, text, toCard ? kRefundToCard : kRefundInCash);
    return print;
}

// Takes an approved sum that comes without a payment type. It is a fallback: it counts only for a
// receipt with items, during a payment or a refund, and when no approval is recorded yet.
void PaymentEntry::slotApprovedOperation(int amount)
{
    const QString source = QStringLiteral("Cash::slotApprovedOperation");
    logMessage(kCategory, LOG_NOTE, QStringLiteral("Approved : %1").arg(CashCurrency(amount).toString()), source);
    if (amount == 0 || receipt_.itemCount() == 0)
        return;
    // Only the payment or the refund the desk started pays the receipt; a
    // service function or the day close approved meanwhile never does.
    const int mode = cardSession_.cardOperationMode();
    if (mode != CardSession::MD_PAYMENT && mode != CardSession::MD_REFUND) {
        logMessage(kCategory, LOG_WARN, QStringLiteral("no card payment runs: %1 not taken").arg(modeName(mode)),
                   source);
        return;
    }
    // The approval the engine recorded from the payment entry names the
    // terminal's own payment types; a bare amount never replaces it.
    if (receipt_.approvedPayments().nonCashTotal().value() != 0) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("the receipt already holds its approved payment"), source);
        return;
    }
    // The whole sum goes to the first payment type whose name contains the fragment, matched
    // case-sensitively; later matches are not looked at. If no name matches, nothing is recorded.
    for (int i = 0; i < paymentTypeCount(); ++i) {
        if (!paymentTypeName(i).contains(QStringLiteral("карт")))
            continue;
        PaymentSet approved;
        approved.setAmount(i, CashCurrency(amount));
        // The approval is noted only when the receipt accepted the payment.
        if (receipt_.setApproved(approved))
            cardSession_.noteCardApproval();
        return;
    }
}

// Sends a stored document to its loader. Refunds and corrections build a new receipt for the
// cashier to finish, while everything else, goods cheques and copies included, is only printed.
void PaymentEntry::slotLoadDocument(DocFacility::DocOperation operation)
{
    switch (operation) {
    case DocFacility::DO_FULL_REFUND:
    case DocFacility::DO_PARTIAL_REFUND: loadReceiptRefund(operation); break;
    case DocFacility::DO_CORRECTION_INCOME:
    case DocFacility::DO_CORRECTION_REFUND: loadReceiptCorrection(operation); break;
    default: loadReceiptNonFiscal(operation); break;
    }
}

// Rebuilds the goods of a stored line. Code, name and price come from the document, so the line
// keeps the terms of its sale; the tax rate, flags and restrictions come from today's catalogue.
// Goods the catalogue no longer knows keep the stored tax rate and the record's default flags and
// restrictions.
PaymentEntry::LoadedLine PaymentEntry::buildLoadedLine(const DocReceiptItem &line, int format) const
{
    LoadedLine built;
    ProductMatch known;
    // The barcode is tried first and the goods code only when it finds nothing.
    known = documents_.catalogue.productByBarcode(line.barcode());
    if (known.goods.code.isEmpty())
        known = documents_.catalogue.productByCode(line.keyCode());
    GoodsRecord &goods = built.product.goods;
    goods.code = line.keyCode();
    goods.name = line.name();
    goods.price = ReturnedGoods::priceOf(line, format);
    if (!known.goods.code.isEmpty()) {
        goods.vatRate = known.goods.vatRate;
        goods.flags = known.goods.flags;
        goods.restrictionMask = known.goods.restrictionMask;
    } else {
        goods.vatRate = line.vatRate();
    }
    // Not the quantity that gets registered: the loaders take theirs from the stored line or pass
    // their own.
    built.product.quantity = CashQuantity(1000);
    built.code = line.barcode().isEmpty() ? line.keyCode() : line.barcode();
    return built;
}

// Enters a rebuilt line under the current cashier, passing on both marks of the stored line so
// that marked goods stay identifiable. The result tells the loader whether the line was accepted.
bool PaymentEntry::registerLoadedLine(const LoadedLine &line, const CashQuantity &quantity, int operation,
                                      const DocReceiptItem &stored)
{
    return receipt_.registerItem(line.code, line.product.goods, quantity, sale_.cashier().cashier(),
                                        sale_.cashierEntry(), operation, false, true, stored.alcoholMark(),
                                        stored.productMark(), 255, 0, QString());
}

// The common end of the refund and correction loaders, called once all lines are in, since the
// item index and the view are built from them. A negative type leaves the receipt's own type
// alone.
void PaymentEntry::finishLoad(int receiptType)
{
    frame_.window().messageExitRequest();
    receipt_.rebuildItemIndex();
    login_.endCorrectionMode();
    registration_.refreshChequeView();
    if (receiptType >= 0)
        receipt_.setReceiptType(receiptType);
}

// Turns a stored sale into a return. All refusals come before the desk is changed, so a refused
// document leaves the receipt and the mode as they were. Then the return mode is set, the lines
// are registered and the document is released.
void PaymentEntry::loadReceiptRefund(int operation)
{
    DocQueryController &query = documents_.query;
    // Only a sale is returned, and at most once in all: what earlier refunds
    // took is no longer there to return.
    const QVector<DocReceiptItem> saleLines = query.loadedReceiptItems();
    const int format = query.loadedDocumentFormat();
    ReturnedGoods &returned = documents_.returnedGoods;
    QString refusal = query.loadedReturnRefusal();
    // The checks run in order and stop at the first that fails: the document's own refusal, then
    // the collecting of earlier returns, then the comparison with them. The last one is assigned
    // inside the condition, so refusal holds the reason of whichever check failed.
    if (!refusal.isEmpty() || !returned.collect(query, documents_.storage, query.loadedDocumentId(), &refusal)
        || !(refusal = returned.refusal(operation, saleLines, format)).isEmpty()) {
        query.releaseLoadedDocument();
        frame_.showRefusal(QStringLiteral("Внимание"), refusal);
        return;
    }
    const QVector<CashQuantity> returnedBefore = returned.perLine(saleLines, format);
    moduleHooks_.refundSourceLoaded(query);
    if (!printerStatus_.checkShiftBeforeReceipt(nullptr))
        return;
    sale_.setSaleReturnMode(true);
    sale_.setInfoText(QStringLiteral("Возврат продажи"));
    frame_.refreshHeaderView();
    receipt_.setSourceDocumentId(query.loadedDocumentId());
    bool ok = true;
    int position = 0;
    for (const DocReceiptItem &line : saleLines) {
        if (line.isAdjust() || line.isAdjusted())
            continue;
        const LoadedLine built = buildLoadedLine(line, format);
        const bool marked = !line.alcoholMark().isEmpty() || !line.productMark().isEmpty();
        // Only an unmarked line of a full refund starts with its sold quantity. Partial refunds
        // and marked goods start at zero, so nothing counts as returned until it is entered.
        const CashQuantity quantity = operation == DocFacility::DO_FULL_REFUND && !marked ? line.qty() : CashQuantity(0);
        const QString mark = line.alcoholMark().isEmpty() ? line.productMark() : line.alcoholMark();
        // What may still go back: 3 sold with 1 returned earlier leaves 2.
        const CashQuantity returnable = line.qty() - returnedBefore.value(position);
        receipt_.addRefundSourceLine(
            RefundSourceLine(++position, line.keyCode(), int(line.price().value()), int(returnable.value()), mark));
        // Written with &= so that registerLoadedLine runs for every line, even after one has
        // failed; && with ok first would skip the rest.
        ok &= registerLoadedLine(built, quantity, OT_RETURN, line);
    }
    // The hooks read the loaded document, so they must run before it is released.
    moduleHooks_.refundLinesLoaded(query);
    query.releaseLoadedDocument();
    if (!ok)
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Document REFUND loading failed."),
                   QStringLiteral("Cash::loadReceiptRefund"));
    finishLoad(operation == DocFacility::DO_FULL_REFUND ? RT_FULL_RETURN : RT_PARTIAL_RETURN);
}

// Fills a correction receipt from a stored document, with its lines at their stored quantities and
// its sum as the payment. The type is set here at the start, so finishLoad is given -1 and does
// not change it.
void PaymentEntry::loadReceiptCorrection(int operation)
{
    DocQueryController &query = documents_.query;
    if (!printerStatus_.checkShiftBeforeReceipt(nullptr))
        return;
    const bool income = operation == DocFacility::DO_CORRECTION_INCOME;
    receipt_.setReceiptType(income ? RT_INCOME_CORRECTION : RT_REFUND_CORRECTION);
    sale_.setInfoText(income ? QStringLiteral("Коррекция приход") : QStringLiteral("Коррекция возврат прихода"));
    frame_.refreshHeaderView();
    receipt_.setSourceDocumentId(query.loadedDocumentId());
    receipt_.setCorrectionReasonDate(query.loadedDocumentTimeStamp().date());
    // A reference to the closing's own payments: what is set here is what confirmCorrectionCheque
    // shows and, once confirmed, closes with.
    PaymentSet &payments = close_.closePayments();
    payments.clear();
    const DocPaymentList stored = query.loadedReceiptPayments();
    // The whole sum goes to the type of the first stored payment: a subtotal of 1000 with a
    // discount of 100 puts 900 there. A document without payments, or with a code no type has,
    // leaves the payments empty.
    if (stored.count() > 0) {
        for (int type = 0; type < paymentTypeCount(); ++type) {
            if (paymentTypeCode(type) == stored.indexAt(0))
                payments.setAmount(type, query.loadedReceiptSubTotal() - query.loadedReceiptDiscountTotal());
        }
    }
    const int format = query.loadedDocumentFormat();
    bool ok = true;
    for (const DocReceiptItem &line : query.loadedReceiptItems())
        ok &= registerLoadedLine(buildLoadedLine(line, format), line.qty(), income ? OT_INCOME_CORRECTION_LINE : OT_REFUND_CORRECTION_LINE, line);
    query.releaseLoadedDocument();
    if (!ok)
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Document CORRECTION loading failed."),
                   QStringLiteral("Cash::loadReceiptCorrection"));
    finishLoad(-1);
}

// Prints a goods cheque or a copy of a stored document. The receipt serves only as a carrier:
// lines are appended directly instead of being registered, handed to the printer's queue and
// thrown away again.
void PaymentEntry::loadReceiptNonFiscal(int operation)
{
    DocQueryController &query = documents_.query;
    Receipt *receipt = &receipt_;
    const int returnMode = sale_.saleReturnMode() ? 2 : 0;
    const int format = query.loadedDocumentFormat();
    for (const DocReceiptItem &line : query.loadedReceiptItems()) {
        const LoadedLine built = buildLoadedLine(line, format);
        // The line's operation is put together from two parts: 0 for a sale line, 1 for an
        // adjustment, 2 for a line in return mode and 3 for an adjustment in return mode.
        ReceiptItem item(built.product.goods, line.barcode(), line.alcoholMark(), line.qty(),
                         returnMode + (line.isAdjust() ? 1 : 0), 1, QDateTime::currentDateTime(), QString());
        item.setSum(itemsums::discount(), line.discount());
        item.setSum(itemsums::changeRound(), line.changeRound());
        receipt->appendItem(item);
    }
    // Services have no goods of their own, so each becomes a row under the shared service code,
    // with its operation number and name as text and its sum as the price.
    for (const ReceiptService &service : query.loadedReceiptServices()) {
        GoodsRecord goods;
        goods.code = ReceiptItem::serviceGoodsCode();
        goods.name = QStringLiteral("\n№ операции: %1\n%2").arg(service.operationId(), service.name());
        goods.price = service.sum();
        receipt->appendItem(ReceiptItem(goods, QString(), QString(), CashQuantity(1000), returnMode, 2,
                                        QDateTime::currentDateTime(), QString()));
    }
    GoodsChequeHeader header;
    header.shiftId = query.loadedDocumentShiftId();
    header.cashNumber = query.loadedDocumentCashNumber();
    header.documentNumber = query.loadedDocumentNumber();
    header.cashierName = query.loadedDocumentUserName();
    header.secondText = query.loadedDocumentUserCategory();
    header.title = query.loadedReceiptTypeText();
    header.dateTime = query.loadedDocumentTimeStamp();
    header.deviceDocumentNumber = query.hasLoadedDocument() ? query.loadedDocumentTotalDocNum() : -1;
    QList<GoodsChequeTotals::PaymentLine> paid;
    const DocPaymentList payments = query.loadedReceiptPayments();
    for (int i = 0; i < payments.count(); ++i) {
        // Payments without a name or with a zero sum are left off the printout.
        if (!payments.nameAt(i).isEmpty() && payments.amountAt(i).value() != 0)
            paid.append(qMakePair(qint32(payments.amountAt(i).value()), payments.nameAt(i).toUpper()));
    }
    const GoodsChequeTotals totals(query.loadedReceiptSubTotal(), query.loadedReceiptDiscountTotal(),
                                   query.loadedReceiptChangeRound(), paid);
    // Can be released before printing because the lines, the header and the totals have been
    // copied out by now.
    query.releaseLoadedDocument();
    bool queued = false;
    if (operation == DocFacility::DO_GOODS_CHEQUE) {
        queued = receipt->printGoodsCheque(header, totals, &fiscalPrinter_, close_.goodsChequeHeader());
    } else {
        logMessage(kCategory, LOG_DEBG,
                   QStringLiteral("Load receipt copy. DocShift: %1 DocCash: %2 DocNumber: %3")
                       .arg(header.shiftId)
                       .arg(header.cashNumber)
                       .arg(header.documentNumber),
                   QStringLiteral("Cash::loadReceiptNonFiscal"));
        queued = receipt->printChequeCopy(header, totals, &fiscalPrinter_);
    }
    if (queued) {
        fiscalPrinter_.startIfReadyPrint();
        fiscalPrinter_.progressEnabled = true;
    } else {
        // Drops what was queued before the failure, so that a partial job is not printed with the
        // next one.
        fiscalPrinter_.clearTasks();
    }
    // The appended lines were there only for the printout; left in place, they would stand in the
    // cashier's next receipt.
    receipt->reset();
    frame_.window().messageExitRequest();
    login_.endCorrectionMode();
    registration_.refreshChequeView();
}

// Three roads for refunding the money. Code 0 is cash, and the drawer is read first; a type whose
// terminal can be selected is refunded there. For the rest the refund is made by hand, and the
// entry filled here is what printSaleReturn later prints.
void PaymentEntry::chooseRefundPayment(int paymentTypeIndex)
{
    if (cardSession_.refuseWhileCardOperationRuns())
        return;
    const int code = paymentTypeCode(paymentTypeIndex);
    if (code == 0) {
        prepareSaleRetClose();
        return;
    }
    if (cardPayment_.selectTerminal(code)) {
        processCardRefund(paymentTypeIndex);
        return;
    }
    const CashCurrency total = receipt_.receiptTotal(0);
    paymentEntry_.clear();
    paymentEntry_.setAmount(paymentTypeIndex, total);
    frame_.window().setRefundChoice(total, QStringLiteral("Для печати чека возврата продажи нажмите ИТОГ"), 1);
    frame_.window().processEvent(CashController::CE_REFUND_CARD_FINISHED);
}

// Asks the printer how much cash the drawer holds before a cash return is offered. True means only
// that the reading has started; the comparison with the receipt is made in
// finishPrepareSaleRetClose.
bool PaymentEntry::prepareSaleRetClose()
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("Cash::prepareSaleRetClose"));
    // Marks the old figures as unread, so they cannot pass for the new reading.
    printerStatus_.cashTotals().clearReadFlags();
    if (!fiscalPrinter_.getCashDiscountTotals(printerStatus_.cashTotals(), 0)) {
        fiscalPrinter_.clearTasks();
        return false;
    }
    fiscalPrinter_.progressEnabled = false;
    // The keys wait for the reading, and for nothing after it.
    sale_.setPrinterBusy(true);
    // Busy is set before the start because finishPrepareSaleRetClose clears it: set afterwards, it
    // could stay on for good if the run ended at once. A run that did not start has no finish, so
    // the flag is cleared here.
    if (!saleRetCashRun_.start(PrinterRun::Now)) {
        sale_.setPrinterBusy(false);
        return false;
    }
    frame_.showCustomerDisplayText(QStringLiteral("ВОЗВРАТ  ПРОДАЖИ"), true);
    return true;
}

// Shows the cashier what the correction will print and closes it only on acceptance; a refusal
// leaves the receipt as it is.
void PaymentEntry::confirmCorrectionCheque()
{
    Receipt *receipt = &receipt_;
    QString rates;
    // The map is ordered by rate, so the tax lines appear from the lowest rate to the highest.
    const QMap<PerCent, CashCurrency> sums = receipt->vatSumsByRate();
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        rates += QStringLiteral("ставка: %1% сумма: %2\n").arg(it.key().toString(), it.value().toString());
    const PaymentSet &payments = close_.closePayments();
    const QString text = QStringLiteral("Параметры чека коррекции:\nИтог: %1\nТип оплаты: %2\nТип: %3\nФискальный "
                                        "признак: %4\nДата основания коррекции: %5\nСуммы налогов по ставкам:\n%6")
                             .arg(receipt->receiptTotal(0).toString(),
                                  payments.amount(0).value() != 0 ? QStringLiteral("Наличные")
                                                                  : QStringLiteral("Безналичный"),
                                  receipt->documentTypeName(), receipt->correctedDocumentSign(),
                                  receipt->correctionReasonDate().toString(Qt::DefaultLocaleShortDate), rates);
    frame_.showMessageBox(QStringLiteral("Чек коррекции"), text, 3,
                         {{1, true, QStringLiteral("Да"), QStringLiteral("Закрыть чек")},
                          {2, true, QStringLiteral("Отмена"), QStringLiteral("Вернуться")}},
                         [this](bool accepted) {
                             // The payments are fetched again when the answer comes, so closing
                             // uses their state at that moment.
                             if (accepted)
                                 close_.processCloseCheque(close_.closePayments());
                         });
}

// The mode changes only while the receipt is empty, which keeps sale and return lines from mixing
// in one receipt. The right is asked for in both directions, when leaving the mode as well as when
// entering it.
void PaymentEntry::toggleSaleRet()
{
    if (receipt_.itemCount() > 0)
        return;
    if (!login_.checkSaleReturnRights())
        return;
    sale_.setSaleReturnMode(!sale_.saleReturnMode());
    sale_.setInfoText(sale_.saleReturnMode() ? QStringLiteral("Возврат продажи") : QString());
    frame_.refreshHeaderView();
}

// Correction mode needs something to correct, so an empty receipt switches it off. Otherwise the
// right depends on the receipt's type; types that are neither sale nor return ask for none.
void PaymentEntry::toggleCorrection()
{
    if (receipt_.itemCount() == 0) {
        sale_.setCorrectionMode(false);
    } else {
        const int type = receipt_.receiptType();
        bool allowed = true;
        if (type == RT_SALE)
            allowed = login_.checkOperationRights(3);
        else if (isReturnReceipt(type))
            allowed = login_.checkOperationRights(5);
        // With the right, the mode flips. Without it the result is false, so a refusal also ends a
        // mode that was on.
        sale_.setCorrectionMode(allowed && !sale_.correctionMode());
    }
    sale_.setInfoText(sale_.correctionMode() ? QStringLiteral("Коррекция") : QString());
    frame_.refreshHeaderView();
}

// Reads the drawer like prepareSaleRetClose, but without locking the keys or writing to the
// customer display. Its finish only drops the run, and the figures stay in the printer status.
bool PaymentEntry::prepareServiceRetClose()
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("Cash::prepareServiceRetClose"));
    printerStatus_.cashTotals().clearReadFlags();
    if (!fiscalPrinter_.getCashDiscountTotals(printerStatus_.cashTotals(), 0)) {
        fiscalPrinter_.clearTasks();
        return false;
    }
    return serviceRetCashRun_.start(PrinterRun::Now);
}

void PaymentEntry::finishPrepareServiceRetClose(int errors)
{
    Q_UNUSED(errors)
    serviceRetCashRun_.drop();
}

// Offers the cash return once the drawer has been read. The run is dropped and the keys are freed
// before the errors are looked at, so a failed reading does not leave the desk locked; it just
// offers nothing.
void PaymentEntry::finishPrepareSaleRetClose(int errors)
{
    saleRetCashRun_.drop();
    sale_.setPrinterBusy(false);
    if (errors != 0)
        return;
    const CashCurrency total = receipt_.receiptTotal(0);
    const CashCurrency cash = printerStatus_.cashTotals().cashInDrawer;
    // With 700 to return and 500 in the drawer the cashier sees the shortage; with exactly 700 the
    // prompt to print. The event is sent in both cases, and printSaleReturn repeats the comparison
    // before it prints.
    const QString text = cash.value() < total.value()
                             ? QStringLiteral("Для покрытия суммы чека (%1) в кассе не хватает наличности. Текущая "
                                              "наличность в кассе %2")
                                   .arg(total.toString(), cash.toString())
                             : QStringLiteral("Для печати чека возврата продажи нажмите ИТОГ");
    frame_.window().setRefundChoice(total, text, 0);
    frame_.window().processEvent(CashController::CE_REFUND_CASH_CHOSEN);
}

void PaymentEntry::finishCorrectionCheque(int errors)
{
    Q_UNUSED(errors)
    frame_.window().processEvent(CashController::CE_CANCEL);
}

// Called after a start has failed, to tell a terminal still busy with its previous operation,
// where waiting helps, from a failure that the caller's own text describes.
QString PaymentEntry::cardStartFailureText(int terminal, const QString &otherwise) const
{
    return cardPayment_.isBusy(terminal)
               ? QStringLiteral("Платежный терминал занят предыдущей операцией. Дождитесь её завершения.")
               : otherwise;
}

bool PaymentEntry::slotSetExtScreen(const ScrnParams &params)
{
    return frame_.window().setExternalControlWidget(params);
}

// Hiding is the same window call as showing, with default-constructed parameters.
void PaymentEntry::slotHideExtScreen()
{
    frame_.window().setExternalControlWidget(ScrnParams());
}

// --- settings, read at start-up ---

void PaymentEntry::readPaymentChecks(ConfigFile &config)
{
    using settingsread::isNegativeText;
    const QString cash = QStringLiteral("CASH");
    changeCheck_.setRatio(settingsread::toInt(config.getInt(cash, QStringLiteral("ChangeRatio"), 1)));
    const QString changeLimitText = config.getString(cash, QStringLiteral("ChangeLimit"), QStringLiteral("0.00"));
    const CashCurrency changeLimit = currencyFromText(changeLimitText);
    // A zero or negative limit is not passed on, so changeCheck_ keeps the limit it already has;
    // that includes a missing key, whose default is 0.00.
    if (!isNegativeText(changeLimitText) && changeLimit.value() > 0)
        changeCheck_.setLimit(changeLimit);
    const QString cashPaymentMaxText = config.getString(cash, QStringLiteral("CashPaymentMax"), QStringLiteral("0"));
    // A negative maximum is turned into 0, which prepareReceiptProcessing reads as no limit: "-5"
    // and "0" both allow any cash sum.
    cashPaymentMax_ = isNegativeText(cashPaymentMaxText) ? CashCurrency(0) : currencyFromText(cashPaymentMaxText);
}
