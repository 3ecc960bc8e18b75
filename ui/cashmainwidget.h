#pragma once

#include "core/cashcontroller.h"
#include "core/cashcontrollerwindow.h"
#include "engine/cash.h"
#include "engine/cashwindow.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QStackedWidget;

// The main window: the cashier's screens in one stack.
class CashMainWidget : public CashWindow, public CashControllerWindow
{
    Q_OBJECT

public:
    explicit CashMainWidget(const QString &cashMode, QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CashMainWidget() override;

    void setCash(Cash *cash);
    Cash *cash() const { return m_cash; }
    QString cashMode() const { return m_cashMode; }

    QWidget *arifmetikaWidget() const { return m_arifmetikaWidget; }
    QWidget *manzanaWidget() const { return m_manzanaWidget; }
    QWidget *loyaltyWidget() const { return m_loyaltyWidget; }
    QWidget *loymaxWidget() const { return m_loymaxWidget; }
    QWidget *supraWidget() const { return m_supraWidget; }

    // Index of the screen on top of the stack.
    int currentIndex() const;
    // Readies the screen at that index for input.
    void enterScreen(int index);

    QString denialText() const;

    // Feeds one event to the screen state machine; true when it was taken.
    bool processEvent(int eventId);
    CashController *controller() const { return m_controller; }

    int currentStateId() const override;
    bool isExternalAuthMode() const override { return m_externalAuthMode; }
    void messageExit() override;
    void resetDocumentSearch() override;

    // The engine's window interface.
    void setMsgButton(int button, bool visible, const QString &key, const QString &label) override;
    void setMsgMessage(const QString &title, const QString &text, int mask, MessageHandler handler) override;
    void messageExitRequest() override {}
    QString messageTitle() const { return m_messageTitle; }
    QString messageText() const { return m_messageText; }
    bool isItemEntryScreen() const override { return false; }
    void restartIddleTimer() override {}
    bool tryLogin(const QString &code, int scan = 0) override;
    void setExternalAuthMode() override { m_externalAuthMode = true; }
    void setRestrictionScannerData(const QString &) override {}
    void setDocIdScannerData(const QString &) override {}
    void setGiftCardValue(const QString &) override {}
    void setTobaccoScannerData(const QString &) override {}
    void setProductMarkScannerData(const QString &) override {}
    void setAgeRestrictScannerData(const QString &) override {}
    void showRestrictionMsg(int, const QString &, int) override {}
    void showAgeVerify(const QString &) override {}
    void MAXAgeVerifyResponce(bool verified) override;
    void showTobaccoMarkInput() override {}
    void showProductMarkInput(const QString &, const QString &) override {}
    void setReturnPriceSource(const GoodsRecord &) override {}
    bool setSalePriceSource(const GoodsRecord &) override { return false; }
    void enterMarkCheck() override {}
    void exitMarkCheck() override {}
    void setReferenceSearchResult(int, const CashQuantity &) override {}
    void initReference(int, const CashCurrency &) override {}
    bool setFavoritesList(const QList<QPair<QString, QString>> &) override { return false; }
    void scrollChequeToLastItem() override {}
    void refreshChequeLayout() override {}
    void clearChequeInput() override {}
    void clearChequeFooter() override {}
    void setChequeEditValidateInput(bool) override {}
    void setChequeEditValidatorPattern(const QSet<QString> &) override {}
    void addChequeEditValidatorPattern(const QString &) override {}
    void loadChequeCatalog(PictureStore *, GoodsCatalogue *) override {}
    void setPaymentSums(const CashCurrency &, const CashCurrency &, const CashCurrency &, int) override {}
    void clearPaymentEntry() override {}
    void resetPaymentEntry(const QString &) override {}
    void setCardTerminalInfo(int) override {}
    void setServiceMinimumSum(const CashCurrency &) override {}
    void closeChequeFinished() override {}
    void setRefundChoice(const CashCurrency &, const QString &, int) override {}
    void addRefundPayment(int, const QString &) override {}
    bool setExternalControlWidget(const ScrnParams &) override { return false; }
    bool quitExternalControlWidget() override { return false; }
    void addTerminalFunctionsItem(bool) override {}
    void setStatusPrintGoods(bool) override {}
    void setVersionLabel(const QString &) override {}
    void setStatusToolTip(const QString &) override {}
    void showCashBusy() override {}
    void hideCashBusy() override {}
    void setChequeModels(QAbstractItemModel *, QItemSelectionModel *, QDataWidgetMapper *, QDataWidgetMapper *,
                         QDataWidgetMapper *) override {}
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

signals:
    void referenceSearch(const QString &text);
    void signalRestrictChecked(bool accepted, const QString &text);

public slots:
    void setDenialLabel(const QString &text, int kind);
    void setReferenceEnable(bool enabled) override;
    void setChequeFooterVisible(bool, bool = false) override {}
    void setChequeVerticalHeaderVisible(bool = false) override {}
    void setReferenceFooterVisible(bool, bool = false) override {}
    void setRefVerticalHeaderVisible(bool = false) override {}
    // Ids without a screen of their own show the login screen.
    void setCurrentIndexNum(CashStateId state) override;
    void restrictionExit() override;
    void setCloseChequeLocked(bool locked) override;
    void setCashInOutType(int type) override;
    void prepareCashOut(const Currency &amount, bool clear) override;
    void setProgressRange(int maximum, int minimum) override;
    void setProgressValue(int value) override;
    void ageApprovedSlot() override;
    void MAXAgeVerifyRequest(const QString &sessionId) override;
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
    void setStatusTopText(const QString &, int) override {}
    void setStatusBottomText(const QString &, int) override {}

    // --- sale-return close screen ---
    // The print action: the return paid to the card, or in cash.
    void slotPrintSaleRet(bool card = false);

private:
    QWidget *addModuleScreen(const QString &name);
    // The screen of a state, or null when the state has none of its own.
    QWidget *screenOf(int state) const;

    QString m_cashMode;
    QPointer<Cash> m_cash;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loginScreen = nullptr;
    QLabel *m_denialLabel = nullptr;
    QWidget *m_arifmetikaWidget = nullptr;
    QWidget *m_manzanaWidget = nullptr;
    QWidget *m_loyaltyWidget = nullptr;
    QWidget *m_loymaxWidget = nullptr;
    QWidget *m_supraWidget = nullptr;
    CashController *m_controller = nullptr;
    bool m_externalAuthMode = false;
    QString m_messageTitle;
    QString m_messageText;
    MessageHandler m_messageHandler;
    bool m_messageAccepted = false;
};
