#pragma once

#include "arifmetika/arifmetikamodule.h"
#include "cardpayment/cardpayment.h"
#include "cashcontrol/cashcontrol.h"
#include "core/cashcontrollerengine.h"
#include "core/cashiersession.h"
#include "core/cashmodeguard.h"
#include "core/cashquantity.h"
#include "core/dataactivationqueue.h"
#include "core/rightsentry.h"
#include "core/shiftdocnumber.h"
#include "core/spacechecker.h"
#include "devices/msrtrackdecoder.h"
#include "devices/linedisplayholder.h"
#include "devices/scanner.h"
#include "devices/weightmachine.h"
#include "engine/cashwindow.h"
#include "engine/changecheck.h"
#include "engine/delayedregitem.h"
#include "engine/interprocesschannel.h"
#include "exchange/egaismodule.h"
#include "exchange/exchangemodule.h"
#include "exchange/fileparser.h"
#include "fiscal/fiscalprinter.h"
#include "fiscal/registercache.h"
#include "loyalty/giftcarditem.h"
#include "loyalty/loyaltymodule.h"
#include "loyalty/salegoodsinfo.h"
#include "loymax/loymaxmodule.h"
#include "manzana/chequeitem.h"
#include "manzana/manzanamodule.h"
#include "receipt/favoritesstore.h"
#include "receipt/goodscatalogue.h"
#include "receipt/paymentset.h"
#include "receipt/picturestore.h"
#include "receipt/receiptitem.h"
#include "receipt/salerestrictionstore.h"
#include "receipt/salesstorage.h"
#include "receipt/scannedcode.h"
#include "receipt/shift.h"
#include "reportsystem/docquerycontroller.h"
#include "reportsystem/documentstorage.h"
#include "supra/supramodule.h"
#include "velmora/velmoraclient.h"

#include <QDate>
#include <QDateTime>
#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class AuthCodeTable;
class CashItemQueue;
class ChequeHeaderModel;
class ChequeItemModel;
class ChequeProxyModel;
class ChequeUserModel;
class ConfigFile;
class QDataWidgetMapper;
class QItemSelectionModel;
class QWidget;
class Receipt;
class ReportDocument;
class ReferenceModel;
class ReferenceProxyModel;

// The cash-desk engine: reads the settings, owns the sale and every device,
// store and module, and turns screen and device events into receipt
// operations. Its implementation is split by area over several files.
class Cash : public QObject, public CashControllerEngine
{
    Q_OBJECT

public:
    // What the running terminal operation is.
    enum CardOperationMode { MD_PASSIVE = 0, MD_PAYMENT = 1, MD_REFUND = 2, MD_VOID = 3, MD_SERVICE = 4, MD_CLOSEDAY = 5 };

    // SHIFT settings, kept for the shift's state once it is held.
    struct ShiftSettings
    {
        QString reportsPath;
        QString reportsExt = QStringLiteral("rep");
        QString idFormat = QStringLiteral("yyMMdd");
        int midnightInterval = 30;
        int durationHours = 24;
        int exceedWarnMinutes = 10;
        qint64 maxCashAmount = 0;
        bool disableReport = false;
    };

    explicit Cash(QObject *parent = nullptr);
    ~Cash() override;

    void setVerNumber(const QString &version);
    QString verNumber() const { return versionText_; }
    void setExecutableHash(const QString &hash);
    QString executableHash() const { return executableHash_; }

    // Loads the settings files in order (empty names are skipped), sets up
    // every device, store and module and writes the effective settings to
    // "current.ini". False only when no receipt could be made.
    bool init(const QString &firstFile, const QString &secondFile, const QString &thirdFile);

    // "USUAL_SCREEN", "TOUCH_SCREEN", "TOUCH_SCREEN_1" or "ZK2W_SCREEN".
    QString cashMode() const { return cashMode_; }

