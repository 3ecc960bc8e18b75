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
#include "engine/cardsession.h"
#include "engine/cashwindow.h"
#include "engine/changecheck.h"
#include "engine/dataactivation.h"
#include "engine/delayedregitem.h"
#include "engine/deskframe.h"
#include "engine/deviceinput.h"
#include "engine/inertwindow.h"
#include "engine/interprocesschannel.h"
#include "engine/login.h"
#include "engine/modules/egaissteps.h"
#include "engine/modules/loymaxsteps.h"
#include "engine/modules/loyaltysteps.h"
#include "engine/modules/manzanasteps.h"
#include "engine/modules/servicepaymentsteps.h"
#include "engine/modules/suprasteps.h"
#include "engine/modules/velmorasteps.h"
#include "engine/modulehooks.h"
#include "engine/paymententry.h"
#include "engine/printerstatus.h"
#include "engine/receiptbooking.h"
#include "engine/receiptclose.h"
#include "engine/shiftreports.h"
#include "engine/registration.h"
#include "engine/returnedgoods.h"
#include "engine/salestate.h"
#include "engine/settingsreader.h"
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

#include <functional>
#include <initializer_list>

class AuthCodeTable;
class CashItemQueue;
class CashWindowEngine;
class WindowEngine;
class ChequeHeaderModel;
class ChequeItemModel;
class ChequeProxyModel;
class ChequeUserModel;
class ConfigFile;
class QDataWidgetMapper;
class QEvent;
class QItemSelectionModel;
class QWidget;
class Receipt;
class ReceiptDocument;
class ReportDocument;
class ReferenceModel;
class ReferenceProxyModel;

// The cash-desk engine: reads the settings, owns the sale and every device,
// store and module, and turns screen and device events into receipt
// operations. The engine object keeps the frame (window, messages, login,
// the sale's modes, the printer-operation convention) and owns one area per
// kind of work, each holding the state of its operations: SettingsReader
// (start-up), Registration, PaymentEntry, ReceiptClose, ShiftReports,
// DataActivation and ModuleHooks, over the desk's services (PrinterStatus).
// Every operation keeps its declaration here, grouped by the area that does
// its work, and forwards to it.
class Cash : public QObject, public CashControllerEngine
{
    Q_OBJECT

public:
    // What the running terminal operation is.
    using CardOperationMode = CardSession::CardOperationMode;
    static constexpr CardOperationMode MD_PASSIVE = CardSession::MD_PASSIVE;
    static constexpr CardOperationMode MD_PAYMENT = CardSession::MD_PAYMENT;
    static constexpr CardOperationMode MD_REFUND = CardSession::MD_REFUND;
    static constexpr CardOperationMode MD_VOID = CardSession::MD_VOID;
    static constexpr CardOperationMode MD_SERVICE = CardSession::MD_SERVICE;
    static constexpr CardOperationMode MD_CLOSEDAY = CardSession::MD_CLOSEDAY;

    using ShiftSettings = ShiftReports::ShiftSettings;

    explicit Cash(QObject *parent = nullptr);
    ~Cash() override;

    void setVerNumber(const QString &version);
    QString verNumber() const { return sale_.versionText(); }
    void setExecutableHash(const QString &hash);
    QString executableHash() const { return executableHash_; }

    // Loads the settings files in order (empty names are skipped), sets up
    // every device, store and module and writes the effective settings to
    // "current.ini". True: the receipt, whose making alone could fail the
    // start-up, exists from construction.
    bool init(const QString &firstFile, const QString &secondFile, const QString &thirdFile);

    // "USUAL_SCREEN", "TOUCH_SCREEN", "TOUCH_SCREEN_1" or "ZK2W_SCREEN".
    QString cashMode() const { return cashMode_; }

    void setArifmetikaWidget(QWidget *widget);
    void setManzanaWidget(QWidget *widget);
    // The Loymax screen of the window for the module.
    void attachLoymaxWidget(loymax::MainWidget *widget);
    void attachSupraWidget(supra::MainWidget *widget);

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
    void startLoyaltyCardRequests() override;
    int chequeItemCount() override;
    void showTotalOnCustomerDisplay() override;
    void initReference() override;
    void prepareCashOut() override;
    void prepareReports() override;
    void enableArifmetikaLogin(bool enable) override;
    void finishReference() override;
    int cashNumber() const override { return sale_.cashNumber(); }

