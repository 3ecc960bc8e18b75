/*
 * Declares the window that sits between the engine and the cashier's screens and passes calls both
 * ways. The engine, the screen state machine and the document search reach it through the
 * overrides, while the screens and keyboard actions reach it through slots. Answers leave as event
 * numbers handed to processEvent(), as calls on m_engine, or as signals. A screen is named either
 * by its CashStateId or by its position in the stack, and indexOfState() translates the first into
 * the second. The widget pointers, stack indexes and message state are shared with screenStack,
 * messageScreens, moduleHost and windowActions, the helper members at the end of the class.
 */
#pragma once

#include "cardpayment/scrnparams.h"
#include "core/cashcontroller.h"
#include "core/cashcontrollerwindow.h"
#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "engine/cashwindow.h"
#include "receipt/paymentset.h"
#include "reportsystem/docfacility.h"
#include "reportsystem/docsearchview.h"
#include "ui/messagescreens.h"
#include "ui/modulescreenhost.h"
#include "ui/screenstack.h"
#include "ui/windowactions.h"
#include "ui/windowparts.h"

#include <QDate>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

// A forward declaration is enough because only pointers to Cash occur in this header; code that
// calls through cash() needs the full type.
class Cash;

// The one top-level window of the cash desk: every cashier screen in one
// stack, one shown at a time, the status bar under it. Its own screen state
// machine decides which screen is up; the keyboard actions and the screens'
// signals become engine calls and state-machine events.
class CashMainWidget : public CashWindow, public CashControllerWindow, public DocSearchView
{
    Q_OBJECT
    Q_INTERFACES(DocSearchView)

public:
    explicit CashMainWidget(const QString &mode, QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    // C++ destroys the members before the QWidget base deletes the remaining child widgets. A
    // child that called back into this class while being deleted there would find the fields
    // already gone.
    ~CashMainWidget() override;

    // The engine; must be set before any event is fed.
    void setCash(Cash *cash);
    // Null again once the engine is gone.
    Cash *cash() const;
    QString cashMode() const { return mode; }
    CashController *controller() { return &m_controller; }

    // The five module widget pointers start out null, so a caller has to check the result before
    // using it.
    arifmetika::MainWidget *arifmetikaWidget() const { return m_arifmetikaWidget; }
    manzana::MainWidget *manzanaWidget() const { return m_manzanaWidget; }
    loyalty::MainWidget *loyaltyWidget() const { return m_loyaltyWidget; }
    loymax::MainWidget *loymaxWidget() const { return m_loymaxWidget; }
    supra::MainWidget *supraWidget() const { return m_supraWidget; }

    // The screens, for the engine's sub-screen hand-over and for tests.
    LoginWidget *loginScreen() const { return loginWidget; }
    ChequeWidget *chequeScreen() const { return chequeWidget; }
    CloseChequeWidget *closeChequeScreen() const { return closeChequeWidget; }
    CashInOutWidget *cashInOutScreen() const { return cashInOutWidget; }
    MenuWidget *reportMenuScreen() const { return reportMenu; }
    MenuWidget *exitMenuScreen() const { return exitMenu; }
    MenuWidget *refundMenuScreen() const { return refundMenu; }
    MenuWidget *receiptActMenuScreen() const { return receiptActMenu; }
    MessageWidget *messageScreen() const { return messageWidget; }
    MessageWidget *restrictionScreen() const { return restrictionWidget; }
    MessageWidget *busyScreen() const { return busyWidget; }
    MessageWidget *markCheckScreen() const { return markCheckWidget; }
    MessageWidget *velmoraScreen() const { return velmoraWidget; }
    ExtPayWidget *extPayScreen() const { return extPayWidget; }
    egais::MainWidget *egaisScreen() const { return egaisWidget; }
    StatusBar *statusBarWidget() const { return statusBar; }
    ReferenceWidget *referenceScreen() const { return referenceWidget; }
    FavoritesWidget *favoritesScreen() const { return favoritesWidget; }
    SalePriceWidget *salePriceScreen() const { return salePriceWidget; }
    SaleReturnPriceWidget *saleReturnPriceScreen() const { return saleReturnPriceWidget; }
    SaleRetCloseRecWidget *saleRetCloseRecScreen() const { return saleRetCloseRecWidget; }
    AgeRestrictionWidget *ageRestrictionScreen() const { return ageRestrictionWidget; }
    DocIdChooserWidget *docIdChooserScreen() const { return docIdChooserWidget; }
    DocumentHeaderWidget *documentHeaderScreen() const { return documentHeaderWidget; }
    FiscalReportWidget *fiscalReportScreen() const { return fiscalReportWidget; }
    CustomerAddressWidget *customerAddressScreen() const { return customerAddressWidget; }
    InputWidget *giftCardScreen() const { return giftCardWidget; }
    CorChequeParamWidget *corChequeParamScreen() const { return corChequeParamWidget; }
    ProductMarkWidget *tobaccoMarkScreen() const { return tobaccoMarkWidget; }
    ProductMarkWidget *productMarkScreen() const { return productMarkWidget; }

    // The stack index of a state's screen (module screens: 0 until hosted).
    int indexOfState(CashStateId state) const;
    int currentIndex() const;
    int screenCount() const;
    // The entry readies the screen shown once the window is up.
    void enterScreen(int index);

    int idleTimeout() const { return idleInterval; }
    // Qt gives a started timer a nonzero id, so 0 is free to mean that no idle timer runs. Code
    // that kills the timer has to put 0 back, or this keeps answering true.
    bool idleTimerRunning() const { return idleTimerId != 0; }
    // The two timers' ids, so a test can deliver their expiry.
    int idleTimer() const { return idleTimerId; }
    int foregroundTimer() const { return foregroundTimerId; }
    CashCurrency serviceMinimumSumValue() const { return serviceMinimumSum; }

    // --- the engine's window interface ---
    bool processEvent(int eventId) override;
    // This is a state number, not a position in the stack; comparing it with currentIndex() mixes
    // two numberings. Go through indexOfState() to get from one to the other.
    int currentStateId() const override;
    bool isItemEntryScreen() const override;
    bool isExternalAuthMode() const override { return externalAuthMode; }
    void setExternalAuthMode() override;

    void setMsgButton(int type, bool enable, const QString &buttontext, const QString &text) override;
    // This form carries the buttons and the function that takes the cashier's answer. The
    // two-argument overload further down serves the document search, so the number of arguments
    // alone decides whether an answer is handed on.
    void setMsgMessage(const QString &headertext, const QString &messagetext, int buttons,
                       MessageHandler exitFunction) override;
    void messageExitRequest() override;
    void messageExit() override;

    bool tryLogin(const QString &text, int scan = 0) override;

    void setRestrictionScannerData(const QString &code) override;
    void setDocIdScannerData(const QString &code) override;
    void setGiftCardValue(const QString &code) override;
    void setTobaccoScannerData(const QString &code) override;
    void setProductMarkScannerData(const QString &code) override;
    void setAgeRestrictScannerData(const QString &code) override;

    void showRestrictionMsg(int action, const QString &msg, int addInfo) override;
    void showAgeVerify(const QString &productName) override;
    // Counterpart of MAXAgeVerifyRequest(). The request carries a session id but the answer is a
    // bare bool, so the arguments alone cannot tell which session an answer belongs to.
    void MAXAgeVerifyResponce(bool result) override;
    void showTobaccoMarkInput() override;
    void showProductMarkInput(const QString &title, const QString &prompt) override;
    void setReturnPriceSource(const GoodsRecord &goods) override;
    // Unlike setReturnPriceSource(), this reports a result, so a caller should look at it before
    // going on to the price screen.
    bool setSalePriceSource(const GoodsRecord &goods) override;
    // Plain forwarder under a second name. The call is virtual, so an override of
    // setSalePriceSource() in a subclass takes effect here too, and its result comes back
    // unchanged.
    bool setSalePriceProduct(const GoodsRecord &goods) { return setSalePriceSource(goods); }
    void enterMarkCheck() override;
    void exitMarkCheck() override;

    void setReferenceSearchResult(int index, const CashQuantity &quantity) override;
    void initReference(int baseSize, const CashCurrency &chequeTotal) override;
    bool setFavoritesList(const QList<QPair<QString, QString>> &products) override;

    void scrollChequeToLastItem() override;
    void refreshChequeLayout() override;
    void clearChequeInput() override;
    void clearChequeFooter() override;
    void setChequeEditValidateInput(bool on) override;
    void setChequeEditValidatorPattern(const QSet<QString> &patterns) override;
    void addChequeEditValidatorPattern(const QString &pattern) override;
    void loadChequeCatalog(PictureStore *pictures, GoodsCatalogue *catalogue) override;

    void setPaymentSums(const CashCurrency &gross, const CashCurrency &discount, const CashCurrency &round,
                        int forcedType) override;
    void clearPaymentEntry() override;
    void resetPaymentEntry(const QString &text) override;
    void setCloseChequeLocked(bool locked) override;
    void setCardTerminalInfo(int info) override;
    void setServiceMinimumSum(const CashCurrency &sum) override;
    void closeChequeFinished() override;
    void setRefundChoice(const CashCurrency &total, const QString &text, int mode) override;
    void addRefundPayment(int data, const QString &text) override;
    bool setExternalControlWidget(const ScrnParams &params) override;
    bool quitExternalControlWidget() override;
    void addTerminalFunctionsItem(bool add) override;

    void setStatusPrintGoods(bool on) override;
    void setVersionLabel(const QString &text) override;
    void setStatusToolTip(const QString &text) override;
    void showCashBusy() override;
    void hideCashBusy() override;

    // The selection model has to be built on the same proxy that is passed with it, because a Qt
    // item view refuses a selection model that works on another model. A view's setModel() also
    // installs a fresh selection model, so the model has to go in before the selection. The same
    // pairing applies to setDocumentHeaders().
    void setChequeModels(QAbstractItemModel *proxy, QItemSelectionModel *selection, QDataWidgetMapper *header,
                         QDataWidgetMapper *footer, QDataWidgetMapper *user) override;
    void setChequeFontSize(int size) override;
    void setReferenceModel(QAbstractItemModel *model, ReferenceProxyModel *proxy) override;
    void setRestrictionInputEnabled(bool enabled) override;
    void setRestrictionAuthCodes(AuthCodeTable *users) override;
    // The argument is in seconds, while idleInterval starts at 120000 and Qt object timers count
    // in milliseconds: 120 seconds correspond to 120000. Do not compare idleTimeout() with the
    // value passed here without converting.
    void setIdleTimeout(int seconds) override;
    void setDocumentQuery(DocQueryController *query) override;
    void setDocChooserValidatorPattern(const QSet<QString> &patterns) override;
    void setEgaisModule(egais::Module *module) override;
    void setVelmoraClient(VelmoraClient *client) override;

    // A module's stack index stays 0 until its screen is hosted, so look the index up after this
    // step instead of keeping one read earlier.
    void addArifmetikaScreen() override;
    void addManzanaScreen() override;
    void addLoyaltyScreen() override;
    void addLoymaxScreen() override;
    void addSupraScreen() override;

    // --- the screen state machine's window interface ---
    void restrictionExit() override;
    void setCashInOutType(int type) override;
    void prepareCashOut(const CashCurrency &amount, bool hide) override;
    void resetDocumentSearch() override;

    // --- the document search's forwarders ---
    void setDocumentHeaders(QAbstractItemModel *proxy, QItemSelectionModel *selection,
                            QDataWidgetMapper *mapper) override;
    void refreshDocumentHeaders() override;
    void clearDocIdEntry();
    void setDocShift(const QString &shift) override;
    void setDocCashList(const QStringList &cashNumbers) override;
    // A search's failure: no buttons, and no exit function of the engine's.
    void setMsgMessage(const QString &headertext, const QString &messagetext) override;
    void connectDocumentSearch(DocQueryController *query) override;

signals:
    void referenceSearch(const QString &text);
    void signalSetDocumentOperationMask(int mask, DocFacility::DocOperation operation);
    // The strings travel by value, which suits a queued delivery. Such a delivery also needs
    // DocFacility::DataSource to be known to Qt's meta-type system; a direct connection does not.
    void signalGetDocument(QString shift, int cash, int docNumber, int type, QString receiptId,
                           DocFacility::DataSource dataSource);
    void signalDocumentHeaderChosen(int row);
    void signalRestrictDenial();
    void signalRestrictChecked(bool answer, const QString &alcoholMark);
    void signalArifmetikaReject();
    // The module signals spell the amount type Currency, while the engine's interface spells it
    // CashCurrency. Connections made with the SIGNAL and SLOT macros compare the spelling, so both
    // ends must use the same name even if the two types are interchangeable.
    void signalArifmetikaFinish(const Currency &total);
    void signalManzanaReject();
    void signalManzanaCommit();
    void signalLoyaltySubTotal();
    void signalLoyaltyCancel();
    void signalLoymaxCancel();
    void signalSupraCancel();

public slots:
    // Takes a state, whereas setCurrentIndex() takes a stack position. C++ picks default arguments
    // by the static type, so a call through a base pointer uses the default written in the base
    // class. A default changed here has to be changed there as well; this holds for the other
    // overrides with defaults too.
    void setCurrentIndexNum(CashStateId state = FSM_LOGIN) override;
    void setCurrentIndex(int index);

    // --- receipt and reference views ---
    void setChequeFooterVisible(bool isVisible, bool onTop = false) override;
    // Called without an argument this passes false, so a bare call asks for the header to be
    // hidden despite the name. setRefVerticalHeaderVisible() has the same default.
    void setChequeVerticalHeaderVisible(bool visible = false) override;
    void setReferenceFooterVisible(bool isVisible, bool onTop = false) override;
    void setRefVerticalHeaderVisible(bool visible = false) override;
    void setReferenceEnable(bool enabled) override;

    // --- ends of module steps ---
    void slotFinishArifmetikaProcess(bool isRefund = false) override;
    void slotCloseArifmetikaCheque(const Currency &total) override;
    void slotFinishManzanaProcess() override;
    void slotManzanaCardRejected();
    void slotFinishLoyaltyProcess(bool subTotal) override;
    void slotLoymaxCancel() override;
    void slotLoymaxConfirm();
    void slotLoymaxRefund();
    void slotSupraCancel() override;
    void slotEgaisDocumentRequestFinished(bool success, const QString &message) override;
    void slotEgaisCancelRequestFinished(bool success, const QString &message) override;
    void velmoraRequestFinished() override;
    void velmoraSendDocumentFinished() override;

    // --- age check ---
    void ageApprovedSlot() override;
    void MAXAgeVerifyRequest(const QString &sessionId) override;

    // --- status bar ---
    void setStatusTopText(const QString &text, int duration = -1) override;
    void setStatusBottomText(const QString &text, int duration = -1) override;
    // The maximum comes first, the reverse of QProgressBar::setRange(). For example,
    // setProgressRange(10) means 0 to 10, while setProgressRange(0, 10) means a maximum of 0 and a
    // minimum of 10.
    void setProgressRange(int maximum, int minimum = 0) override;
    void setProgressValue(int value) override;

    void setDenialLabel(const QString &text, int showtime);
    void restartIddleTimer() override;

    // --- screens' answers ---
    void cashInOut(int type, const Currency &sum);
    void manualQuantity(const Quantity &quantity);
    void manualCode(const QString &code);
    void slotAddItemFromRef(const QString &code);
    // Take care when connecting a signal that itself carries a bool, such as a button's
    // clicked(bool): its checked state would land in card in place of the default.
    void slotPrintSaleRet(bool card = false);
    void slotCorrChequeParams(int corType, const QString &fp);
    void slotTobaccoMark(const QString &mark);
    void slotProductMark(const QString &mark);
    void restrictionExitRequest();
    void closeCheque(const Payment &payment);
    void showDocumentChosen() override;
    void documentOperationChosen();
    void enterSaleRetClose();
    // Gives the gift card screen's text and the engine's setGiftCardValue() one common path, so a
    // change to how a code is taken belongs in that method.
    void setGiftCardText(const QString &text) { setGiftCardValue(text); }

    // --- actions ---
    void beepActionSlot();
    void closeActionSlot();
    void cancelActionSlot();
    void cashInActionSlot();
    void cashOutActionSlot();
    void addGoodsChequeActionSlot();
    void customerAddressActionSlot();
    void drawerActionSlot();
    void loginActionSlot();
    void recAdjustActionSlot();
    void recCopyActionSlot();
    void recVoidActionSlot();
    void referenceActionSlot();
    void repeatActionSlot();
    void reportsActionSlot();
    void saleRetActionSlot();
    void statusActionSlot();
    void yesActionSlot();
    void favoritesActionSlot(int groupNumber);
    void subtotalActionSlot();
    void arifmetikaActionSlot();
    // Without an argument the payments are a default-constructed Currency, so a caller that
    // already has payments must pass them explicitly.
    void slotActivateArifmetika(const Currency &payments = Currency());
    void manzanaCouponsActionSlot();
    void manzanaCardChangeActionSlot();
    void exitMenuSlot(int data);
    void reportMenuSlot(int data);
    void refundMenuSlot(int data);
    void receiptActionSlot1(int data);
    // The event is passed by pointer and belongs to Qt's delivery, so it is valid just while that
    // delivery lasts. The connection must therefore be direct; a queued one would arrive with a
    // dangling pointer. For the same reason the pointer must not be stored.
    void slotKeyboardEvent(QEvent *event);

protected:
    bool event(QEvent *event) override;
    // Sees the events of the objects it is installed on before they do. Returning true swallows
    // the event, so code that merely watches for activity has to let it through, or the screen
    // below would lose keys and clicks.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The idle timer and the foreground timer both expire here, and the event's timer id is what
    // tells them apart. A timer from startTimer() repeats until it is killed, so a one-time action
    // has to kill its timer and reset the stored id.
    void timerEvent(QTimerEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createScreens();
    void installIdleFilter();
    // The screen pointers start null and Qt cannot connect a null sender, so createScreens() has
    // to come first.
    void connectScreens();
    // Feeds an event; true when the state machine took it.
    bool post(int eventId) { return processEvent(eventId); }
    bool printerIdle() const;
    // Once a paint reached the screen: a debug line naming the current
    // screen's state and texts whenever they are not those named last.
    void notePainted();

    // Starts off. setExternalAuthMode() takes no argument and the class declares no method for
    // leaving the mode, so treat it as a one-way switch.
    bool externalAuthMode = false;
    // A plain pointer, which does not clear itself when the object dies, unlike the QPointer in
    // m_engine. A non-null value here is therefore no proof that the engine still exists.
    Cash *m_cash = nullptr;
    // The engine's face for the window's calls; null without an engine and
    // once it is gone.
    QPointer<WindowEngine> m_engine;
    // Also a plain pointer, as is velmoraClient below: neither turns null by itself, so the
    // objects must outlive their use here or be reset through their setters.
    egais::Module *egaisModule = nullptr;
    QStackedLayout *stack = nullptr;
    StatusBar *statusBar = nullptr;

    LoginWidget *loginWidget = nullptr;
    ChequeWidget *chequeWidget = nullptr;
    CloseChequeWidget *closeChequeWidget = nullptr;
    ReferenceWidget *referenceWidget = nullptr;
    CashInOutWidget *cashInOutWidget = nullptr;
    MenuWidget *reportMenu = nullptr;
    MenuWidget *exitMenu = nullptr;
    MessageWidget *messageWidget = nullptr;
    MessageWidget *restrictionWidget = nullptr;
    FavoritesWidget *favoritesWidget = nullptr;
    SalePriceWidget *salePriceWidget = nullptr;
    SaleReturnPriceWidget *saleReturnPriceWidget = nullptr;
    SaleRetCloseRecWidget *saleRetCloseRecWidget = nullptr;
    AgeRestrictionWidget *ageRestrictionWidget = nullptr;
    MenuWidget *refundMenu = nullptr;
    MenuWidget *receiptActMenu = nullptr;
    DocIdChooserWidget *docIdChooserWidget = nullptr;
    DocumentHeaderWidget *documentHeaderWidget = nullptr;
    FiscalReportWidget *fiscalReportWidget = nullptr;
    CustomerAddressWidget *customerAddressWidget = nullptr;
    InputWidget *giftCardWidget = nullptr;
    ExtPayWidget *extPayWidget = nullptr;
    CorChequeParamWidget *corChequeParamWidget = nullptr;
    arifmetika::MainWidget *m_arifmetikaWidget = nullptr;
    manzana::MainWidget *m_manzanaWidget = nullptr;
    loyalty::MainWidget *m_loyaltyWidget = nullptr;
    loymax::MainWidget *m_loymaxWidget = nullptr;
    supra::MainWidget *m_supraWidget = nullptr;
    egais::MainWidget *egaisWidget = nullptr;
    MessageWidget *busyWidget = nullptr;
    ProductMarkWidget *tobaccoMarkWidget = nullptr;
    ProductMarkWidget *productMarkWidget = nullptr;
    MessageWidget *markCheckWidget = nullptr;
    VelmoraClient *velmoraClient = nullptr;
    MessageWidget *velmoraWidget = nullptr;

    // Stack indexes, in the order of the screen table; module screens 0
    // until hosted.
    int loginIndex = 0;
    // These are stored numbers, not live lookups. Inserting or removing a widget in the stack
    // shifts the ones behind it: a screen at 5 moves to 6 when another is inserted at 2, and the
    // number kept here would then show the wrong screen. Adding at the end leaves the existing
    // indexes valid.
    int chequeIndex = 0;
    int closeChequeIndex = 0;
    int referenceIndex = 0;
    int cashInOutIndex = 0;
    int reportMenuIndex = 0;
    int exitMenuIndex = 0;
    int messageIndex = 0;
    int restrictionIndex = 0;
    int favoritesIndex = 0;
    int salePriceIndex = 0;
    int saleReturnPriceIndex = 0;
    int saleRetCloseRecIndex = 0;
    int refundMenuIndex = 0;
    int receiptActMenuIndex = 0;
    int docIdChooserIndex = 0;
    int documentHeaderIndex = 0;
    int fiscalReportIndex = 0;
    int customerAddressIndex = 0;
    int giftCardIndex = 0;
    int egaisIndex = 0;
    int busyIndex = 0;
    int corChequeParamIndex = 0;
    int tobaccoMarkIndex = 0;
    int productMarkIndex = 0;
    int markCheckIndex = 0;
    int velmoraIndex = 0;
    int ageRestrictionIndex = 0;
    int extPayIndex = 0;
    // 0 is also the valid position of the first screen in the stack, so an index of 0 does not
    // lead to an error for an absent module but to that first screen. Check the module's widget
    // pointer before switching.
    int arifmetikaIndex = 0;
    int manzanaIndex = 0;
    int loyaltyIndex = 0;
    int loymaxIndex = 0;
    int supraIndex = 0;

    // A QSignalMapper turns signals without arguments into one signal with a number, which is the
    // form favoritesActionSlot(int) needs to learn the group.
    QSignalMapper *favoritesMapper = nullptr;
    // Each of the four menus has its own table, so an entry added to one is not found through
    // another. A new menu item needs its handler in the table of the menu that shows it.
    MenuHandlers exitMenuHandlers;
    MenuHandlers reportMenuHandlers;
    MenuHandlers refundMenuHandlers;
    MenuHandlers receiptActMenuHandlers;

    CashController m_controller;
    // The answer's taker of the message on screen; empty when none.
    using ExitMessageFunctionType = MessageHandler;
    // The function may put up the next message itself, which replaces this field. Code that calls
    // it must not assume that the field still holds the same function afterwards.
    ExitMessageFunctionType exitMessageFunction;
    // A receipt ended while a message was up over its close screen: the
    // message stays for the cashier, and the window goes back to the
    // receipt screen once it is left.
    bool closeFinishedUnderMessage = false;
    int idleTimerId = 0;
    int idleInterval = 120000;
    // 0 means no timer, as with idleTimerId. The two ids are kept apart so that restarting the
    // idle countdown leaves the foreground timer alone.
    int foregroundTimerId = 0;
    const QString sourceName = QStringLiteral("CashMainWidget");
    // Being const, it is fixed in the constructor and cashMode() gives the same answer for the
    // window's whole life.
    const QString mode;
    CashCurrency serviceMinimumSum;
    // What notePainted() compares against. A window repaints far more often than its screen
    // changes, and without this memory repeated paints would fill the log with equal lines.
    QString m_paintedLine;
    QString m_paintedParts;

    // The screen families, each handed the members above it uses.
    ScreenStack screenStack;
    // Members are constructed in the order of their declaration and destroyed in reverse. Standing
    // last, the helpers find the fields above already initialised when they are built, and they
    // are gone before those fields are. Moving one further up, or adding below them a field they
    // use, would break that.
    MessageScreens messageScreens;
    ModuleScreenHost moduleHost;
    WindowActions windowActions;
};
