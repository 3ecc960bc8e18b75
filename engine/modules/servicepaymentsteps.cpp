#include "engine/modules/servicepaymentsteps.h"

#include "arifmetika/arifmetikamodule.h"
#include "core/cashcontroller.h"
#include "core/cashstateid.h"
#include "core/configfile.h"
#include "core/logwriter.h"
#include "engine/cashwindow.h"
#include "engine/deskframe.h"
#include "engine/cardsession.h"
#include "engine/paymententry.h"
#include "engine/registration.h"
#include "engine/salestate.h"
#include "engine/serviceslip.h"
#include "engine/settingsread.h"
#include "fiscal/fiscalprinter.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"
#include "receipt/receiptitem.h"
#include "receipt/shift.h"
#include "reportsystem/receiptdocument.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {
const QString kCategory = QStringLiteral("Cash");
// How often a close the service-payment dialogue asked for looks whether
// the printer is free.
const int kServiceClosePollMs = 100;
} // namespace

ServicePaymentSteps::ServicePaymentSteps(DeskFrame &frame, SaleState &sale, Receipt &receipt,
                                         FiscalPrinter &fiscalPrinter, arifmetika::Module &arifmetika,
                                         Registration &registration, PaymentEntry &payment,
                                         CardSession &cardSession, const Shift &shift, ModuleHooks &hooks)
    : frame_(frame),
      sale_(sale),
      receipt_(receipt),
      fiscalPrinter_(fiscalPrinter),
      arifmetika_(arifmetika),
      registration_(registration),
      payment_(payment),
      cardSession_(cardSession),
      shift_(shift),
      hooks_(hooks)
{
}

bool ServicePaymentSteps::readSwitch(ConfigFile &config)
{
    return settingsread::readSwitch(config, QStringLiteral("ARIFMETIKA"), arifmetika_);
}

void ServicePaymentSteps::readSettings(ConfigFile &config)
{
    const QString section = QStringLiteral("ARIFMETIKA");
    arifmetika::Module &module = arifmetika_;
    const auto text = [&](const char *key, const QString &fallback = QString()) {
        return config.getString(section, QLatin1String(key), fallback);
    };
    module.setPhoneRegExp(text("PhoneRegExp"));
    module.setBarcodeRegExp(text("BarcodeRegExp"));
    module.setCardRegExp(text("CardRegExp"));
    module.addAuthPromptRow();
    module.setServerAuthValidation(config.getBool(section, QStringLiteral("EnableServerAuthValidation"), false));
    module.setServers(text("Servers"));
    module.setCaCertificates(QStringLiteral(":/resources/sub.class1.server.ca.pem"));
    const QString password = text("CertificatePassword");
    module.setCertificate(text("CertificatePath"), password);
    module.setSyncPeriod(settingsread::toInt(config.getInt(section, QStringLiteral("SyncPeriodMin"), 60)));
    module.setTimeout(settingsread::toInt(config.getInt(section, QStringLiteral("Timeout"), 10000)));
    module.setChangeRoundValue(text("ChangeRoundValue", QStringLiteral("50.00")));
    module.setPrintSlipMode(text("PrintSlip", QStringLiteral("ALWAYS")));
    module.setStoragePath(text("StoragePath", QStringLiteral("%1/storage/arifmetika").arg(QStringLiteral("."))));
    // Connected before the terminal request, whose answer they carry.
    hooks_.connectResults(ModuleHooks::Module::ServicePayments);
    module.setTerminalId(settingsread::toInt(config.getInt(section, QStringLiteral("TerminalId"), 0)));
}