    bool isScannerEnabled() const { return scanner_.isEnabled(); }

    // --- state of the sale ---
    int chequeOperation() const;
    int chequeKind() const;
    bool hasNonCashPayment() const;
    PaymentSet activePaymentSet() const;
    void showMessage(const QString &text);
    static QString operationName(int operation);

    // --- login and rights ---
    bool isLoggedIn() const { return sale_.rights() != 0; }
    void logIn(const CashierRecord &cashier);
    bool checkReceiptCashier();
    void restoreReceiptCashier();
    // Correction mode off (the receipt's cashier back when it was on), the
    // pending quantity 1.000 and the entry flags reset.
    void endCorrectionMode();
    // The payment terminal's service functions; needs right 7.
    bool openTerminalFunctions(int operation);
    bool checkSaleReturnRights() { return checkOperationRights(5); }

    // --- Registration: code entry, lookup, the checks and the waiting registration ---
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
    bool isRegistrationPending() const { return registration_.isPending(); }
    // A waiting code may go on now: nothing pending and the receipt screen up.
    bool canTakeQueuedCode() const;
    void showReceiptCheckRefusal();
    void showRegisteredItemOnDisplay(const ProductMatch &product, const CashQuantity &quantity,
                                     const CashCurrency &linePrice);
    void journalChequeItem();
    void offerPromoCards();
    void answerPromoCardOffer(bool accepted);
    void showCustomerDisplayLines(const QString &line1, const QString &line2, bool centred);
    void showProductInfo(const GoodsRecord &goods, const CashQuantity &quantity);

    // --- PaymentEntry: payment entry, card operations, card refunds and returns ---
    void prepareReceiptProcessing(const PaymentSet &payments);
    void recProcessingMessageExit(bool accepted);
    void testCardpayment(const PaymentSet &payments);
    void dispatchCardPayOperation();
    void finishCardPayment();
    void refreshCloseChequeTotals();
    bool processCardRefund(int paymentType);
    void finishCardRefund();
    bool printSaleReturn(bool byCard);
    // The refund payment chosen at the close of a sale return.
    void chooseRefundPayment(int paymentTypeIndex);

    // --- ReceiptClose: the close, its booking, the restart reconciliation and the void ---
    void preProcessCloseCheque(const PaymentSet &payments);
    void processCloseCheque(const PaymentSet &payments);
    void processingRecEnd();
    void showChangeOnCustomerDisplay(const PaymentSet &payments);
    void showSaleReturnTotalOnDisplay(const PaymentSet &payments);
    bool askSkipPaperCheque();
    void answerPaperReceiptQuestion(bool accepted);
    // Readies the service-payment module for the amount the cashier gave.
    bool startServicePaymentDialog(const CashCurrency &given);
    // The text of the fiscal storage's product-information check result.
    static QString productInfoCheckResultText(const MarkCheckStatus &status);
    void toggleGoodsCheque();
    void reportReceiptMarks(bool afterVoid);
    void fixAlcoholMarks(bool receiptClosed);
    QString loymaxDiscountText() const;

    // --- PrinterStatus and ShiftReports: the printer status and clock, the shift, reports and cash movements ---
    bool checkShiftBeforeReceipt(bool *zRecommended);
    void showZReportRequiredMessage();
    bool onStartNewShift(const QString &shiftId);
    void queryPrinterStatus();
    bool validateDocNumber(bool repair);
    void showFiscalNotReadyMessage();
    void fillReportPayments(ReportDocument *report);
    RegisterCache &cashTotals() { return printerStatus_.cashTotals(); }
    bool processXreport();
    bool processZreport();
    void processZreportDone();
    // Whether the tax inspector's password is configured.
    bool fetchTaxPassword() const;
    bool printShiftSummarySlip(int documentNumber);
    bool printCashSlipHeader(int documentNumber);

    // --- DataActivation: received data ---
    void activateUpdatedData();
    void showDataStatus();

