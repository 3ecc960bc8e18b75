#pragma once

#include "cardpayment/scrnparams.h"
#include "core/cashcurrency.h"
#include "engine/changecheck.h"
#include "engine/printerrun.h"
#include "receipt/paymentset.h"
#include "receipt/goodscatalogue.h"
#include "reportsystem/docfacility.h"
#include "reportsystem/fields/docreceiptitem.h"

#include <QString>
#include <QVector>

class CardPayment;
class ConfigFile;
class DeskFrame;
class CashControl;
class DocumentStorage;
class FiscalPrinter;
class DocQueryController;
class Login;
class QObject;
class Receipt;
class ReceiptClose;
class Registration;
class ReturnedGoods;
class SaleState;
class Shift;
class ShiftDocNumber;
class ShiftReports;
class ModuleHooks;

// Payment entry of the close screen and the bank-card operations of a
// receipt (payment, refund, the terminal's screens and slips), and the
// other roads of returns and corrections: the mode toggles and the cash
// readings before a return is closed.
class PaymentEntry
{
public:
    // What the running terminal operation is.
    enum CardOperationMode { MD_PASSIVE = 0, MD_PAYMENT = 1, MD_REFUND = 2, MD_VOID = 3, MD_SERVICE = 4, MD_CLOSEDAY = 5 };

    // What the returns and corrections load from and reset.
    struct Documents
    {
        DocQueryController &query;
        DocumentStorage &storage;
        ReturnedGoods &returnedGoods;
        GoodsCatalogue &catalogue;
        Shift &shift;
        ShiftDocNumber &docNumber;
    };
    // engine: the context of the timers. login: the rights, and the end of
    // correction mode with the receipt's cashier back.
    PaymentEntry(QObject &engine, DeskFrame &frame, SaleState &sale, Receipt &receipt, Login &login,
                 FiscalPrinter &fiscalPrinter, CardPayment &cardPayment, CashControl &cashControl,
                 Registration &registration, ReceiptClose &close, ShiftReports &shiftReports,
                 const Documents &documents, ModuleHooks &moduleHooks);

