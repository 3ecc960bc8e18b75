// The close of a receipt, its booking once the printer registered it, the
// reconciliation of a close a restart interrupted, and the void of a receipt.

#include "engine/receiptclose.h"

#include "core/cashcontroller.h"
#include "core/cashcontrollerwindow.h"
#include "core/journal.h"
#include "core/logwriter.h"
#include "cardpayment/cardpayment.h"
#include "core/cashmodeguard.h"
#include "core/configfile.h"
#include "core/shiftdocnumber.h"
#include "core/textlayout.h"
#include "devices/linedisplayholder.h"
#include "engine/cardsession.h"
#include "engine/cashwindow.h"
#include "engine/dataactivation.h"
#include "engine/deskframe.h"
#include "engine/login.h"
#include "engine/modulehooks.h"
#include "engine/receiptbooking.h"
#include "engine/registration.h"
#include "engine/salestate.h"
#include "engine/shiftreports.h"
#include "exchange/exchangemodule.h"
#include "fiscal/fiscalprinter.h"
#include "receipt/salerestrictionstore.h"
#include "receipt/salesstorage.h"
#include "receipt/shift.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/paymenttypes.h"
#include "receipt/printeroperations.h"
#include "receipt/productmarkmodule.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"

#include <QRegExp>

namespace {

const QString kCategory = QStringLiteral("Cash");
const QString kGuardCategory = QStringLiteral("CashModeGuard");
// Rights: "Аннулирование чека" and "Программное аннулирование чека".
constexpr int kVoidRight = 4;
constexpr int kSoftVoidRight = 17;

// Text fitted to the display: the head cut to leave room for the tail.
QString displayLine(const QString &head, const QString &tail, int width)
{
    return head.leftJustified(qMax(0, width - tail.size()), QLatin1Char(' '), true) + tail;
}

// The document number printed before the one given: 0 follows 9999.
int documentNumberBefore(int next)
{
    constexpr int kFourDigitTop = 9999;
    return next > 0 ? next - 1 : kFourDigitTop;
}

} // namespace

ReceiptClose::ReceiptClose(QObject &engine, DeskFrame &frame, SaleState &sale, Receipt &receipt, Login &login,
                           FiscalPrinter &fiscalPrinter, const Desk &desk, const Areas &areas)
    : engine_(engine), frame_(frame), sale_(sale), receipt_(receipt), login_(login), fiscalPrinter_(fiscalPrinter),
      cashControl_(desk.cashControl), lineDisplay_(desk.lineDisplay), saleRestrictions_(desk.saleRestrictions),
      exchange_(desk.exchange), modeGuard_(desk.modeGuard), salesStorage_(desk.salesStorage),
      cardPayment_(desk.cardPayment), shift_(desk.shift), docNumber_(desk.docNumber),
      printerStatus_(desk.printerStatus), registration_(areas.registration), cardSession_(areas.cardSession),
      booking_(areas.booking), shiftReports_(areas.shiftReports), dataActivation_(areas.dataActivation),
      moduleHooks_(areas.moduleHooks)
{
}

unsigned ReceiptClose::nextFiscalDocNumber() const
{
    return unsigned(fiscalPrinter_.nextDocumentNumber());
}

void ReceiptClose::readVoidSettings(ConfigFile &config)
{
    alwaysSoftVoid_ = config.getBool(QStringLiteral("CHEQUE"), QStringLiteral("AlwaysSoftVoid"), false);
}

void ReceiptClose::readAfterCloseSettings(ConfigFile &config)
{
    retBackChequeOnReceiptPrint_ =
        config.getBool(QStringLiteral("CHEQUE"), QStringLiteral("RetBackChequeOnReceiptPrint"), false);
}

void ReceiptClose::readGoodsChequeHeader(ConfigFile &config)
{
    goodsChequeHeader_.clear();
    for (int i = 1; i <= 6; ++i)
        goodsChequeHeader_.append(
            config.getString(QStringLiteral("CHEQUE"), QStringLiteral("GoodsChequeHeader%1").arg(i), QString()));
    goodsChequeHeader_.removeAll(QString());
}

void ReceiptClose::readCustomerInn(ConfigFile &config)
{
    const QString section = QStringLiteral("CUSTOMER_INN");
    customerInn_.clear();
    useCustomerInn_ = config.getBool(section, QStringLiteral("UseCustomerINN"), false);
    if (!useCustomerInn_)
        return;
    const QString name = config.getString(section, QStringLiteral("CustomerName"), QString());
    const QString inn = config.getString(section, QStringLiteral("CustomerINN"), QString());
    customerInn_.append(QStringList{name, inn});
}

void ReceiptClose::resumeInterruptedClose()
{
    // A receipt whose close was handed to the printer before the stop waits
    // for the status answer, which tells whether the device registered it.
    const ClosedReceiptRecord::Entry closing = receipt_.closeRecord().entry();
    sale_.setCloseResolutionPending(receipt_.itemCount() > 0 && closing.receiptUuid == receipt_.receiptUuid()
                                    && closing.stage == ClosedReceiptRecord::HandedToPrinter);
    // One the printer ended but whose booking stopped halfway is finished
    // before anything else can touch it; that needs no device.
    if (receipt_.itemCount() > 0 && closing.receiptUuid == receipt_.receiptUuid()
        && closing.stage == ClosedReceiptRecord::Booked)
        resolveInterruptedClose();
}