    // --- the engine itself: the document report, messages, modules and the printer state ---
    void reportDocument(int fiscalReceiptCounter, const PaymentSet &payments, int nextFiscalDocNumber,
                        int receiptType);
    void resetSaleReturnModeIfEmpty();
    bool isFiscalPrinterIdle() const { return !sale_.isPrinterBusy(); }
    void showNoSpaceMessage();
    qint64 loymaxBonusAmount() const;
    void attachLoyaltyWidget(QWidget *widget);

    // --- operations the window starts (cash_window.cpp) ---
    // The face the main window calls the engine through; one, a child of
    // the engine.
    WindowEngine *windowEngine();
    // The device's document counter agrees with the stored documents.
    bool verifyKktDocnum();
    void printerBeep();
    bool openDrawer();
    bool canChequeVoid();
    // True when a void was started or done.
    bool processReceiptVoid();
    // The answer to the non-cash question of the void check.
    void confirmVoidAnswer(int answer);
    bool processCashIn(const CashCurrency &amount);
    bool processCashOut(const CashCurrency &amount);
    bool prepareSaleRetClose();
    void confirmCorrectionCheque();
    // The corrected document's fiscal sign.
    void setCorrectionParams(const QString &text);
    // A key seen by a screen, offered to the magnetic-card reader input;
    // true when it completed a card read the engine handled.
    bool processCardReaderInput(QEvent *event);
    // Whether the operator's rights have the operation's bit; no message.
    bool hasOperationRight(int operation) const;

    // --- the subtotal chain's module steps (cash_modules.cpp) ---
    QString loyaltyPointsCardText() const;
    bool loyaltyDialogueDone() const;
    bool newDiscountBarcodeRequested() const;
    bool rouletteRequested() const;
    void requestRouletteSalePercent();
    void requestAvailablePoints();
    void requestBarcodeDiscounts();
    bool requestDiscountByBarcode();
    bool requestMaxQtyFixing();
    // The end of every receipt for the modules (ok: the printer registered
    // it; false: its close failed).
    void finishModuleReceipt(bool ok);
    void notifyModulesOfReceiptEnd(bool success) { finishModuleReceipt(success); }
    QString manzanaCardNumber() const;
    int manzanaModuleState() const;
    bool manzanaDialogueDone() const;
    bool manzanaCardConfirmed() const;
    void startManzana();
    bool startManzanaReturn();
    // The soft cheque of the open receipt.
    void buildManzanaSoftCheque(manzana::ChequeRequest<> &request);
    // A cheque's number in the service: desk, shift and document.
    static QString manzanaChequeNumber(int cashNumber, const QString &shiftId, qint64 documentNumber);
    void startLoymax();