    // --- payment entry and card payment ---
    void refreshCloseChequeTotals();
    void resetPaymentEntry(const QString &text);
    void prepareReceiptProcessing(const PaymentSet &payments);
    void recProcessingMessageExit(bool accepted);
    void testCardpayment(const PaymentSet &payments);
    void slotCardPaymentFinished();
    void dispatchCardPayOperation();
    void finishCardPayment();
    void startPrintCardSlip();
    void slotPayWidgetFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign);
    void finishPrintNonFiscalDoc(int errors);
    // Queues the terminal's slips and starts them; false when they could
    // not be queued or printed (the operation has then been dealt with).
    // intoReceipt: the first may go into the receipt (CHEQUE/EmbeddedPaymentSlip).
    bool printCardSlips(const QStringList &slips, bool intoReceipt);
    // The slips of the receipt's card operation that are still to print.
    // An approval restored after a stop asks the terminal of its card
    // type, which keeps them only if it stores them (the gateway does).
    enum class SlipsLeft { None, ToPrint, LostAtStop };
    SlipsLeft slipsToPrint(QStringList &slips);
    // Tells the cashier once a receipt that its approval's slip was lost.
    void tellSlipLost();
    // Does a card operation run: the one question the payments, the close,
    // the void and the exit ask (each engine's time limit ends it).
    bool cardOperationRuns() const;
    // What the cashier is told when an operation did not start on the
    // terminal: that it is busy with an earlier one, or otherwise.
    QString cardStartFailureText(int terminal, const QString &otherwise) const;
    // While a card operation runs every other payment, the close, the void
    // and the exit are refused with the cashier told why: true when refused.
    bool refuseWhileCardOperationRuns();
    // The terminal approved what the desk had ended as unanswered.
    void showLateApproval(const QString &text);
    void slotApprovedOperation(int amount);
    bool slotSetExtScreen(const ScrnParams &params);
    void slotHideExtScreen();
    // The payment terminal's service functions; needs right 7.
    bool openTerminalFunctions(int operation);

    // --- card refund and sale-return print ---
    bool processCardRefund(int paymentType);
    // --- receipts from stored documents and the sale-return close ---
    void loadReceiptRefund(int operation);
    void loadReceiptCorrection(int operation);
    void loadReceiptNonFiscal(int operation);
    void chooseRefundPayment(int paymentTypeIndex);
    bool prepareSaleRetClose();
    void confirmCorrectionCheque();
    // How long the printer restart after the day close is waited for.
    void setPrinterRestartWait(int ms) { restartWaitMs_ = ms; }
    void finishCardRefund();
    void closeCardRefundedReturn();
    bool printSaleReturn(bool byCard);

    // --- returns and corrections ---
    void slotLoadDocument(DocFacility::DocOperation operation);
    void toggleSaleRet();
    void toggleCorrection();
    bool prepareServiceRetClose();
    void finishPrepareServiceRetClose(int errors);
    void finishPrepareSaleRetClose(int errors);
    void finishCorrectionCheque(int errors);

    int cardOperationMode() const { return cardOperationMode_; }
    void setCardOperationMode(int mode) { cardOperationMode_ = mode; }
    // The terminal a service function or the day close runs on, recorded
    // before it starts, so the dialogue answers reach it.
    void setCardTerminal(int terminal) { cardTerminal_ = terminal; }
    bool payJournalUploadOnZreport() const { return payJournalUploadOnZreport_; }
    int cardTerminal() const { return cardTerminal_; }
    const ChangeCheck &changeCheck() const { return changeCheck_; }
    CashCurrency cashPaymentMax() const { return cashPaymentMax_; }
    // The receipt handed to the printer took the payments entered.
    void clearPaymentEntry() { paymentEntry_.clear(); }
    // The receipt is booked: the next one starts without a card approval.
    void clearCardApproval() { cardApprovedInReceipt_ = false; }
    // The printing of slips (the terminal's and the service payments'),
    // ended by finishPrintNonFiscalDoc.
    PrinterRun &slipRun() { return nonFiscalDocRun_; }

    // The close is asked for unless a card operation runs.
    void closeUnlessCardOperationRuns(const PaymentSet &payments);
    bool cardApprovedInReceipt() const { return cardApprovedInReceipt_; }

    // --- settings, read at start-up, each at its step ---
    // The card terminals (CARDPAYMENT sections, read by the facade) and,
    // with at least one, CASH/PayJournalUploadOnZreport; true when there is
    // one, so the engine's slots are connected to the facade.
    bool readCardTerminals(ConfigFile &config);
    // CASH/ChangeRatio, ChangeLimit and CashPaymentMax.
    void readPaymentChecks(ConfigFile &config);

private:

    void failCardStart(const QString &message);

    QObject &engine_;
    DeskFrame &frame_;
    SaleState &sale_;
    Receipt &receipt_;
    Login &login_;
    FiscalPrinter &fiscalPrinter_;
    CardPayment &cardPayment_;
    CashControl &cashControl_;
    Registration &registration_;
    ReceiptClose &close_;
    ShiftReports &shiftReports_;
    Documents documents_;
    ModuleHooks &moduleHooks_;

    CashCurrency cashPaymentMax_;
    ChangeCheck changeCheck_;
    PaymentSet paymentEntry_;

    // A stored line made ready for registration: its goods and the code.
    struct LoadedLine
    {
        ProductMatch product;
        QString code;
    };
    LoadedLine buildLoadedLine(const DocReceiptItem &line, int format) const;
    bool registerLoadedLine(const LoadedLine &line, const CashQuantity &quantity, int operation,
                            const DocReceiptItem &stored);
    void finishLoad(int receiptType);
    // The slips are out (or none had to be): the day close's restart, then
    // the end of the operation.
    void slipsPrinted();
    // The end of a printed slip: progress off, the card engine told.
    void endNonFiscalDoc();
    int restartWaitMs_ = 30000;
    bool payJournalUploadOnZreport_ = false;
    int cardOperationMode_ = MD_PASSIVE;
    // The terminal of the card operation the engine started.
    int cardTerminal_ = 0;
    // The non-cash part of this receipt was approved by a terminal.
    bool cardApprovedInReceipt_ = false;
    // The receipt whose lost slip the cashier was told of.
    QString slipLossTold_;

    PrinterRun nonFiscalDocRun_{fiscalPrinter_, [this](int errors) { finishPrintNonFiscalDoc(errors); }};
    PrinterRun saleRetCashRun_{fiscalPrinter_, [this](int errors) { finishPrepareSaleRetClose(errors); }};
    PrinterRun serviceRetCashRun_{fiscalPrinter_, [this](int errors) { finishPrepareServiceRetClose(errors); }};
};
