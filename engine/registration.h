#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "engine/delayedregitem.h"
#include "engine/printerrun.h"
#include "engine/printerstatus.h"
#include "receipt/goodscatalogue.h"
#include "receipt/receiptitem.h"
#include "receipt/scannedcode.h"

#include <QList>
#include <QModelIndex>
#include <QString>

#include <functional>

class CardSession;
class CashControl;
class ChequeHeaderModel;
class ChequeItemModel;
class ChequeProxyModel;
class ConfigFile;
class DeskFrame;
class FavoritesStore;
class FiscalPrinter;
class LineDisplayHolder;
class Login;
class ModuleHooks;
class QDataWidgetMapper;
class QItemSelectionModel;
class Receipt;
class ReferenceModel;
class ReferenceProxyModel;
class ReturnedGoods;
class SaleRestrictionStore;
class SaleState;
class Scanner;
class Shift;
class ShiftDocNumber;
class WeightMachine;
namespace exchange {
class Module;
}

// The registration road of one code: where it comes from (scanner, receipt
// line, favourites, reference, scales), the product it finds, the checks
// before it may be registered, the registration that waits for a screen,
// an answer or a mark check, and its end. The waiting item is built once,
// when the product is found.
class Registration
{
public:
    // The road by which a code found its product; each keeps the number its
    // log line has always carried.
    enum LookupRoad { ByCatalogue = 2759, ByCodeTemplate = 2872, ByGoodsTemplate = 2936 };

    // What the road looks goods up in, records to and reads back.
    struct Stores
    {
        GoodsCatalogue &catalogue;
        FavoritesStore &favorites;
        SaleRestrictionStore &saleRestrictions;
        const ShiftDocNumber &docNumber;
        const Shift &shift;
        // What earlier refunds took of the sale a return is loaded from.
        const ReturnedGoods &returnedGoods;
    };
    struct Devices
    {
        FiscalPrinter &fiscalPrinter;
        Scanner &scanner;
        LineDisplayHolder &lineDisplay;
        WeightMachine &weightMachine;
        // Whether a card operation runs.
        const CardSession &cardSession;
    };
    // The other areas and the desk's services the road asks.
    struct Areas
    {
        Login &login;
        PrinterStatus &printerStatus;
        ModuleHooks &moduleHooks;
    };
    // What is still the engine's own work.
    struct EngineCalls
    {
        // The engine's signal that the receipt view was refreshed.
        std::function<void()> codeAdded;
    };
    // The receipt and reference views; the engine makes them after its areas.
    struct Views
    {
        // The code-entry queue, which sits above the areas: it holds the engine.
        std::function<void(const QString &code, const CashQuantity &quantity, bool inProgress)> enqueue;
        ChequeItemModel *items = nullptr;
        ChequeProxyModel *itemsProxy = nullptr;
        ChequeHeaderModel *header = nullptr;
        QDataWidgetMapper *headerMapper = nullptr;
        QDataWidgetMapper *footerMapper = nullptr;
        ReferenceModel *reference = nullptr;
        ReferenceProxyModel *referenceProxy = nullptr;
    };

    Registration(DeskFrame &frame, SaleState &sale, Receipt &receipt, CashControl &cashControl,
                 exchange::Module &exchange, const Stores &stores, const Devices &devices, const Areas &areas,
                 EngineCalls calls);
    void attachViews(const Views &views);
    // The current line of the receipt view, made at start-up.
    void setChequeSelection(QItemSelectionModel *selection) { chequeSelection_ = selection; }

    // --- start-up ---
    // CASH/RepeatWithSameQty, read among the flags of the CASH section.
    void readRepeatWithSameQty(ConfigFile &config);
    // The CASH mark flags AllowNonMarkedTobacco to KKTMarkCheck.
    void readMarkChecks(ConfigFile &config);
    // The receipt header shows the pending quantity, the code and the
    // information text; the reference view the last search.
    void setModelSources();

    // --- code entry ---
    void slotScanner();
    bool dispatchCode(const QString &code);
    // Offers a code that is no product to the receipt's discounts; true when one took it.
    bool enterDiscountCard(const QString &code);
    void slotAddChequeItem(const QString &code, const Quantity &quantity, bool inProgress);
    void manualQuantity(const Quantity &quantity);
    void slotFavoriteProduct(const QString &code);
    bool setFavoritesGroup(quint8 group);
    void slotSetSalePrice(int index);
    void initReference();
    void referenceSearch(const QString &text);
    void getWeightFromWeightMachine();
    void slotChequeIndexChanged(const QModelIndex &index);
    void repeatSelectedItem();

    // --- lookup and the checks before a registration ---
    bool canRegisterProduct(bool checkLoyalty, bool silent);
    // A service payment's line comes from its own screen as well.
    bool preRegisterChecks(bool fromServiceScreen = false);
    bool productCode(const QString &code, const Currency &price, bool fromScanner);
    bool productCode(const QString &code, const Currency &price);
    bool productCode(const QString &code);
    bool productNotFound(const QString &code, bool reportAsCode);
    bool askAlcoholMark(const GoodsRecord &goods);

    // --- the waiting registration and its end ---
    void passOnNextCode();
    bool canTakeQueuedCode() const;
    bool warnReceiptOverflow();
    void preRegisterChequeItem(const QString &code, const ProductMatch &product, const CashQuantity &quantity,
                               int operation, bool manualQty);
    void registerChequeItem(bool answer, const QString &exciseMark);
    void registerChequeItem(bool answer);
    void tryRegisterChequeItem();
    void chequeItemRegistered();
    void notifyCashControlItem();
    void refreshChequeView();
    void rollbackProductSuite();
    void showReceiptCheckRefusal();
    void slotRestrictionAnswer(bool answer, const QString &exciseMark);
    void slotAgeApproved();
    void slotMAXAgeVerifyRequest(const QString &id);
    void slotMAXAgeVerifyResponce(bool verified);
    void setSaleReturnPrice(const Currency &price);

