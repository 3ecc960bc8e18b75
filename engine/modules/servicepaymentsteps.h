#pragma once

#include "core/cashcurrency.h"
#include "engine/modulehooks.h"

#include <QString>

class ConfigFile;
class DeskFrame;
class FiscalPrinter;
class CardSession;
class PaymentEntry;
class Receipt;
class ReceiptDocument;
class ReceiptItem;
class Registration;
class SaleState;
class Shift;
namespace arifmetika {
class Module;
}

// The engine's side of the service-payments module: the payments it turns
// into receipt lines and takes out again, its slips, the close it pays,
// the terminal data for the closing screen, and the payments a stop left
// registered.
class ServicePaymentSteps
{
public:
    ServicePaymentSteps(DeskFrame &frame, SaleState &sale, Receipt &receipt, FiscalPrinter &fiscalPrinter,
                        arifmetika::Module &arifmetika, Registration &registration, PaymentEntry &payment,
                        CardSession &cardSession, const Shift &shift, ModuleHooks &hooks);

    // The module's section, read at its start-up step when it is enabled.
    void readSettings(ConfigFile &config);
    // The module's switch, read first: its section is read only when it is on.
    bool readSwitch(ConfigFile &config);
    ModuleHooks::Adapter hookAdapter();

    // --- answers of the module ---
    void registerServicePayment(const QString &description, const CashCurrency &total, bool isRefund);
    void removeServicePayment(const QString &description);
    void startPrintSlip(const QString &text);
    void closeCheque();
    void updateTerminalInfo();
    // The service refunds a payment: the printer's cash is read first.
    void serviceRefund();
    // The screen's login input follows the screen; entering it asks about
    // the payments a closed receipt left registered.
    void enableLogin(bool enable);

private:
    DeskFrame &frame_;
    SaleState &sale_;
    Receipt &receipt_;
    FiscalPrinter &fiscalPrinter_;
    arifmetika::Module &arifmetika_;
    Registration &registration_;
    PaymentEntry &payment_;
    CardSession &cardSession_;
    const Shift &shift_;
    ModuleHooks &hooks_;
    bool refundWaitsMessageQueued_ = false;

    void refuseServicePayments();
    bool receiptHoldsItem(const QString &name) const;
    bool receiptHoldsOtherThanReturnLines() const;
    // Every payment's return line is in the receipt.
    bool receiptHoldsReturnLines() const;
    void showRefundedAfterStopMessage();
    // Shown once the refund's dialogue has ended, over the receipt screen.
    void showRefundWaitsMessage();
    void clearForcedServicePaymentType();
    // Start-up: the restored receipt keeps only the service lines whose
    // payments wait for its close.
    void matchRestoredServiceLines();
    // Start-up: the payments a closed receipt left registered are asked
    // about once the service has answered the terminal request.
    void resolveServicePaymentsAfterTerminalReply();
    // Asks about the registered payments now, or after the terminal reply
    // while the start-up's terminal request runs.
    void resolveRegisteredServicePayments();
    // False when nothing was asked (none registered, a close is being
    // settled, or the dialogue is busy).
    bool askAboutRegisteredServicePayments();
    // The receipt ended: the payments of its lines are settled.
    void finishReceipt(bool ok);
    // The refund the device printed is recorded before anything else.
    void recordPrintedRefunds();
    void closeResolved(bool sold);
    bool detourClose();
    // The document's entry of a service line.
    void addDocumentLine(const ReceiptItem &item, ReceiptDocument &document) const;
};