    void setArifmetikaWidget(QWidget *widget);
    void setManzanaWidget(QWidget *widget);
    void setLoymaxWidget(QWidget *widget);
    void setSupraWidget(QWidget *widget);

    // Logs in with the token that follows "auth=" in the argument.
    void externalAuth(const QString &argument);
    void showExternalAuthErrorMessage();

    // --- what the screen state machine asks and tells ---
    void attachMainWidget(CashControllerWindow *mainWidget) override;
    bool hasOperatorRights() override;
    bool checkOperationRights(int operation) override;
    bool checkNoOpenDocument(int operation) override;
    bool canChequeClose() override;
    bool isCardPaymentInProcess() override;
    bool checkFiscalReportAllowed() override;
    void logOut() override;
    void enableScanner() override;
    void disableScanner() override;
    void resetEmptyReceiptView() override;
    void showCustomerDisplayText(const QString &text, bool centred) override;
    void clearCashTotalsCache() override;
    void resetPaymentEntry(const QString &text) override;
    void startLoyaltyForReceipt() override;
    int chequeItemCount() override;
    void showTotalOnCustomerDisplay() override;
    void initReference() override;
    void prepareCashOut() override;
    void prepareReports() override;
    void enableArifmetikaLogin(bool enable) override;
    void finishReference() override;
    int cashNumber() const override { return cashNumber_; }

    bool isScannerEnabled() const { return scanner_.isEnabled(); }

    // --- state of the sale ---
    int chequeOperation() const;
    int chequeKind() const;
    bool hasNonCashPayment() const;
    PaymentSet activePaymentSet() const;
    void showMessage(const QString &text);
    static QString operationName(int operation);

    // --- login and rights ---
    bool isLoggedIn() const { return rights_ != 0; }
    void logIn(const CashierRecord &cashier);
    bool checkReceiptCashier();
    void restoreReceiptCashier();
    bool checkSaleReturnRights() { return checkOperationRights(5); }

    // --- code entry, lookup and registration ---
    void repeatSelectedItem();
    bool canRegisterProduct(bool checkLoyalty, bool silent);
    bool preRegisterChecks();
    bool askAlcoholMark(const GoodsRecord &goods);
    bool productNotFound(const QString &code, bool reportAsCode);
    void preRegisterChequeItem(const QString &code, const ProductMatch &product, const CashQuantity &quantity,
                               int operation, bool manualQty);
    void chequeItemRegistered();
    void notifyCashControlItem();
    void refreshChequeView();
    void rollbackProductSuite();
    bool warnReceiptOverflow();
    // A registration waits on a screen or an answer.
    bool isRegistrationPending() const { return !delayedRegItem_.isEmpty(); }
    // A waiting code may go on now: nothing pending and the receipt screen up.
    bool canTakeQueuedCode() const;

    // --- shift, printer and messages ---
    bool checkShiftBeforeReceipt(bool *zRecommended);
    void showZReportRequiredMessage();
    bool onStartNewShift(const QString &shiftId);
    void queryPrinterStatus();
    bool validateDocNumber(bool repair);
    bool isFiscalPrinterIdle() const { return !printerBusy_; }
    void showFiscalNotReadyMessage();
    void showReceiptCheckRefusal();
    void showNoSpaceMessage();

    // --- payment and close ---
    void prepareReceiptProcessing(const PaymentSet &payments);
    void recProcessingMessageExit(bool accepted);
    void testCardpayment(const PaymentSet &payments);
    void dispatchCardPayOperation();
    void finishCardPayment();
    void refreshCloseChequeTotals();
    void preProcessCloseCheque(const PaymentSet &payments);
    void processCloseCheque(const PaymentSet &payments);
    void processingRecEnd();
    void reportDocument(int fiscalReceiptCounter, const PaymentSet &payments, int nextFiscalDocNumber,
                        int receiptType);
    void showChangeOnCustomerDisplay(const PaymentSet &payments);
    void resetSaleReturnModeIfEmpty();
    bool askSkipPaperCheque();
    void toggleGoodsCheque();
    void activateUpdatedData();
    void showDataStatus();

