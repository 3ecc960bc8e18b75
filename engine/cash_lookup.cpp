// Product lookup and the checks before a registration.

#include "engine/cash.h"

#include "core/cashcontroller.h"
#include "core/logwriter.h"
#include "engine/cashwindow.h"
#include "receipt/coderules.h"
#include "receipt/productmarkmodule.h"
#include "receipt/receipt.h"

#include <QApplication>
#include <QRegExp>

namespace {
const QString kCategory = QStringLiteral("Cash");
} // namespace

void Cash::showZReportRequiredMessage()
{
    showStandardMessage(QStringLiteral("Внимание"), QStringLiteral("Для продолжения работы необходимо снять Z отчет"));
}

// The space check only warns: when it fails, the document number is still moved to the new shift.
// The result is what startNewDate() reported for this shift id, and the log line keeps it as YES
// or NO.
bool Cash::onStartNewShift(const QString &shiftId)
{
    if (!spaceChecker_.check())
        showNoSpaceMessage();
    const bool reset = docNumber_.startNewDate(shiftId);
    logMessage(kCategory, LOG_DEBG,
               QStringLiteral("reset DocNumber:%1 shift:%2").arg(reset ? QStringLiteral("YES") : QStringLiteral("NO"), shiftId),
               QStringLiteral("Cash::onStartNewShift"));
    return reset;
}

// The shift is checked only while there is no receipt or it is empty. Once it holds an item, the
// method just clears the input and returns true without a recommendation. On a false return
// zRecommendedOut is not written, so the caller must not rely on it then.
bool Cash::checkShiftBeforeReceipt(bool *zRecommendedOut)
{
    window().clearChequeInput();
    bool zRecommended = false;
    if (!receipt_ || receipt_->itemCount() == 0) {
        if (fiscalPrinter_.isShiftOver24h()) {
            showZReportRequiredMessage();
            return false;
        }
        const qint64 factoryNumber = fiscalPrinter_.getFactoryNumber();
        // Read before openIfClosed(), which may open the shift: afterwards a shift opened just now
        // could not be told from one already running.
        const bool wasOpen = shift_.isOpen();
        // False: the open shift is of another day, so its Z report comes first.
        if (!shift_.openIfClosed(zRecommended, &salesStorage_) && fiscalPrinter_.isShiftOpen()) {
            showZReportRequiredMessage();
            return false;
        }
        // A shift counts as open only once it holds a receipt, so every
        // shift that was not open has been opened (again) just now.
        if (!wasOpen) {
            logMessage(kCategory, LOG_DEBG, QStringLiteral("Установка заводского номера ФР смены: %1").arg(factoryNumber),
                       QStringLiteral("Cash::checkShiftBeforeReceipt"));
            shift_.setPrinterFactoryNumber(qint32(factoryNumber));
        }
        const QString shiftId = shift_.shiftId();
        docNumber_.setDateText(shiftId);
        validateDocNumber(false);
        if (chequeOperation() != 2)
            shift_.setCashier(cashier_.cashier());
        if (receipt_) {
            // The receipt takes the number only after setDateText() and validateDocNumber() have
            // worked on it, so this order must stay.
            receipt_->setDocumentNumber(int(docNumber_.value()));
            receipt_->setShiftId(shiftId);
            receipt_->setCashier(cashier_.cashier(), cashierEntry_.name);
        }
        fiscalPrinter_.finishProgress();
        slotSyncFiscalPrinterTime();
    }
    if (zRecommendedOut)
        *zRecommendedOut = zRecommended;
    // A recommendation never blocks the receipt: it goes to the status line and, if the caller
    // passed a pointer, to the caller.
    if (zRecommended)
        window().setStatusTopText(QStringLiteral("Рекомендуется снять Z отчет"), -1);
    return true;
}