    // --- members tests and tools reach ---
    // The steps of a receipt's booking, as they are done (a seam for the
    // stop-and-restart tests): 1 counted in the shift, 2 journal line
    // written, 3 document stored.
    using BookingStep = ReceiptBooking::Step;
    static constexpr BookingStep BookedShiftCount = ReceiptBooking::BookedShiftCount;
    static constexpr BookingStep BookedJournalLine = ReceiptBooking::BookedJournalLine;
    static constexpr BookingStep BookedDocument = ReceiptBooking::BookedDocument;
    void setBookingStepSeam(std::function<void(BookingStep)> seam) { bookingStepSeam_ = std::move(seam); }
    // The wait for the printer restart after the terminal's day close (30000 ms).
    void setPrinterRestartWait(int ms) { cardSession_.setPrinterRestartWait(ms); }
    Receipt *receipt() const { return receipt_; }
    GoodsCatalogue *catalogue() { return &catalogue_; }
    AuthCodeTable *userTable() const { return userStorage; }
    FiscalPrinter &fiscalPrinter() { return fiscalPrinter_; }
    Scanner &scanner() { return scanner_; }
    WeightMachine &weightMachine() { return weightMachine_; }
    const MsrTrackDecoder &cardReader() const { return cardReader_; }
    LineDisplayHolder &lineDisplay() { return lineDisplay_; }
    CashControl &cashControl() { return cashControl_; }
    CardPayment &cardPayment() { return cardPayment_; }
    FileParser &fileParser() { return fileParser_; }
    DocumentStorage &docStorage() { return docStorage_; }
    exchange::Module &exchangeModule() { return exchange_; }
    arifmetika::Module &arifmetikaModule() { return arifmetika_; }
    manzana::Module &manzanaModule() { return manzana_; }
    supra::Module &supraModule() { return supra_; }
    VelmoraClient &velmoraClient() { return velmora_; }
    loymax::Module &loymaxModule() { return loymax_; }
    loyalty::Module &loyaltyModule() { return loyalty_; }
    SaleRestrictionStore &saleRestrictions() { return saleRestrictions_; }
    FavoritesStore &favoritesStore() { return favoritesStore_; }
    ShiftDocNumber &docNumber() { return docNumber_; }
    Shift &shift() { return shift_; }
    SalesStorage &salesStorage() { return salesStorage_; }
    CashModeGuard &modeGuard() { return modeGuard_; }
    SpaceChecker &spaceChecker() { return spaceChecker_; }
    const ChangeCheck &changeCheck() const { return payment_.changeCheck(); }
    const ShiftSettings &shiftSettings() const { return shiftReports_.shiftSettings(); }
    CashItemQueue *itemQueue() const { return itemQueue_; }
    CashQuantity pendingQuantity() const { return registration_.pendingQuantity(); }
    QString infoText() const { return sale_.infoText(); }
    const DelayedRegItem &delayedRegItem() const { return registration_.delayedRegItem(); }
    const CashierSession &cashier() const { return sale_.cashier(); }
    int rights() const { return sale_.rights(); }
    const RightsEntry &cashierEntry() const { return sale_.cashierEntry(); }
    int operatorKey() const { return sale_.operatorKey(); }
    int cardOperationMode() const { return cardSession_.cardOperationMode(); }
    int cardTerminal() const { return cardSession_.cardTerminal(); }
    bool correctionMode() const { return sale_.correctionMode(); }
    bool saleReturnMode() const { return sale_.saleReturnMode(); }
    QStringList goodsChequeHeader() const { return close_.goodsChequeHeader(); }
    QList<QStringList> customerInn() const { return close_.customerInn(); }
    CashCurrency cashPaymentMax() const { return payment_.cashPaymentMax(); }
    int inactivityInterval() const { return inactivityInterval_; }
    ChequeItemModel *chequeItemModel() const { return chequeItemModel_; }
    const QList<ProductMatch> &referenceResult() const { return registration_.referenceResult(); }
    // The attached main window, or the inert one that shows nothing.
    CashWindow &window() const { return mainWidget_ ? *mainWidget_ : inertWindow_; }
    bool hasWindow() const { return !mainWidget_.isNull(); }
    bool hasInterprocessCommand(int command) const { return ipcChannel_.hasHandler(command); }
    quint16 interprocessPort() const { return ipcChannel_.localPort(); }
    InterProcessChannel &interprocessChannel() { return ipcChannel_; }

    // The exit, restart, reboot and power-off wait for the card operation.
    bool canCloseApplication() { return !cardSession_.refuseWhileCardOperationRuns(); }
    // --- requests to the companion service ---
    bool requestApplicationRestart();
    bool requestComputerReboot();
    bool requestComputerShutdown();
    // Hands the service the received program update to install.
    bool requestUpdateFromPeer(const QString &updaterPath);

    // Reads the printer's cash before a service payment is refunded.
    bool prepareServiceRetClose();

    // --- frame: received files and the document search ---
    using ReceivedDataFile = DataActivation::ReceivedDataFile;
    const QList<ReceivedDataFile> &dataFilesQueue() const { return dataActivation_.dataFilesQueue(); }
    DocQueryController &docQuery() { return docQuery_; }
    const egais::Module &egaisModule() const { return egais_; }
    // The modules' shared hooks and questions, as the areas ask them.
    ModuleHooks &moduleHooks() { return moduleHooks_; }