    // --- card refund and sale-return print ---
    bool processCardRefund(int paymentType);
    void finishCardRefund();
    bool printSaleReturn(bool byCard);
    // The card refund is approved: the refund screen is told and the
    // return receipt is printed with the refunded payments.
    void closeCardRefundedReturn();
    void showSaleReturnTotalOnDisplay(const PaymentSet &payments);

    // --- report payments ---
    void fillReportPayments(ReportDocument *report);
    RegisterCache &cashTotals() { return cashTotals_; }

    // --- close: marks, module texts and screens ---
    void reportReceiptMarks(bool afterVoid);
    void fixAlcoholMarks(bool receiptClosed);
    QString loymaxDiscountText() const;
    qint64 loymaxBonusAmount() const;
    void attachLoyaltyWidget(QWidget *widget);

    // --- registration: display, journal, promo cards, product info ---
    void showRegisteredItemOnDisplay(const ProductMatch &product, const CashQuantity &quantity,
                                     const CashCurrency &linePrice);
    void journalChequeItem();
    void offerPromoCards();
    void answerPromoCardOffer(bool accepted);
    void showCustomerDisplayLines(const QString &line1, const QString &line2, bool centred);
    void showProductInfo(const GoodsRecord &goods, const CashQuantity &quantity);

    // --- members tests and tools reach ---
    Receipt *receipt() const { return receipt_; }
    GoodsCatalogue *catalogue() const { return catalogue_; }
    AuthCodeTable *userTable() const { return userStorage; }
    FiscalPrinter &fiscalPrinter() { return fiscalPrinter_; }
    Scanner &scanner() { return scanner_; }
    LineDisplayHolder &lineDisplay() { return lineDisplay_; }
    CashControl &cashControl() { return cashControl_; }
    CardPayment &cardPayment() { return cardPayment_; }
    FileParser &fileParser() { return fileParser_; }
    DocumentStorage &docStorage() { return docStorage_; }
    exchange::Module &exchangeModule() { return exchange_; }
    SaleRestrictionStore &saleRestrictions() { return saleRestrictions_; }
    FavoritesStore &favoritesStore() { return favoritesStore_; }
    ShiftDocNumber &docNumber() { return docNumber_; }
    Shift &shift() { return shift_; }
    SalesStorage &salesStorage() { return salesStorage_; }
    CashModeGuard &modeGuard() { return modeGuard_; }
    SpaceChecker &spaceChecker() { return spaceChecker_; }
    const ChangeCheck &changeCheck() const { return changeCheck_; }
    const ShiftSettings &shiftSettings() const { return shiftSettings_; }
    CashItemQueue *itemQueue() const { return itemQueue_; }
    CashQuantity pendingQuantity() const { return pendingQuantity_; }
    QString infoText() const { return infoText_; }
    const DelayedRegItem &delayedRegItem() const { return delayedRegItem_; }
    const CashierSession &cashier() const { return cashier_; }
    int rights() const { return rights_; }
    const RightsEntry &cashierEntry() const { return cashierEntry_; }
    int operatorKey() const { return operatorKey_; }
    int cardOperationMode() const { return cardOperationMode_; }
    int cardTerminal() const { return cardTerminal_; }
    bool correctionMode() const { return correctionMode_; }
    bool saleReturnMode() const { return saleReturnMode_; }
    bool compareBarcodeGtin() const { return compareBarcodeGtin_; }
    QStringList goodsChequeHeader() const { return goodsChequeHeader_; }
    QList<QStringList> customerInn() const { return customerInn_; }
    CashCurrency cashPaymentMax() const { return cashPaymentMax_; }
    int inactivityInterval() const { return inactivityInterval_; }
    ChequeItemModel *chequeItemModel() const { return chequeItemModel_; }
    ChequeHeaderModel *chequeHeaderModel() const { return chequeHeaderModel_; }
    ReferenceModel *referenceModel() const { return referenceModel_; }
    const QList<ProductMatch> &referenceResult() const { return referenceResult_; }
    CashWindow *window() const { return mainWidget_; }
    bool hasInterprocessCommand(int command) const { return ipcChannel_.hasHandler(command); }
    quint16 interprocessPort() const { return ipcChannel_.localPort(); }

