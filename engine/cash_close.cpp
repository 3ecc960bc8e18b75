// Receipt close and the booking of the closed receipt.

#include "engine/cash.h"

#include "core/cashcontroller.h"
#include "core/logwriter.h"
#include "engine/cashwindow.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/paymenttypes.h"
#include "receipt/receipt.h"

#include <QRegExp>

namespace {
const QString kCategory = QStringLiteral("Cash");
const QString kGuardCategory = QStringLiteral("CashModeGuard");

// Types 1 to 3 count as returns, both ends included. Type 0 is handled as a sale in this file, and
// a type of 4 or more is neither.
bool isReturnType(int type)
{
    return type >= 1 && type <= 3;
}

// Text fitted to the display: the head cut to leave room for the tail.
QString displayLine(const QString &head, const QString &tail, int width)
{
    // With a width of 20 and a tail of 9 characters the head gets 11: a shorter one is padded with
    // spaces, a longer one is cut. If the tail alone is wider than the line, the head gets 0
    // characters and the tail is kept whole, so the result can exceed the width.
    return head.leftJustified(qMax(0, width - tail.size()), QLatin1Char(' '), true) + tail;
}
} // namespace

// Decides whether the close may begin. The first test and the final amount test refuse silently;
// the refusals between them tell the cashier the reason, so a caller need not add a message for
// those.
bool Cash::canChequeClose()
{
    // closeResolutionPending_ blocks a new close as long as it is not known what the printer did
    // with an earlier one.
    if (!receipt_ || receipt_->itemCount() == 0 || closeResolutionPending_)
        return false;
    for (const ReceiptItem &item : receipt_->items()) {
        // Restrictions are looked up for the present moment, so goods that could be added earlier
        // may still be refused at the close.
        const QList<SaleRestriction> restrictions =
            saleRestrictions_.restrictionsFor(item.goods.restrictionMask, false, QDateTime::currentDateTime());
        for (const SaleRestriction &r : restrictions) {
            // Restrictions of another level do not stop the close.
            if (r.level() != SaleRestriction::Prohibition)
                continue;
            const QString text = QStringLiteral("%1\n%2").arg(item.goods.name, restrictions.first().text());
            window().showRestrictionMsg(restrictions.first().level(), text, 0);
            logMessage(kCategory, LOG_INFO, text.simplified(), QStringLiteral("Cash::canChequeClose"));
            return false;
        }
    }
    if (fiscalPrinter_.checkSensors() == 2) {
        emit signalFiscalPrinterCriticalError(
            QStringLiteral("Нет связи с фискальным принтером.\nУбедитесь, что кабели надежно вставлены в разъемы "
                           "принтера и что принтер включён."));
        return false;
    }
    if (receipt_->receiptType() == 2 && !receipt_->refundLinesMatched()) {
        showRefusal(QStringLiteral("Внимание"), QStringLiteral("Закрытие чека невозможно:\nВ чек возврата добавлены не "
                                                                "все товары,\nкоторые были в чеке продажи."));
        return false;
    }
    if (useCustomerInn_) {
        if (customerInn_.isEmpty()) {
            slotShowMessage(QStringLiteral("No valid INN presented"));
            return false;
        }
        for (const QStringList &pair : customerInn_) {
            // exactMatch tests the whole string, so 11 digits or a stray space fail. An entry
            // without a second element yields an empty string from value(1) and fails too.
            if (!QRegExp(QStringLiteral("\\d{10}|\\d{12}")).exactMatch(pair.value(1))) {
                slotShowMessage(QStringLiteral("Указанный ИНН покупателя не соответствует формату:\n%1").arg(pair.value(1)));
                return false;
            }
        }
        // All entries had to pass the format test, but the receipt takes the number of the first
        // one.
        receipt_->setCustomerInn(customerInn_.first().value(1));
    }
    const CashCurrency due = receipt_->receiptTotal(0);
    // A total above zero can be closed for any type. A total of exactly zero passes for type 2
    // alone, and a negative total is refused for all types.
    return due.value() > 0 || (receipt_->receiptType() == 2 && due.value() == 0);
}