bool ReceiptClose::canChequeClose()
{
    if (receipt_.itemCount() == 0 || sale_.closeResolutionPending())
        return false;
    for (const ReceiptItem &item : receipt_.items()) {
        const QList<SaleRestriction> restrictions =
            saleRestrictions_.restrictionsFor(item.goods.restrictionMask, false, QDateTime::currentDateTime());
        for (const SaleRestriction &r : restrictions) {
            if (r.level() != SaleRestriction::Prohibition)
                continue;
            const QString text = QStringLiteral("%1\n%2").arg(item.goods.name, restrictions.first().text());
            frame_.window().showRestrictionMsg(restrictions.first().level(), text, 0);
            logMessage(kCategory, LOG_INFO, text.simplified(), QStringLiteral("Cash::canChequeClose"));
            return false;
        }
    }
    if (fiscalPrinter_.checkSensors() == 2) {
        frame_.showPrinterCriticalError(
            QStringLiteral("Нет связи с фискальным принтером.\nУбедитесь, что кабели надежно вставлены в разъемы "
                           "принтера и что принтер включён."));
        return false;
    }
    if (receipt_.receiptType() == RT_FULL_RETURN && !receipt_.refundLinesMatched()) {
        frame_.showRefusal(QStringLiteral("Внимание"),
                          QStringLiteral("Закрытие чека невозможно:\nВ чек возврата добавлены не "
                                         "все товары,\nкоторые были в чеке продажи."));
        return false;
    }
    if (useCustomerInn_) {
        if (customerInn_.isEmpty()) {
            frame_.showWarning(QStringLiteral("No valid INN presented"));
            return false;
        }
        for (const QStringList &pair : customerInn_) {
            if (!QRegExp(QStringLiteral("\\d{10}|\\d{12}")).exactMatch(pair.value(1))) {
                frame_.showWarning(
                    QStringLiteral("Указанный ИНН покупателя не соответствует формату:\n%1").arg(pair.value(1)));
                return false;
            }
        }
        receipt_.setCustomerInn(customerInn_.first().value(1));
    }
    const CashCurrency due = receipt_.receiptTotal(0);
    return due.value() > 0 || (receipt_.receiptType() == RT_FULL_RETURN && due.value() == 0);
}

bool ReceiptClose::askSkipPaperCheque()
{
    if (receipt_.paperReceiptDecision() != 0)
        return true;
    frame_.showMessageBox(QStringLiteral("Внимание"), QStringLiteral("Не печатать бумажный чек?"), 3,
                         {{1, true, QStringLiteral("Да"), QStringLiteral("Не печатать")},
                          {2, true, QStringLiteral("Отмена"), QStringLiteral("Печатать")}},
                         [this](bool accepted) { answerPaperReceiptQuestion(accepted); });
    return false;
}

void ReceiptClose::answerPaperReceiptQuestion(bool accepted)
{
    // Accepted: no paper receipt (2); refused: print it (1).
    receipt_.setCashierPrintChoice(accepted ? 2 : 1);
}

void ReceiptClose::toggleGoodsCheque()
{
    printGoodsCheque_ = !printGoodsCheque_;
    frame_.window().setStatusTopText(printGoodsCheque_ ? QStringLiteral("Печать товарного чека")
                                                      : QStringLiteral("Отмена печати товарного чека"),
                                    1000);
    frame_.window().setStatusPrintGoods(printGoodsCheque_);
}

void ReceiptClose::showTotalOnCustomerDisplay()
{
    const int width = lineDisplay_.displayState() > 0 ? lineDisplay_.displayState() : 20;
    lineDisplay_.showLines(QStringLiteral("ЗАКРЫТИЕ ЧЕКА"),
                           displayLine(QStringLiteral("ИТОГ "),
                                       QStringLiteral(" = %1").arg(receipt_.receiptTotal(0).toString()), width));
}

void ReceiptClose::showChangeOnCustomerDisplay(const PaymentSet &payments)
{
    const int width = lineDisplay_.displayState() > 0 ? lineDisplay_.displayState() : 20;
    const CashCurrency paid = payments.total();
    const CashCurrency change = paid - receipt_.receiptTotal(0);
    lineDisplay_.showLines(
        displayLine(QStringLiteral("ПОЛУЧЕНО"), QStringLiteral(" : %1").arg(paid.toString()), width),
        displayLine(QStringLiteral("СДАЧА "), QStringLiteral(" = %1").arg(change.toString()), width));
}

void ReceiptClose::showSaleReturnTotalOnDisplay(const PaymentSet &payments)
{
    const int width = lineDisplay_.displayState() > 0 ? lineDisplay_.displayState() : 20;
    lineDisplay_.showLines(
        QStringLiteral("ВОЗВРАТ ПРОДАЖИ"),
        misc::joinJustified(QStringLiteral("СУММА "), QStringLiteral(" = %1").arg(payments.total().toString()), width));
}

