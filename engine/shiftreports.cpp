// The shift and its reports: the new shift's numbering, the X, Z and fiscal
// reports, the cash movements and the documents noted before a stop.

#include "engine/shiftreports.h"

#include "core/cashcontroller.h"
#include "core/cashmodeguard.h"
#include "core/configfile.h"
#include "core/shiftdocnumber.h"
#include "core/spacechecker.h"
#include "core/cashcontrollerwindow.h"
#include "core/authcodetable.h"
#include "core/journal.h"
#include "core/logwriter.h"
#include "core/textlayout.h"
#include "cardpayment/cardpayment.h"
#include "engine/deskframe.h"
#include "engine/login.h"
#include "engine/cardsession.h"
#include "engine/salestate.h"
#include "engine/modulehooks.h"
#include "engine/settingsread.h"
#include "exchange/exchangemodule.h"
#include "fiscal/fiscalprinter.h"
#include "engine/cashwindow.h"
#include "fiscal/abstractfiscal.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/coderules.h"
#include "receipt/paymenttypes.h"
#include "receipt/productmarkmodule.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"
#include "receipt/salesstorage.h"
#include "receipt/shift.h"
#include "receipt/shiftrecord.h"
#include "receipt/journalpayments.h"
#include "reportsystem/cashinoutdocument.h"
#include "reportsystem/documentstorage.h"
#include "reportsystem/reportdocument.h"
#include "reportsystem/reportpayments.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QRegExp>
#include <QSet>

namespace {

// Puts the shift's reports and cash movements through the fiscal printer and books them once the
// device has done its part. A request method checks rights and mode, queues a list of printer
// commands and returns; the matching finish method later frees the printer and the mode and, for
// X, Z and cash documents, writes the journal, stores the document and advances the document
// number. The register cache cashTotals_ ties the two halves together: queued reads fill it,
// reports are made from it, and its read flags tell whether the drawer's figure is still current.
// Cash movements and Z reports are also noted in countedDocument_ before the list starts, so that
// a stop between printing and booking is settled when the printer next answers. The settings
// readers at the end must run first, because they supply the switches the reports test.
const QString kCategory = QStringLiteral("Cash");

const QString kGuardCategory = QStringLiteral("CashModeGuard");
// Operations: "Снятие X отчета" (its right also shows the cash figure),
// "Снятие Z отчета", "Снятие фискального отчета".
constexpr int kXReportRight = 6;
constexpr int kZReportRight = 7;
constexpr int kFiscalReportRight = 8;
// "Открытие денежного ящика".
constexpr int kDrawerRight = 10;
// Document types of the store.
constexpr int kCashInType = 2;
constexpr int kCashOutType = 3;
constexpr int kXReportType = 4;
constexpr int kZReportType = 5;

const QString kSource = QStringLiteral("Cash::fillReportPayments");

// The pattern needs three placeholders in a fixed order: the type's name, the printer's sum, then
// the sum it is compared with. Swapping the last two would blame the wrong source in the log.
void logDifference(const QString &pattern, int type, const CashCurrency &printer, const CashCurrency &other)
{
    logMessage(kCategory, LOG_ERRR, pattern.arg(paymentTypeName(type), printer.toString(), other.toString()), kSource);
}

// Payment types in index order whose code was not listed before: types
// that share a fiscal payment code are paid together, so their sums are
// one entry, not one per type.
QList<int> typesByCode()
{
    QList<int> types;
    QSet<int> codes;
    for (int type = 0; type < paymentTypeCount(); ++type) {
        // With payment codes 0, 1, 1, 2 for types 0 to 3 the result is 0, 1, 3. Type 2 is left out
        // because its money is already found under code 1, so a caller adding up by code does not
        // count it twice, and the entry carries the name of type 1.
        if (!codes.contains(paymentTypeCode(type))) {
            codes.insert(paymentTypeCode(type));
            types.append(type);
        }
    }
    return types;
}

} // namespace

ShiftReports::ShiftReports(QObject &engine, DeskFrame &frame, SaleState &sale, Receipt &receipt, Login &login,
                           FiscalPrinter &fiscalPrinter, Shift &shift, ShiftDocNumber &docNumber,
                           DocumentStorage &docStorage, SpaceChecker &spaceChecker, CashModeGuard &modeGuard,
                           SalesStorage &salesStorage, exchange::Module &exchange, ModuleHooks &moduleHooks,
                           CashControl &cashControl, CardPayment &cardPayment, CardSession &cardSession,
                           PrinterStatus &printerStatus, AuthCodeTable *const &users)
    : engine_(engine), frame_(frame), sale_(sale), receipt_(receipt), login_(login), fiscalPrinter_(fiscalPrinter), shift_(shift), docNumber_(docNumber), docStorage_(docStorage),
      spaceChecker_(spaceChecker), modeGuard_(modeGuard), salesStorage_(salesStorage), exchange_(exchange),
      moduleHooks_(moduleHooks), cashControl_(cashControl),
      cardPayment_(cardPayment), cardSession_(cardSession), printerStatus_(printerStatus), users_(users),
      cashTotals_(printerStatus.cashTotals())
{
}

// Starts the numbering of a new shift date and returns whether the document number was reset. The
// result matters to the caller, the message about disk space does not.
bool ShiftReports::onStartNewShift(const QString &shiftId)
{
    // Low disk space is a warning here and not a refusal: the message is shown and the new date is
    // started all the same.
    if (!spaceChecker_.check())
        frame_.showNoSpaceMessage();
    const bool reset = docNumber_.startNewDate(shiftId);
    logMessage(kCategory, LOG_DEBG,
               QStringLiteral("reset DocNumber:%1 shift:%2")
                   .arg(reset ? QStringLiteral("YES") : QStringLiteral("NO"), shiftId),
               QStringLiteral("Cash::onStartNewShift"));
    return reset;
}

// Three gates in order: the operation right, the rule that the drawer belongs to the shift's
// cashier, and an idle mode. The first two refusals go to the journal as failed openings; the
// third leaves just a log line. Returns true when the printer took the command list.
bool ShiftReports::openDrawer()
{
    const CashierRecord &op = sale_.cashier().cashier();
    if (!login_.checkOperationRights(kDrawerRight)) {
        journalDrawer(op.id, op.name, false);
        return false;
    }
    // With the shift cashier rule on, having the right is not enough: the person logged in must be
    // the same record that holds the shift.
    if (sale_.shiftCashierLogic() && shift_.cashier() != op) {
        frame_.showStandardMessage(QStringLiteral("Внимание"),
                                  QStringLiteral("Открытие денежного ящика разрешено только кассиру смены"));
        journalDrawer(op.id, op.name, false);
        return false;
    }
    // Any other mode means a report or a cash reading is under way, and the drawer command would
    // be mixed into its list.
    if (!modeGuard_.isPassive()) {
        logMessage(kCategory, LOG_INFO, QStringLiteral("Can't open drawer, operation isn't finished"),
                   QStringLiteral("Cash::openDrawer"));
        return false;
    }
    if (!fiscalPrinter_.openDrawer(0)) {
        // A command that could not be queued must not leave others behind, or they would go out
        // with the next list that starts.
        fiscalPrinter_.clearTasks();
        return false;
    }
    journalDrawer(op.id, op.name, true);
    const CashCurrency due = receipt_.receiptTotal(0);
    cashControl_.notifyDrawerOpen(frame_.cashControlContext(), due.toString(), false);
    // The drawer's list does not hold up the cashier. If the flag stayed set, processCashMovement
    // would refuse the cash in or cash out that the drawer was opened for.
    sale_.setPrinterBusy(false);
    return fiscalPrinter_.startTasks();
}