// True means the caller can go on now. False means the question has just been put on screen: the
// answer arrives later in the callback, and the caller has to start again after it.
bool Cash::askSkipPaperCheque()
{
    if (!receipt_ || receipt_->paperReceiptDecision() != 0)
        return true;
    showMessageBox(QStringLiteral("Внимание"), QStringLiteral("Не печатать бумажный чек?"), 3,
                   {{1, true, QStringLiteral("Да"), QStringLiteral("Не печатать")},
                    {2, true, QStringLiteral("Отмена"), QStringLiteral("Печатать")}},
                   [this](bool accepted) {
                       // The receipt is tested again because the answer comes after this method
                       // has returned. Accepting stores 2, no paper; declining stores 1, print.
                       if (receipt_)
                           receipt_->setCashierPrintChoice(accepted ? 2 : 1);
                   });
    return false;
}

// The choice holds for one close: processCloseCheque passes it to the receipt and switches it off
// again once the receipt has accepted the close.
void Cash::toggleGoodsCheque()
{
    printGoodsCheque_ = !printGoodsCheque_;
    window().setStatusTopText(printGoodsCheque_ ? QStringLiteral("Печать товарного чека")
                                                : QStringLiteral("Отмена печати товарного чека"),
                              1000);
    window().setStatusPrintGoods(printGoodsCheque_);
}

void Cash::showTotalOnCustomerDisplay()
{
    if (!receipt_)
        return;
    // A displayState above 0 serves as the line width; otherwise 20 columns are assumed.
    const int width = lineDisplay_.displayState() > 0 ? lineDisplay_.displayState() : 20;
    lineDisplay_.showLines(QStringLiteral("ЗАКРЫТИЕ ЧЕКА"),
                           displayLine(QStringLiteral("ИТОГ "), QStringLiteral(" = %1").arg(receipt_->receiptTotal(0).toString()), width));
}

void Cash::showChangeOnCustomerDisplay(const PaymentSet &payments)
{
    if (!receipt_)
        return;
    const int width = lineDisplay_.displayState() > 0 ? lineDisplay_.displayState() : 20;
    const CashCurrency paid = payments.total();
    // The paid sum covers all means of payment. With 500 paid on a total of 420 the display shows
    // 80 as change.
    const CashCurrency change = paid - receipt_->receiptTotal(0);
    lineDisplay_.showLines(displayLine(QStringLiteral("ПОЛУЧЕНО"), QStringLiteral(" : %1").arg(paid.toString()), width),
                           displayLine(QStringLiteral("СДАЧА "), QStringLiteral(" = %1").arg(change.toString()), width));
}

// First stage of the close. Up to three detours come before the fiscal receipt: Arifmetika
// payments, the Loymax request and the card slips. Each one leaves this method early, and
// processCloseCheque is called directly only when none applies.
void Cash::preProcessCloseCheque(const PaymentSet &payments)
{
    const QString source = QStringLiteral("Cash::preProcessCloseCheque");
    if (!receipt_ || receipt_->itemCount() == 0) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("zero sized Receipt"), source);
        return;
    }
    if (receipt_->isPrintingStarted()) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("printing in progress"), source);
        return;
    }
    // Kept before any detour, because the close goes on later from this copy once the call that
    // brought the payments is over.
    closePayments_ = payments;
    const bool sale = receipt_->receiptType() == 0;
    if (sale && arifmetika_.isEnabled() && arifmetika_.hasUncommittedPayments() && receipt_->hasServicePayments()) {
        // The module commits its payments and comes back to the close.
        arifmetika_.closeCheque();
        window().processEvent(CashController::CE_ENTERARIFMETIKA);
        return;
    }
    // The order of the conditions matters: handLoymaxPayments sends a request, so it stands last
    // and runs only if the cheaper tests have passed. If it returns false, the close continues
    // without Loymax.
    if (sale && loymax_.isEnabled() && !loymaxDiscountText().isEmpty() && loymax_.pendingText().isEmpty()
        && handLoymaxPayments(closePayments_)) {
        window().processEvent(CashController::CE_LOYMAX);
        return;
    }
    QStringList slips;
    // Failing to get slips and getting none are treated alike: the receipt is closed right away.
    if (!cardPayment_.getReceipts(slips) || slips.isEmpty()) {
        processCloseCheque(closePayments_);
        return;
    }
    // If the slips cannot be prepared, the printer's task list is emptied so that no part of them
    // is printed with a later job, and the receipt stays unclosed.
    if (!receipt_->printSlips(&fiscalPrinter_, slips, false)) {
        fiscalPrinter_.clearTasks();
        return;
    }
    printerBusy_ = true;
    // The receipt close is not started here; finishPrintNonFiscalDoc is named as the handler for
    // the end of the slip tasks.
    startPrinterTasks(&Cash::finishPrintNonFiscalDoc, true);
}