    // --- display, journal, promo cards, product info ---
    void showRegisteredItemOnDisplay(const ProductMatch &product, const CashQuantity &quantity,
                                     const CashCurrency &linePrice);
    void journalChequeItem();
    void offerPromoCards();
    void answerPromoCardOffer(bool accepted);
    void showCustomerDisplayLines(const QString &line1, const QString &line2, bool centred);
    void showProductInfo(const GoodsRecord &goods, const CashQuantity &quantity);

    // --- mark checks ---
    void slotSetAlcoholMarkLocked(bool locked, const QString &error);
    void finishKKTMarkCheck(int errors);
    void finishMarkAccept(int errors);
    void slotTobaccoMarkEntered(const QString &mark);
    void slotProductMarkEntered(const QString &mark);
    void slotProductMarkChecked(bool result, const QString &error);
    void slotProductMarkChecked(bool result);
    void askMarkedPriceExit(bool accepted);
    void finishMarkCheckRejected(bool accepted);
    // The printer failed or is not ready: a mark check or accept under way
    // leaves its screen and registers nothing.
    void abandonPrinterMarkCheck();
    // The road's part in the printer's status: a status query lets a
    // waiting code go on, a not-ready message abandons the mark check.
    PrinterStatus::Listener printerStatusListener();

    bool isPending() const { return !delayedRegItem_.isEmpty(); }
    const DelayedRegItem &delayedRegItem() const { return delayedRegItem_; }
    // A gift card waiting for the service: the line takes its number.
    void setPendingCode(const QString &code) { delayedRegItem_.setCode(code); }
    CashQuantity pendingQuantity() const { return pendingQuantity_; }
    const QList<ProductMatch> &referenceResult() const { return referenceResult_; }
    void setCanAddProducts(bool canAdd) { canAddProducts_ = canAdd; }
    bool compareBarcodeGtin() const { return compareBarcodeGtin_; }
    // The pending quantity 1.000 and the typed-quantity and typed-code flags off.
    void resetQuantityEntry();
    // A login code is the code being looked up too.
    void setScannedCode(const QString &code) { scannedCode_.setText(code); }
    // The code shown as the current input is emptied.
    void clearLastCode();
    // Empties the code entry and the receipt footer and refreshes the view.
    void clearEntryLine();
    // The printer failed in a mark check: the mark locked for the pending
    // registration is freed in the back office and the registration dropped.
    void unlockPendingMarkAfterPrinterFailure();

private:
    // A return by a sale receipt raises the quantity of matching sale lines.
    void matchReturnToSaleLines();
    void refuseReturnMatch(const QString &title, const QString &text, bool logged);

    bool lookupProduct(const QString &code, const CashCurrency &price, bool fromScanner);
    bool continueWithProduct(const QString &code, ProductMatch product, CashQuantity quantity,
                             const CashCurrency &price, bool fromScanner, LookupRoad road, qint32 factor);
    // Goes on with the waiting item: the checks after the screens that
    // held it, up to its registration.
    void resumeRegistration();
    void beepNotFound();
    // Logs at WARN that the operation cannot run yet; nothing is changed.
    static void logNotAvailable(const char *source, const QString &operation);
    // A mark check that cannot run abandons its pending registration.
    void abandonMarkRegistration(const char *source);
    // A mark refused: the registration is dropped and the next code goes on.
    void refuseMark(const QString &title, const QString &text, const QString &action);
    // Sends the pending mark to the back office; the answer may come before
    // this returns.
    void requestMarkLock(bool lock);
    void startKKTMarkCheck();
    void startMarkAccept();
    // Starts the queued mark command, or lets a run under way take it along;
    // false when it cannot run.
    bool startMarkTasks(PrinterRun &run);

    DeskFrame &frame_;
    SaleState &sale_;
    Receipt &receipt_;
    CashControl &cashControl_;
    exchange::Module &exchange_;
    GoodsCatalogue &catalogue_;
    FavoritesStore &favoritesStore_;
    SaleRestrictionStore &saleRestrictions_;
    const ShiftDocNumber &docNumber_;
    const Shift &shift_;
    const ReturnedGoods &returnedGoods_;
    FiscalPrinter &fiscalPrinter_;
    Scanner &scanner_;
    LineDisplayHolder &lineDisplay_;
    WeightMachine &weightMachine_;
    const CardSession &cardSession_;
    Login &login_;
    PrinterStatus &printerStatus_;
    ModuleHooks &moduleHooks_;
    EngineCalls calls_;
    Views views_;
    QItemSelectionModel *chequeSelection_ = nullptr;

    ScannedCode scannedCode_;
    ScannedCode lastCode_;
    CashQuantity pendingQuantity_ = CashQuantity(1000);
    bool qtyTyped_ = false;
    bool codeTyped_ = false;
    bool repeatWithSameQty_ = false;
    ReceiptItem pendingItem_;
    QList<ProductMatch> referenceResult_;
    DelayedRegItem delayedRegItem_;
    bool canAddProducts_ = true;
    // Settings of the mark checks.
    bool allowNonMarkedTobacco_ = false;
    bool useTobaccoMarkPrice_ = false;
    bool compareBarcodeGtin_ = true;
    bool kktMarkCheck_ = true;
    // A lock request of the pending mark awaits its answer.
    bool markLockSent_ = false;

    PrinterRun kktMarkCheckRun_{fiscalPrinter_, [this](int errors) { finishKKTMarkCheck(errors); }};
    PrinterRun markAcceptRun_{fiscalPrinter_, [this](int errors) { finishMarkAccept(errors); }};
};
