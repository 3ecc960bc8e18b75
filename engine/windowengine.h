#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "engine/cashwindow.h"
#include "receipt/paymentset.h"

#include <QObject>
#include <QString>

class Cash;
class CashControllerEngine;
class QEvent;

// What the main window asks of the engine, and no more: its actions'
// checks and steps, the answers of its screens, the message's exit
// function. The engine hands out the one object behind it; it goes with the
// engine, so a window holding it in a QPointer sees the engine go.
class WindowEngine : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The object the engine hands out, or null without an engine.
    static WindowEngine *of(Cash *cash);

    // The engine as the window's screen state machine drives it.
    virtual CashControllerEngine *controllerEngine() = 0;

    // The message screen was left: its exit function gets the answer; a
    // message without one asks the printer status and, when accepted,
    // retries the pending registration.
    virtual void messageClosed(const CashWindow::MessageHandler &exitFunction, bool accepted) = 0;

    // Rights and checks.
    virtual bool hasOperationRight(int operation) const = 0;
    virtual bool checkOperationRights(int operation) = 0;
    virtual bool checkSaleReturnRights() = 0;
    virtual bool checkReceiptCashier() = 0;
    virtual bool isFiscalPrinterIdle() const = 0;
    virtual void showFiscalNotReadyMessage() = 0;
    virtual bool verifyKktDocnum() = 0;
    virtual bool canChequeClose() = 0;
    virtual bool canChequeVoid() = 0;
    virtual bool canRegisterProduct(bool checkLoyalty, bool silent) = 0;

    // The receipt.
    virtual int chequeKind() const = 0;
    virtual int chequeItemCount() = 0;
    virtual int cashNumber() const = 0;
    virtual bool hasNonCashPayment() const = 0;
    virtual PaymentSet activePaymentSet() const = 0;
    virtual void preProcessCloseCheque(const PaymentSet &payments) = 0;
    virtual void prepareReceiptProcessing(const PaymentSet &payments) = 0;
    virtual bool askSkipPaperCheque() = 0;
    virtual void offerPromoCards() = 0;
    virtual void refreshCloseChequeTotals() = 0;
    virtual void resetPaymentEntry(const QString &text) = 0;
    virtual void confirmCorrectionCheque() = 0;
    virtual bool prepareSaleRetClose() = 0;
    virtual void chooseRefundPayment(int paymentTypeIndex) = 0;
    virtual bool printSaleReturn(bool byCard) = 0;
    virtual bool processReceiptVoid() = 0;
    virtual void refreshChequeView() = 0;
    virtual void repeatSelectedItem() = 0;
    virtual void toggleCorrection() = 0;
    virtual void toggleGoodsCheque() = 0;
    virtual void toggleSaleRet() = 0;
    virtual void setCorrectionParams(const QString &text) = 0;

    // Entry from the screens.
    virtual bool dispatchCode(const QString &code) = 0;
    virtual bool productCode(const QString &code, const Currency &price, bool fromScanner) = 0;
    virtual void manualQuantity(const Quantity &quantity) = 0;
    virtual void referenceSearch(const QString &text) = 0;
    virtual bool setFavoritesGroup(quint8 group) = 0;
    virtual bool processCardReaderInput(QEvent *event) = 0;
    virtual bool tryManualLogin(const QString &code) = 0;
    virtual bool tryScannerLogin(const QString &code) = 0;
    virtual void slotTobaccoMarkEntered(const QString &mark) = 0;
    virtual void slotProductMarkEntered(const QString &mark) = 0;
    virtual void slotMAXAgeVerifyRequest(const QString &id) = 0;
    virtual void slotAgeApproved() = 0;

    // The printer, the drawer, the shift.
    virtual void printerBeep() = 0;
    virtual bool openDrawer() = 0;
    virtual bool processCashIn(const CashCurrency &amount) = 0;
    virtual bool processCashOut(const CashCurrency &amount) = 0;
    virtual bool processXreport() = 0;
    virtual bool processZreport() = 0;
    virtual bool fetchTaxPassword() const = 0;
    virtual bool openTerminalFunctions(int operation) = 0;

    // The program and the computer.
    // No card operation runs that the end would leave behind; else the
    // cashier is told why.
    virtual bool canCloseApplication() = 0;
    virtual int closeApplication() = 0;
    virtual bool requestApplicationRestart() = 0;
    virtual bool requestComputerReboot() = 0;
    virtual bool requestComputerShutdown() = 0;

    // Loyalty, Loymax, Manzana and service payments.
    virtual bool rouletteRequested() const = 0;
    virtual bool newDiscountBarcodeRequested() const = 0;
    virtual bool loyaltyDialogueDone() const = 0;
    virtual QString loyaltyPointsCardText() const = 0;
    virtual void requestRouletteSalePercent() = 0;
    virtual void requestBarcodeDiscounts() = 0;
    virtual void requestAvailablePoints() = 0;
    virtual QString loymaxDiscountText() const = 0;
    virtual qint64 loymaxBonusAmount() const = 0;
    virtual void startLoymax() = 0;
    virtual QString manzanaCardNumber() const = 0;
    virtual int manzanaModuleState() const = 0;
    virtual bool manzanaCardConfirmed() const = 0;
    virtual bool manzanaDialogueDone() const = 0;
    virtual void startManzana() = 0;
    virtual bool startManzanaReturn() = 0;
    virtual bool startServicePaymentDialog(const CashCurrency &given) = 0;
};