// Second stage: sends the receipt to the printer. Nothing is booked here; that happens in
// endReceiptDone. The amounts for cash control are put aside in closeFeed_ until then.
void Cash::processCloseCheque(const PaymentSet &payments)
{
    const QString source = QStringLiteral("Cash::processCloseCheque");
    if (!receipt_)
        return;
    // A receipt whose earlier close was handed to the printer is closed
    // again only after the device said what became of it.
    const ClosedReceiptRecord::Entry record = receipt_->closeRecord().entry();
    // resolvedOpenReceipt_ lets the repeated attempt through. resolveInterruptedClose sets it when
    // the receipt is to stay open and then calls this method again; without this test the two
    // would keep sending the receipt back to each other.
    if (record.receiptUuid == receipt_->receiptUuid() && record.stage == ClosedReceiptRecord::HandedToPrinter
        && resolvedOpenReceipt_ != record.receiptUuid) {
        closePayments_ = payments;
        // Tells resolveInterruptedClose to resume this close with closePayments_ when the receipt
        // turns out not to be registered.
        closeAfterResolution_ = true;
        closeResolutionPending_ = true;
        queryPrinterStatus();
        return;
    }
    logMessage(kGuardCategory, LOG_INFO, QString(), source);
    // A refusal by the guard leaves before the display, the feed or the receipt is touched. Once
    // the guard is entered, the failure exits below must set it passive again, or the next close
    // would find it still in receipt end.
    if (!modeGuard_.enterReceiptEnd())
        return;
    const int type = receipt_->receiptType();
    if (isReturnType(type))
        showSaleReturnTotalOnDisplay(payments);
    else
        showChangeOnCustomerDisplay(payments);

    // The amounts are taken before the close, while the receipt still holds them; sendCloseFeed
    // uses them only after the receipt has ended. With a total of 420 and 500 in cash, due is 420,
    // cash 500 and change 80.
    closeFeed_ = CloseFeed();
    closeFeed_.sale = type == 0;
    closeFeed_.cash = payments.amount(0);
    closeFeed_.due = receipt_->receiptTotal(0);
    closeFeed_.change = payments.total() - closeFeed_.due;
    closeFeed_.nonCash = payments.nonCashTotal();
    closeFeed_.context = cashControlContext();

    if (!receipt_->closeCheque(payments, &fiscalPrinter_, goodsChequeHeader_, printGoodsCheque_)) {
        modeGuard_.setPassive();
        moduleReceiptEnd(false);
        return;
    }
    // Set only after closeCheque has succeeded, so an attempt the receipt refused leaves no feed
    // to send.
    closeFeed_.pending = true;
    // The earlier answer about this receipt is used up. If this new attempt is interrupted, the
    // device has to be asked afresh.
    resolvedOpenReceipt_.clear();
    if (printGoodsCheque_) {
        printGoodsCheque_ = false;
        window().setStatusPrintGoods(false);
    }
    printerBusy_ = true;
    if (startPrinterTasks(&Cash::finishCloseCheque, true)) {
        // The typed amount is cleared once printing has started, but it is kept when a non-cash
        // payment takes part.
        if (!hasNonCashPayment()) {
            payment_.paymentEntry_.clear();
            window().clearPaymentEntry();
        }
        return;
    }
    moduleReceiptEnd(false);
    logMessage(kCategory, LOG_ERRR, QStringLiteral("cheque->closeCheque FAILED"), source);
    fiscalPrinter_.clearTasks();
    logMessage(kGuardCategory, LOG_INFO, QString(), source);
    modeGuard_.setPassive();
    fiscalPrinter_.finishProgress();
    receipt_->reloadFormatterScript();
    // Withdraws the feed, or the next receipt end would report amounts of a close that never
    // reached the printer.
    closeFeed_.pending = false;
}

