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
class CardSession;
class ConfigFile;
class DeskFrame;
class CashControl;
class DocumentStorage;
class FiscalPrinter;
class DocQueryController;
class Login;
class QObject;
class PrinterStatus;
class Receipt;
class ReceiptClose;
class Registration;
class ReturnedGoods;
class SaleState;
class Shift;
class ShiftDocNumber;
class ModuleHooks;

// Payment entry of the close screen and the bank-card operations of a
// receipt (payment, refund, the terminal's screens), and the other roads
// of returns and corrections: the mode toggles and the cash readings
// before a return is closed. The card session it starts the operations in
// (their mode, terminal, approval and slips) is the desk's CardSession.
class PaymentEntry
{
public:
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
                 FiscalPrinter &fiscalPrinter, CardPayment &cardPayment, CardSession &cardSession,
                 CashControl &cashControl, Registration &registration, ReceiptClose &close, PrinterStatus &printerStatus,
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
    // What the cashier is told when an operation did not start on the
    // terminal: that it is busy with an earlier one, or otherwise.
    QString cardStartFailureText(int terminal, const QString &otherwise) const;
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

    const ChangeCheck &changeCheck() const { return changeCheck_; }
    CashCurrency cashPaymentMax() const { return cashPaymentMax_; }
    // The receipt handed to the printer took the payments entered.
    void clearPaymentEntry() { paymentEntry_.clear(); }

    // --- settings, read at start-up ---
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
    CardSession &cardSession_;
    CashControl &cashControl_;
    Registration &registration_;
    ReceiptClose &close_;
    PrinterStatus &printerStatus_;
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

    PrinterRun saleRetCashRun_{fiscalPrinter_, [this](int errors) { finishPrepareSaleRetClose(errors); }};
    PrinterRun serviceRetCashRun_{fiscalPrinter_, [this](int errors) { finishPrepareServiceRetClose(errors); }};
};