void ReceiptClose::preProcessCloseCheque(const PaymentSet &payments)
{
    const QString source = QStringLiteral("Cash::preProcessCloseCheque");
    // No receipt closes while a card operation runs.
    if (cardSession_.refuseWhileCardOperationRuns())
        return;
    if (receipt_.itemCount() == 0) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("zero sized Receipt"), source);
        return;
    }
    if (receipt_.isPrintingStarted()) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("printing in progress"), source);
        return;
    }
    closePayments_ = payments;
    // A module's dialogue may come first and return to the close.
    if (moduleHooks_.detourClose(closePayments_))
        return;
    QStringList slips;
    switch (cardSession_.slipsToPrint(slips)) {
    case CardSession::SlipsLeft::ToPrint:
        cardSession_.printCardSlips(slips, true, [this] { closeAfterCardSlips(); });
        return;
    case CardSession::SlipsLeft::LostAtStop: {
        // Handed to the printer before the stop: the slips had printed.
        const ClosedReceiptRecord::Entry record = receipt_.closeRecord().entry();
        if (record.receiptUuid != receipt_.receiptUuid() || record.stage < ClosedReceiptRecord::HandedToPrinter)
            cardSession_.tellSlipLost();
        break;
    }
    case CardSession::SlipsLeft::None:
        break;
    }
    processCloseCheque(closePayments_);
}

void ReceiptClose::closeAfterCardSlips()
{
    frame_.window().quitExternalControlWidget();
    // The slips came before a charged receipt's close, which follows them.
    if (receipt_.hasNonCashPayment())
        processCloseCheque(closePayments_);
}

void ReceiptClose::processCloseCheque(const PaymentSet &payments)
{
    const QString source = QStringLiteral("Cash::processCloseCheque");
    // A failure held from an earlier close is not this close's.
    heldFailure_.clear();
    // A receipt whose earlier close was handed to the printer is closed
    // again only after the device said what became of it.
    const ClosedReceiptRecord::Entry record = receipt_.closeRecord().entry();
    if (record.receiptUuid == receipt_.receiptUuid() && record.stage == ClosedReceiptRecord::HandedToPrinter
        && resolvedOpenReceipt_ != record.receiptUuid) {
        closePayments_ = payments;
        closeAfterResolution_ = true;
        sale_.setCloseResolutionPending(true);
        printerStatus_.queryPrinterStatus();
        return;
    }
    // The printer still runs a list (a status query after a message, say):
    // the close could not start, and the cashier is told so.
    if (fiscalPrinter_.isRunning()) {
        printerStatus_.showFiscalNotReadyMessage();
        return;
    }
    logMessage(kGuardCategory, LOG_INFO, QString(), source);
    if (!modeGuard_.enterReceiptEnd())
        return;
    const int type = receipt_.receiptType();
    if (isReturnReceipt(type))
        showSaleReturnTotalOnDisplay(payments);
    else
        showChangeOnCustomerDisplay(payments);

    closeFeed_ = CloseFeed();
    closeFeed_.sale = type == RT_SALE;
    closeFeed_.cash = payments.amount(0);
    closeFeed_.due = receipt_.receiptTotal(0);
    closeFeed_.change = payments.total() - closeFeed_.due;
    closeFeed_.nonCash = payments.nonCashTotal();
    closeFeed_.context = frame_.cashControlContext();
    closeFeed_.receiptUuid = receipt_.receiptUuid();

    if (!receipt_.closeCheque(payments, &fiscalPrinter_, goodsChequeHeader_, printGoodsCheque_)) {
        modeGuard_.setPassive();
        moduleHooks_.endReceipt(false);
        return;
    }
    closeFeed_.pending = true;
    resolvedOpenReceipt_.clear();
    if (printGoodsCheque_) {
        printGoodsCheque_ = false;
        frame_.window().setStatusPrintGoods(false);
    }
    sale_.setPrinterBusy(true);
    if (closeRun_.start(PrinterRun::WhenReadyToPrint)) {
        if (!receipt_.hasNonCashPayment()) {
            if (paymentsTaken_)
                paymentsTaken_();
            frame_.window().clearPaymentEntry();
        }
        return;
    }
    moduleHooks_.endReceipt(false);
    logMessage(kCategory, LOG_ERRR, QStringLiteral("cheque->closeCheque FAILED"), source);
    fiscalPrinter_.clearTasks();
    logMessage(kGuardCategory, LOG_INFO, QString(), source);
    modeGuard_.setPassive();
    fiscalPrinter_.finishProgress();
    receipt_.reloadFormatterScript();
    closeFeed_.pending = false;
}

void ReceiptClose::finishCloseCheque(int errors)
{
    Q_UNUSED(errors)
    PrinterRun::abandonAll(fiscalPrinter_);
    fiscalPrinter_.finishProgress();
    fiscalPrinter_.clearTasks();
}

void ReceiptClose::sendCloseFeed()
{
    if (!closeFeed_.pending)
        return;
    closeFeed_.pending = false;
    const CashControl::Context &c = closeFeed_.context;
    const QString due = closeFeed_.due.toString();
    if (closeFeed_.change.value() != 0)
        cashControl_.notifyChange(c, closeFeed_.change.toString(), due);
    if (closeFeed_.cash.value() != 0)
        cashControl_.notifyPaymentCash(c, closeFeed_.cash.toString(), due);
    if (closeFeed_.nonCash.value() != 0)
        cashControl_.notifyPaymentCashless(c, due);
    if (closeFeed_.change.value() < closeFeed_.cash.value())
        cashControl_.notifyDrawerOpen(c, due, true);
    if (closeFeed_.sale)
        cashControl_.notifyCloseCheque(c, due);
    else
        cashControl_.notifyCloseReturnCheque(c, due);
}