// Clears up the printer side whatever the error count is. Booking depends on endReceiptDone and
// not on this handler.
void Cash::finishCloseCheque(int errors)
{
    Q_UNUSED(errors)
    abandonPrinterOperation();
    fiscalPrinter_.finishProgress();
    fiscalPrinter_.clearTasks();
}

void Cash::sendCloseFeed()
{
    if (!closeFeed_.pending)
        return;
    // Cleared before sending, so a second call for the same close sends nothing.
    closeFeed_.pending = false;
    const CashControl::Context &c = closeFeed_.context;
    const QString due = closeFeed_.due.toString();
    if (closeFeed_.change.value() != 0)
        cashControl_.notifyChange(c, closeFeed_.change.toString(), due);
    if (closeFeed_.cash.value() != 0)
        cashControl_.notifyPaymentCash(c, closeFeed_.cash.toString(), due);
    if (closeFeed_.nonCash.value() != 0)
        cashControl_.notifyPaymentCashless(c, closeFeed_.nonCash.toString());
    // The drawer event is sent when some of the cash stays in the till. Cash 500 with change 80
    // qualifies; a pure card payment has 0 for both, and 0 is not less than 0.
    if (closeFeed_.change.value() < closeFeed_.cash.value())
        cashControl_.notifyDrawerOpen(c, due, 1);
    if (closeFeed_.sale)
        cashControl_.notifyCloseCheque(c, due);
    else
        cashControl_.notifyCloseReturnCheque(c, due);
}

// Third stage, after a printed receipt. The feed goes out first, then the modules learn of the
// success, then processingRecEnd books the receipt, and bookClosedReceipt moves the cash desk on
// to the next one.
void Cash::endReceiptDone()
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("Cash::endReceiptDone"));
    // Read before processingRecEnd, which commits the receipt to the sales and so ends its use as
    // the current one.
    const bool noCash = activePaymentSet().amount(0).value() == 0;
    sendCloseFeed();
    moduleReceiptEnd(true);
    velmora_.resetExchangeStatus();
    processingRecEnd();
    bookClosedReceipt(true, noCash);
}

// Common tail of a printed receipt and of one that resolveInterruptedClose found registered or
// booked. Both callers run processingRecEnd first.
void Cash::bookClosedReceipt(bool fromPrinter, bool noCash)
{
    fiscalPrinter_.finishProgress();
    cashTotals_.clearReadFlags();
    clearEntryLine();
    logMessage(QStringLiteral("CashUniqdoc"), LOG_DEBG, QStringLiteral("DOC = %1").arg(docNumber_.toString()),
               QStringLiteral("Cash::endReceiptDone"));
    // Must follow processingRecEnd, because reportReceiptMarks still sends the number of the
    // receipt just closed.
    docNumber_.increment();
    // The window leaves the close screen before a data activation below can
    // put up its busy screen.
    if (fromPrinter) {
        // Without cash the close screen is left at once. With cash it is left here only if
        // retBackChequeOnReceiptPrint_ is set.
        if (retBackChequeOnReceiptPrint_ || noCash)
            window().closeChequeFinished();
        window().setCloseChequeLocked(true);
    }
    showCustomerDisplayText(QStringLiteral("КАССА %1").arg(cashNumber_), true);
    if (receipt_)
        receipt_->clearCashier();
    sessionIsShiftCashier_ = shift_.cashier() == cashier_.cashier();
    resetSaleReturnModeIfEmpty();
    payment_.cardApprovedInReceipt_ = false;
    // The receipt that may have held received data back is finished, so the queue gets its next
    // chance here.
    activateUpdatedData();
}