    // --- the main window's names of operations above: its face calls these ---
    bool hasUserRight(int bit) const { return hasOperationRight(bit); }
    bool checkReceiptOperator() { return checkReceiptCashier(); }
    bool isPrinterIdle() const { return isFiscalPrinterIdle(); }
    // The receipt kind: 0 sale, 1 any return, else the kind's own number.
    int isChequeInProgress() const { return chequeKind(); }
    void repeatLastItem() { repeatSelectedItem(); }
    void togglePrintGoods() { toggleGoodsCheque(); }
    void setCorrectionFiscalSign(const QString &text) { setCorrectionParams(text); }
    bool processCardReaderKey(QEvent *event) { return processCardReaderInput(event); }
    bool showTerminalFunctions(int operation) { return openTerminalFunctions(operation); }
    bool restartCashDesk() { return requestApplicationRestart(); }
    bool rebootComputer() { return requestComputerReboot(); }
    bool powerOffComputer() { return requestComputerShutdown(); }
    bool needsRouletteDiscount() const { return rouletteRequested(); }
    bool needsBarcodeDiscounts() const { return newDiscountBarcodeRequested(); }
    bool isLoyaltyProcessed() const { return loyaltyDialogueDone(); }
    QString loyaltyCardNumber() const { return loyaltyPointsCardText(); }
    void requestRouletteDiscount() { requestRouletteSalePercent(); }
    void requestLoyaltyPoints() { requestAvailablePoints(); }
    QString loymaxCardNumber() const { return loymaxDiscountText(); }
    qint64 loymaxPendingValue() const { return loymaxBonusAmount(); }
    void requestLoymaxCalculation() { startLoymax(); }
    void requestManzanaBalance() { startManzana(); }
    bool prepareManzanaReturn() { return startManzanaReturn(); }
    bool enterArifmetika(const CashCurrency &given) { return startServicePaymentDialog(given); }
    void confirmPendingChanges() { offerPromoCards(); }

    // --- the same operations under the names other parts of the program
    // know them by ---
    void setLoyaltyWidget(QWidget *widget) { attachLoyaltyWidget(widget); }
    void setLoymaxWidget(loymax::MainWidget *widget) { attachLoymaxWidget(widget); }
    void setSupraWidget(supra::MainWidget *widget) { attachSupraWidget(widget); }
    void attachManzanaWidget(QWidget *widget) { setManzanaWidget(widget); }
    void hostServicePaymentScreens(QWidget *widget) { setArifmetikaWidget(widget); }
    void startLoyaltyForReceipt() { startLoyaltyCardRequests(); }
    void reportNewDiscountBarcodes() { requestBarcodeDiscounts(); }

signals:
    void setLoginLabel(const QString &text, int ms);
    void setLoginLabel(const QString &text);
    void changeProductsPicsNow(const QString &path);
    void newDiscounts();
    void codeAdded();
    void signalFiscalPrinterCriticalError(const QString &text);

public slots:
    // --- the engine itself ---
    void slotSetCanAddProducts(bool canAdd);
    void slotServiceRefund();
    void slotZreportSent(const QString &shiftId, int cashNumber);
    int closeApplication();
    bool tryManualLogin(const QString &code);
    bool tryScannerLogin(const QString &code);

    // --- Registration ---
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
    void setSaleReturnPrice(const Currency &price);
    void slotSetAlcoholMarkLocked(bool locked, const QString &error);
    void finishKKTMarkCheck(int errors);
    void askMarkedPriceExit(bool accepted);
    void finishMarkCheckRejected(bool accepted);
    void finishMarkAccept(int errors);
    void slotTobaccoMarkEntered(const QString &mark);
    void slotProductMarkEntered(const QString &mark);
    void slotProductMarkChecked(bool result, const QString &error);
    void slotProductMarkChecked(bool result);