    // Reads the printer's cash before a service payment is refunded.
    bool prepareServiceRetClose();

    // --- frame: received files and the document search ---
    struct ReceivedDataFile
    {
        QString filename;
        int dataType = 0;
        // A users file already parsed out of turn while the user table was
        // empty; it waits for its turn like any other file.
        bool triedOutOfTurn = false;
    };
    const QList<ReceivedDataFile> &dataFilesQueue() const { return dataFilesQueue_; }
    DocQueryController &docQuery() { return docQuery_; }
    const egais::Module &egaisModule() const { return egais_; }

signals:
    void setLoginLabel(const QString &text, int ms);
    void setLoginLabel(const QString &text);
    void changeProductsPicsNow(const QString &path);
    void newDiscounts();
    void codeAdded();
    void signalFiscalPrinterCriticalError(const QString &text);

public slots:
    void slotSetCanAddProducts(bool canAdd);
    void slotServiceRefund();
    void slotZreportSent(const QString &shiftId, int cashNumber);

    void slotScanner();
    bool dispatchCode(const QString &code);
    // Offers a code that is no product to the receipt's discounts; true when one took it.
    bool enterDiscountCard(const QString &code);
    void slotAddChequeItem(const QString &code, const Quantity &quantity, bool inProgress);
    void manualQuantity(const Quantity &quantity);
    void slotFavoriteProduct(const QString &code);
    bool setFavoritesGroup(quint8 group);
    void slotSetSalePrice(int index);
    void referenceSearch(const QString &text);
    void getWeightFromWeightMachine();
    void slotChequeIndexChanged(const QModelIndex &index);

    bool productCode(const QString &code, const Currency &price, bool fromScanner);
    bool productCode(const QString &code, const Currency &price);
    bool productCode(const QString &code);

    void registerChequeItem(bool answer, const QString &exciseMark);
    void registerChequeItem(bool answer);
    void tryRegisterChequeItem();
    void slotRestrictionAnswer(bool answer, const QString &exciseMark);
    void slotAgeApproved();
    void slotMAXAgeVerifyRequest(const QString &id);
    void slotMAXAgeVerifyResponce(bool verified);

