#pragma once

#include "cashcontrol/cashcontrol.h"
#include "core/cashcurrency.h"
#include "engine/printerrun.h"
#include "engine/printerstatus.h"
#include "receipt/counteddocumentrecord.h"
#include "receipt/paymentset.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>

class CardPayment;
class CardSession;
class CashModeGuard;
class ConfigFile;
class DataActivation;
class DeskFrame;
class FiscalPrinter;
class LineDisplayHolder;
class Login;
class ModuleHooks;
class QObject;
class Receipt;
class ReceiptBooking;
class Registration;
class SaleRestrictionStore;
class SaleState;
class SalesStorage;
class Shift;
class ShiftDocNumber;
class ShiftReports;
namespace exchange {
class Module;
}

// The close of a receipt: the checks before it, the hand-over to the
// printer, the booking once the device registered the receipt, the
// reconciliation of a close a stop interrupted, and the void of a receipt.
class ReceiptClose
{
public:
    // The desk's devices, stores and feeds the close works on.
    struct Desk
    {
        CashControl &cashControl;
        LineDisplayHolder &lineDisplay;
        SaleRestrictionStore &saleRestrictions;
        exchange::Module &exchange;
        CashModeGuard &modeGuard;
        SalesStorage &salesStorage;
        CardPayment &cardPayment;
        Shift &shift;
        ShiftDocNumber &docNumber;
        PrinterStatus &printerStatus;
    };
    // The other areas the close hands work to, and the card session it
    // waits on.
    struct Areas
    {
        Registration &registration;
        CardSession &cardSession;
        ReceiptBooking &booking;
        ShiftReports &shiftReports;
        DataActivation &dataActivation;
        ModuleHooks &moduleHooks;
    };
    // engine: the context of the printer connections the void makes.
    ReceiptClose(QObject &engine, DeskFrame &frame, SaleState &sale, Receipt &receipt, Login &login,
                 FiscalPrinter &fiscalPrinter, const Desk &desk, const Areas &areas);
    // Told when the receipt handed to the printer took the payments the
    // payment entry holds.
    void setPaymentsTakenListener(std::function<void()> listener) { paymentsTaken_ = std::move(listener); }

    // --- before the close ---
    bool canChequeClose();
    bool askSkipPaperCheque();
    void answerPaperReceiptQuestion(bool accepted);
    void toggleGoodsCheque();
    void showTotalOnCustomerDisplay();
    void showChangeOnCustomerDisplay(const PaymentSet &payments);
    void showSaleReturnTotalOnDisplay(const PaymentSet &payments);

    // --- the close and its booking ---
    void preProcessCloseCheque(const PaymentSet &payments);
    void processCloseCheque(const PaymentSet &payments);
    void finishCloseCheque(int errors);
    void endReceiptDone();
    void processingRecEnd();
    // fromPrinter: the device has just closed it (the window is told).
    void bookClosedReceipt(bool fromPrinter = false, bool noCash = false);
    // Device counter at the hand-over of a close, read back after a restart.
    void resolveInterruptedClose();
    // The close's part in the printer's status: the close a stop interrupted
    // is resolved at each answer, and the void that falls back to software
    // takes the not-ready message.
    PrinterStatus::Listener printerStatusListener();
    // The void noted before a stop is resolved at each answer, after the
    // shift's other noted documents.
    PrinterStatus::Listener countedVoidListener();
    // The receipt whose close failed on the printer was counted by the
    // register all the same (known at once on ESC/POS).
    bool isCloseCountedByDevice() const;
    // Books a receipt the register counted without the printer's end of it;
    // on ESC/POS prints its copy. The cashier is told, with the change, on
    // ESC/POS and wherever the close ran in this run.
    void bookCountedReceipt();
    // The message of a booking done before the window came.
    void showHeldMessage();
    // The close failed on a device that tells only at its next status
    // answer whether it counted the receipt.
    bool waitsForDeviceAnswer() const;
    // The failure's text waits for that answer: shown as not printed when
    // the device did not count the receipt, dropped when it did.
    void holdFailureUntilAnswer(const QString &text);
    // Shows the held failure, if any; true when it did.
    bool showHeldFailure();
    void slotDeviceCancelDone(int errors);
    void reportReceiptMarks(bool afterVoid);
    void slotSetCustomerAddress(const QString &address);

    // --- receipt void ---
    // A void the device counted before a stop: the restored receipt ends
    // as voided, booked once.
    void bookCountedVoid(const CountedDocumentRecord::Entry &noted);
    // The device answered: a noted void it counted is booked, one it did
    // not is dropped; nothing while the void's own list runs.
    void resolveCountedVoid();
    bool isVoidRunning() const { return voidRun_.isWaiting(); }
    bool canChequeVoid();
    void confirmVoidAnswer(int answer);
    bool processReceiptVoid();
    // A device failure during the fiscal void: the receipt stays.
    void endFiscalVoidOnFailure();
    void cancelReceiptDone();
    void slotReceiptAutoVoid();
    void slotAnnulationFiscalError(const QString &message);
    void slotAnnulationFiscalError(const QString &message, int error);
    void finishChequeVoid(int errors);
    void slotClearCheque(int error);