void ReceiptClose::endReceiptDone()
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("Cash::endReceiptDone"));
    const bool noCash = receipt_.activePaymentSet().amount(0).value() == 0;
    sendCloseFeed();
    handReceiptToModules();
    moduleHooks_.receiptEndedThisRun();
    processingRecEnd();
    bookClosedReceipt(true, noCash);
}

void ReceiptClose::handReceiptToModules()
{
    const QString source = QStringLiteral("Cash::handReceiptToModules");
    const QString uuid = receipt_.receiptUuid();
    // Before the modules are noted as told.
    moduleHooks_.receiptKnownPrinted();
    // Noted before the modules run: a module queues its deliveries, and a
    // stop in between must not queue them twice.
    ClosedReceiptRecord &record = receipt_.closeRecord();
    if (record.isClosed(uuid)) {
        if (record.hasBookingStep(ClosedReceiptRecord::ModulesHandedOver)) {
            logMessage(kCategory, LOG_WARN,
                       QStringLiteral("receipt %1: the modules were told before the stop").arg(uuid), source);
            return;
        }
        record.noteBookingStep(uuid, ClosedReceiptRecord::ModulesHandedOver);
    }
    logMessage(kCategory, LOG_INFO, QStringLiteral("receipt %1: the modules are told it ended").arg(uuid), source);
    moduleHooks_.endReceipt(true);
}

void ReceiptClose::bookClosedReceipt(bool fromPrinter, bool noCash)
{
    fiscalPrinter_.finishProgress();
    printerStatus_.cashTotals().clearReadFlags();
    registration_.clearEntryLine();
    logMessage(QStringLiteral("CashUniqdoc"), LOG_DEBG, QStringLiteral("DOC = %1").arg(docNumber_.toString()),
               QStringLiteral("Cash::endReceiptDone"));
    docNumber_.increment();
    // The window leaves the close screen before a data activation below can
    // put up its busy screen.
    if (fromPrinter) {
        // The document is closed: the cashier may leave the close screen.
        sale_.setPrinterBusy(false);
        if (retBackChequeOnReceiptPrint_ || noCash)
            frame_.window().closeChequeFinished();
        frame_.window().setCloseChequeLocked(true);
    }
    frame_.showCustomerDisplayText(QStringLiteral("КАССА %1").arg(sale_.cashNumber()), true);
    receipt_.clearCashier();
    sale_.setSessionIsShiftCashier(shift_.cashier() == sale_.cashier().cashier());
    login_.resetSaleReturnModeIfEmpty();
    cardSession_.clearCardApproval();
    dataActivation_.activateUpdatedData();
}

void ReceiptClose::processingRecEnd()
{
    const QString source = QStringLiteral("Cash::processingRecEnd");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    if (!modeGuard_.isReceiptEnd())
        logMessage(kCategory, LOG_ALRT, QStringLiteral("Error: modeguard in [%1] state").arg(modeGuard_.modeName()),
                   source);
    logMessage(kGuardCategory, LOG_INFO, QString(), source);
    modeGuard_.setPassive();
    if (receipt_.itemCount() == 0) {
        fiscalPrinter_.finishProgress();
        return;
    }
    ClosedReceiptRecord &record = receipt_.closeRecord();
    const bool alreadyBooked = record.isBooked(receipt_.receiptUuid());
    if (!alreadyBooked) {
        moduleHooks_.bookingReceipt();
        reportReceiptMarks(false);
        printerStatus_.validateDocNumber(false);
        const int fiscalCounter = fiscalPrinter_.getCounterValue() + 1;
        // The device has counted the receipt: its number is the one the
        // device had next when the receipt was queued, or after a restart
        // the one before the number it has next now.
        const bool queuedHere = closeFeed_.receiptUuid == receipt_.receiptUuid();
        const int nextFiscal = queuedHere ? int(closeFeed_.context.fiscalNumber)
                                          : documentNumberBefore(fiscalPrinter_.nextDocumentNumber());
        CashControl::Context end = frame_.cashControlContext();
        end.fiscalNumber = unsigned(nextFiscal);
        cashControl_.notifyChequeEnd(end);
        const PaymentSet payments = receipt_.activePaymentSet();
        // Counted once: the shift's receipt count before this receipt is
        // noted first, so a stop before Booked finds it counted already.
        const QString uuid = receipt_.receiptUuid();
        const qint32 count = shift_.currentRecord().totals.receiptCount;
        const bool noted = record.hasBookingStep(ClosedReceiptRecord::ShiftCountNoted)
                           || record.noteBookingStep(uuid, ClosedReceiptRecord::ShiftCountNoted, count);
        if (!noted || count <= record.entry().shiftReceiptCount)
            shift_.registerReceipt(payments, receipt_.receiptTotal(0), receipt_.receiptDiscount(),
                                         receipt_.receiptType(), receipt_.hasCorrections());
        booking_.noteStep(ReceiptBooking::BookedShiftCount);
        booking_.reportDocument(fiscalCounter, payments, nextFiscal, receipt_.receiptType());
        record.advance(ClosedReceiptRecord::Booked);
    }
    // Queued while the receipt still holds its lines; printed once booked.
    if (bookingCopy_ == BookingCopy::Wanted && booking_.queueStoredCopy())
        bookingCopy_ = BookingCopy::Queued;
    receipt_.commitToSales(&salesStorage_);
    logMessage(QStringLiteral("CASH_TOT_FINDER"), LOG_WARN, QStringLiteral("****RESET****"), source);
    printerStatus_.cashTotals() = RegisterCache();
    fiscalPrinter_.finishProgress();
}