ModuleHooks::Adapter ServicePaymentSteps::hookAdapter()
{
    arifmetika::Module *arifmetika = &arifmetika_;
    DeskFrame *desk = &frame_;
    ModuleHooks::Adapter a(ModuleHooks::Module::ServicePayments);
    a.connectResults = [this, arifmetika, desk] {
        if (!arifmetika->isEnabled())
            return;
        QObject::connect(arifmetika, &arifmetika::Module::terminalInfoUpdated, arifmetika,
                         [this] { updateTerminalInfo(); });
        QObject::connect(arifmetika, &arifmetika::Module::registerPayment, arifmetika,
                         [this](const QString &description, const Currency &total, bool isRefund) {
                             registerServicePayment(description, total, isRefund);
                         });
        QObject::connect(arifmetika, &arifmetika::Module::signalPaymentRemoved, arifmetika,
                         [this](const QString &description) { removeServicePayment(description); });
        QObject::connect(arifmetika, &arifmetika::Module::startSlipPrint, arifmetika,
                         [this](const QString &text) { startPrintSlip(text); });
        QObject::connect(&arifmetika->storage(), &arifmetika::Storage::signalWriteError, arifmetika,
                         [desk](const QString &path) { desk->showWriteErrorMessage(path); });
        resolveServicePaymentsAfterTerminalReply();
    };
    a.connectWindow = [this, arifmetika, desk](CashWindow &w) {
        if (!arifmetika->isEnabled()) {
            // Lines a run with the module on left in the receipt have no
            // payments here: sold, they would never be committed.
            if (receipt_.removeServicePaymentItems()) {
                logMessage(QStringLiteral("Cash"), LOG_WARN,
                           QStringLiteral("service payment lines of the restored receipt removed: the module is off"),
                           QStringLiteral("ModuleHooks::connectWindow"));
                clearForcedServicePaymentType();
                registration_.refreshChequeView();
            }
            return;
        }
        w.addArifmetikaScreen();
        QObject::connect(arifmetika, &arifmetika::Module::signalCloseCheque, arifmetika, [this] { closeCheque(); });
        QObject::connect(arifmetika, &arifmetika::Module::signalRefund, arifmetika, [this] { serviceRefund(); });
        QObject::connect(arifmetika, &arifmetika::Module::signalFinishProcess, &w,
                         &CashWindow::slotFinishArifmetikaProcess);
        matchRestoredServiceLines();
    };
    a.endReceipt = [this](bool ok) { finishReceipt(ok); };
    a.dropReceipt = [arifmetika] {
        if (arifmetika->isEnabled())
            arifmetika->clearPayments();
    };
    a.takeScannedCode = [arifmetika](int screen, const QString &code) {
        if (screen != FSM_ARIFMETIKA)
            return false;
        arifmetika->slotLogin(code, 0);
        return true;
    };
    a.addsLinesOnScreen = [](int screen) { return screen == FSM_ARIFMETIKA; };
    a.removeOwnLine = [arifmetika](const ReceiptItem &item) {
        if (!item.isServiceLine())
            return false;
        arifmetika->removePaymentOfItem(item);
        return true;
    };
    a.cardRead = [arifmetika](int screen, const QString &card) {
        if (arifmetika->isEnabled() && screen == FSM_ARIFMETIKA)
            arifmetika->slotLogin(card, 0);
    };
    a.detourClose = [this](const PaymentSet &) { return detourClose(); };
    a.receiptKnownPrinted = [this] { recordPrintedRefunds(); };
    a.closeResolved = [this](bool sold) { closeResolved(sold); };
    a.addDocumentLine = [this](const ReceiptItem &item, ReceiptDocument &document) {
        addDocumentLine(item, document);
        return true;
    };
    return a;
}

// --- the receipt's end and the close ---

void ServicePaymentSteps::finishReceipt(bool ok)
{
    if (!arifmetika_.isEnabled())
        return;
    if (!ok) {
        // The close failed: the lines stay, and so does the need to ask.
        arifmetika_.clearStateReceived();
    } else {
        QStringList serviceLines;
        for (const ReceiptItem &item : receipt_.items())
            if (item.section == 2)
                serviceLines.append(item.goods.name);
        const int operation = sale_.operation();
        if (!serviceLines.isEmpty()) {
            // Only a payment whose own return line was printed is settled.
            arifmetika_.clearRefundedPayments(serviceLines);
            if (operation != OT_RETURN && operation != OT_RETURN_CORRECTION)
                arifmetika_.markPaymentsRegistered();
        }
    }
    arifmetika_.onPaymentRegistered(ok);
}