    void slotPayWidgetFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign);
    void slotCardPaymentFinished();
    void startPrintCardSlip();
    void finishCloseCheque(int errors);
    void endReceiptDone();
    void finishPrintNonFiscalDoc(int errors);

    bool slotSyncFiscalPrinterTime();
    void slotPrinterStatusReceived(int code);
    void showPrinterNotReadyMessage(const QString &text);

    void slotFiscalPrinterError(const QString &text, int ms);
    void slotFiscalPrinterCriticalError(const QString &text);
    void slotShowMessageAfterPaperRupture(const QString &text);
    void slotShowMessage(const QString &text);
    void slotWriteErrorMessage(const QString &path);

    bool tryManualLogin(const QString &code);
    bool tryScannerLogin(const QString &code);

    void slotDataLoaded(const QString &filename, int dataType);
    void slotActivateData(int dataType);
    void dataActivationStart(int dataType);
    void slotDataActivationFinished();
    void slotDataParsingFinished();
    void slotNotifyReceived();

    int closeApplication();

    // --- slots of later operations (void, reports, cash in/out, returns,
    // marks, module hooks); several still in their least form ---
    void finishChequeVoid(int errors);
    void slotClearCheque(int error);
    void printZreportDone();
    void finishPrepareReports(int errors);
    void finishGetFiscalRange(int errors);
    bool startPrintFiscalReport(const QDate &from, const QDate &to);
    void finishFiscalReport(int errors);
    void finishXreport(int errors);
    void finishZreport(int errors);
    void finishPrepareCashOut(int errors);
    void finishCashIn(int errors);
    void finishCashOut(int errors);
    void slotNoConnectionToMongo();
    void slotProbablyNoConnectionToMongo();
    void slotApprovedOperation(int amount);
    void slotLoadDocument(DocFacility::DocOperation operation);
    void toggleCorrection();
    void toggleSaleRet();
    void finishPrepareServiceRetClose(int errors);
    void finishPrepareSaleRetClose(int errors);
    void finishCorrectionCheque(int errors);
    void setSaleReturnPrice(const Currency &price);
    void slotSetAlcoholMarkLocked(bool locked, const QString &error);
    void finishKKTMarkCheck(int errors);
    void finishMarkAccept(int errors);
    void slotTobaccoMarkEntered(const QString &mark);
    void slotProductMarkEntered(const QString &mark);
    void slotProductMarkChecked(bool result, const QString &error);
    void slotProductMarkChecked(bool result);
    void dataParsingStart(const QString &filename, int dataType);
    void slotSetNewBarcodeForDiscount(bool success, const QString &barcode, const QDateTime &endDate, quint64 key);
    void slotSetDiscountByBarcode(bool success, int value, int valueType);
    void slotSetRouletteSalePercent(bool success, int value, const QString &chequeText);
    void slotSetLoyaltyPayment(const Currency &value);
    void slotSetLoyaltyChequeText(const QString &text);
    void slotSetLoyaltyMaxQty(bool success, const QVector<loyalty::SaleGoodsInfo> &infos);
    void slotCanAddGiftCard(bool success);
    void slotAddGiftCards(bool success, const QHash<QString, loyalty::GiftCardItem> &failedCards);
    void slotSetGiftCard(const QString &number);
    void slotCommitBonusAmount(const QVector<manzana::ChequeItem<> > &items, const QString &info);
    void slotSetLoymaxDiscount(const Currency &value);
    void slotSetLoymaxPayment(const Currency &value);
    void slotSetLoymaxRefund(const Currency &value);
    void slotSetLoymaxChequeText(const QString &text);
    void slotLoymaxCloseCheque();
    void slotStartSupra();
    void slotSetSupraPayment(const Currency &value);
    void slotSetSupraChequeText(const QString &text);
    bool slotSetExtScreen(const ScrnParams &params);
    void slotHideExtScreen();
    void startPrintArifmetikaSlip(const QString &text);
    void slotCloseArifmetikaCheque();
    void registerServicePayment(const QString &description, const Currency &total, bool isRefund);
    void removeServicePayment(const QString &description);
    void slotUpdatedTerminalInfo();
    void slotSetCustomerAddress(const QString &address);

private slots:
    // The cancel of a receipt left open on the device is done: the close
    // the cashier asked for meanwhile goes on.
    void slotDeviceCancelDone(int errors);
    void cancelReceiptDone();
    void slotReceiptAutoVoid();
    void slotAnnulationFiscalError(const QString &message);
    void slotAnnulationFiscalError(const QString &message, int error);

