/*
 * Puts the engine behind the interface that the main window calls. The class derives from
 * WindowEngine and overrides its virtual methods, so window code can work against the base class,
 * while the Cash reference given to the constructor is what this object adds as state. The calls
 * range from rights checks, receipt closing and code entry to cash reports, loyalty dialogues and
 * shutdown. The const overrides answer questions about the current state; many of the others start
 * an operation and report its outcome as a bool.
 */
#pragma once

#include "engine/windowengine.h"

// The engine's side of the main window's face: each operation is one of the
// engine's own public ones, under the name the window's actions know it by
// where the engine keeps a second name for the window.
class CashWindowEngine : public WindowEngine
{
    Q_OBJECT

public:
    // A child of the engine, so it goes with it.
    explicit CashWindowEngine(Cash &cash);

    CashControllerEngine *controllerEngine() override;
    // MessageHandler is nested in CashWindow, so the full definition of CashWindow has to be
    // visible through the included header; a forward declaration would not compile.
    void messageClosed(const CashWindow::MessageHandler &exitFunction, bool accepted) override;

    // Const, unlike checkOperationRights, so it can also be asked through a const reference to the
    // engine.
    bool hasOperationRight(int operation) const override;
    bool checkOperationRights(int operation) override;
    bool checkSaleReturnRights() override;
    bool checkReceiptCashier() override;
    bool isFiscalPrinterIdle() const override;
    void showFiscalNotReadyMessage() override;
    bool verifyKktDocnum() override;
    bool canChequeClose() override;
    bool canChequeVoid() override;
    // Two neighbouring bools: swapped arguments compile without a warning, so keep the order
    // checkLoyalty, silent at the call.
    bool canRegisterProduct(bool checkLoyalty, bool silent) override;
    int chequeKind() const override;
    int chequeItemCount() override;
    int cashNumber() const override;
    bool hasNonCashPayment() const override;
    PaymentSet activePaymentSet() const override;
    void preProcessCloseCheque(const PaymentSet &payments) override;
    void prepareReceiptProcessing(const PaymentSet &payments) override;
    bool askSkipPaperCheque() override;
    void offerPromoCards() override;
    void refreshCloseChequeTotals() override;
    void resetPaymentEntry(const QString &text) override;
    void confirmCorrectionCheque() override;
    bool prepareSaleRetClose() override;
    void chooseRefundPayment(int paymentTypeIndex) override;
    bool printSaleReturn(bool byCard) override;
    bool processReceiptVoid() override;
    void refreshChequeView() override;
    void repeatSelectedItem() override;
    void toggleCorrection() override;
    void toggleGoodsCheque() override;
    void toggleSaleRet() override;
    void setCorrectionParams(const QString &text) override;
    bool dispatchCode(const QString &code) override;
    bool productCode(const QString &code, const Currency &price, bool fromScanner) override;
    void manualQuantity(const Quantity &quantity) override;
    void referenceSearch(const QString &text) override;
    // The group is eight bits wide: a larger int is cut on conversion, so 256 would arrive as 0.
    bool setFavoritesGroup(quint8 group) override;
    bool processCardReaderInput(QEvent *event) override;
    bool tryManualLogin(const QString &code) override;
    bool tryScannerLogin(const QString &code) override;
    void slotTobaccoMarkEntered(const QString &mark) override;
    void slotProductMarkEntered(const QString &mark) override;
    void slotMAXAgeVerifyRequest(const QString &id) override;
    void slotAgeApproved() override;
    void printerBeep() override;
    bool openDrawer() override;
    bool processCashIn(const CashCurrency &amount) override;
    bool processCashOut(const CashCurrency &amount) override;
    bool processXreport() override;
    bool processZreport() override;
    bool fetchTaxPassword() const override;
    bool openTerminalFunctions(int operation) override;
    bool canCloseApplication() override;
    int closeApplication() override;
    bool requestApplicationRestart() override;
    bool requestComputerReboot() override;
    bool requestComputerShutdown() override;
    bool rouletteRequested() const override;
    bool newDiscountBarcodeRequested() const override;
    bool loyaltyDialogueDone() const override;
    QString loyaltyPointsCardText() const override;
    void requestRouletteSalePercent() override;
    void requestBarcodeDiscounts() override;
    void requestAvailablePoints() override;
    QString loymaxDiscountText() const override;
    qint64 loymaxBonusAmount() const override;
    void startLoymax() override;
    QString manzanaCardNumber() const override;
    int manzanaModuleState() const override;
    bool manzanaCardConfirmed() const override;
    bool manzanaDialogueDone() const override;
    void startManzana() override;
    bool startManzanaReturn() override;
    bool startServicePaymentDialog(const CashCurrency &given) override;

private:
    // Not owned. Qt deletes child objects in the parent's QObject destructor, when the derived
    // part of the parent is already gone, so a destructor added here must not use this reference.
    // Being a reference, it also lets the const overrides call non-const operations of the engine.
    Cash &cash_;
};