bool ServicePaymentSteps::detourClose()
{
    if (receipt_.receiptType() != RT_SALE || !arifmetika_.isEnabled() || !arifmetika_.hasUncommittedPayments()
        || !receipt_.hasServicePayments())
        return false;
    // The module commits its payments and comes back to the close.
    arifmetika_.closeCheque();
    frame_.window().processEvent(CashController::CE_ENTERARIFMETIKA);
    return true;
}

// The refund the device printed is recorded before anything else: before
// the modules are noted as told, so a stop in between cannot leave the
// payment waiting to be asked about and refunded again, and again on every
// pass, so a restart takes a noted refund as done. Dropping the payments
// whose return lines the receipt holds is the same however often it runs.
void ServicePaymentSteps::recordPrintedRefunds()
{
    if (!arifmetika_.isEnabled())
        return;
    QStringList lines;
    for (const ReceiptItem &item : receipt_.items())
        if (item.section == 2)
            lines.append(item.goods.name);
    if (!lines.isEmpty())
        arifmetika_.clearRefundedPayments(lines);
}

// Sold: the payments the completed close carried are asked about now: the
// service may have committed them while the desk was down. They are marked
// sold first: a stop after the modules were noted as told, before their mark
// reached the file, leaves them unmarked, and the device's count says they
// were sold.
// Not sold: the device holds no sale of the receipt: it stays open, and its
// service lines keep their payments for the next close when the two match.
// Payments of earlier receipts waited for this answer before being asked
// about.
void ServicePaymentSteps::closeResolved(bool sold)
{
    if (!arifmetika_.isEnabled())
        return;
    if (sold)
        arifmetika_.markPaymentsRegistered();
    else
        matchRestoredServiceLines();
    resolveRegisteredServicePayments();
}

void ServicePaymentSteps::addDocumentLine(const ReceiptItem &item, ReceiptDocument &document) const
{
    const QStringList parts = item.goods.name.split(QLatin1Char('\n'));
    const QString operation = parts.value(6);
    const int colon = operation.indexOf(QLatin1String(": "));
    document.addService(ReceiptService(item.registrationTime, item.amount, QStringLiteral("ARIFMETIKA"),
                                       arifmetika_.terminalId(), 2,
                                       colon < 0 ? operation : operation.mid(colon + 2), parts.value(1),
                                       parts.value(2), parts.value(3), parts.value(4), parts.value(5),
                                       parts.value(0)));
}

// --- answers of the module ---

void ServicePaymentSteps::startPrintSlip(const QString &text)
{
    const QString source = QStringLiteral("Cash::startPrintArifmetikaSlip");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    const QString slip = ServiceSlip::text(text, fiscalPrinter_.getMaxLineWidth(), QDateTime::currentDateTime());
    if (!receipt_.printSlips(&fiscalPrinter_, QStringList{slip}, true)) {
        fiscalPrinter_.clearTasks();
        return;
    }
    sale_.setPrinterBusy(true);
    if (!cardSession_.slipRun().start(PrinterRun::WhenReadyToPrint))
        sale_.setPrinterBusy(false);
}

void ServicePaymentSteps::closeCheque()
{
    // The payment's slip may still be printing, and a close started now
    // would fail on its own: the close waits for the printer.
    if (fiscalPrinter_.isRunning()) {
        QTimer::singleShot(kServiceClosePollMs, &arifmetika_, [this] {
            if (arifmetika_.controller().currentStateId() == arifmetika::STATE_CLOSE_CHEQUE)
                closeCheque();
        });
        return;
    }
    const CashCurrency due = receipt_.receiptTotal(0);
    frame_.window().slotCloseArifmetikaCheque(due < CashCurrency() ? CashCurrency() : due);
}