private:
    // Settings and start-up (Cash::init).
    void readCashSection(ConfigFile &config);
    void readStorageSection(ConfigFile &config);
    void readFiscalPrinterSection(ConfigFile &config);
    void readDeviceSections(ConfigFile &config);
    void readChequeSection(ConfigFile &config);
    void readMarkPatterns(ConfigFile &config);
    void readCustomerInn(ConfigFile &config);
    void setupModels();
    void loadStoredData();

    // Common pieces of the message screens.
    void showRefusal(const QString &title, const QString &text);
    void showStandardMessage(const QString &title, const QString &text);
    CashControl::Context cashControlContext() const;
    void beepNotFound();
    // Ends a code that registered nothing and left nothing waiting, so the
    // next waiting code is passed on.
    void passOnNextCode();
    bool lookupProduct(const QString &code, const CashCurrency &price, bool fromScanner);
    bool continueWithProduct(const QString &code, ProductMatch product, CashQuantity quantity,
                             const CashCurrency &price, bool fromScanner, bool manualQty, qint32 factor,
                             int logLine);
    void computeOperatorKey();
    void reportLoginToCashControl();
    void refreshUserView();
    void refreshHeaderView();
    void moduleReceiptEnd(bool ok);
    void failCardStart(const QString &message);
    // fromPrinter: the device has just closed it (the window is told).
    void bookClosedReceipt(bool fromPrinter = false, bool noCash = false);
    void sendCloseFeed();
    unsigned nextFiscalDocNumber() const;
    // Device counter at the hand-over of a close, read back after a restart.
    void resolveInterruptedClose();
    // --- close and registration helpers ---
    bool handLoymaxPayments(const PaymentSet &payments);

    // Members in construction order; destruction runs in reverse.
    int cashNumber_ = 1;
    int taxPassword_ = 0;
    QPointer<CashWindow> mainWidget_;
    GoodsCatalogue *catalogue_ = nullptr;
    SalesStorage salesStorage_;
    FiscalPrinter fiscalPrinter_;
    Scanner scanner_;
    LineDisplayHolder lineDisplay_;
    WeightMachine weightMachine_;
    AuthCodeTable *userStorage = nullptr;
    Shift shift_;
    Receipt *receipt_ = nullptr;
    PictureStore pictureStore_;
    FavoritesStore favoritesStore_;
    FileParser fileParser_;
    DataActivationQueue dataActivationQueue_;
    QList<ReceivedDataFile> dataFilesQueue_;
    QFutureWatcher<void> *dataActivationWatcher_ = nullptr;
    QFutureWatcher<void> *dataParsingWatcher_ = nullptr;
    // The users activation start-up began; an auth= login waits for it.
    QFuture<void> startupUsersActivation_;
    QString cashMode_ = QStringLiteral("USUAL_SCREEN");
    ScannedCode scannedCode_;
    ScannedCode lastCode_;
    CashQuantity pendingQuantity_ = CashQuantity(1000);
    QString infoText_;
    bool qtyTyped_ = false;
    bool codeTyped_ = false;
    bool repeatWithSameQty_ = false;
    ReceiptItem pendingItem_;
    CashierSession cashier_;
    RightsEntry cashierEntry_;
    int rights_ = 0;
    int operatorKey_ = 0;
    QString loginText_;
    ShiftDocNumber docNumber_;
    bool chequeViewLinesNumShow_ = false;
    bool chequeViewFooterShow_ = true;
    bool chequeViewMoveFooterUp_ = false;
    bool referenceViewLinesNumShow_ = false;
    bool referenceViewFooterShow_ = true;
    bool referenceViewMoveFooterUp_ = false;
    bool refEnable_ = true;
    bool syncTimeWithServer_ = false;
    QItemSelectionModel *chequeSelection_ = nullptr;
    QList<ProductMatch> referenceResult_;
    DelayedRegItem delayedRegItem_;
    bool correctionMode_ = false;
    bool saleReturnMode_ = false;
    bool shiftCashierLogic_ = true;
    bool cashierAutoLogin_ = false;
    bool enableZOnlyIfZeroCash_ = true;
    bool payJournalUploadOnZreport_ = false;
    bool canAddProducts_ = true;
    QString versionText_;
    QString executableHash_;
    SaleRestrictionStore saleRestrictions_;
    CashControl cashControl_;
    CardPayment cardPayment_;
    arifmetika::Module arifmetika_;
    manzana::Module manzana_;
    loyalty::Module loyalty_;
    loymax::Module loymax_;
    supra::Module supra_;
    egais::Module egais_;
    VelmoraClient velmora_;
    QStringList goodsChequeHeader_;
    bool cancelRestriction_ = false;
    bool alwaysSoftVoid_ = false;
    bool verifyFiscalDocNumber_ = false;
    bool allowNonMarkedTobacco_ = false;
    exchange::Module exchange_;
    InterProcessChannel<Cash> ipcChannel_;
    int inactivityInterval_ = 180;
    bool receiptOpenCheck_ = true;
    bool retBackChequeOnReceiptPrint_ = false;
    RegisterCache cashTotals_;
    CashModeGuard modeGuard_;
    int chequeFontSize_ = 11;
    bool validateChequeInput_ = true;
    CashCurrency cashPaymentMax_;
    ChangeCheck changeCheck_;
    PaymentSet paymentEntry_;
    MsrTrackDecoder cardReader_{false};
    DocumentStorage docStorage_;
    bool disableXmlReport_ = false;
    bool disableSalesInfo_ = false;
    bool disableDiscountInfo_ = false;
    bool saveCardHash_ = false;
    bool useTobaccoMarkPrice_ = false;
    bool compareBarcodeGtin_ = true;
    bool onlineMarkCheck_ = false;
    bool kktMarkCheck_ = true;
    bool useCustomerInn_ = false;
    QList<QStringList> customerInn_;
    DocQueryController docQuery_;
    PaymentSet closePayments_;
    SpaceChecker spaceChecker_;

    int cardOperationMode_ = MD_PASSIVE;
    // The terminal of the card operation the engine started.
    int cardTerminal_ = 0;
    // The non-cash part of this receipt was approved by a terminal.
    bool cardApprovedInReceipt_ = false;
    bool printerBusy_ = false;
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
    };
    CloseFeed closeFeed_;
    // A receipt whose close was handed to the printer before a restart or a
    // failure waits for the device's answer before anything else is done.
    bool closeResolutionPending_ = false;
    bool closeAfterResolution_ = false;
    QString resolvedOpenReceipt_;
    bool printGoodsCheque_ = false;
    bool sessionIsShiftCashier_ = false;
    ShiftSettings shiftSettings_;
    QString logPath_;
    QString cashPath_;
    QString salesPath_;
    QString exchangePath_;
    QString chequePath_;
    QString documentsPath_;
    bool roundCashless_ = false; // CHANGE/RoundCashless, for the payment types

    CashItemQueue *itemQueue_ = nullptr;
    ChequeItemModel *chequeItemModel_ = nullptr;
    ChequeProxyModel *chequeProxyModel_ = nullptr;
    ChequeHeaderModel *chequeHeaderModel_ = nullptr;
    ChequeUserModel *chequeUserModel_ = nullptr;
    QDataWidgetMapper *headerMapper_ = nullptr;
    QDataWidgetMapper *footerMapper_ = nullptr;
    QDataWidgetMapper *userMapper_ = nullptr;
    ReferenceProxyModel *referenceProxyModel_ = nullptr;
    ReferenceModel *referenceModel_ = nullptr;

    QPointer<QWidget> arifmetikaWidget_;
    QPointer<QWidget> manzanaWidget_;
    QPointer<QWidget> loymaxWidget_;
    QPointer<QWidget> supraWidget_;

    bool closeApplicationHandler(const QByteArray &payload);

    // --- frame helpers of the later operations ---
    // Logs at WARN that the operation cannot run yet; nothing is changed.
    void logNotAvailable(const char *source, const QString &operation);
    // The end of a printer run whose booking is not built yet.
    void finishUnbookedRun(const char *source, const QString &operation);
    // Hands the window the cash in the drawer read for the report menu or
    // the cash-out screen.
    void finishCashRead();
    // A mark check that cannot run abandons its pending registration.
    void abandonMarkRegistration(const char *source);
    // Empties the code entry and the receipt footer and refreshes the view.
    void clearEntryLine();
    // The enabled modules' results to the engine (start-up), and the
    // module ends and answers to the window (attachment).
    void connectModuleSignals();
    void connectModulesToWindow(CashWindow *w);
};
