// The shift and its reports: the shift check before a receipt, the printer's
// status, clock and document numbers, the X, Z and fiscal reports and the
// cash movements.

#include "engine/shiftreports.h"

#include "core/cashcontroller.h"
#include "core/cashcontrollerwindow.h"
#include "core/logwriter.h"
#include "engine/cash.h"
#include "engine/cashwindow.h"
#include "receipt/coderules.h"
#include "receipt/paymenttypes.h"
#include "receipt/productmarkmodule.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"
#include "reportsystem/reportdocument.h"
#include "reportsystem/reportpayments.h"

#include <QApplication>
#include <QDateTime>
#include <QRegExp>
#include <QSet>

namespace {

const QString kCategory = QStringLiteral("Cash");

const QString kGuardCategory = QStringLiteral("CashModeGuard");
// The X report right decides whether the cash figure is shown.
constexpr int kXReportRight = 6;

const QString kSource = QStringLiteral("Cash::fillReportPayments");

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
        if (!codes.contains(paymentTypeCode(type))) {
            codes.insert(paymentTypeCode(type));
            types.append(type);
        }
    }
    return types;
}

} // namespace

ShiftReports::ShiftReports(Cash &cash, FiscalPrinter &fiscalPrinter, Shift &shift, ShiftDocNumber &docNumber,
                           DocumentStorage &docStorage, SpaceChecker &spaceChecker, CashModeGuard &modeGuard,
                           SalesStorage &salesStorage, exchange::Module &exchange, egais::Module &egais)
    : cash_(cash), fiscalPrinter_(fiscalPrinter), shift_(shift), docNumber_(docNumber), docStorage_(docStorage),
      spaceChecker_(spaceChecker), modeGuard_(modeGuard), salesStorage_(salesStorage), exchange_(exchange),
      egais_(egais)
{
}

void ShiftReports::showZReportRequiredMessage()
{
    cash_.showStandardMessage(QStringLiteral("Внимание"),
                              QStringLiteral("Для продолжения работы необходимо снять Z отчет"));
}

bool ShiftReports::onStartNewShift(const QString &shiftId)
{
    if (!spaceChecker_.check())
        cash_.showNoSpaceMessage();
    const bool reset = docNumber_.startNewDate(shiftId);
    logMessage(kCategory, LOG_DEBG,
               QStringLiteral("reset DocNumber:%1 shift:%2")
                   .arg(reset ? QStringLiteral("YES") : QStringLiteral("NO"), shiftId),
               QStringLiteral("Cash::onStartNewShift"));
    return reset;
}

bool ShiftReports::checkShiftBeforeReceipt(bool *zRecommendedOut)
{
    cash_.window().clearChequeInput();
    bool zRecommended = false;
    if (!cash_.receipt_ || cash_.receipt_->itemCount() == 0) {
        if (fiscalPrinter_.isShiftOver24h()) {
            showZReportRequiredMessage();
            return false;
        }
        const qint64 factoryNumber = fiscalPrinter_.getFactoryNumber();
        const bool wasOpen = shift_.isOpen();
        // False: the open shift is of another day, so its Z report comes first.
        if (!shift_.openIfClosed(zRecommended, &salesStorage_) && fiscalPrinter_.isShiftOpen()) {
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
        validateDocNumber(false);
        if (cash_.chequeOperation() != OT_RETURN)
            shift_.setCashier(cash_.cashier_.cashier());
        if (cash_.receipt_) {
            cash_.receipt_->setDocumentNumber(int(docNumber_.value()));
            cash_.receipt_->setShiftId(shiftId);
            cash_.receipt_->setCashier(cash_.cashier_.cashier(), cash_.cashierEntry_.name);
        }
        fiscalPrinter_.finishProgress();
        slotSyncFiscalPrinterTime();
    }
    if (zRecommendedOut)
        *zRecommendedOut = zRecommended;
    if (zRecommended)
        cash_.window().setStatusTopText(QStringLiteral("Рекомендуется снять Z отчет"), -1);
    return true;
}

void ShiftReports::queryPrinterStatus()
{
    // The window asks for the status whenever a message screen closes and
    // at every login: the moment a code held back by that screen may go on.
    cash_.passOnNextCode();
    if (!fiscalPrinter_.getPrinterReady()) {
        fiscalPrinter_.clearTasks();
        return;
    }
    cash_.printerBusy_ = false;
    cash_.startPrinterTasks(&Cash::slotPrinterStatusReceived, false);
}

void ShiftReports::slotPrinterStatusReceived(int code)
{
    Q_UNUSED(code)
    cash_.dropPrinterFinishSlot(&Cash::slotPrinterStatusReceived);
    egais_.setDeviceNumber(egais_.settings().useFnNumber ? fiscalPrinter_.fnNumberText()
                                                         : fiscalPrinter_.factoryNumberText());
    shift_.setShiftNumber(fiscalPrinter_.getShiftCounter() + 1);
    shift_.setDocumentNumber(fiscalPrinter_.getDocumentCounter() + 1);
    exchange_.setFiscalDriveNumber(
        QString::number(fiscalPrinter_.getFactoryNumber()).rightJustified(16, QLatin1Char('0')));
    const QStringList parts = fiscalPrinter_.lastErrorText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        cash_.window().setStatusTopText(parts.first(), -1);
    cash_.resolveInterruptedClose();
}

void ShiftReports::showPrinterNotReadyMessage(const QString &text)
{
    cash_.abandonPrinterOperation();
    logMessage(QStringLiteral("CashModeGuard"), LOG_INFO, QString(),
               QStringLiteral("Cash::showPrinterNotReadyMessage"));
    modeGuard_.setPassive();
    fiscalPrinter_.clearTasks();
    if (cash_.receipt_)
        cash_.receipt_->reloadFormatterScript();
    cash_.showStandardMessage(QStringLiteral("Внимание"), QStringLiteral("Принтер не готов\n") + text);
}

void ShiftReports::showFiscalNotReadyMessage()
{
    cash_.showStandardMessage(QStringLiteral("Внимание"),
                              QStringLiteral("Дождитесь завершения работы фискального регистратора"));
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Some action from user, when fiscal printer is working"),
               QStringLiteral("Cash::showFiscalNotReadyMessage"));
}