void ServicePaymentSteps::registerServicePayment(const QString &description, const CashCurrency &total,
                                                 bool isRefund)
{
    const QString source = QStringLiteral("Cash::registerServicePayment");
    if (isRefund) {
        if (receiptHoldsItem(description))
            return; // restored with the receipt: this payment's refund is in it already
        if (receiptHoldsOtherThanReturnLines()) {
            // The payment stays registered and is refunded later.
            logMessage(kCategory, LOG_ERRR,
                       QStringLiteral("return line refused, the payment stays registered:\n%1").arg(description),
                       source);
            showRefundWaitsMessage();
            return;
        }
        // A receipt restored from an earlier shift refunds in this one.
        if (receipt_.itemCount() == 0)
            receipt_.setShiftId(shift_.shiftId());
    } else if (!registration_.canRegisterProduct(false, true) || !registration_.preRegisterChecks(true)) {
        refuseServicePayments();
        return;
    }
    ProductMatch product;
    product.goods.code = ReceiptItem::serviceGoodsCode();
    product.goods.name = description;
    product.goods.price = total;
    product.quantity = CashQuantity(1000);
    const int operation = isRefund ? OT_RETURN : OT_SALE;
    logMessage(kCategory, LOG_DEBG,
               QStringLiteral("Call for preRegisterChequeItem from line %6 whith barcode %1 extitem %2 extqty %3 "
                              "chequeOperation %4 manualQty %5")
                   .arg(QString(), product.goods.code, product.quantity.toString())
                   .arg(operation)
                   .arg(0)
                   .arg(__LINE__),
               source);
    // The service-line road of the registration goes by this code.
    registration_.preRegisterChequeItem(product.goods.code, product, product.quantity, operation, false);
}

void ServicePaymentSteps::showRefundWaitsMessage()
{
    // Shown while the dialogue still runs, the message would take the screen
    // from it: its end would be lost and the desk would reopen the service
    // screen behind the message, ask again and refuse again.
    if (refundWaitsMessageQueued_)
        return;
    refundWaitsMessageQueued_ = true;
    QTimer::singleShot(0, &arifmetika_, [this] {
        refundWaitsMessageQueued_ = false;
        frame_.showMessageBox(QStringLiteral("Внимание"),
                              QStringLiteral("Возврат платежей возможен только в пустом чеке. Закройте или "
                                             "аннулируйте текущий чек."),
                              0, {});
    });
}

void ServicePaymentSteps::refuseServicePayments()
{
    const QString text = QStringLiteral("В процессе добавления платежей произошла ошибка. Все платежи будут удалены "
                                        "из чека. Необходимо повторить добавление платежей в чек.");
    logMessage(kCategory, LOG_ERRR, text, QStringLiteral("Cash::registerServicePayment"));
    frame_.showMessageBox(QStringLiteral("Внимание"), text, 2,
                          {{1, false}, {2, true, QString(), QStringLiteral("Отмена")}});
    receipt_.removeServicePaymentItems();
    clearForcedServicePaymentType();
    arifmetika_.onPaymentRegistered(false);
    registration_.refreshChequeView();
}

bool ServicePaymentSteps::receiptHoldsItem(const QString &name) const
{
    for (const ReceiptItem &item : receipt_.items())
        if (item.section == 2 && item.goods.name == name)
            return true;
    return false;
}

bool ServicePaymentSteps::receiptHoldsOtherThanReturnLines() const
{
    QStringList returnLines;
    for (const arifmetika::Payment &p : arifmetika_.payments())
        returnLines.append(p.slipText(arifmetika::Payment::ReturnLine));
    for (const ReceiptItem &item : receipt_.items())
        if (item.section != 2 || !returnLines.contains(item.goods.name))
            return true;
    return false;
}

void ServicePaymentSteps::clearForcedServicePaymentType()
{
    if (receipt_.hasServicePayments())
        return;
    // Goods are taken again once the last service payment is gone.
    receipt_.setSocialState(-1);
    receipt_.setServicePaymentPosition(-1);
}

void ServicePaymentSteps::removeServicePayment(const QString &description)
{
    if (!receipt_.removeServicePaymentItem(description))
        return;
    clearForcedServicePaymentType();
    registration_.refreshChequeView();
    payment_.refreshCloseChequeTotals();
}

