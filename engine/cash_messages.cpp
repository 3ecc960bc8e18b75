// The engine as the desk frame of its areas, and the messages of the
// printer front, the receipt and the stores.

#include "engine/cash.h"

#include "core/cashstateid.h"
#include "core/logwriter.h"
#include "engine/cashwindow.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"

#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {
const QString kCategory = QStringLiteral("Cash");
} // namespace

// --- the desk frame of the areas ---

CashWindow &Cash::Frame::window() const { return cash_.window(); }
bool Cash::Frame::hasWindow() const { return cash_.hasWindow(); }
void Cash::Frame::showMessageBox(const QString &title, const QString &text, int mask, Buttons buttons,
                                 CashWindow::MessageHandler handler)
{
    cash_.showMessageBox(title, text, mask, buttons, std::move(handler));
}
void Cash::Frame::showRefusal(const QString &title, const QString &text) { cash_.showRefusal(title, text); }
void Cash::Frame::showStandardMessage(const QString &title, const QString &text)
{
    cash_.showStandardMessage(title, text);
}
void Cash::Frame::showMessage(const QString &text) { cash_.showMessage(text); }
void Cash::Frame::showPrinterCriticalError(const QString &text) { emit cash_.signalFiscalPrinterCriticalError(text); }
void Cash::Frame::showWriteErrorMessage(const QString &path) { cash_.slotWriteErrorMessage(path); }
void Cash::Frame::showNoSpaceMessage() { cash_.showNoSpaceMessage(); }
int Cash::Frame::closeApplication() { return cash_.closeApplication(); }
void Cash::Frame::showWarning(const QString &text) { cash_.slotShowMessage(text); }
void Cash::Frame::showLoginLabel(const QString &text, int ms) { emit cash_.setLoginLabel(text, ms); }
void Cash::Frame::showCustomerDisplayText(const QString &text, bool centred)
{
    cash_.showCustomerDisplayText(text, centred);
}
void Cash::Frame::refreshHeaderView() { cash_.refreshHeaderView(); }
void Cash::Frame::refreshUserView() { cash_.refreshUserView(); }
CashControl::Context Cash::Frame::cashControlContext() const { return cash_.cashControlContext(); }

// --- messages ---

void Cash::slotFiscalPrinterError(const QString &text, int ms)
{
    Q_UNUSED(ms)
    // A close the register counted before its later lines failed is booked
    // and shown so, never as a receipt not printed.
    const bool counted = modeGuard_.isReceiptEnd() && close_.isCloseCountedByDevice();
    // Another device tells at its next status answer whether it counted the
    // close: the cashier is told once that answer is in.
    const bool askDevice = modeGuard_.isReceiptEnd() && !counted && close_.waitsForDeviceAnswer();
    PrinterRun::abandonAll(fiscalPrinter_);
    // The rest of the list was dropped: nothing prints any more.
    sale_.setPrinterBusy(false);
    registration_.abandonPrinterMarkCheck();
    // Only a receipt that was ending or being voided has a module end.
    const bool receiptEnded = modeGuard_.isReceiptEnd() || modeGuard_.isReceiptVoid();
    if (receiptEnded && !counted)
        finishModuleReceipt(false);
    if (modeGuard_.isReceiptVoid())
        close_.endFiscalVoidOnFailure();
    modeGuard_.setPassive();
    receipt_->reloadFormatterScript();
    fiscalPrinter_.finishProgress();
    fiscalPrinter_.clearTasks();
    if (counted) {
        close_.bookCountedReceipt();
        return;
    }
    if (askDevice && hasWindow()) {
        close_.holdFailureUntilAnswer(text);
        // Asked once the device has ended the failed list.
        QTimer::singleShot(0, this, [this] { queryPrinterStatus(); });
        return;
    }
    if (receiptEnded && hasWindow()) {
        // The receipt is still open: neither its change nor a status line
        // that goes out after a while may pass for a paid receipt.
        window().resetPaymentEntry(QString());
        showRefusal(QStringLiteral("Ошибка"), QStringLiteral("Чек не напечатан: ") + text);
        return;
    }
    // The status asked for after a failed close got no answer either.
    close_.showHeldFailure();
}

void Cash::slotFiscalPrinterCriticalError(const QString &text)
{
    const QByteArray line = QStringLiteral("%1; message: %2\n")
                                .arg(QStringLiteral("Cash::slotFiscalPrinterCriticalError"), text)
                                .toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
    if (text.isEmpty())
        return;
    if (sale_.onlineMarkCheck() && window().currentStateId() == FSM_MARKCHECK) {
        // The mark locked for the registration being checked is freed.
        registration_.unlockPendingMarkAfterPrinterFailure();
    }
    window().exitMarkCheck();
    showMessage(text);
    modeGuard_.setPassive();
    receipt_->reloadFormatterScript();
    fiscalPrinter_.finishProgress();
}

void Cash::slotShowMessageAfterPaperRupture(const QString &text)
{
    receipt_->reloadFormatterScript();
    showMessage(text);
}

void Cash::slotShowMessage(const QString &text)
{
    // Logged only once there is a window to show it.
    if (!hasWindow())
        return;
    logMessage(kCategory, LOG_WARN, text, QStringLiteral("Cash::slotShowMessage"));
    showStandardMessage(QStringLiteral("Внимание"), text);
}

void Cash::slotWriteErrorMessage(const QString &path)
{
    logMessage(kCategory, LOG_CRIT, QStringLiteral("Error: write to %1 failed.").arg(path),
               QStringLiteral("Cash::slotWriteErrorMessage"));
    showMessageBox(QStringLiteral("Внимание"),
                   QStringLiteral("Ошибка записи на жесткий диск. Обратитесь к обслуживающему персоналу."), 1,
                   {{1, true, QStringLiteral("Выход")}}, [this](bool) { closeApplication(); });
}

void Cash::showNoSpaceMessage()
{
    const QString text =
        QStringLiteral("Недостаточно свободного места на жестком диске. Обратитесь к обслуживающему персоналу.");
    logMessage(kCategory, LOG_CRIT, text, QStringLiteral("Cash::showNoSpaceMessage"));
    showMessageBox(QStringLiteral("Внимание"), text, 1, {{1, true, QStringLiteral("Выход")}},
                   [this](bool) { closeApplication(); });
}

void Cash::slotNoConnectionToMongo()
{
    showMessageBox(QStringLiteral("Ошибка!"),
                   QStringLiteral("Произошла ошибка связи с сервером Mongo.\n Часть функционала будет недоступна."), 0,
                   {});
}

void Cash::slotProbablyNoConnectionToMongo()
{
    showMessageBox(QStringLiteral("Внимание!"), QStringLiteral("Выполняется проверка связи с сервером Mongo."), 1, {});
}