void ReceiptClose::resolveInterruptedClose()
{
    const ClosedReceiptRecord::Entry record = receipt_.closeRecord().entry();
    const bool mine = record.receiptUuid == receipt_.receiptUuid() && receipt_.itemCount() > 0;
    if (!mine || record.stage == ClosedReceiptRecord::NoStage || record.stage == ClosedReceiptRecord::Done
        || resolvedOpenReceipt_ == record.receiptUuid) {
        sale_.setCloseResolutionPending(false);
        return;
    }
    const QString source = QStringLiteral("Cash::resolveInterruptedClose");
    if (record.stage == ClosedReceiptRecord::Booked) {
        // Shift and documents hold it already: only the sales and the reset.
        logMessage(kCategory, LOG_WARN, QStringLiteral("receipt %1 was booked; finishing it").arg(record.receiptUuid),
                   source);
        sale_.setCloseResolutionPending(false);
        modeGuard_.setMode(CashModeGuard::RECEIPTEND);
        handReceiptToModules();
        processingRecEnd();
        bookClosedReceipt();
        moduleHooks_.closeResolved(true);
        return;
    }
    if (!fiscalPrinter_.driver()) {
        // No answer from the device: nothing can be decided yet.
        sale_.setCloseResolutionPending(true);
        return;
    }
    sale_.setCloseResolutionPending(false);
    if (fiscalPrinter_.isDocumentOpen()) {
        // The cancel takes a document number of its own. Counted in the
        // record before it is sent, or after another stop the cancelled
        // receipt would read as registered and be booked as a sale.
        ClosedReceiptRecord::Entry counted = record;
        counted.deviceDocumentCounter = fiscalPrinter_.getDocumentCounter() + 1;
        if (!receipt_.closeRecord().write(counted)) {
            sale_.setCloseResolutionPending(true);
            frame_.showWriteErrorMessage(receipt_.closeRecord().path());
            return;
        }
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("receipt %1 still open on the device; cancelled there").arg(record.receiptUuid),
                   source);
        // A close asked for meanwhile goes on once the device has done the
        // cancel; started at once it would find the printer busy.
        const bool closeNext = closeAfterResolution_;
        closeAfterResolution_ = false;
        bool started = false;
        if (fiscalPrinter_.printRecVoid())
            started =
                closeNext ? deviceCancelRun_.start(PrinterRun::Now) : fiscalPrinter_.startTasks();
        if (!started) {
            fiscalPrinter_.clearTasks();
            logMessage(kCategory, LOG_ERRR,
                       QStringLiteral("cancel of receipt %1 on the device not started").arg(record.receiptUuid),
                       source);
            return;
        }
        resolvedOpenReceipt_ = record.receiptUuid;
        moduleHooks_.closeResolved(false);
        showHeldFailure();
        return;
    } else if (ClosedReceiptRecord::counterMovedOn(fiscalPrinter_.getDocumentCounter(), record.deviceDocumentCounter)) {
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("receipt %1 was registered by the device (%2 > %3); booked without printing")
                       .arg(record.receiptUuid)
                       .arg(fiscalPrinter_.getDocumentCounter())
                       .arg(record.deviceDocumentCounter),
                   source);
        bookCountedReceipt();
        closeAfterResolution_ = false;
        return;
    } else {
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("receipt %1 was not registered (%2 after %3); it stays open")
                       .arg(record.receiptUuid)
                       .arg(fiscalPrinter_.getDocumentCounter())
                       .arg(record.deviceDocumentCounter),
                   source);
        // The record keeps its stage (the receipt is not reset); only this run
        // knows the question is answered.
        resolvedOpenReceipt_ = record.receiptUuid;
        moduleHooks_.closeResolved(false);
        showHeldFailure();
    }
    if (closeAfterResolution_) {
        closeAfterResolution_ = false;
        processCloseCheque(closePayments_);
    }
}

PrinterStatus::Listener ReceiptClose::printerStatusListener()
{
    PrinterStatus::Listener listener;
    listener.answerRead = [this] { resolveInterruptedClose(); };
    listener.takesNotReady = [this](const QString &text) {
        if (!takesNotReadyMessage())
            return false;
        slotAnnulationFiscalError(text);
        return true;
    };
    return listener;
}

PrinterStatus::Listener ReceiptClose::countedVoidListener()
{
    PrinterStatus::Listener listener;
    listener.answerRead = [this] { resolveCountedVoid(); };
    return listener;
}

bool ReceiptClose::isCloseCountedByDevice() const
{
    // An ESC/POS register counts a receipt at its closing lines and keeps
    // its counters here, so a close whose later lines failed is known to be
    // counted at once; other devices tell it at the next status answer.
    const ClosedReceiptRecord::Entry record = receipt_.closeRecord().entry();
    return receipt_.itemCount() > 0 && record.receiptUuid == receipt_.receiptUuid()
           && record.stage == ClosedReceiptRecord::HandedToPrinter && fiscalPrinter_.driver()
           && fiscalPrinter_.printerType() == FPT_ESCPOS && !fiscalPrinter_.isDocumentOpen()
           && ClosedReceiptRecord::counterMovedOn(fiscalPrinter_.getDocumentCounter(), record.deviceDocumentCounter);
}