bool ShiftReports::validateDocNumber(bool repair)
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

bool ShiftReports::slotSyncFiscalPrinterTime()
{
    if (shift_.isOpen() || fiscalPrinter_.isShiftOpen() || fiscalPrinter_.isShiftOver24h())
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    const bool queued = fiscalPrinter_.setTime(now.time()) && fiscalPrinter_.setDate(now.date());
    if (!queued) {
        fiscalPrinter_.clearTasks();
        return false;
    }
    cash_.printerBusy_ = false;
    return fiscalPrinter_.startTasks();
}

void ShiftReports::finishCashRead()
{
    modeGuard_.setPassive();
    cash_.abandonPrinterOperation();
    if (auto *window = dynamic_cast<CashControllerWindow *>(&cash_.window()))
        window->prepareCashOut(cashTotals_.cashInDrawer, !(cash_.rights_ & (1 << kXReportRight)));
    logMessage(kGuardCategory, LOG_INFO, QString(), QStringLiteral("Cash::finishCashRead"));
}

void ShiftReports::printZreportDone()
{
    cash_.logNotAvailable("Cash::printZreportDone", QStringLiteral("Booking of a Z report"));
    logMessage(kGuardCategory, LOG_INFO, QString(), QStringLiteral("Cash::printZreportDone"));
    modeGuard_.setPassive();
    fiscalPrinter_.finishProgress();
}

void ShiftReports::finishPrepareReports(int errors)
{
    Q_UNUSED(errors)
    finishCashRead();
}

void ShiftReports::finishGetFiscalRange(int errors)
{
    Q_UNUSED(errors)
    cash_.dropPrinterFinishSlot(&Cash::finishGetFiscalRange);
    QDate first;
    QDate last;
    fiscalPrinter_.getDateRange(first, last);
}

bool ShiftReports::startPrintFiscalReport(const QDate &from, const QDate &to)
{
    Q_UNUSED(from)
    Q_UNUSED(to)
    if (taxPassword_ == 0 || fiscalPrinter_.isShiftOpen())
        return false;
    cash_.logNotAvailable("Cash::startPrintFiscalReport", QStringLiteral("Fiscal report by dates"));
    return false;
}

void ShiftReports::finishFiscalReport(int errors)
{
    Q_UNUSED(errors)
    cash_.dropPrinterFinishSlot(&Cash::finishFiscalReport);
}

void ShiftReports::finishXreport(int errors)
{
    Q_UNUSED(errors)
    cash_.finishUnbookedRun("Cash::finishXreport", QStringLiteral("Booking of an X report"));
}

void ShiftReports::finishZreport(int errors)
{
    Q_UNUSED(errors)
    cash_.finishUnbookedRun("Cash::finishZreport", QStringLiteral("Booking of a Z report"));
}

void ShiftReports::finishPrepareCashOut(int errors)
{
    Q_UNUSED(errors)
    finishCashRead();
}

void ShiftReports::finishCashIn(int errors)
{
    Q_UNUSED(errors)
    cash_.finishUnbookedRun("Cash::finishCashIn", QStringLiteral("Booking of a cash in"));
}

void ShiftReports::finishCashOut(int errors)
{
    Q_UNUSED(errors)
    cash_.finishUnbookedRun("Cash::finishCashOut", QStringLiteral("Booking of a cash out"));
}

void ShiftReports::fillReportPayments(ReportDocument *report)
{
    if (!report)
        return;
    constexpr int kSections = ReportPayments::kSections;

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
    ReportPayments documents;
    docStorage_.collectReportPayments(documents);

    bool documentsDiffer = false;
    for (int type = 0; type < paymentTypeCount(); ++type) {
        const int code = paymentTypeCode(type);
        CashCurrency sales;
        CashCurrency refunds;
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
    if (documentsDiffer)
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("Рассчитанные суммы по платежам по данным документов некорректны. Требуется ручной "
                                  "анализ и корректировка."),
                   kSource);

    for (int section = 1; section <= kSections; ++section) {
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
