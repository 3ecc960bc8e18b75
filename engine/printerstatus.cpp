// The printer's status for the whole desk: the query and its answer, the
// not-ready road, the shift check before a receipt, the document number
// and the printer clock.

#include "engine/printerstatus.h"

#include "core/cashmodeguard.h"
#include "core/logwriter.h"
#include "core/shiftdocnumber.h"
#include "engine/cashwindow.h"
#include "engine/deskframe.h"
#include "engine/salestate.h"
#include "exchange/exchangemodule.h"
#include "fiscal/fiscalprinter.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"
#include "receipt/salesstorage.h"
#include "receipt/shift.h"
#include "reportsystem/documentstorage.h"

#include <QDateTime>

namespace {

const QString kCategory = QStringLiteral("Cash");

} // namespace

PrinterStatus::PrinterStatus(DeskFrame &frame, SaleState &sale, Receipt &receipt, FiscalPrinter &fiscalPrinter,
                             const Desk &desk)
    : frame_(frame), sale_(sale), receipt_(receipt), fiscalPrinter_(fiscalPrinter), shift_(desk.shift),
      docNumber_(desk.docNumber), docStorage_(desk.docStorage), salesStorage_(desk.salesStorage),
      modeGuard_(desk.modeGuard), exchange_(desk.exchange)
{
}

void PrinterStatus::addListener(Listener listener)
{
    listeners_.append(std::move(listener));
}

// Calls one chosen part of each listener, in the order they were added, and skips parts left
// empty. The arguments are passed on as plain lvalues, not forwarded: a part called early cannot
// move away a value that the next one still needs.
template <typename Part, typename... Args>
void PrinterStatus::tellAll(Part Listener::*part, Args &&...args) const
{
    for (const Listener &listener : listeners_) {
        if (listener.*part)
            (listener.*part)(args...);
    }
}

void PrinterStatus::queryPrinterStatus()
{
    // The window asks for the status whenever a message screen closes and
    // at every login: the moment a code held back by that screen may go on.
    tellAll(&Listener::queried);
    // With the printer not ready no answer will follow this query: the listeners have been told of
    // it, but answerReceived and answerRead stay silent.
    if (!fiscalPrinter_.getPrinterReady()) {
        fiscalPrinter_.clearTasks();
        return;
    }
    sale_.setPrinterBusy(false);
    // A repeated query while an answer is still awaited keeps the one connection, so the answer is
    // handled once.
    statusRun_.start(PrinterRun::Now);
}

void PrinterStatus::slotPrinterStatusReceived(int code)
{
    // The code does not steer anything here; the numbers are read from the printer object. The
    // drop after it matters when this is called directly and not through statusRun_: the end of
    // the list would otherwise handle the same answer again.
    Q_UNUSED(code)
    statusRun_.drop();
    tellAll(&Listener::answerReceived);
    // The shift number is the printer's counter plus one: a counter of 41 gives shift 42.
    shift_.setShiftNumber(fiscalPrinter_.getShiftCounter() + 1);
    shift_.setDocumentNumber(fiscalPrinter_.nextDocumentNumber());
    // Padded on the left with zeros to 16 characters, so a 12-digit number gets four; a longer one
    // would pass uncut.
    exchange_.setFiscalDriveNumber(
        QString::number(fiscalPrinter_.getFactoryNumber()).rightJustified(16, QLatin1Char('0')));
    // Skipping empty parts keeps a leading line break from blanking the status line. An empty text
    // leaves the line as it was.
    const QStringList parts = fiscalPrinter_.lastErrorText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        frame_.window().setStatusTopText(parts.first(), -1);
    tellAll(&Listener::answerRead);
}

void PrinterStatus::showPrinterNotReadyMessage(const QString &text)
{
    // The first listener that takes the message ends the method: later ones are not asked, and the
    // running operations, the task list and the guard keep their state.
    for (const Listener &listener : listeners_) {
        if (listener.takesNotReady && listener.takesNotReady(text))
            return;
    }
    // The receivers go before the tasks are cleared, so no finish can run for a list that was cut
    // short. This includes the status query's own run.
    PrinterRun::abandonAll(fiscalPrinter_);
    // The list was dropped: nothing prints any more.
    sale_.setPrinterBusy(false);
    logMessage(QStringLiteral("CashModeGuard"), LOG_INFO, QString(),
               QStringLiteral("Cash::showPrinterNotReadyMessage"));
    modeGuard_.setPassive();
    fiscalPrinter_.clearTasks();
    receipt_.reloadFormatterScript();
    // First, so that the message shows over the receipt screen.
    tellAll(&Listener::notReady);
    frame_.showStandardMessage(QStringLiteral("Внимание"), QStringLiteral("Принтер не готов\n") + text);
}