void ReceiptClose::bookCountedReceipt()
{
    // An ESC/POS register counts the receipt before its closing lines, so
    // its paper may end short of them: a copy goes out once it is booked.
    // Other registers count a receipt whose paper is whole.
    const bool copy = fiscalPrinter_.printerType() == FPT_ESCPOS;
    // Closed in this run (not before a restart): the cashier waits for it.
    const bool closedNow = closeFeed_.receiptUuid == receipt_.receiptUuid();
    const PaymentSet payments = receipt_.activePaymentSet();
    const bool noCash = payments.amount(0).value() == 0;
    const CashCurrency change = payments.total() - receipt_.receiptTotal(0);
    sale_.setCloseResolutionPending(false);
    heldFailure_.clear();
    modeGuard_.setMode(CashModeGuard::RECEIPTEND);
    sendCloseFeed();
    handReceiptToModules();
    if (closedNow)
        moduleHooks_.receiptEndedThisRun();
    bookingCopy_ = copy ? BookingCopy::Wanted : BookingCopy::None;
    processingRecEnd();
    const bool copyQueued = bookingCopy_ == BookingCopy::Queued;
    bookingCopy_ = BookingCopy::None;
    bookClosedReceipt(closedNow, noCash);
    moduleHooks_.closeResolved(true);
    const bool copyStarted = copyQueued && fiscalPrinter_.startIfReadyPrint();
    if (copyQueued && !copyStarted)
        fiscalPrinter_.clearTasks();
    if (!copy && !closedNow)
        return;
    QString text = QStringLiteral("Чек зарегистрирован в ККТ.");
    if (copy)
        text = copyStarted ? QStringLiteral("Чек зарегистрирован в ККТ, но напечатан не полностью.\n"
                                            "Напечатана копия чека.")
                           : QStringLiteral("Чек зарегистрирован в ККТ, но напечатан не полностью.\n"
                                            "Копию чека можно напечатать операцией \"Копия чека\".");
    if (change.value() >= 0 && payments.total().value() != 0)
        text += QStringLiteral("\nСдача: %1").arg(change.toString());
    logMessage(kCategory, LOG_WARN, text.simplified(), QStringLiteral("Cash::bookCountedReceipt"));
    // The window may come only after the restart's status answer.
    if (frame_.hasWindow())
        frame_.showStandardMessage(QStringLiteral("Внимание"), text);
    else
        heldMessage_ = text;
}

bool ReceiptClose::waitsForDeviceAnswer() const
{
    const ClosedReceiptRecord::Entry record = receipt_.closeRecord().entry();
    return receipt_.itemCount() > 0 && record.receiptUuid == receipt_.receiptUuid()
           && record.stage == ClosedReceiptRecord::HandedToPrinter && fiscalPrinter_.driver()
           && fiscalPrinter_.printerType() != FPT_ESCPOS;
}

void ReceiptClose::holdFailureUntilAnswer(const QString &text)
{
    heldFailure_ = text;
}

bool ReceiptClose::showHeldFailure()
{
    if (heldFailure_.isEmpty() || !frame_.hasWindow())
        return false;
    const QString text = heldFailure_;
    heldFailure_.clear();
    // The receipt is still open: neither its change nor a status line that
    // goes out after a while may pass for a paid receipt.
    frame_.window().resetPaymentEntry(QString());
    frame_.showRefusal(QStringLiteral("Ошибка"), QStringLiteral("Чек не напечатан: ") + text);
    return true;
}

void ReceiptClose::showHeldMessage()
{
    if (heldMessage_.isEmpty() || !frame_.hasWindow())
        return;
    const QString text = heldMessage_;
    heldMessage_.clear();
    frame_.showStandardMessage(QStringLiteral("Внимание"), text);
}

void ReceiptClose::slotDeviceCancelDone(int errors)
{
    deviceCancelRun_.drop();
    if (errors == 0)
        processCloseCheque(closePayments_);
}

void ReceiptClose::reportReceiptMarks(bool afterVoid)
{
    if (!sale_.onlineMarkCheck())
        return;
    QList<exchange::MarkItemInfo> items;
    for (const ReceiptItem &item : receipt_.items()) {
        // A mark whose sale a correction took back was not sold.
        if (item.section != 1 || item.isCorrectionOrTakenBack() || item.productMark.isEmpty())
            continue;
        exchange::MarkItemInfo entry;
        entry.groupCode = item.goods.productType;
        entry.mark = item.productMark;
        entry.code = item.goods.code.toInt();
        entry.qty = item.quantity.value();
        items.append(entry);
    }
    if (items.isEmpty())
        return;
    exchange::MarkReceiptInfo request;
    request.chequeType = receipt_.receiptType();
    request.num = QString::number(docNumber_.value());
    request.numThrough = QString::number(nextFiscalDocNumber());
    exchange_.requestProductMarkReceiptEnd(request, items, afterVoid);
}

void ReceiptClose::cancelReceiptDone()
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("Cash::cancelReceiptDone"));
}

void ReceiptClose::slotReceiptAutoVoid()
{
    // The printer voided the fiscal receipt itself: nothing is booked, the
    // receipt keeps its items and payments and can be closed again.
    modeGuard_.enterAutoVoid();
    receipt_.reloadFormatterScript();
    frame_.showMessage(QStringLiteral("Вследствие внутренней ошибки произошла автоматическая аннуляция чека.\n"
                                     "Пожалуйста, закройте чек снова."));
}

