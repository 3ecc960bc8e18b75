// Printer status, document numbers and the printer clock.

#include "engine/cash.h"

#include "core/logwriter.h"
#include "engine/cashwindow.h"
#include "receipt/receipt.h"

#include <QDateTime>

namespace {
const QString kCategory = QStringLiteral("Cash");
} // namespace

void Cash::queryPrinterStatus()
{
    // The window asks for the status whenever a message screen closes and
    // at every login: the moment a code held back by that screen may go on.
    passOnNextCode();
    if (!fiscalPrinter_.getPrinterReady()) {
        fiscalPrinter_.clearTasks();
        return;
    }
    printerBusy_ = false;
    startPrinterTasks(&Cash::slotPrinterStatusReceived, false);
}

bool Cash::startPrinterTasks(PrinterFinishSlot finish, bool whenReadyToPrint)
{
    // Connected once however often the operation is started; a start still
    // waiting for its answer keeps its connection when this one fails, or
    // that answer would find nobody to take it.
    const bool connected =
        bool(connect(&fiscalPrinter_, &FiscalPrinter::commandDone, this, finish, Qt::UniqueConnection));
    const bool started = whenReadyToPrint ? fiscalPrinter_.startIfReadyPrint() : fiscalPrinter_.startTasks();
    if (!started && connected)
        dropPrinterFinishSlot(finish);
    return started;
}

void Cash::dropPrinterFinishSlot(PrinterFinishSlot finish)
{
    disconnect(&fiscalPrinter_, &FiscalPrinter::commandDone, this, finish);
}

void Cash::abandonPrinterOperation()
{
    disconnect(&fiscalPrinter_, &FiscalPrinter::commandDone, nullptr, nullptr);
}

void Cash::slotPrinterStatusReceived(int code)
{
    Q_UNUSED(code)
    dropPrinterFinishSlot(&Cash::slotPrinterStatusReceived);
    egais_.setDeviceNumber(egais_.settings().useFnNumber ? fiscalPrinter_.fnNumberText() : fiscalPrinter_.factoryNumberText());
    shift_.setShiftNumber(fiscalPrinter_.getShiftCounter() + 1);
    shift_.setDocumentNumber(fiscalPrinter_.getDocumentCounter() + 1);
    exchange_.setDeviceNumber(QString::number(fiscalPrinter_.getFactoryNumber()).rightJustified(16, QLatin1Char('0')));
    const QStringList parts = fiscalPrinter_.lastErrorText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        window().setStatusTopText(parts.first(), -1);
    resolveInterruptedClose();
}

void Cash::showPrinterNotReadyMessage(const QString &text)
{
    abandonPrinterOperation();
    logMessage(QStringLiteral("CashModeGuard"), LOG_INFO, QString(), QStringLiteral("Cash::showPrinterNotReadyMessage"));
    modeGuard_.setPassive();
    fiscalPrinter_.clearTasks();
    if (receipt_)
        receipt_->reloadFormatterScript();
    showStandardMessage(QStringLiteral("Внимание"), QStringLiteral("Принтер не готов\n") + text);
}

void Cash::showFiscalNotReadyMessage()
{
    showStandardMessage(QStringLiteral("Внимание"), QStringLiteral("Дождитесь завершения работы фискального регистратора"));
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Some action from user, when fiscal printer is working"),
               QStringLiteral("Cash::showFiscalNotReadyMessage"));
}

bool Cash::validateDocNumber(bool repair)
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
        logMessage(category, LOG_ERRR,
                   QStringLiteral("Document value [%1] is less than value from docstorage [%2]").arg(current).arg(lowest),
                   QStringLiteral("Cash::validateDocNumber"));
    }
    return false;
}

bool Cash::slotSyncFiscalPrinterTime()
{
    if (shift_.isOpen() || fiscalPrinter_.isShiftOpen() || fiscalPrinter_.isShiftOver24h())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    const bool queued = fiscalPrinter_.setTime(now.time()) && fiscalPrinter_.setDate(now.date());
    if (!queued) {
        fiscalPrinter_.clearTasks();
        return false;
    }
    printerBusy_ = false;
    return fiscalPrinter_.startTasks();
}