void PrinterStatus::showFiscalNotReadyMessage()
{
    frame_.showStandardMessage(QStringLiteral("Внимание"),
                              QStringLiteral("Дождитесь завершения работы фискального регистратора"));
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Some action from user, when fiscal printer is working"),
               QStringLiteral("Cash::showFiscalNotReadyMessage"));
}

void PrinterStatus::showZReportRequiredMessage()
{
    frame_.showStandardMessage(QStringLiteral("Внимание"),
                              QStringLiteral("Для продолжения работы необходимо снять Z отчет"));
}

bool PrinterStatus::checkShiftBeforeReceipt(bool *zRecommendedOut)
{
    frame_.window().clearChequeInput();
    bool zRecommended = false;
    // A receipt that already has lines keeps its shift, number and cashier; for it the method only
    // clears the input, reports no Z recommendation and returns true.
    if (receipt_.itemCount() == 0) {
        if (fiscalPrinter_.isShiftOver24h()) {
            showZReportRequiredMessage();
            return false;
        }
        const qint64 factoryNumber = fiscalPrinter_.getFactoryNumber();
        // Read before openIfClosed(), which may change the answer.
        const bool wasOpen = shift_.isOpen();
        // False: the open shift is of another day, so its Z report comes first.
        if (!shift_.openIfClosed(zRecommended, &salesStorage_) && fiscalPrinter_.isShiftOpen()) {
            // Both conditions are needed: when the shift is refused but the printer has none open,
            // the receipt goes on. Returning here leaves the caller's flag unwritten.
            showZReportRequiredMessage();
            return false;
        }
        // A shift counts as open only once it holds a receipt, so every
        // shift that was not open has been opened (again) just now.
        if (!wasOpen) {
            logMessage(kCategory, LOG_DEBG,
                       QStringLiteral("Установка заводского номера ФР смены: %1").arg(factoryNumber),
                       QStringLiteral("Cash::checkShiftBeforeReceipt"));
            shift_.setPrinterFactoryNumber(qint32(factoryNumber));
        }
        const QString shiftId = shift_.shiftId();
        docNumber_.setDateText(shiftId);
        // Without repair this only logs a number that lags behind the storage; the receipt still
        // takes the current value below.
        validateDocNumber(false);
        // During a return the shift keeps the cashier it had, while the receipt gets the current
        // one.
        if (sale_.operation() != OT_RETURN)
            shift_.setCashier(sale_.cashier().cashier());
        receipt_.setDocumentNumber(int(docNumber_.value()));
        receipt_.setShiftId(shiftId);
        receipt_.setCashier(sale_.cashier().cashier(), sale_.cashierEntry().name);
        fiscalPrinter_.finishProgress();
        // The result is ignored, so a clock that cannot be set does not hold up the receipt.
        slotSyncFiscalPrinterTime();
    }
    if (zRecommendedOut)
        *zRecommendedOut = zRecommended;
    if (zRecommended)
        frame_.window().setStatusTopText(QStringLiteral("Рекомендуется снять Z отчет"), -1);
    return true;
}

// True means the number was already high enough. With 118 here and 120 next in the storage, repair
// raises the number to 120 and the result is still false; without repair it stays 118.
bool PrinterStatus::validateDocNumber(bool repair)
{
    const qint64 lowest = docStorage_.nextDocumentNumber();
    const qint64 current = docNumber_.value();
    if (current >= lowest)
        return true;
    const QString category = QStringLiteral("CashUniqdoc");
    if (repair) {
        logMessage(category, LOG_ERRR,
                   QStringLiteral("Document wrong value [%1], set value from docstorage [%2]").arg(current).arg(lowest),
                   QStringLiteral("Cash::validateDocNumber"));
        docNumber_.setValue(unsigned(lowest));
    } else {
        logMessage(
            category, LOG_ERRR,
            QStringLiteral("Document value [%1] is less than value from docstorage [%2]").arg(current).arg(lowest),
            QStringLiteral("Cash::validateDocNumber"));
    }
    return false;
}

bool PrinterStatus::slotSyncFiscalPrinterTime()
{
    // An open shift on either side, the desk's or the printer's, is enough to leave the clock
    // alone.
    if (shift_.isOpen() || fiscalPrinter_.isShiftOpen() || fiscalPrinter_.isShiftOver24h())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    // The date is not queued once the time is refused. If the date is the one refused, clearing
    // the tasks keeps the time from being sent without it.
    const bool queued = fiscalPrinter_.setTime(now.time()) && fiscalPrinter_.setDate(now.date());
    if (!queued) {
        fiscalPrinter_.clearTasks();
        return false;
    }
    sale_.setPrinterBusy(false);
    // True says only that the list started, not that the clock was set; no finish is joined to it
    // here.
    return fiscalPrinter_.startTasks();
}