void ReceiptClose::bookCountedVoid(const CountedDocumentRecord::Entry &noted)
{
    const QString source = QStringLiteral("Cash::bookCountedVoid");
    // The void was booked before the stop, the receipt reset since.
    if (receipt_.itemCount() == 0 || receipt_.receiptUuid() != noted.receiptUuid)
        return;
    if (booking_.hasStoredDocument(noted.receiptUuid)) {
        logMessage(kCategory, LOG_WARN, QStringLiteral("receipt %1: its void is stored already").arg(noted.receiptUuid),
                   source);
        receipt_.reset();
        return;
    }
    logMessage(kCategory, LOG_WARN,
               QStringLiteral("receipt %1 was voided by the device before the stop; booked as voided").arg(noted.receiptUuid),
               source);
    modeGuard_.setMode(CashModeGuard::RECEIPTVOID);
    voidFeed_ = VoidFeed();
    voidFeed_.context = frame_.cashControlContext();
    voidFeed_.context.fiscalNumber = unsigned(noted.deviceNextNumber);
    finishChequeVoid(0);
}

void ReceiptClose::resolveCountedVoid()
{
    CountedDocumentRecord &record = shiftReports_.countedDocument();
    CountedDocumentRecord::Entry noted;
    if (record.entry().kind != CountedDocumentRecord::ReceiptVoid
        || !shiftReports_.countedByDevice(isVoidRunning(), noted))
        return;
    bookCountedVoid(noted);
    record.clear();
}

bool ReceiptClose::canChequeVoid()
{
    if (receipt_.itemCount() == 0)
        return false;
    // The charge that runs must land on this receipt, and the terminal's
    // operation must not be ended by the void.
    if (cardSession_.refuseWhileCardOperationRuns())
        return false;
    if (!login_.checkOperationRights(kVoidRight))
        return false;
    if (!receipt_.hasNonCashPayment())
        return true;
    const QString text = QStringLiteral("По данному чеку прошла безналичная оплата на сумму %1. Рекомендуется "
                                        "закрыть чек обычным способом.")
                             .arg(receipt_.approvedPayments().nonCashTotal().toString());
    frame_.showMessageBox(QStringLiteral("Внимание"), text, 3,
                         {{1, true, QStringLiteral("ДА"), QStringLiteral("Аннулировать чек")},
                          {2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить")}},
                         [this](bool accepted) { confirmVoidAnswer(accepted ? 1 : 0); });
    logMessage(kCategory, LOG_INFO, text, QStringLiteral("Cash::canChequeVoid"));
    return false;
}

void ReceiptClose::confirmVoidAnswer(int answer)
{
    if (answer & 0xFF)
        processReceiptVoid();
}

bool ReceiptClose::processReceiptVoid()
{
    const QString source = QStringLiteral("Cash::processReceiptVoid");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Enter"), source);
    if (!modeGuard_.enterReceiptVoid())
        return false;
    if (alwaysSoftVoid_ || fiscalPrinter_.isShiftOver24h()) {
        startCashReceiptVoid();
        return true;
    }
    if (fiscalPrinter_.isRunning()) {
        modeGuard_.setPassive();
        printerStatus_.showFiscalNotReadyMessage();
        return false;
    }
    if (!receipt_.cancelCheque(&fiscalPrinter_)) {
        modeGuard_.setPassive();
        return false;
    }
    // Noted before the device can count it: a stop in between ends the
    // receipt as voided, or leaves it open, as the device tells.
    if (!shiftReports_.noteCountedDocument(CountedDocumentRecord::ReceiptVoid, CashCurrency(),
                                           receipt_.receiptUuid())) {
        fiscalPrinter_.clearTasks();
        modeGuard_.setPassive();
        receipt_.reloadFormatterScript();
        return false;
    }
    voidRun_.join();
    voidFallBack_ = sale_.hasRight(kSoftVoidRight);
    if (voidFallBack_)
        replaceNotReadyConnection();
    // The feed hears of the void once it is booked, with what it was at the start.
    voidFeed_.pending = true;
    voidFeed_.context = frame_.cashControlContext();
    voidFeed_.due = receipt_.receiptTotal(0);
    if (fiscalPrinter_.startIfReadyPrint()) {
        frame_.showCustomerDisplayText(QStringLiteral("АННУЛЯЦИЯ ЧЕКА"), true);
        return true;
    }
    voidFeed_.pending = false;
    voidRun_.drop();
    restoreNotReadyConnection();
    logMessage(kCategory, LOG_ERRR, QStringLiteral("cheque->cancelCheque FAILED"), source);
    fiscalPrinter_.clearTasks();
    logMessage(kGuardCategory, LOG_INFO, QString(), source);
    modeGuard_.setPassive();
    fiscalPrinter_.finishProgress();
    receipt_.reloadFormatterScript();
    return false;
}

void ReceiptClose::replaceNotReadyConnection()
{
    // The not-ready message reaches the close now (takesNotReadyMessage);
    // a failed command ends the void as well.
    if (!voidErrorConnection_)
        voidErrorConnection_ = QObject::connect(&fiscalPrinter_, &FiscalPrinter::setErrMessage, &engine_,
                                                [this](const QString &message, int error) {
                                                    slotAnnulationFiscalError(message, error);
                                                });
}

void ReceiptClose::restoreNotReadyConnection()
{
    if (!voidFallBack_)
        return;
    voidFallBack_ = false;
    QObject::disconnect(voidErrorConnection_);
    voidErrorConnection_ = QMetaObject::Connection();
}

void ReceiptClose::endFiscalVoidOnFailure()
{
    // A device failure ends the void as any failed command: the receipt stays.
    voidFeed_.pending = false;
    voidRun_.drop();
    restoreNotReadyConnection();
}

void ReceiptClose::sendVoidFeed()
{
    if (!voidFeed_.pending)
        return;
    voidFeed_.pending = false;
    cashControl_.notifyAnnulation(voidFeed_.context, voidFeed_.due.toString());
}

bool ReceiptClose::startCashReceiptVoid()
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("Cash::startCashReceiptVoid"));
    return processCashReceiptVoid();
}