// Enters the closed receipt in the shift, the documents and the sales. The close record makes it
// repeatable: a receipt already marked Booked skips the shift and the documents and gets only the
// steps after them.
void Cash::processingRecEnd()
{
    const QString source = QStringLiteral("Cash::processingRecEnd");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    // A wrong mode is logged but does not stop the booking, since the receipt has already been
    // closed.
    if (!modeGuard_.isReceiptEnd())
        logMessage(kCategory, LOG_ALRT, QStringLiteral("Error: modeguard in [%1] state").arg(modeGuard_.modeName()), source);
    logMessage(kGuardCategory, LOG_INFO, QString(), source);
    modeGuard_.setPassive();
    if (!receipt_ || receipt_->itemCount() == 0) {
        fiscalPrinter_.finishProgress();
        return;
    }
    ClosedReceiptRecord &record = receipt_->closeRecord();
    // Compared by receipt identifier, so a Booked mark left by another receipt does not suppress
    // this one.
    const bool alreadyBooked = record.isBooked(receipt_->receiptUuid());
    if (!alreadyBooked) {
        if (isReturnType(receipt_->receiptType())) {
            const QStringList marks = egais_.alcoholMarks();
            if (!marks.isEmpty())
                exchange_.requestAlcoholMarkReset(marks);
        }
        reportReceiptMarks(false);
        validateDocNumber(false);
        const int fiscalCounter = fiscalPrinter_.getCounterValue() + 1;
        const int nextFiscal = fiscalPrinter_.getDocumentCounter() + 1;
        cashControl_.notifyReceiptEnd(cashControlContext());
        const PaymentSet payments = receipt_->activePaymentSet();
        shift_.registerReceipt(payments, receipt_->receiptTotal(0), receipt_->receiptDiscount(), receipt_->receiptType(),
                               receipt_->hasCorrections());
        reportDocument(fiscalCounter, payments, nextFiscal, receipt_->receiptType());
        // Advanced only after the shift and the documents have the receipt. Moved further up, a
        // stop in between would leave the receipt marked as booked but missing from them; moved
        // behind the sales commit, a stop could lead to counting it twice in the shift.
        record.advance(ClosedReceiptRecord::Booked);
    }
    // Outside the block on purpose of the record: a receipt booked before an interruption still
    // has to reach the sales.
    receipt_->commitToSales(&salesStorage_);
    logMessage(QStringLiteral("CASH_TOT_FINDER"), LOG_WARN, QStringLiteral("****RESET****"), source);
    // The cached register values date from before this receipt, so they are replaced by an empty
    // cache.
    cashTotals_ = RegisterCache();
    fiscalPrinter_.finishProgress();
}