    // --- PaymentEntry ---
    void slotPayWidgetFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign);
    void slotCardPaymentFinished();
    void startPrintCardSlip();
    void finishPrintNonFiscalDoc(int errors);
    void slotApprovedOperation(int amount);
    void slotLoadDocument(DocFacility::DocOperation operation);
    void toggleCorrection();
    void toggleSaleRet();
    void finishPrepareServiceRetClose(int errors);
    void finishPrepareSaleRetClose(int errors);
    void finishCorrectionCheque(int errors);
    bool slotSetExtScreen(const ScrnParams &params);
    void slotHideExtScreen();

    // --- ReceiptClose ---
    void finishCloseCheque(int errors);
    void endReceiptDone();
    void finishChequeVoid(int errors);
    void slotClearCheque(int error);
    void slotSetCustomerAddress(const QString &address);

    // --- PrinterStatus and ShiftReports ---
    bool slotSyncFiscalPrinterTime();
    void slotPrinterStatusReceived(int code);
    void showPrinterNotReadyMessage(const QString &text);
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

    // --- engine messages ---
    void slotFiscalPrinterError(const QString &text, int ms);
    void slotFiscalPrinterCriticalError(const QString &text);
    void slotShowMessageAfterPaperRupture(const QString &text);
    void slotShowMessage(const QString &text);
    void slotWriteErrorMessage(const QString &path);
    void slotNoConnectionToMongo();
    void slotProbablyNoConnectionToMongo();

    // --- DataActivation ---
    void slotDataLoaded(const QString &filename, int dataType);
    void slotActivateData(int dataType);
    void dataActivationStart(int dataType);
    void slotDataActivationFinished();
    void dataParsingStart(const QString &filename, int dataType);
    void slotDataParsingFinished();
    void slotNotifyReceived();

    // --- module results (cash_modules.cpp) ---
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
    void startPrintArifmetikaSlip(const QString &text);
    void slotCloseArifmetikaCheque();
    void registerServicePayment(const QString &description, const Currency &total, bool isRefund);
    void removeServicePayment(const QString &description);
    void slotUpdatedTerminalInfo();

private slots:
    // --- ReceiptClose ---
    void cancelReceiptDone();
    void slotReceiptAutoVoid();
    void slotAnnulationFiscalError(const QString &message);
    void slotAnnulationFiscalError(const QString &message, int error);