bool ReceiptClose::processCashReceiptVoid()
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), QStringLiteral("Cash::processCashReceiptVoid"));
    const bool booked = processingRecVoid(true);
    endCashReceiptVoid(booked);
    return booked;
}

bool ReceiptClose::processingRecVoid(bool cashVoid)
{
    const QString source = QStringLiteral("Cash::processingRecVoid");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Enter"), source);
    if (modeGuard_.mode() == CashModeGuard::AUTOVOID) {
        modeGuard_.setPassive();
        return false;
    }
    if (modeGuard_.mode() != CashModeGuard::RECEIPTVOID)
        return false;
    modeGuard_.setPassive();
    Receipt &receipt = receipt_;
    if (receipt.itemCount() == 0)
        return false;
    reportReceiptMarks(true);
    printerStatus_.validateDocNumber(false);
    const int fiscalCounter = fiscalPrinter_.getCounterValue() + 1;
    const unsigned own = docNumber_.value();
    const CashierRecord &voiding = sale_.cashier().cashier();
    journalReceiptVoid(int(own), receipt.receiptType(), fiscalCounter, receipt.receiptTotal(0), voiding.id,
                       voiding.name);
    // The fiscal void's number as the device had it when the void was
    // queued; a void in software prints nothing and takes the next one.
    const int nextFiscal = cashVoid ? int(nextFiscalDocNumber()) : int(voidFeed_.context.fiscalNumber);
    booking_.reportVoidDocument(fiscalCounter, nextFiscal, cashVoid);
    logMessage(QStringLiteral("CashUniqdoc"), LOG_DEBG, QStringLiteral("DOC = %1").arg(docNumber_.toString()),
               source);
    docNumber_.increment();
    moduleHooks_.dropReceipt();
    cardPayment_.slipPrintFinished();
    const QString voided = receipt.receiptUuid();
    receipt.reset();
    CountedDocumentRecord &noted = shiftReports_.countedDocument();
    if (noted.entry().kind == CountedDocumentRecord::ReceiptVoid && noted.entry().receiptUuid == voided)
        noted.clear();
    logMessage(kCategory, LOG_DEBG, QStringLiteral("finished"), source);
    return true;
}

void ReceiptClose::endCashReceiptVoid(bool booked)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Enter"), QStringLiteral("Cash::endCashReceiptVoid"));
    if (booked)
        shift_.registerVoid();
    login_.resetSaleReturnModeIfEmpty();
    registration_.clearEntryLine();
    login_.restoreShiftCashier();
    fiscalPrinter_.finishProgress();
    dataActivation_.activateUpdatedData();
}

void ReceiptClose::slotAnnulationFiscalError(const QString &message)
{
    const QString source = QStringLiteral("Cash::slotAnnulationFiscalError");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    logMessage(kCategory, LOG_DEBG, QStringLiteral("message %1").arg(message), source);
    voidRun_.drop();
    restoreNotReadyConnection();
    // The printer is not ready: the software void completes the receipt,
    // and the feed hears of it as of the fiscal void it replaces.
    fiscalPrinter_.clearTasks();
    if (startCashReceiptVoid())
        sendVoidFeed();
    voidFeed_.pending = false;
}

void ReceiptClose::slotAnnulationFiscalError(const QString &message, int error)
{
    Q_UNUSED(message)
    Q_UNUSED(error)
    // A command failed on the device: the error slot has ended the run;
    // the receipt stays and the standard printer messages come back.
    endFiscalVoidOnFailure();
}

void ReceiptClose::finishChequeVoid(int errors)
{
    const QString source = QStringLiteral("Cash::finishChequeVoid");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    logMessage(kCategory, LOG_DEBG, QStringLiteral("errcount %1").arg(errors), source);
    voidRun_.drop();
    restoreNotReadyConnection();
    const bool booked = processingRecVoid(false);
    if (booked)
        sendVoidFeed();
    voidFeed_.pending = false;
    if (errors == 0 && booked) {
        shift_.registerVoid();
        login_.resetSaleReturnModeIfEmpty();
        registration_.clearEntryLine();
        frame_.window().closeChequeFinished();
        login_.restoreShiftCashier();
    }
    fiscalPrinter_.finishProgress();
    dataActivation_.activateUpdatedData();
}

void ReceiptClose::slotClearCheque(int error)
{
    if (error != 0)
        return;
    docNumber_.increment();
    receipt_.reset();
    registration_.clearEntryLine();
}

void ReceiptClose::slotSetCustomerAddress(const QString &address)
{
    frame_.window().processEvent(CashController::CE_EXIT);
    receipt_.setCustomerAddress(address);
}