// Finds out what became of a close that was cut short, and acts on it. A booked receipt is
// finished, one still open on the device is cancelled there, one the device registered is booked
// without printing, and one it did not register stays open. Without a printer driver the question
// stays pending and canChequeClose keeps refusing.
void Cash::resolveInterruptedClose()
{
    if (!receipt_)
        return;
    const ClosedReceiptRecord::Entry record = receipt_->closeRecord().entry();
    // The record counts only if it names the current receipt and that receipt has lines; otherwise
    // there is nothing to resolve and closing is allowed again.
    const bool mine = record.receiptUuid == receipt_->receiptUuid() && receipt_->itemCount() > 0;
    if (!mine || record.stage == ClosedReceiptRecord::NoStage || record.stage == ClosedReceiptRecord::Done
        || resolvedOpenReceipt_ == record.receiptUuid) {
        closeResolutionPending_ = false;
        return;
    }
    const QString source = QStringLiteral("Cash::resolveInterruptedClose");
    if (record.stage == ClosedReceiptRecord::Booked) {
        // Shift and documents hold it already: only the sales and the reset.
        logMessage(kCategory, LOG_WARN, QStringLiteral("receipt %1 was booked; finishing it").arg(record.receiptUuid), source);
        // processingRecEnd expects the receipt end mode and logs an alert in any other, and this
        // path has not gone through enterReceiptEnd.
        modeGuard_.setMode(CashModeGuard::RECEIPTEND);
        processingRecEnd();
        bookClosedReceipt();
        closeResolutionPending_ = false;
        return;
    }
    if (!fiscalPrinter_.driver()) {
        // No answer from the device: nothing can be decided yet.
        closeResolutionPending_ = true;
        return;
    }
    closeResolutionPending_ = false;
    if (fiscalPrinter_.isDocumentOpen()) {
        // The cancel takes a document number of its own. Counted in the
        // record before it is sent, or after another stop the cancelled
        // receipt would read as registered and be booked as a sale.
        ClosedReceiptRecord::Entry counted = record;
        // Example: record and device both stand at 41 and the cancel takes 42. With 42 stored, a
        // restart compares 42 > 42 and leaves the receipt open; with 41 stored, 42 > 41 would book
        // the cancelled receipt.
        counted.deviceDocumentCounter = fiscalPrinter_.getDocumentCounter() + 1;
        // If the raised counter cannot be stored, the cancel is not sent and the question stays
        // pending.
        if (!receipt_->closeRecord().write(counted)) {
            closeResolutionPending_ = true;
            slotWriteErrorMessage(receipt_->closeRecord().path());
            return;
        }
        logMessage(kCategory, LOG_WARN, QStringLiteral("receipt %1 still open on the device; cancelled there").arg(record.receiptUuid),
                   source);
        // A close asked for meanwhile goes on once the device has done the
        // cancel; started at once it would find the printer busy.
        const bool closeNext = closeAfterResolution_;
        closeAfterResolution_ = false;
        bool started = false;
        if (fiscalPrinter_.printRecVoid())
            started = closeNext ? startPrinterTasks(&Cash::slotDeviceCancelDone, false) : fiscalPrinter_.startTasks();
        if (!started) {
            fiscalPrinter_.clearTasks();
            logMessage(kCategory, LOG_ERRR, QStringLiteral("cancel of receipt %1 on the device not started").arg(record.receiptUuid),
                       source);
            return;
        }
        // Set before the cancel ends, so that processCloseCheque, called from
        // slotDeviceCancelDone, does not ask the device again.
        resolvedOpenReceipt_ = record.receiptUuid;
        // A counter above the recorded one means the device has issued a document since the
        // hand-over: recorded 41 and read 42 counts as registered, while 41 and 41 does not.
        return;
    } else if (fiscalPrinter_.getDocumentCounter() > record.deviceDocumentCounter) {
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("receipt %1 was registered by the device (%2 > %3); booked without printing")
                       .arg(record.receiptUuid)
                       .arg(fiscalPrinter_.getDocumentCounter())
                       .arg(record.deviceDocumentCounter),
                   source);
        modeGuard_.setMode(CashModeGuard::RECEIPTEND);
        processingRecEnd();
        bookClosedReceipt();
        // The receipt is booked now, so a close that was waiting for the answer must not run any
        // more.
        closeAfterResolution_ = false;
        return;
    } else {
        logMessage(kCategory, LOG_WARN, QStringLiteral("receipt %1 was not registered; it stays open").arg(record.receiptUuid),
                   source);
        // The record keeps its stage (the receipt is not reset); only this run
        // knows the question is answered.
        resolvedOpenReceipt_ = record.receiptUuid;
    }
    // Reached only when the receipt was not registered; the other outcomes have returned. The flag
    // is cleared first because processCloseCheque may set it again.
    if (closeAfterResolution_) {
        closeAfterResolution_ = false;
        processCloseCheque(closePayments_);
    }
}