// A refused command and a refused start both end with an empty task list, so that a leftover beep
// does not sound in the middle of a later document.
void ShiftReports::printerBeep()
{
    if (!fiscalPrinter_.beep()) {
        fiscalPrinter_.clearTasks();
        return;
    }
    fiscalPrinter_.progressEnabled = false;
    sale_.setPrinterBusy(false);
    if (!fiscalPrinter_.startTasks())
        fiscalPrinter_.clearTasks();
}

// Compares the device's document counter with the last number the store knows. True means the
// check is switched off or the numbers agree. On a mismatch the cashier sees both numbers and the
// receipt is marked; the message's buttons have an empty handler, so neither of them undoes the
// mark.
bool ShiftReports::verifyKktDocnum()
{
    if (!verifyFiscalDocNumber_)
        return true;
    const int counter = fiscalPrinter_.getDocumentCounter();
    if (docStorage_.verifyDocnum(counter))
        return true;
    const QString text = QStringLiteral("Обнаружено несоответствие номера последнего закрытого документа.\n"
                                        "Номер по данным кассы: %1\nНомер по данным ККТ: %2")
                             .arg(docStorage_.lastFiscalDocNumber())
                             .arg(counter);
    // The first button keeps what it shows; closing runs no status query.
    frame_.showMessageBox(QStringLiteral("Внимание"), text, 3,
                         {{2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить")}}, [](bool) {});
    logMessage(kCategory, LOG_DEBG, text, QStringLiteral("Cash::verifyKktDocnum"));
    receipt_.setDocNumberMismatch(true);
    return false;
}

// --- the texts printed around the fiscal documents ---

QString ShiftReports::versionLine(int width) const
{
    // Pads on the left with dashes: a 7-character version text at width 20 becomes 13 dashes and
    // the text. A text longer than the width is returned whole, since rightJustified does not cut
    // by default.
    return sale_.versionText().rightJustified(width, QLatin1Char('-'));
}

// Puts register, shift and document number on one line if there is room for at least one space
// between them, otherwise on three lines. The document number is padded with zeros, so 42 is
// printed as 000042.
QStringList ShiftReports::headerBlock(int documentNumber, int width) const
{
    const QString a = QStringLiteral("Касса: %1").arg(sale_.cashNumber(), 2, 10, QLatin1Char(' '));
    const QString b = QStringLiteral("Смена: %1").arg(shift_.shiftId());
    const QString c = QStringLiteral("Документ: %1").arg(documentNumber, 6, 10, QLatin1Char('0'));
    const int used = a.size() + b.size() + c.size();
    // With a six-character shift id the parts take 9, 13 and 16 characters, 38 in all. At width 32
    // that is below the needed 40 and gives three lines; at width 48 each gap is 5.
    if (width < used + 2)
        return {a, b, c};
    // An odd remainder is rounded down, which leaves the line one character short and not one too
    // long: 38 used at width 47 gives two gaps of 4 and a line of 46.
    const QString gap((width - used) / 2, QLatin1Char(' '));
    return {a + gap + b + gap + c};
}

// The head shared by the shift summary and the cash slips. It names two people, who may differ:
// the cashier who holds the shift and the operator logged in now.
QStringList ShiftReports::slipHead(int documentNumber, int width) const
{
    QStringList lines;
    lines << versionLine(width) << headerBlock(documentNumber, width);
    lines << QStringLiteral("Кассир  : %1").arg(shift_.cashier().name)
          << QStringLiteral("Оператор: %1").arg(sale_.cashier().cashier().name) << QString(width, QLatin1Char('-'));
    return lines;
}

QString ShiftReports::operatorText() const
{
    return QStringLiteral("%1 %2").arg(sale_.cashierEntry().name, sale_.cashier().cashier().name);
}

// Queues the slip with the discounts and the rounding. A printer set not to print reports counts
// as success, because the caller joins this result to its own and a false would cancel the whole X
// or Z report.
bool ShiftReports::printShiftSummarySlip(int documentNumber)
{
    if (!fiscalPrinter_.printReports())
        return true;
    const int width = fiscalPrinter_.getMaxLineWidth();
    bool ok = fiscalPrinter_.openDocument(4, operatorText(), QString());
    QStringList lines = slipHead(documentNumber, width);
    lines << misc::joinJustified(QStringLiteral("СКИДКИ "), QStringLiteral("=%1").arg(cashTotals_.discountLessRounding().toString()), width)
          << misc::joinJustified(QStringLiteral("ОКРУГЛЕНИЯ "), QStringLiteral("=%1").arg(cashTotals_.changeRoundTotal.toString()), width)
          << misc::joinJustified(QStringLiteral("СУММА СКИДОК "), QStringLiteral("=%1").arg(cashTotals_.discountTotal.toString()), width);
    // From here each command is queued only if the one before it was accepted. The unfinished
    // remainder is removed by the report method, which clears the task list on false.
    ok = ok && fiscalPrinter_.printMarkupLines(lines, false, 0, QLatin1Char(' '));
    ok = ok && fiscalPrinter_.closeDocument(false);
    return ok;
}

// Both parts are queued before their results are joined, so a refused cliche does not keep the
// head lines from being tried. processCashMovement drops the list if either failed.
bool ShiftReports::printCashSlipHeader(int documentNumber)
{
    const bool cliche = fiscalPrinter_.printCliche(false);
    const bool lines =
        fiscalPrinter_.printMarkupLines(slipHead(documentNumber, fiscalPrinter_.getMaxLineWidth()), false, 0, QLatin1Char(' '));
    return cliche && lines;
}

// --- X and Z reports ---

ReportDocument *ShiftReports::newReportDocument(int type) const
{
    // reportFiscalNumber_ must be set beforehand: the report methods take it before their list
    // starts, and bookCountedZReport takes it from the note. The time is that of the booking, not
    // of the printing. The caller passes the new object on to docStorage_ and does not delete it.
    return new ReportDocument(shift_.shiftId(), sale_.cashNumber(), int(docNumber_.value()), reportFiscalNumber_, type,
                              fiscalPrinter_.factoryNumberText(), QDateTime::currentDateTime(), sale_.versionText());
}

// Copies the totals out of cashTotals_, so it has to run before the cache is reset after a Z
// report. The payments by type and section come last and are checked against other sources on the
// way.
void ShiftReports::fillReportTotals(ReportDocument *document)
{
    document->setDiscountTotal(cashTotals_.discountTotal);
    document->setChangeRound(cashTotals_.changeRoundTotal);
    document->setSalesTotal(cashTotals_.salesTotal());
    document->setRefundTotal(cashTotals_.refundTotal());
    document->setSalesNumber(cashTotals_.salesCount);
    document->setRefundsNumber(cashTotals_.refundsCount);
    fillReportPayments(document);
}

// The common start of the X and Z lists: open the document, read the registers, reset the printer,
// print the summary. The results are gathered with &=, so every step is tried even after a
// failure, and the caller then throws the list away as a whole.
bool ShiftReports::queueShiftReads(int documentNumber)
{
    bool ok = fiscalPrinter_.beginDocument(unsigned(documentNumber));
    ok &= fiscalPrinter_.getShiftTotalizers(cashTotals_);
    // The stored sale receipts' discounts since the last Z report stand for the printer's figure.
    cashTotals_.discountTotal = docStorage_.salesDiscountSinceZreport();
    cashTotals_.discountRead = true;
    ok &= fiscalPrinter_.resetPrinter();
    // The slip's text is made at this moment from cashTotals_ as it stands, not when the printer
    // gets to it. That is why discountTotal is filled from the store above and not after this
    // call.
    ok &= printShiftSummarySlip(documentNumber);
    return ok;
}

void ShiftReports::startDayAfterZ()
{
    // The date text of the document number follows the shift id, so both belong to the same day.
    // The report and cash methods call this before they read docNumber_; in the other order the
    // slip would carry a number of the day before.
    if (shift_.startDayAfterZ(&salesStorage_))
        docNumber_.setDateText(shift_.shiftId());
}

// Queues the X report and starts it; the booking is done by finishXreport when the list ends. The
// return value tells whether the start succeeded, not whether anything was printed.
bool ShiftReports::processXreport()
{
    if (!modeGuard_.isPassive() || !login_.checkNoOpenDocument(kXReportRight) || !login_.checkOperationRights(kXReportRight))
        return false;
    startDayAfterZ();
    printerStatus_.validateDocNumber(false);
    // Read after startDayAfterZ and validateDocNumber, since the number printed on the slip has to
    // be the one the document is later stored under.
    const int d = int(docNumber_.value());
    const CashierRecord &op = sale_.cashier().cashier();
    bool ok = queueShiftReads(d);
    ok &= fiscalPrinter_.printXReport(QStringLiteral("%3&%1 %2").arg(sale_.cashierEntry().name, op.name, op.text));
    ok &= fiscalPrinter_.cutReceipt(false);
    // Takes the value of ok, so on failure the flag is already false and the branch below has only
    // the task list to clear.
    sale_.setPrinterBusy(ok);
    if (!ok) {
        fiscalPrinter_.clearTasks();
        return false;
    }
    // Taken before the list starts. Once the report is printed the device may have moved on, and
    // the stored document would get the number of the next one.
    reportFiscalNumber_ = fiscalPrinter_.nextDocumentNumber();
    frame_.showCustomerDisplayText(QStringLiteral("X отчет"), true);
    logMessage(kGuardCategory, LOG_INFO, QString(), QStringLiteral("Cash::processXreport"));
    modeGuard_.enterXReport();
    xReportRun_.join();
    return fiscalPrinter_.startIfReadyPrint();
}

void ShiftReports::finishXreport(int errors)
{
    Q_UNUSED(errors)
    const QString source = QStringLiteral("Cash::finishXreport");
    // Ends the X report's list and books it: journal line and stored document under the same
    // number, then the increment. Unlike a Z report this neither closes the shift nor resets
    // cashTotals_, and no note in countedDocument_ is involved.
    PrinterRun::abandonAll(fiscalPrinter_);
    // The report's list is over: the cashier goes on.
    sale_.setPrinterBusy(false);
    logMessage(kGuardCategory, LOG_INFO, QString(), source);
    modeGuard_.setPassive();
    printerStatus_.validateDocNumber(false);
    logMessage(QStringLiteral("CASH_TOT_FINDER"), LOG_WARN,
               QStringLiteral("X:%1:%2:%3").arg(cashTotals_.salesTotal().toString(), cashTotals_.discountTotal.toString(),
                                                cashTotals_.refundTotal().toString()),
               source);
    const CashierRecord &op = sale_.cashier().cashier();
    const CashierRecord shiftCashier = shift_.cashier();
    journalXReport(int(docNumber_.value()), cashTotals_.salesTotal(), op.id, op.name, shiftCashier.id, shiftCashier.name);
    ReportDocument *document = newReportDocument(kXReportType);
    document->addUser(op.name, sale_.cashierEntry().name, 0, false);
    fillReportTotals(document);
    docStorage_.addDocument(document);
    logMessage(QStringLiteral("CashUniqdoc"), LOG_DEBG, QStringLiteral("DOC = %1").arg(docNumber_.toString()), source);
    // Raised after the journal and the document have used the value; raising it earlier would give
    // the two different numbers.
    docNumber_.increment();
    fiscalPrinter_.finishProgress();
}

// Queues the Z report, notes it for the case of a stop, then starts it either directly or after a
// check that the drawer is empty. The order is deliberate: the note needs a complete list, and
// nothing may reach the device before the note is written.
bool ShiftReports::processZreport()
{
    const QString source = QStringLiteral("Cash::processZreport");
    if (!modeGuard_.isPassive() || !login_.checkNoOpenDocument(kZReportRight) || !login_.checkOperationRights(kZReportRight))
        return false;
    startDayAfterZ();
    printerStatus_.validateDocNumber(false);
    const int d = int(docNumber_.value());
    logMessage(QStringLiteral("CASH_TOT_FINDER"), LOG_CRIT,
               QStringLiteral("+++++++++TEST IF CAN RESET TOTALIZERS HERE+++++++++"), source);
    const CashierRecord &op = sale_.cashier().cashier();
    bool ok = queueShiftReads(d);
    ok &= fiscalPrinter_.printZReport(operatorText(), op.text);
    ok &= fiscalPrinter_.cutReceipt(false);
    // The device is restarted at the end of the list only if three things hold: the empty-drawer
    // rule is off, the printer asks for a restart after Z, and no card day close is due. With a
    // day close due, finishZreport goes on to start it as soon as this list ends.
    const bool restart = !enableZOnlyIfZeroCash_ && fiscalPrinter_.restartAfterZ() && !cardSession_.payJournalUploadOnZreport();
    if (restart)
        ok &= fiscalPrinter_.restartKKT();
    sale_.setPrinterBusy(ok);
    if (!ok) {
        fiscalPrinter_.clearTasks();
        return false;
    }
    // A Z report has no amount of its own, so zero is noted. If the note cannot be written the
    // report is given up while nothing has been sent, because after a stop there would be no trace
    // to book it from.
    if (!noteCountedDocument(CountedDocumentRecord::ZReport, CashCurrency())) {
        fiscalPrinter_.clearTasks();
        sale_.setPrinterBusy(false);
        return false;
    }
    logMessage(kGuardCategory, LOG_INFO, QString(), source);
    modeGuard_.enterZReport();
    reportFiscalNumber_ = fiscalPrinter_.nextDocumentNumber();
    // Arms processZreportDone, which books the report once and ignores calls made while this is
    // false.
    zInProgress_ = true;
    zReportRun_.join();
    if (enableZOnlyIfZeroCash_) {
        // The printer first runs a small list that reads the cash register. The report's own list
        // starts only when the register equals the expected amount, which is set to zero below;
        // with 150.00 in the drawer the cashier is told to pay the cash out first.
        FiscalPrinter::ConditionalRun run;
        run.conditionTarget = &engine_;
        run.conditionMessage = QStringLiteral("Перед снятием Z отчета необходимо сделать выплату имеющейся наличности");
        run.fillConditionCommands = &AbstractFiscal::requestCashRegister;
        run.condition = &FiscalPrinter::isCashRegisterAtExpected;
        run.onConditionMet = &FiscalPrinter::startIfReadyPrint;
        run.onConditionFailed = [this](const QString &text) {
            // Refused before anything printed: the printer is free again.
            sale_.setPrinterBusy(false);
            zInProgress_ = false;
            countedDocument_.clear();
            frame_.showMessage(text);
        };
        fiscalPrinter_.setExpectedAmount(CashCurrency());
        fiscalPrinter_.setConditionalRun(run);
        return fiscalPrinter_.startIfCondition();
    }
    if (restart)
        frame_.showMessageBox(QStringLiteral("Внимание!"),
                             QStringLiteral("ККТ будет перезагружен!\nДождитесь звукового сигнала об окончании "
                                            "перезагрузки!\nНЕ ПЕРЕЗАГРУЖАЙТЕ КАССУ!!!"),
                             2, {{2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить")}});
    return fiscalPrinter_.startIfReadyPrint();
}

// The device has reported the Z itself, possibly with the cut or the restart still to come. The
// report is booked and the mode freed, but the busy flag stays as it is until finishZreport sees
// the end of the list.
void ShiftReports::printZreportDone()
{
    processZreportDone();
    logMessage(kGuardCategory, LOG_INFO, QString(), QStringLiteral("Cash::printZreportDone"));
    modeGuard_.setPassive();
    fiscalPrinter_.finishProgress();
}

void ShiftReports::finishZreport(int errors)
{
    Q_UNUSED(errors)
    const QString source = QStringLiteral("Cash::finishZreport");
    // The report's list is over; a day close that follows sets the flag again.
    sale_.setPrinterBusy(false);
    // Does nothing if printZreportDone has already booked the report. It has to come before the
    // read flags are cleared and the module hooks are told, as both follow a booked Z.
    processZreportDone();
    logMessage(kGuardCategory, LOG_INFO, QString(), source);
    modeGuard_.setPassive();
    PrinterRun::abandonAll(fiscalPrinter_);
    moduleHooks_.zReportDone();
    // The next report menu or cash-out screen must read the device again, since prepareReports and
    // prepareCashOut show the cached figure as long as the flags are set.
    cashTotals_.clearReadFlags();
    if (syncTimeWithServer_)
        exchange_.syncTimeNow();
    else
        printerStatus_.slotSyncFiscalPrinterTime();
    if (cardSession_.payJournalUploadOnZreport()) {
        // Set before finishDay, so that the operation is already marked as a day close when the
        // terminal begins to answer. prepareReports also tests this mode and starts no cash
        // reading meanwhile. A day close that does not start puts the mode back to passive.
        cardSession_.setCardOperationMode(CardSession::MD_CLOSEDAY);
        // Kept as built: the day close runs on payment type 1's terminal.
        cardSession_.setCardTerminal(paymentTypeCode(1));
        if (!cardPayment_.finishDay(paymentTypeCode(1)))
            cardSession_.setCardOperationMode(CardSession::MD_PASSIVE);
    }
    frame_.window().setStatusTopText(QString(), -1);
}

void ShiftReports::processZreportDone()
{
    const QString source = QStringLiteral("Cash::processZreportDone");
    // The device's report of the Z and the end of its list both come here;
    // the first books it. A shift that held only cash documents is not
    // "open" (it opens at a receipt's first item), yet its Z was printed.
    if (!zInProgress_)
        return;
    // Cleared before any booking, so the second of the two signals finds nothing to do and the
    // report is not stored or journalled twice.
    zInProgress_ = false;
    logMessage(QStringLiteral("CASH_TOT_FINDER"), LOG_WARN,
               QStringLiteral("Z:%1:%2:%3").arg(cashTotals_.salesTotal().toString(), cashTotals_.discountTotal.toString(),
                                                cashTotals_.refundTotal().toString()),
               source);
    // Copied, like the sessions below, before registerZReport closes the shift; the journal line
    // and the report still need the cashier who held it.
    const CashierRecord shiftCashier = shift_.cashier();
    // The sessions are the shift's: read before the shift closes.
    const QList<CashierSession> sessions = shift_.sessions();
    shift_.registerZReport(cashTotals_.salesTotal(), &salesStorage_);
    printerStatus_.validateDocNumber(false);
    const CashierRecord &op = sale_.cashier().cashier();
    // The report's number is one above the shift counter, so a counter of 41 gives report 42. The
    // journal and the stored document use the same value.
    const int shiftNumber = fiscalPrinter_.getShiftCounter() + 1;
    journalZReport(int(docNumber_.value()), op.id, op.name, shiftCashier.id, shiftCashier.name, shiftNumber,
                   fiscalPrinter_.factoryNumberText(), cashTotals_.discountTotal, cashTotals_.salesTotal(),
                   cashTotals_.refundTotal(), journalPaymentsText(cashTotals_.salesPaymentSet),
                   journalPaymentsText(cashTotals_.refundsPaymentSet));
    ReportDocument *document = newReportDocument(kZReportType);
    // Without a user table the report is stored with no user entries. Otherwise there is one entry
    // per session, with the session's own total; the last argument marks the shift's cashier and
    // is true only under the shift cashier rule.
    if (users_) {
        for (const CashierSession &session : sessions) {
            const CashierRecord &c = session.cashier();
            document->addUser(c.name, users_->lookupById(c.id).name, session.counter().total(),
                              sale_.shiftCashierLogic() && c == shiftCashier);
        }
    }
    document->setReportNumber(shiftNumber);
    fillReportTotals(document);
    if (!disableSalesInfo_)
        salesStorage_.fillSalesInfo(*document);
    docStorage_.addDocument(document);
    logMessage(QStringLiteral("CASH_TOT_FINDER"), LOG_WARN, QStringLiteral("****RESET****"), source);
    // Safe in this order only: the journal, the document and the log above are all made from
    // cashTotals_, and resetting it earlier would store a report of zeros.
    cashTotals_.reset();
    fiscalPrinter_.resetAuxValues();
    logMessage(QStringLiteral("CashUniqdoc"), LOG_DEBG, QStringLiteral("DOC = %1").arg(docNumber_.toString()), source);
    docNumber_.increment();
    // The note goes after the document is stored. A stop in between leaves the note behind, and at
    // the next start storedAlready recognises the report by its number.
    countedDocument_.clear();
    logMessage(kGuardCategory, LOG_INFO, QString(), source);
    modeGuard_.setPassive();
}

// True if the store belongs to the current shift and has already passed the number. With 18 as the
// next number, document 17 is stored and 18 is not.
bool ShiftReports::storedAlready(int documentNumber) const
{
    // The numbers count again in a new day: a store of another day holds
    // none of this day's documents.
    return docStorage_.shiftId() == shift_.shiftId() && docStorage_.nextDocumentNumber() > documentNumber;
}

// Books a Z report that the device counted but the program did not get to store. It rebuilds
// cashTotals_ from the stored documents, sets the state processZreport would have left, and lets
// processZreportDone do the booking.
void ShiftReports::bookCountedZReport(const CountedDocumentRecord::Entry &noted)
{
    // Nothing is booked a second time. The note itself is cleared by resolveCountedDocument after
    // this returns.
    if (storedAlready(noted.documentNumber)) {
        logMessage(kCategory, LOG_WARN, QStringLiteral("the Z report %1 is stored already").arg(noted.documentNumber),
                   QStringLiteral("Cash::bookCountedZReport"));
        return;
    }
    // The registers the report's list read were lost with the stop, and the
    // device has reset them since: the shift's stored documents stand for them.
    cashTotals_ = RegisterCache();
    const ReportPayments documents = docStorage_.paymentSumsBySection();
    for (int section = 1; section <= ReportPayments::kSections; ++section) {
        // One type per code: going through all types would add the same sum again for each type
        // that shares a code.
        for (int type : typesByCode()) {
            const int code = paymentTypeCode(type);
            const CashCurrency sales = documents.saleSum(section, code);
            const CashCurrency refunds = documents.refundSum(section, code);
            // Sections count from 1 and the register arrays from 0, so section 1 goes to index 0.
            cashTotals_.salesRegisters[size_t(section - 1)] += sales;
            cashTotals_.refundRegisters[size_t(section - 1)] += refunds;
            // The amount is added to what earlier sections gave: 100 in section 1 and 50 in
            // section 2 leave 150 for the type, as the payment sets are not split by section.
            cashTotals_.salesPaymentSet.setAmount(type, cashTotals_.salesPaymentSet.amount(type) + sales);
            cashTotals_.refundsPaymentSet.setAmount(type, cashTotals_.refundsPaymentSet.amount(type) + refunds);
            cashTotals_.salesCount += documents.saleCount(section, code);
            cashTotals_.refundsCount += documents.refundCount(section, code);
        }
    }
    cashTotals_.discountTotal = docStorage_.salesDiscountSinceZreport();
    // The number noted before printing, because the device has moved past the report by now and
    // would answer with a later one.
    reportFiscalNumber_ = noted.deviceNextNumber;
    zInProgress_ = true;
    processZreportDone();
}

// --- the report menu and the cash-out screen: the drawer's cash ---

bool ShiftReports::startCashRead(PrinterRun &run, const QString &source, bool afterRunningList)
{
    // Queues a reading of the drawer's cash and starts it, or, for the cash-out screen, lets it
    // join a list that is already running. On false the mode is passive again, or was not entered
    // at all.
    logMessage(kGuardCategory, LOG_INFO, QString(), source);
    if (!modeGuard_.enterPrepareCashDiscount())
        return false;
    // Until the new reading arrives the old figures must not pass for current ones.
    cashTotals_.clearReadFlags();
    if (!fiscalPrinter_.getCashDiscountTotals(cashTotals_, 0)) {
        fiscalPrinter_.clearTasks();
        logMessage(kGuardCategory, LOG_INFO, QString(), source);
        modeGuard_.setPassive();
        return false;
    }
    sale_.setPrinterBusy(false);
    // Asked before the start is attempted, so that it describes the list of somebody else and not
    // the one started here.
    const bool listRunning = fiscalPrinter_.isRunning();
    if (run.start(PrinterRun::Now))
        return true;
    if (afterRunningList && listRunning) {
        // The reading joins the list that runs (the status query after a
        // message, say): its end shows the drawer's cash.
        run.join();
        return true;
    }
    logMessage(kGuardCategory, LOG_INFO, QString(), source);
    modeGuard_.setPassive();
    return false;
}

// Called for the report menu. It answers from the cache if the discount, rounding and cash figures
// are all current; otherwise it starts a reading whose end shows the figure. True with nothing
// shown means a card operation or a running reading has priority.
bool ShiftReports::prepareReports()
{
    const int mode = cardSession_.cardOperationMode();
    if (mode == CardSession::MD_CLOSEDAY || mode == CardSession::MD_SERVICE)
        return true;
    if (cashTotals_.discountRead && cashTotals_.roundingRead && cashTotals_.cashRead) {
        showDrawerCash();
        return true;
    }
    if (modeGuard_.mode() == CashModeGuard::PREPARE_CASH_DISCOUNT)
        return true;
    return startCashRead(reportsCashRun_, QStringLiteral("Cash::prepareReports"));
}

bool ShiftReports::prepareCashOut()
{
    // The cash-out screen needs the cash figure alone, so a missing discount or rounding figure
    // does not force a new reading as it does in prepareReports.
    if (cashTotals_.cashRead) {
        logMessage(kCategory, LOG_DEBG,
                   QStringLiteral("cashamount.isActual value = %1").arg(cashTotals_.cashInDrawer.toString()),
                   QStringLiteral("Cash::prepareCashOut"));
        showDrawerCash();
        return true;
    }
    if (modeGuard_.mode() == CashModeGuard::PREPARE_CASH_DISCOUNT) {
        // A reading is already on its way. The zero is a placeholder; the second argument is the
        // one showDrawerCash sets for a cashier without the X report right, so the zero is not
        // presented as the drawer's content. The end of the reading supplies the figure.
        if (auto *window = dynamic_cast<CashControllerWindow *>(&frame_.window()))
            window->prepareCashOut(CashCurrency(), true);
        return true;
    }
    // The cash-out screen is shown at once; its figure may follow.
    return startCashRead(cashOutCashRun_, QStringLiteral("Cash::prepareCashOut"), true);
}

void ShiftReports::showDrawerCash()
{
    // A window of another kind is passed over silently. The figure is tied to the X report right:
    // without it the window still gets the amount, along with the flag that the cashier may not
    // see it.
    if (auto *window = dynamic_cast<CashControllerWindow *>(&frame_.window()))
        window->prepareCashOut(cashTotals_.cashInDrawer, !sale_.hasRight(kXReportRight));
}

void ShiftReports::finishCashRead()
{
    // The common end of both readings. Freeing the mode first lets the next operation start;
    // either run may have been the one waiting, so both are dropped below.
    modeGuard_.setPassive();
    // Only the reading's own ends: a card slip printed at the end of this
    // list ends its operation on the same signal.
    reportsCashRun_.drop();
    cashOutCashRun_.drop();
    // The screen offers the figure only to a cash out, and never over
    // digits typed meanwhile.
    showDrawerCash();
    logMessage(kGuardCategory, LOG_INFO, QString(), QStringLiteral("Cash::finishCashRead"));
}

void ShiftReports::finishPrepareReports(int errors)
{
    Q_UNUSED(errors)
    finishCashRead();
}

void ShiftReports::finishPrepareCashOut(int errors)
{
    Q_UNUSED(errors)
    finishCashRead();
}

// --- the fiscal report by dates ---

bool ShiftReports::fetchTaxPassword() const
{
    // Reads no password from anywhere: it tells whether one was configured, with 0, the default of
    // the setting, standing for none.
    return taxPassword_ != 0;
}

void ShiftReports::showFiscalReportShiftOpen()
{
    frame_.showMessageBox(QStringLiteral("Внимание"),
                         QStringLiteral("Смена открыта. Операция %1 невозможна")
                             .arg(QStringLiteral("Снятие фискального отчета")),
                         0, {});
}

// Tests the right, then that the shift is closed, then that the device is fiscalized, and stops at
// the first refusal. startPrintFiscalReport tests the shift again, since it may have been opened
// by the time the dates are chosen.
bool ShiftReports::checkFiscalReportAllowed()
{
    if (!login_.checkOperationRights(kFiscalReportRight))
        return false;
    if (fiscalPrinter_.isShiftOpen()) {
        showFiscalReportShiftOpen();
        return false;
    }
    if (!fiscalPrinter_.isFiscalized()) {
        frame_.showMessageBox(QStringLiteral("Внимание"),
                             QStringLiteral("Регистратор не фискализирован. Снятие фискальных отчетов невозможно"), 0,
                             {});
        return false;
    }
    return true;
}

void ShiftReports::finishGetFiscalRange(int errors)
{
    Q_UNUSED(errors)
    QDate first;
    QDate last;
    fiscalPrinter_.getDateRange(first, last);
}

bool ShiftReports::startPrintFiscalReport(const QDate &from, const QDate &to)
{
    // Refused, the cashier is told why: otherwise nothing at all would happen.
    if (taxPassword_ == 0) {
        frame_.showMessageBox(QStringLiteral("Внимание"),
                             QStringLiteral("Не задан пароль налогового инспектора (FISCAL_PRINTER/TaxPassword). "
                                            "Снятие фискального отчета невозможно"),
                             0, {});
        return false;
    }
    if (fiscalPrinter_.isShiftOpen()) {
        showFiscalReportShiftOpen();
        return false;
    }
    const int width = fiscalPrinter_.getMaxLineWidth();
    const QString date = QStringLiteral("dd.MM.yyyy");
    // On a 32-column printer the title takes two lines.
    const QStringList header = QStringList{versionLine(width)}
        + misc::justifiedLines(QStringLiteral("ФИСКАЛЬНЫЙ ОТЧЕТ ПО ДИАПАЗОНУ ДАТ"), width)
        + QStringList{QStringLiteral("Дата  от : %1").arg(from.toString(date)),
                      QStringLiteral("Дата  до : %1").arg(to.toString(date)),
                      QStringLiteral("Касса    : %1").arg(sale_.cashNumber()), QString(width, QLatin1Char('-'))};
    bool ok = true;
    // After the first refused line the rest, including the report command and the cut, is not
    // queued, and the lines already accepted are cleared below. A header without its report is
    // therefore not printed.
    for (const QString &line : header)
        ok = ok && fiscalPrinter_.printMarkupLine(line, false, 0, QLatin1Char(' '));
    ok = ok && fiscalPrinter_.printDatePeriodFiscalReport(taxPassword_, from, to, 0);
    ok = ok && fiscalPrinter_.cutReceipt(false);
    if (!ok) {
        fiscalPrinter_.clearTasks();
        return false;
    }
    sale_.setPrinterBusy(true);
    return fiscalReportRun_.start(PrinterRun::WhenReadyToPrint);
}

void ShiftReports::finishFiscalReport(int errors)
{
    Q_UNUSED(errors)
    fiscalReportRun_.drop();
    // Nothing is booked for this report: it gets no journal line and no stored document here, and
    // docNumber_ keeps its value.
    sale_.setPrinterBusy(false);
}

// --- cash in and cash out ---

bool ShiftReports::processCashMovement(bool cashIn, const CashCurrency &amount)
{
    // Zero is refused before anything is queued or the new day is started, so an empty entry uses
    // up no document number.
    if (amount.value() == 0)
        return false;
    if (sale_.isPrinterBusy()) {
        printerStatus_.showFiscalNotReadyMessage();
        return false;
    }
    startDayAfterZ();
    const int d = int(docNumber_.value());
    const CashierRecord &op = sale_.cashier().cashier();
    bool ok = fiscalPrinter_.beginDocument(unsigned(d));
    ok &= fiscalPrinter_.resetPrinter();
    // Queued ahead of the slip, so the drawer is open while the slip is still printing.
    ok &= fiscalPrinter_.openDrawer(0);
    ok &= fiscalPrinter_.openDocument(cashIn ? 2 : 3, operatorText(), op.text);
    ok &= printCashSlipHeader(d);
    ok &= cashIn ? fiscalPrinter_.printRecCashIn(amount) : fiscalPrinter_.printRecCashOut(amount);
    ok &= fiscalPrinter_.cutReceipt(false);
    sale_.setPrinterBusy(ok);
    if (!ok) {
        fiscalPrinter_.clearTasks();
        return false;
    }
    // Noted before the device can count it: a stop in between is booked
    // or dropped at the next start, as the device tells.
    if (!noteCountedDocument(cashIn ? CountedDocumentRecord::CashIn : CountedDocumentRecord::CashOut, amount)) {
        fiscalPrinter_.clearTasks();
        sale_.setPrinterBusy(false);
        return false;
    }
    // Kept for finishCashMovement, which gets no amount with the printer's signal and books this
    // one.
    lastCashAmount_ = amount;
    // The movement's journal line and cash-out event wait for the device;
    // the drawer opens at the start of the document.
    pendingMovement_.documentNumber = d;
    pendingMovement_.cashier = op;
    // Taken while the device has not yet counted the movement. Its fiscal number goes into the
    // stored document; asked for again at the end of the list it would be one document too late.
    pendingMovement_.context = frame_.cashControlContext();
    pendingMovement_.due = receipt_.receiptTotal(0);
    (cashIn ? cashInRun_ : cashOutRun_).join();
    cashControl_.notifyDrawerOpen(pendingMovement_.context, pendingMovement_.due.toString(), false);
    const bool started = fiscalPrinter_.startIfReadyPrint();
    return cashIn ? ok && started : started;
}

void ShiftReports::finishCashMovement(bool cashIn)
{
    PrinterRun::abandonAll(fiscalPrinter_);
    // The slip is printed: the cashier goes on.
    sale_.setPrinterBusy(false);
    const PendingMovement &m = pendingMovement_;
    // The entry is put together from pendingMovement_ in the same form as the note on disk, so one
    // routine books both a normal end and a movement recovered after a stop.
    CountedDocumentRecord::Entry noted;
    noted.kind = cashIn ? CountedDocumentRecord::CashIn : CountedDocumentRecord::CashOut;
    noted.amount = lastCashAmount_.value();
    noted.documentNumber = m.documentNumber;
    // The device's number as it was when the movement was queued: it has
    // counted the movement by now.
    noted.deviceNextNumber = qint32(m.context.fiscalNumber);
    noted.cashier = m.cashier;
    bookCashMovement(noted, m.context, m.due);
    // Comes after the booking, which still uses the amount and the cashier of the movement; the
    // window then leaves its current entry.
    frame_.window().processEvent(CashController::CE_CANCEL);
    modeGuard_.setPassive();
    // The drawer's content has just changed, so the next cash-out screen has to read the register
    // again.
    cashTotals_.cashRead = false;
    lastCashAmount_ = CashCurrency();
}

void ShiftReports::bookCashMovement(const CountedDocumentRecord::Entry &noted, const CashControl::Context &context,
                                    const CashCurrency &due)
{
    const bool cashIn = noted.kind == CountedDocumentRecord::CashIn;
    const QString source = cashIn ? QStringLiteral("Cash::finishCashIn") : QStringLiteral("Cash::finishCashOut");
    // A stop after the document was stored and before the record was
    // cleared: the document is there under its number.
    if (storedAlready(noted.documentNumber)) {
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("the cash document %1 is stored already").arg(noted.documentNumber), source);
        countedDocument_.clear();
        return;
    }
    const CashCurrency amount(qint32(noted.amount));
    const CashierRecord &cashier = noted.cashier;
    // A cash out is also reported to the cash control, together with the sum due; a cash in is
    // not. Both go to the journal under the noted number and into the shift's cash total.
    if (cashIn) {
        journalCashIn(noted.documentNumber, amount, cashier.id, cashier.name);
        shift_.registerCashIn(amount);
    } else {
        journalCashOut(noted.documentNumber, amount, cashier.id, cashier.name);
        cashControl_.notifyCashOut(context, amount.toString(), due.toString());
        shift_.registerCashOut(amount);
    }
    printerStatus_.validateDocNumber(false);
    auto *document = new CashInOutDocument(shift_.shiftId(), sale_.cashNumber(), int(docNumber_.value()),
                                           noted.deviceNextNumber, cashIn ? kCashInType : kCashOutType,
                                           fiscalPrinter_.factoryNumberText(), QDateTime::currentDateTime(),
                                           sale_.versionText());
    document->addUser(cashier.name, sale_.cashierEntry().name, 0, false);
    document->setAmount(amount);
    docStorage_.addDocument(document);
    logMessage(QStringLiteral("CashUniqdoc"), LOG_DEBG, QStringLiteral("DOC = %1").arg(docNumber_.toString()), source);
    docNumber_.increment();
    // Last on purpose. While the note exists a restart comes back to this method, and the number
    // test at the top then keeps the document from being stored twice.
    countedDocument_.clear();
}

// --- the document handed to the printer before a stop or a failure ---

void ShiftReports::openCountedDocument()
{
    QObject::connect(&countedDocument_, &SafeStorage::signalWriteError, &engine_,
                     [this](const QString &path) { frame_.showWriteErrorMessage(path); }, Qt::UniqueConnection);
    // The note lives in the directory of the receipt's close record, so that record must have its
    // path before this is called.
    countedDocument_.open(QFileInfo(receipt_.closeRecord().path()).absolutePath());
    // An entry found here is only logged. Whether to book or to drop it depends on the device's
    // counters, so the decision waits for the first answer of the printer, which reaches
    // resolveCountedDocument through the listener.
    if (countedDocument_.hasEntry())
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("document %1 of kind %2 was handed to the printer before the stop")
                       .arg(countedDocument_.entry().documentNumber)
                       .arg(int(countedDocument_.entry().kind)),
                   QStringLiteral("Cash::openCountedDocument"));
}

// Writes down what is about to be printed together with the device's counters as they are now. It
// must be called before the list starts, because countedByDevice later compares these values with
// fresh ones. On false the callers cancel their list.
bool ShiftReports::noteCountedDocument(CountedDocumentRecord::Kind kind, const CashCurrency &amount,
                                       const QString &receiptUuid)
{
    CountedDocumentRecord::Entry entry;
    entry.kind = kind;
    entry.amount = amount.value();
    entry.documentNumber = qint32(docNumber_.value());
    entry.deviceDocumentCounter = fiscalPrinter_.getDocumentCounter();
    entry.deviceNextNumber = fiscalPrinter_.nextDocumentNumber();
    entry.deviceVoidCount = fiscalPrinter_.voidedReceiptCount();
    entry.receiptUuid = receiptUuid;
    entry.cashier = sale_.cashier().cashier();
    // The write error is shown by the record's own signal.
    return countedDocument_.note(entry);
}

bool ShiftReports::countedByDevice(bool voidRunning, CountedDocumentRecord::Entry &noted)
{
    // Without a note there is nothing to settle, and without a driver the counters cannot be
    // asked; in the second case the note is kept for a later answer.
    if (!countedDocument_.hasEntry() || !fiscalPrinter_.driver())
        return false;
    // The document's own list is still out: its end books it.
    if (cashInRun_.isWaiting() || cashOutRun_.isWaiting() || zReportRun_.isWaiting()
        || fiscalPrinter_.isConditionalRunning() || voidRunning)
        return false;
    const QString source = QStringLiteral("Cash::resolveCountedDocument");
    // Copied out before the note may be cleared below, so the log line and the caller still have
    // the entry.
    noted = countedDocument_.entry();
    const int counter = fiscalPrinter_.getDocumentCounter();
    // A moved document counter proves the document. For a voided receipt a change in the number of
    // voids is proof as well: 3 noted and 4 now means counted even if the document counter stood
    // still. A negative noted count means the number was not known and is ignored.
    const bool counted = ClosedReceiptRecord::counterMovedOn(counter, noted.deviceDocumentCounter)
                         || (noted.kind == CountedDocumentRecord::ReceiptVoid && noted.deviceVoidCount >= 0
                             && fiscalPrinter_.voidedReceiptCount() != noted.deviceVoidCount);
    logMessage(kCategory, LOG_WARN,
               QStringLiteral("document %1 of kind %2 was %3counted by the device (%4 after %5); %6")
                   .arg(noted.documentNumber)
                   .arg(int(noted.kind))
                   .arg(counted ? QString() : QStringLiteral("not "))
                   .arg(counter)
                   .arg(noted.deviceDocumentCounter)
                   .arg(counted ? QStringLiteral("booked") : QStringLiteral("dropped")),
               source);
    // A document the device did not count never took place, so its note is dropped here. A counted
    // one keeps its note until the caller has booked it, which lets a further stop be recovered
    // again.
    if (!counted)
        countedDocument_.clear();
    return counted;
}

void ShiftReports::resolveCountedDocument()
{
    CountedDocumentRecord::Entry noted;
    // The void's list is the close's, and so is its booking.
    if (countedDocument_.entry().kind == CountedDocumentRecord::ReceiptVoid || !countedByDevice(false, noted))
        return;
    // Reached only for a counted document. The original context and sum due were lost with the
    // stop, so a cash movement is booked with the present context and a due of zero; its amount,
    // cashier and numbers come from the note.
    switch (noted.kind) {
    case CountedDocumentRecord::CashIn:
    case CountedDocumentRecord::CashOut:
        bookCashMovement(noted, frame_.cashControlContext(), CashCurrency());
        cashTotals_.cashRead = false;
        break;
    case CountedDocumentRecord::ZReport:
        bookCountedZReport(noted);
        break;
    case CountedDocumentRecord::ReceiptVoid:
    case CountedDocumentRecord::NoDocument:
        break;
    }
    // bookCashMovement and a completed Z booking have cleared the note already; this covers the Z
    // report that was found in the store and returned early.
    countedDocument_.clear();
}

PrinterStatus::Listener ShiftReports::printerStatusListener()
{
    PrinterStatus::Listener listener;
    // Runs on each answer the printer status reads and returns at once when no note is waiting.
    // The function holds this object's address, so the listener must not outlive it.
    listener.answerRead = [this] { resolveCountedDocument(); };
    return listener;
}

void ShiftReports::finishCashIn(int errors)
{
    Q_UNUSED(errors)
    finishCashMovement(true);
}

void ShiftReports::finishCashOut(int errors)
{
    Q_UNUSED(errors)
    finishCashMovement(false);
}

// Splits the payments by type and section for the report. The printer's totals are compared with
// the virtual registers first; if they agree, the registers give the split, otherwise it is
// recalculated from the stored documents. A report without sums is still produced when sources
// disagree, with the differences in the log.
void ShiftReports::fillReportPayments(ReportDocument *report)
{
    if (!report)
        return;
    constexpr int kSections = ReportPayments::kSections;

    // One difference in any type sends the whole report to the documents. The loop still runs to
    // its end, so that each differing type is logged.
    bool registersDiffer = false;
    for (int type = 0; type < paymentTypeCount(); ++type) {
        const int code = paymentTypeCode(type);
        const CashCurrency sales = cashTotals_.salesPaymentSet.amount(type);
        const CashCurrency refunds = cashTotals_.refundsPaymentSet.amount(type);
        const CashCurrency registerSales = fiscalPrinter_.registerTotal(code);
        const CashCurrency registerRefunds = fiscalPrinter_.refundRegisterTotal(code);
        if (sales != registerSales) {
            registersDiffer = true;
            logDifference(QStringLiteral("Сумма продаж по типу оплаты \"%1\" некорректна: по данным ФР - %2, по данным "
                                         "виртуальных регистров - %3"),
                          type, sales, registerSales);
        }
        if (refunds != registerRefunds) {
            registersDiffer = true;
            logDifference(QStringLiteral("Сумма возвратов по типу оплаты \"%1\" некорректна: по данным ФР - %2, по "
                                         "данным виртуальных регистров - %3"),
                          type, refunds, registerRefunds);
        }
    }

    const QList<int> types = typesByCode();
    if (!registersDiffer) {
        for (int section = 1; section <= kSections; ++section) {
            for (int type : types) {
                const int code = paymentTypeCode(type);
                const CashCurrency sales = fiscalPrinter_.registerSum(section, code);
                // Zero sums are left out, so the report lists only the types used in a section.
                // Sales and refunds are tested separately, as a type may have one without the
                // other.
                if (sales != CashCurrency())
                    report->addSalesPayment(paymentTypeName(type), sales, fiscalPrinter_.registerCount(section, code),
                                            code, section);
                const CashCurrency refunds = fiscalPrinter_.refundRegisterSum(section, code);
                if (refunds != CashCurrency())
                    report->addRefundPayment(paymentTypeName(type), refunds,
                                             fiscalPrinter_.refundRegisterCount(section, code), code, section);
            }
        }
        return;
    }

    logMessage(kCategory, LOG_ERRR,
               QStringLiteral("Рассчитанные суммы по платежам по данным виртуальных регистров некорректны. Суммы "
                              "платежей будут пересчитаны по документам."),
               kSource);
    const ReportPayments documents = docStorage_.paymentSumsBySection();

    bool documentsDiffer = false;
    for (int type = 0; type < paymentTypeCount(); ++type) {
        const int code = paymentTypeCode(type);
        CashCurrency sales;
        CashCurrency refunds;
        // The printer's payment sets have no sections, so the documents' sums are added up before
        // the comparison: 100 in section 1 and 50 in section 2 are compared as 150.
        for (int section = 1; section <= kSections; ++section) {
            sales += documents.saleSum(section, code);
            refunds += documents.refundSum(section, code);
        }
        const CashCurrency printerSales = cashTotals_.salesPaymentSet.amount(type);
        const CashCurrency printerRefunds = cashTotals_.refundsPaymentSet.amount(type);
        if (printerSales != sales) {
            documentsDiffer = true;
            logDifference(QStringLiteral("Сумма продаж по типу оплаты \"%1\" некорректна: по данным ФР - %2, по данным "
                                         "из документов - %3"),
                          type, printerSales, sales);
        }
        if (printerRefunds != refunds) {
            documentsDiffer = true;
            logDifference(QStringLiteral("Сумма возвратов по типу оплаты \"%1\" некорректна: по данным ФР - %2, по "
                                         "данным из документов - %3"),
                          type, printerRefunds, refunds);
        }
    }
    // Disagreeing documents are logged for someone to correct by hand, but their sums still go
    // into the report below, there being no third source to turn to.
    if (documentsDiffer)
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("Рассчитанные суммы по платежам по данным документов некорректны. Требуется ручной "
                                  "анализ и корректировка."),
                   kSource);

    for (int section = 1; section <= kSections; ++section) {
        // A section in which the printer registered neither sales nor refunds is skipped, even if
        // documents name it. For a recovered Z report these registers were themselves filled from
        // the documents.
        if (cashTotals_.salesRegisters[size_t(section - 1)] == CashCurrency()
            && cashTotals_.refundRegisters[size_t(section - 1)] == CashCurrency())
            continue;
        for (int type : types) {
            const int code = paymentTypeCode(type);
            const CashCurrency sales = documents.saleSum(section, code);
            if (sales != CashCurrency())
                report->addSalesPayment(paymentTypeName(type), sales, documents.saleCount(section, code), code,
                                        section);
            const CashCurrency refunds = documents.refundSum(section, code);
            if (refunds != CashCurrency())
                report->addRefundPayment(paymentTypeName(type), refunds, documents.refundCount(section, code), code,
                                         section);
        }
    }
}

// --- settings, read at start-up ---

void ShiftReports::readShiftSettings(ConfigFile &config)
{
    using settingsread::toInt;
    // Starts from the current values, so a setting rejected below keeps its former value and is
    // not set to zero.
    ShiftReports::ShiftSettings settings = shiftSettings_;
    settings.reportsPath = settingsread::storagePath(config, "ReportsPath", "%1/reports");
    const QString shift = QStringLiteral("SHIFT");
    settings.reportsExt =
        config.getString(shift, QStringLiteral("ReportsExt"), QStringLiteral("rep"));
    const QString idFormat = config.getString(shift, QStringLiteral("ShiftIdFormat"), QStringLiteral("yyMMdd"));
    // A key that is present but empty would give every shift the same empty id, so the default
    // format is used instead.
    settings.idFormat = idFormat.isEmpty() ? QStringLiteral("yyMMdd") : idFormat;
    const int midnight = toInt(config.getInt(shift, QStringLiteral("MidnightInterval"), 30));
    // Zero and negative intervals are ignored. The warning time below differs in that zero is
    // accepted.
    if (midnight >= 1)
        settings.midnightInterval = midnight;
    settings.durationHours =
        toInt(config.getInt(shift, QStringLiteral("ShiftDurationHour"), 24));
    // The key is spelt this way, as is SiftMaxCashAmount. Settings files must use the same
    // spelling, or the default applies.
    const int warn = toInt(config.getInt(shift, QStringLiteral("SiftExceedWarnMinutes"), 10));
    if (warn >= 0)
        settings.exceedWarnMinutes = warn;
    // The setting is in whole currency units and the amount in hundredths, so 5000 becomes 500000.
    // The limit is brought into int range when it is handed to the shift: 30000000 gives
    // 3000000000 and is cut to 2147483647.
    settings.maxCashAmount =
        config.getInt(shift, QStringLiteral("SiftMaxCashAmount"), 0) * 100;
    shift_.setReportsPath(settings.reportsPath);
    shift_.setReportsExt(settings.reportsExt);
    shift_.setShiftIdFormat(settings.idFormat);
    shift_.setMidnightInterval(settings.midnightInterval);
    setShiftDurationHours(settings.durationHours);
    setShiftExceedWarnMinutes(settings.exceedWarnMinutes);
    shift_.setMaxCashAmount(
        CashCurrency(int(qBound<qint64>(INT_MIN, settings.maxCashAmount, INT_MAX))));
    // Loading comes after the path, extension, id format and limits have been handed over, so that
    // the shift is read with the settings of this start.
    shift_.load();
    settings.disableReport = config.getBool(shift, QStringLiteral("DisableReport"), false);
    shiftSettings_ = settings;
    shift_.setDisableReport(settings.disableReport);
}

void ShiftReports::readZReportRule(ConfigFile &config)
{
    // On unless configured otherwise: the Z report is then refused while the drawer holds cash,
    // and the device is not restarted after it.
    enableZOnlyIfZeroCash_ = config.getBool(QStringLiteral("CASH"), QStringLiteral("EnableZOnlyIfZeroCash"), true);
}

void ShiftReports::readClockAndTaxPassword(ConfigFile &config)
{
    // Decides which clock step finishZreport takes: a synchronisation with the back office if
    // true, the printer status's own one if false.
    syncTimeWithServer_ = config.getBool(QStringLiteral("CASH"), QStringLiteral("SyncTimeWithServer"), false);
    // A missing key gives 0, which fetchTaxPassword and startPrintFiscalReport treat as no
    // password, so the fiscal report is refused with a message.
    taxPassword_ =
        settingsread::toInt(config.getInt(QStringLiteral("FISCAL_PRINTER"), QStringLiteral("TaxPassword"), 0));
}

void ShiftReports::readDocNumberCheck(ConfigFile &config)
{
    // Off by default, in which case verifyKktDocnum reports agreement without asking the device.
    verifyFiscalDocNumber_ = config.getBool(QStringLiteral("CASH"), QStringLiteral("VerifyFiscalDocNumber"), false);
}

void ShiftReports::readSalesInfoSwitch(ConfigFile &config)
{
    // When set, the Z report is stored without the sales details that salesStorage_ would add; its
    // totals and payments are not affected.
    disableSalesInfo_ = config.getBool(QStringLiteral("REPORT_SYSTEM"), QStringLiteral("DisableSalesInfo"), false);
}