private:

    // The modules' adapters of the shared hooks, in the module order.
    void composeModuleHooks();
    // Who hears the printer's status, in the order they are told.
    void composePrinterStatusListeners();
    // A start-up step's connections to the engine's slots.
    void connectAtStartUp(SettingsReader::Wiring what);

    // Common pieces of the message screens.
    using MessageButton = DeskFrame::MessageButton;
    void showMessageBox(const QString &title, const QString &text, int mask,
                        std::initializer_list<MessageButton> buttons, CashWindow::MessageHandler handler = nullptr);
    void showRefusal(const QString &title, const QString &text);
    void showStandardMessage(const QString &title, const QString &text);
    CashControl::Context cashControlContext() const;
    void reportLoginToCashControl();
    void refreshUserView();
    void refreshHeaderView();
    unsigned nextFiscalDocNumber() const;
    // After a void, the shift's cashier (the receipt's) is logged in again.
    void restoreShiftCashier();

    // Members in construction order; destruction runs in reverse.
    QPointer<CashWindow> mainWidget_;
    CashWindowEngine *windowEngine_ = nullptr;
    mutable InertWindow inertWindow_;
    // The goods base and the receipt exist from construction; start-up
    // empties the one and configures the other.
    GoodsCatalogue catalogue_;
    SalesStorage salesStorage_;
    FiscalPrinter fiscalPrinter_;
    Scanner scanner_;
    LineDisplayHolder lineDisplay_;
    WeightMachine weightMachine_;
    AuthCodeTable *userStorage = nullptr;
    Shift shift_;
    Receipt *receipt_;
    // The sale's modes and who works it, shared by the areas.
    SaleState sale_;

    // What the areas ask of the desk, forwarded to the engine's helpers.
    class Frame final : public DeskFrame
    {
    public:
        explicit Frame(Cash &cash) : cash_(cash) {}
        CashWindow &window() const override;
        bool hasWindow() const override;
        void showMessageBox(const QString &title, const QString &text, int mask, Buttons buttons,
                            CashWindow::MessageHandler handler = nullptr) override;
        void showRefusal(const QString &title, const QString &text) override;
        void showStandardMessage(const QString &title, const QString &text) override;
        void showMessage(const QString &text) override;
        void showPrinterCriticalError(const QString &text) override;
        void showWriteErrorMessage(const QString &path) override;
        void showNoSpaceMessage() override;
        int closeApplication() override;
        void showWarning(const QString &text) override;
        void showLoginLabel(const QString &text, int ms) override;
        void showCustomerDisplayText(const QString &text, bool centred) override;
        void refreshHeaderView() override;
        void refreshUserView() override;
        CashControl::Context cashControlContext() const override;

    private:
        Cash &cash_;
    };
    Frame frame_{*this};
    // The cashier's rights to the operations.
    Login login_{frame_, sale_, *receipt_, shift_, userStorage, scanner_, cashControl_};
    PictureStore pictureStore_;
    FavoritesStore favoritesStore_;
    FileParser fileParser_;
    // The activation queue, the received files and the two job watchers.
    DataActivation dataActivation_;
    QString cashMode_ = QStringLiteral("USUAL_SCREEN");
    ShiftDocNumber docNumber_;
    bool chequeLinesNumShow_ = false;
    bool chequeFooterShow_ = true;
    bool chequeMoveFooterUp_ = false;
    bool refLinesNumShow_ = false;
    bool refFooterShow_ = true;
    bool refMoveFooterUp_ = false;
    bool refEnable_ = true;
    QItemSelectionModel *chequeSelection_ = nullptr;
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
    bool cancelRestriction_ = false;
    exchange::Module exchange_;
    InterProcessChannel ipcChannel_;
    int inactivityInterval_ = 180;
    CashModeGuard modeGuard_;
    int chequeFontSize_ = 11;
    bool validateChequeInput_ = true;
    MsrTrackDecoder cardReader_{false};
    DocumentStorage docStorage_;
    bool disableXmlReport_ = false;
    DocQueryController docQuery_;
    // What earlier refunds took of the sale the open return is loaded from.
    ReturnedGoods returnedGoods_;
    SpaceChecker spaceChecker_;

    // The desk's services below the areas.
    PrinterStatus printerStatus_{frame_, sale_, *receipt_, fiscalPrinter_,
                                 {shift_, docNumber_, docStorage_, salesStorage_, modeGuard_, exchange_}};
    // The card session, below the areas that wait on it.
    CardSession cardSession_;
    // The modules' hooks, asked by the areas in the modules' order.
    ModuleHooks moduleHooks_;
    // The areas of the engine, each with the state of its operations, in
    // the areas' order (README, "The engine, by operation"), which the layer
    // check holds: login_ and dataActivation_ above are its first two, and
    // each area is handed only areas declared before it.
    ShiftReports shiftReports_;
    Registration registration_;
    ReceiptBooking booking_;
    ReceiptClose close_;
    PaymentEntry payment_;
    // Each module's engine side, with its part in the shared hooks.
    LoyaltySteps loyaltySteps_;
    ServicePaymentSteps servicePaymentSteps_;
    ManzanaSteps manzanaSteps_;
    LoymaxSteps loymaxSteps_;
    SupraSteps supraSteps_;
    EgaisSteps egaisSteps_;
    VelmoraSteps velmoraSteps_;
    DeviceInput deviceInput_;

    std::function<void(BookingStep)> bookingStepSeam_;
    void bookingStepDone(BookingStep step)
    {
        if (bookingStepSeam_)
            bookingStepSeam_(step);
    }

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
    // The start-up, last: it is handed the models above.
    SettingsReader settings_;

    QPointer<QWidget> arifmetikaWidget_;
    QPointer<QWidget> manzanaWidget_;

    // Commands the companion service sends; each answers done (true) or failed.
    bool ipcCloseApplication(const QByteArray &payload);
    bool ipcSyncPrinterClock(const QByteArray &payload);
    bool ipcTimeSyncWarning(const QByteArray &payload);
    bool ipcCloseViaPeer(const QByteArray &payload);
    // Sends a command to the companion service; on its done answer the
    // application closes and the result is true.
    bool sendPeerCommand(quint16 command, const QByteArray &payload);

    // --- frame helpers ---
    // Empties the code entry and the receipt footer and refreshes the view.
    void clearEntryLine();
};

// The kind of card operation the engine started, by the name the card
// subsystem knows it under.
using CardPaymentOperationMode = Cash::CardOperationMode;