void Cash::slotDeviceCancelDone(int errors)
{
    // Removed before the close goes on, since processCloseCheque registers a finish handler of its
    // own.
    dropPrinterFinishSlot(&Cash::slotDeviceCancelDone);
    // After a failed cancel the close is not resumed and the receipt stays as it is.
    if (errors == 0)
        processCloseCheque(closePayments_);
}

// Sends the product marks of the receipt for online checking. A receipt without a matching line
// sends no request at all.
void Cash::reportReceiptMarks(bool afterVoid)
{
    if (!onlineMarkCheck_ || !receipt_)
        return;
    QList<MarkLockItem> items;
    for (const ReceiptItem &item : receipt_->items()) {
        // A mark whose sale a correction took back was not sold.
        if (item.section != 1 || item.isCorrectionOrTakenBack() || item.productMark.isEmpty())
            continue;
        MarkLockItem entry;
        entry.productGroup = item.goods.productType;
        entry.mark = item.productMark;
        // toInt gives 0 for a code that is not a number or does not fit an int.
        entry.goodsCode = item.goods.code.toInt();
        entry.quantity = item.quantity.value();
        entry.price = item.goods.price.value();
        items.append(entry);
    }
    if (items.isEmpty())
        return;
    MarkLockRequest request;
    request.chequeType = receipt_->receiptType();
    request.documentNumber = QString::number(docNumber_.value());
    request.fiscalDocumentNumber = QString::number(nextFiscalDocNumber());
    exchange_.requestProductMarkReceiptEnd(request, items, afterVoid);
}

// Marks are reported for sales only, but the storage is emptied in any case, so marks of this
// receipt do not carry over to the next. They have to be read before that.
void Cash::fixAlcoholMarks(bool receiptClosed)
{
    if (egais_.enableLocalCheck() && receipt_ && receipt_->receiptType() == 0) {
        const QStringList marks = egais_.alcoholMarks();
        if (!marks.isEmpty())
            exchange_.requestAlcoholMarkFix(marks, receiptClosed);
    }
    egais_.clearStorage();
}

QString Cash::loymaxDiscountText() const
{
    // Returns an empty text when Loymax or the discount engine is not there, which
    // preProcessCloseCheque takes as a reason to skip the Loymax step.
    if (!loymax_.isEnabled() || !receipt_ || !receipt_->discountEngine())
        return QString();
    return receipt_->discountEngine()->lastTextOfDiscountKind(17);
}

qint64 Cash::loymaxBonusAmount() const
{
    return loymax_.bonusAmount();
}

void Cash::attachLoyaltyWidget(QWidget *widget)
{
    loyalty_.setWidget(widget);
}

bool Cash::handLoymaxPayments(const PaymentSet &payments)
{
    if (!loymax_.isEnabled() || !receipt_)
        return false;
    const CashCurrency card = payments.nonCashTotal();
    // This is the part of the total not covered by non-cash payment, not the cash handed over. For
    // a total of 1000 with 300 by card it is 700, even if the customer gives 1000.
    const CashCurrency cash = receipt_->receiptTotal(0) - card;
    const CashCurrency bonus = receipt_->loymaxPayment();
    QList<QPair<QString, CashCurrency>> list;
    // Zero amounts are left out: a receipt of 1000 paid wholly by card lists no cash entry.
    if (card.value() != 0)
        list.append(qMakePair(QStringLiteral("Card"), card));
    if (cash.value() != 0)
        list.append(qMakePair(QStringLiteral("Cash"), cash));
    if (bonus.value() != 0)
        list.append(qMakePair(QStringLiteral("Loymax"), bonus));
    // The payments must be set before the request is made. Its result tells preProcessCloseCheque
    // whether to wait for Loymax or go on.
    loymax_.setPayments(list);
    return loymax_.requestDiscount();
}