void ServicePaymentSteps::matchRestoredServiceLines()
{
    // A close handed to the printer before the stop is decided by the
    // device's answer, and its payments with it.
    if (sale_.closeResolutionPending())
        return;
    QStringList unregistered, returnLines;
    for (const arifmetika::Payment &p : arifmetika_.payments()) {
        returnLines.append(p.slipText(arifmetika::Payment::ReturnLine));
        if (!p.registered)
            unregistered.append(p.slipText(arifmetika::Payment::ReceiptLine));
    }
    QStringList saleLines;
    for (const ReceiptItem &item : receipt_.items())
        if (item.section == 2 && !returnLines.contains(item.goods.name))
            saleLines.append(item.goods.name);
    std::sort(unregistered.begin(), unregistered.end());
    std::sort(saleLines.begin(), saleLines.end());
    // The restored receipt goes to its close only with the payments of its
    // lines; a line without its payment would be paid and never committed.
    if (unregistered != saleLines) {
        if (saleLines.isEmpty())
            arifmetika_.clearPayments();
        else
            refuseServicePayments();
    }
    if (receipt_.hasServicePayments()) {
        // As after their registration: no goods join them.
        receipt_.setServicePaymentPosition(0);
        receipt_.setSocialState(0);
    }
}

void ServicePaymentSteps::resolveServicePaymentsAfterTerminalReply()
{
    if (!arifmetika_.hasRegisteredPayments())
        return;
    // Asked once the service has answered the terminal request, whatever
    // the answer.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(&arifmetika_.client(), &arifmetika::Client::signalGetTerminalInfoFinished, &arifmetika_,
                             [this, once](arifmetika::Client::ErrorType) {
                                 QObject::disconnect(*once);
                                 askAboutRegisteredServicePayments();
                             });
}

void ServicePaymentSteps::resolveRegisteredServicePayments()
{
    if (!arifmetika_.hasRegisteredPayments())
        return;
    if (arifmetika_.client().isBusy()) {
        resolveServicePaymentsAfterTerminalReply();
        return;
    }
    askAboutRegisteredServicePayments();
}

bool ServicePaymentSteps::askAboutRegisteredServicePayments()
{
    // A receipt the printer had at the stop may hold the refund of one of
    // them: nothing is asked before the device says what became of it (its
    // answer asks then).
    if (sale_.closeResolutionPending())
        return false;
    if (arifmetika_.controller().currentStateId() != arifmetika::STATE_PASSIVE)
        return false;
    return arifmetika_.resolveRegisteredPayments();
}

void ServicePaymentSteps::updateTerminalInfo()
{
    frame_.window().setServiceMinimumSum(arifmetika_.minimumSumAmount());
    receipt_.setTerminalInfoText(arifmetika_.terminalInfoText(false));
}

void ServicePaymentSteps::serviceRefund()
{
    // Refunded without the service screen: the check a restart makes found
    // payments whose commit had not finished. Their return lines are in the
    // receipt unless goods kept them out (that is told on its own).
    const bool unseen = frame_.window().currentStateId() != FSM_ARIFMETIKA && receiptHoldsReturnLines();
    payment_.prepareServiceRetClose();
    arifmetika_.onPaymentRegistered(true);
    if (unseen)
        showRefundedAfterStopMessage();
}

bool ServicePaymentSteps::receiptHoldsReturnLines() const
{
    const QVector<arifmetika::Payment> &payments = arifmetika_.payments();
    return !payments.isEmpty() && std::all_of(payments.begin(), payments.end(), [this](const arifmetika::Payment &p) {
        return receiptHoldsItem(p.slipText(arifmetika::Payment::ReturnLine));
    });
}

void ServicePaymentSteps::showRefundedAfterStopMessage()
{
    // After the dialogue's end, like the message of a refund that waits.
    QTimer::singleShot(0, &arifmetika_, [this] {
        frame_.showMessageBox(QStringLiteral("Внимание"),
                              QStringLiteral("Подтверждение платежей не завершилось до остановки кассы. На эти "
                                             "платежи сформирован чек возврата продажи: закройте его."),
                              0, {});
    });
}

void ServicePaymentSteps::enableLogin(bool enable)
{
    arifmetika_.enableLoginInput(enable);
    // No new payment starts while an earlier one is not settled.
    if (enable && arifmetika_.isEnabled())
        askAboutRegisteredServicePayments();
}