    const PaymentSet &closePayments() const { return closePayments_; }
    // A correction loaded from a stored receipt brings the payments it closes with.
    PaymentSet &closePayments() { return closePayments_; }
    QStringList goodsChequeHeader() const { return goodsChequeHeader_; }
    QList<QStringList> customerInn() const { return customerInn_; }
    // While a fiscal void runs with the fall-back right, the printer's
    // not-ready message leads to the software void (slotAnnulationFiscalError)
    // instead of the standard message.
    bool takesNotReadyMessage() const { return voidFallBack_; }

    // --- start-up ---
    // CHEQUE/AlwaysSoftVoid.
    void readVoidSettings(ConfigFile &config);
    // CHEQUE/RetBackChequeOnReceiptPrint.
    void readAfterCloseSettings(ConfigFile &config);
    // CHEQUE/GoodsChequeHeader1..6, the empty ones dropped.
    void readGoodsChequeHeader(ConfigFile &config);
    // The CUSTOMER_INN section.
    void readCustomerInn(ConfigFile &config);
    // The restored receipt's close, when a stop interrupted it: one the
    // device may hold waits for its answer, one it ended is booked now.
    void resumeInterruptedClose();

private:
    unsigned nextFiscalDocNumber() const;
    void sendCloseFeed();
    void sendVoidFeed();
    // True when the software void was booked.
    bool startCashReceiptVoid();
    bool processCashReceiptVoid();
    // True when the void was booked (document, number, receipt reset).
    bool processingRecVoid(bool cashVoid);
    void endCashReceiptVoid(bool booked);
    // While a fiscal void runs with the fall-back right, the not-ready
    // message leads to the software void instead of the standard message.
    void replaceNotReadyConnection();
    void restoreNotReadyConnection();
    // The modules learn once that the receipt ended well, be it now or
    // after a restart completed its close.
    void handReceiptToModules();
    // The card slips that came first are out: the close goes on.
    void closeAfterCardSlips();

    QObject &engine_;
    DeskFrame &frame_;
    SaleState &sale_;
    Receipt &receipt_;
    Login &login_;
    FiscalPrinter &fiscalPrinter_;
    CashControl &cashControl_;
    LineDisplayHolder &lineDisplay_;
    SaleRestrictionStore &saleRestrictions_;
    exchange::Module &exchange_;
    CashModeGuard &modeGuard_;
    SalesStorage &salesStorage_;
    CardPayment &cardPayment_;
    Shift &shift_;
    ShiftDocNumber &docNumber_;
    PrinterStatus &printerStatus_;
    Registration &registration_;
    CardSession &cardSession_;
    ReceiptBooking &booking_;
    ShiftReports &shiftReports_;
    DataActivation &dataActivation_;
    ModuleHooks &moduleHooks_;

    QStringList goodsChequeHeader_;
    bool alwaysSoftVoid_ = false;
    bool retBackChequeOnReceiptPrint_ = false;
    bool useCustomerInn_ = false;
    QList<QStringList> customerInn_;
    PaymentSet closePayments_;
    // The close events of the receipt handed to the printer, sent once the
    // device confirmed the fiscal document.
    struct CloseFeed
    {
        bool pending = false;
        bool sale = true;
        CashCurrency cash;
        CashCurrency due;
        CashCurrency change;
        CashCurrency nonCash;
        CashControl::Context context;
        QString receiptUuid;
    };
    CloseFeed closeFeed_;
    // The void event, taken when the fiscal void started.
    struct VoidFeed
    {
        bool pending = false;
        CashCurrency due;
        CashControl::Context context;
    };
    VoidFeed voidFeed_;
    bool voidFallBack_ = false;
    QMetaObject::Connection voidErrorConnection_;
    // A receipt whose close was handed to the printer before a restart or a
    // failure waits for the device's answer before anything else is done.
    bool closeAfterResolution_ = false;
    QString resolvedOpenReceipt_;
    bool printGoodsCheque_ = false;
    // The copy of a receipt booked without its printed end.
    enum class BookingCopy { None, Wanted, Queued };
    BookingCopy bookingCopy_ = BookingCopy::None;
    QString heldMessage_;
    QString heldFailure_;
    std::function<void()> paymentsTaken_;

    PrinterRun closeRun_{fiscalPrinter_, [this](int errors) { finishCloseCheque(errors); }};
    PrinterRun deviceCancelRun_{fiscalPrinter_, [this](int errors) { slotDeviceCancelDone(errors); }};
    PrinterRun voidRun_{fiscalPrinter_, [this](int errors) { finishChequeVoid(errors); }};
};
