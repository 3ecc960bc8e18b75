/*
 * Stands in for the main window with empty bodies and fixed answers, so callers such as
 * DeviceInput and Login can use the window reference without testing for null. Nothing is stored:
 * a value, model or pointer handed over here is dropped and is not passed on to a window attached
 * later. Requests that return a bool answer false, and the current screen is reported as the login
 * screen. A new pure virtual method in CashWindow needs an override here too, or this class
 * becomes abstract and can no longer be created.
 */
#pragma once

#include "core/cashstateid.h"
#include "engine/cashwindow.h"

// The window the engine talks to before the main window is attached (and
// after it is gone): it shows nothing, opens no screen and reports the login
// screen, so every request behaves as with no window at all.
class InertWindow : public CashWindow
{
    Q_OBJECT

public:
    using CashWindow::CashWindow;

    void setMsgButton(int, bool, const QString &, const QString &) override {}
    // The handler is dropped without being called, so work that a caller places in it does not run
    // while this window is in use.
    void setMsgMessage(const QString &, const QString &, int, MessageHandler) override {}
    void messageExitRequest() override {}
    bool processEvent(int) override { return false; }
    // DeviceInput passes this value to the module hooks with each card, so a swipe without a main
    // window is reported as made on the login screen.
    int currentStateId() const override { return FSM_LOGIN; }
    bool isItemEntryScreen() const override { return false; }
    void restartIddleTimer() override {}
    // Refuses every code, which is why Login::externalAuth asks hasWindow() first and without a
    // window checks the token itself.
    bool tryLogin(const QString &, int) override { return false; }
    // Login::externalAuth calls this after any successful log-in, also one made without a window,
    // so it has to accept the call quietly.
    void setExternalAuthMode() override {}
    void setRestrictionScannerData(const QString &) override {}
    void setDocIdScannerData(const QString &) override {}
    void setGiftCardValue(const QString &) override {}
    void setTobaccoScannerData(const QString &) override {}
    void setProductMarkScannerData(const QString &) override {}
    void setAgeRestrictScannerData(const QString &) override {}
    void showRestrictionMsg(int, const QString &, int) override {}
    void showAgeVerify(const QString &) override {}
    void MAXAgeVerifyResponce(bool) override {}
    void showTobaccoMarkInput() override {}
    void showProductMarkInput(const QString &, const QString &) override {}
    void setReturnPriceSource(const GoodsRecord &) override {}
    // False tells the caller that no price source was taken; the goods record is not kept.
    bool setSalePriceSource(const GoodsRecord &) override { return false; }
    void enterMarkCheck() override {}
    void exitMarkCheck() override {}
    void setReferenceSearchResult(int, const CashQuantity &) override {}
    void initReference(int, const CashCurrency &) override {}
    bool setFavoritesList(const QList<QPair<QString, QString>> &) override { return false; }
    void scrollChequeToLastItem() override {}
    void refreshChequeLayout() override {}
    // Called by DeviceInput after each completed swipe, with no check for a window.
    void clearChequeInput() override {}
    void clearChequeFooter() override {}
    void setChequeEditValidateInput(bool) override {}
    void setChequeEditValidatorPattern(const QSet<QString> &) override {}
    void addChequeEditValidatorPattern(const QString &) override {}
    void loadChequeCatalog(PictureStore *, GoodsCatalogue *) override {}
    void setPaymentSums(const CashCurrency &, const CashCurrency &, const CashCurrency &, int) override {}
    void clearPaymentEntry() override {}
    void resetPaymentEntry(const QString &) override {}
    void setCloseChequeLocked(bool) override {}
    void setCardTerminalInfo(int) override {}
    void setServiceMinimumSum(const CashCurrency &) override {}
    void closeChequeFinished() override {}
    void setRefundChoice(const CashCurrency &, const QString &, int) override {}
    void addRefundPayment(int, const QString &) override {}
    // No control widget is ever opened here, so opening and quitting both answer false.
    bool setExternalControlWidget(const ScrnParams &) override { return false; }
    bool quitExternalControlWidget() override { return false; }
    void addTerminalFunctionsItem(bool) override {}
    void setStatusPrintGoods(bool) override {}
    void setVersionLabel(const QString &) override {}
    void setStatusToolTip(const QString &) override {}
    void showCashBusy() override {}
    void hideCashBusy() override {}
    // The models and mappers are neither stored nor connected, and no ownership is taken; whoever
    // made them still has to manage them.
    void setChequeModels(QAbstractItemModel *, QItemSelectionModel *, QDataWidgetMapper *, QDataWidgetMapper *,
                         QDataWidgetMapper *) override
    {
    }
    void setChequeFontSize(int) override {}
    void setReferenceModel(QAbstractItemModel *, ReferenceProxyModel *) override {}
    void setRestrictionInputEnabled(bool) override {}
    void setRestrictionAuthCodes(AuthCodeTable *) override {}
    void setIdleTimeout(int) override {}
    void setDocumentQuery(DocQueryController *) override {}
    void setDocChooserValidatorPattern(const QSet<QString> &) override {}
    void setEgaisModule(egais::Module *) override {}
    void setVelmoraClient(VelmoraClient *) override {}
    void addArifmetikaScreen() override {}
    void addManzanaScreen() override {}
    void addLoyaltyScreen() override {}
    void addLoymaxScreen() override {}
    void addSupraScreen() override {}

public slots:
    // The slots are empty as well, so a signal connected to this window arrives without any
    // effect. Whoever emits it need not know which kind of window is attached.
    void setChequeFooterVisible(bool, bool) override {}
    void setChequeVerticalHeaderVisible(bool) override {}
    void setReferenceFooterVisible(bool, bool) override {}
    void setRefVerticalHeaderVisible(bool) override {}
    void setReferenceEnable(bool) override {}
    void slotFinishArifmetikaProcess(bool) override {}
    void slotCloseArifmetikaCheque(const Currency &) override {}
    void slotFinishManzanaProcess() override {}
    void slotFinishLoyaltyProcess(bool) override {}
    void slotLoymaxCancel() override {}
    void slotSupraCancel() override {}
    void slotEgaisDocumentRequestFinished(bool, const QString &) override {}
    void slotEgaisCancelRequestFinished(bool, const QString &) override {}
    void velmoraRequestFinished() override {}
    void velmoraSendDocumentFinished() override {}
    void ageApprovedSlot() override {}
    void MAXAgeVerifyRequest(const QString &) override {}
    void setStatusTopText(const QString &, int) override {}
    void setStatusBottomText(const QString &, int) override {}
    // Range and value are both ignored, so a long task can report its progress in any order and
    // with any numbers.
    void setProgressRange(int, int) override {}
    void setProgressValue(int) override {}
};
