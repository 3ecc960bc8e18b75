// The registration road: code entry and dispatch, product lookup, the checks
// before a registration, the waiting registration with its screens and mark
// checks, and its end.

#include "engine/registration.h"

#include <algorithm>

#include "cashcontrol/cashcontrol.h"
#include "core/authcodetable.h"
#include "core/cashcontroller.h"
#include "core/cashcontrollerwindow.h"
#include "core/cashstateid.h"
#include "core/configfile.h"
#include "core/journal.h"
#include "core/logwriter.h"
#include "core/shiftdocnumber.h"
#include "core/textlayout.h"
#include "devices/linedisplayholder.h"
#include "devices/scanner.h"
#include "devices/weightmachine.h"
#include "engine/cardsession.h"
#include "engine/cashwindow.h"
#include "engine/deskframe.h"
#include "engine/login.h"
#include "engine/modulehooks.h"
#include "engine/returnedgoods.h"
#include "engine/salestate.h"
#include "exchange/exchangemodule.h"
#include "exchange/markreceiptinfo.h"
#include "fiscal/fiscalprinter.h"
#include "fiscal/markcheckstatus.h"
#include "core/typedamount.h"
#include "receipt/coderules.h"
#include "receipt/favoritesstore.h"
#include "receipt/paymenttypes.h"
#include "receipt/productmarkmodule.h"
#include "receipt/productsuitemodule.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"
#include "receipt/salerestrictionstore.h"
#include "receipt/shift.h"
#include "ui/models/chequeheadermodel.h"
#include "ui/models/chequeitemmodel.h"
#include "ui/models/chequeproxymodel.h"
#include "ui/models/referencemodel.h"
#include "ui/models/referenceproxymodel.h"

#include <QApplication>
#include <QDataWidgetMapper>
#include <QItemSelectionModel>
#include <QRegExp>

namespace {

const QString kCategory = QStringLiteral("Cash");

// A login-card code keeps its first character and is masked after it, so
// the log shows what was entered without giving the code away.
QString maskedCode(const QString &code)
{
    if (!isLoginBarcode(code))
        return code;
    // A login code of six characters is logged as its first character and five asterisks, so the
    // length of the code still shows.
    return code.left(1) + QString(code.size() - 1, QLatin1Char('*'));
}

// Tells which goods groups take a mark through slotProductMarkEntered. Tobacco is left out because
// it has its own screen and its own price rules; both places in resumeRegistration that call this
// test for Tobacco beside it. A group added here is asked for a mark on sales, returns and their
// corrections alike.
bool takesProductMark(int group)
{
    static const int groups[] = {
        GoodsRecord::Clothing,    GoodsRecord::Footwear, GoodsRecord::DairyProducts,    GoodsRecord::Water,
        GoodsRecord::PackedWater, GoodsRecord::Beer,     GoodsRecord::NicotineProducts, GoodsRecord::FoodSupplements,
        GoodsRecord::Antiseptics, GoodsRecord::PetFood,  GoodsRecord::Seafood,          GoodsRecord::AlcoholFreeBeer,
        GoodsRecord::SoftDrinks};
    for (int g : groups)
        if (g == group)
            return true;
    return false;
}

// The groups of takesProductMark less Clothing, Footwear and NicotineProducts. The answer picks
// just the wording of the mark screen; whether the goods may go on without a mark is decided
// later, in slotProductMarkEntered, by lists of its own that have to be kept in step by hand.
bool takesStrictPrompt(int group)
{
    static const int groups[] = {GoodsRecord::DairyProducts, GoodsRecord::Water,           GoodsRecord::PackedWater,
                                 GoodsRecord::Beer,          GoodsRecord::FoodSupplements, GoodsRecord::Antiseptics,
                                 GoodsRecord::PetFood,       GoodsRecord::Seafood,         GoodsRecord::AlcoholFreeBeer,
                                 GoodsRecord::SoftDrinks};
    for (int g : groups)
        if (g == group)
            return true;
    return false;
}

} // namespace

// Takes over the stores, devices and neighbouring areas. The views are not among them: they arrive
// later through attachViews, because the window and its models are made separately from the
// registration.
Registration::Registration(DeskFrame &frame, SaleState &sale, Receipt &receipt, CashControl &cashControl,
                           exchange::Module &exchange, const Stores &stores, const Devices &devices,
                           const Areas &areas, EngineCalls calls)
    : frame_(frame), sale_(sale), receipt_(receipt), cashControl_(cashControl), exchange_(exchange),
      catalogue_(stores.catalogue), favoritesStore_(stores.favorites), saleRestrictions_(stores.saleRestrictions),
      docNumber_(stores.docNumber), shift_(stores.shift), returnedGoods_(stores.returnedGoods),
      fiscalPrinter_(devices.fiscalPrinter), scanner_(devices.scanner), lineDisplay_(devices.lineDisplay),
      weightMachine_(devices.weightMachine), cardSession_(devices.cardSession), login_(areas.login),
      printerStatus_(areas.printerStatus), moduleHooks_(areas.moduleHooks),
      calls_(std::move(calls))
{
}

// Has to run before setModelSources and before the first refresh of the receipt. refreshChequeView
// asks just whether the frame has a window, not whether the views were set, so the two must be
// attached together.
void Registration::attachViews(const Views &views)
{
    views_ = views;
}

void Registration::readRepeatWithSameQty(ConfigFile &config)
{
    repeatWithSameQty_ = config.getBool(QStringLiteral("CASH"), QStringLiteral("RepeatWithSameQty"), false);
}

// These settings steer the mark road. compareBarcodeGtin_ makes the goods code inside a mark match
// the product's barcodes, and makes dispatchCode ask for the barcode when a mark is scanned first.
// The online check is kept in the sale state, not here, and the printer's check also needs
// ffdVersion() to be 4 before it runs.
void Registration::readMarkChecks(ConfigFile &config)
{
    const QString cash = QStringLiteral("CASH");
    allowNonMarkedTobacco_ = config.getBool(cash, QStringLiteral("AllowNonMarkedTobacco"), false);
    useTobaccoMarkPrice_ = config.getBool(cash, QStringLiteral("UseTobaccoMarkPrice"), false);
    compareBarcodeGtin_ = config.getBool(cash, QStringLiteral("CompareBarcodeGTIN"), true);
    sale_.setOnlineMarkCheck(config.getBool(cash, QStringLiteral("OnlineMarkCheck"), false));
    kktMarkCheck_ = config.getBool(cash, QStringLiteral("KKTMarkCheck"), true);
}

// The models are handed addresses of live members, not copies. The members therefore have to be
// changed in place, and this object and the sale state must outlive the models' reading of them.
void Registration::setModelSources()
{
    views_.header->setSources(&receipt_, &pendingQuantity_, &lastCode_, &sale_.infoText());
    views_.reference->setResultList(&referenceResult_);
}

void Registration::resetQuantityEntry()
{
    // Quantities are counted in thousandths, so 1000 is one piece and 2500 is two and a half. The
    // two flags go back together with the quantity, otherwise a quantity typed for one product
    // would be taken as typed for the next.
    pendingQuantity_ = CashQuantity(1000);
    qtyTyped_ = false;
    codeTyped_ = false;
}

void Registration::clearLastCode()
{
    lastCode_.setText(QString());
    lastCode_.clearMatches();
}

// Ends in refreshChequeView, so clearing the line also drops a registration that waits, with its
// scanned mark, and lets the next queued code go on.
void Registration::clearEntryLine()
{
    sale_.clearInfoText();
    clearLastCode();
    frame_.window().clearChequeFooter();
    refreshChequeView();
}

// Sends a scanned code to the screen that is open. Login codes are taken first; the receipt screen
// gets the code through dispatchCode, the other known screens get it as input data, and an unknown
// state leaves it to the modules.
void Registration::slotScanner()
{
    const int state = frame_.window().currentStateId();
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Current state: %1").arg(CashController::stateName(state)),
               QStringLiteral("Cash::slotScanner"));
    QString code;
    // Without a window a code has no screen to go to.
    if (!scanner_.getCode(code) || code.isEmpty() || !frame_.hasWindow())
        return;
    frame_.window().restartIddleTimer();
    // On the restriction screen a code of login form is treated as that screen's data, not as an
    // attempt to log in.
    if (isLoginBarcode(code) && state != FSM_RESTRICT) {
        frame_.window().tryLogin(code, 1);
        return;
    }
    // A local probe is used so that testing the templates does not overwrite scannedCode_, which a
    // registration waiting on a screen may still read, as askAlcoholMark does.
    ScannedCode probe;
    probe.setText(code);
    // Cash control hears here of codes scanned outside the receipt screen. On the receipt screen
    // it is skipped, because the lookup sends its own events for goods added, cards and unknown
    // codes.
    if (state != FSM_CHEQUE && (looksLikeGoodsCode(code) || probe.matchTemplates() > 0))
        cashControl_.notifyScannedCode(frame_.cashControlContext(), code);

    // The mark and age screens and dispatchCode get the code exactly as it was read, while the
    // reference, restriction, document and module screens get the normalized text. Keep the raw
    // form for marks: goodsCodeFromMark and the mark checks work on what was scanned.
    switch (state) {
    case FSM_CHEQUE:
        dispatchCode(code);
        break;
    case FSM_REFERENCE:
        referenceSearch(normalizeScannedCode(code));
        break;
    case FSM_RESTRICT:
        frame_.window().setRestrictionScannerData(normalizeScannedCode(code));
        break;
    case FSM_DOCUMENT_CHOOSER:
        frame_.window().setDocIdScannerData(normalizeScannedCode(code));
        break;
    case FSM_GIFT_CARD_INPUT:
        frame_.window().setGiftCardValue(code.trimmed());
        break;
    case FSM_TOBACCOMARK:
        frame_.window().setTobaccoScannerData(code);
        break;
    case FSM_PRODUCTMARK:
        frame_.window().setProductMarkScannerData(code);
        break;
    case FSM_AGERESTRICT:
        frame_.window().setAgeRestrictScannerData(code);
        break;
    default:
        // A module's screen may take the code.
        moduleHooks_.takeScannedCode(state, normalizeScannedCode(code));
        break;
    }
}

// Decides what an entered code is, in a fixed order: empty input, login card, whole goods code,
// product mark, discount card, product suite. The first kind that fits wins. True means the code
// was taken up, which may still leave the item waiting on a screen; it does not promise a line in
// the receipt.
bool Registration::dispatchCode(const QString &code)
{
    const QString source = QStringLiteral("Cash::dispatchCode");
    // Debug lines are put together only when they are written: this runs for every code.
    if (LogWriter::wouldWrite(LOG_DEBG))
        logMessage(kCategory, LOG_DEBG, QStringLiteral("Code to dispatch: %1").arg(maskedCode(code)), source);

    // Empty input has a meaning just in correction mode, where it takes back the line selected in
    // the receipt.
    if (code.isEmpty()) {
        if (!sale_.correctionMode())
            return false;
        const QModelIndex current = chequeSelection_ ? chequeSelection_->currentIndex() : QModelIndex();
        // The selection lives in the proxy's rows, so it is mapped back to the source model before
        // it indexes the receipt. With no selection the row is -1 and itemAtOrEmpty gives an empty
        // item.
        const int row = current.isValid() ? views_.itemsProxy->mapToSource(current).row() : -1;
        const ReceiptItem item = receipt_.itemAtOrEmpty(row);
        // A module may own the line and remove it itself. Correction mode then has to be ended
        // here, as chequeItemRegistered, which otherwise ends it, is not reached.
        if (moduleHooks_.removeOwnLine(item)) {
            sale_.setCorrectionMode(false);
            return true;
        }
        // A marked line is taken back as one piece, whatever was typed. For other lines a typed
        // quantity stands; with none typed the whole line goes. For a line of 3 pieces, typing 2
        // leaves 2000 pending, and typing nothing gives 3000.
        if (!item.productMark.isEmpty())
            pendingQuantity_ = CashQuantity(1000);
        else if (!qtyTyped_)
            pendingQuantity_ = item.quantity;
        // The line's own price goes along, so that the correction is made at the price the goods
        // were sold for even if the catalogue has another by now.
        return productCode(item.barcode, item.goods.price, false);
    }

    // A login card typed into the receipt line is no product.
    if (isLoginBarcode(code)) {
        frame_.showMessage(QStringLiteral("По коду %1 не найдены ни товар ни скидочная карта").arg(maskedCode(code)));
        clearLastScannedMark();
        passOnNextCode();
        return false;
    }

    // Only a whole goods code: one digit is neither goods nor card.
    if (isWholeGoodsCode(code))
        return productCode(code, CashCurrency(0), false);

    const QString gtin = goodsCodeFromMark(code);
    if (!gtin.isEmpty()) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("From input %1 get product code %2").arg(code, gtin), source);
        // The code taken from the mark is tried as a barcode first and as a product code second.
        ProductMatch product = catalogue_.productByBarcode(gtin);
        if (product.goods.code.isEmpty())
            product = catalogue_.productByCode(gtin);
        // Tobacco, or any goods with the comparison off, can be added from the mark alone.
        // Otherwise the cashier is asked for the product's barcode. The scanned mark is not
        // cleared on this road, so resumeRegistration can compare it with the product found by
        // that barcode.
        if (product.goods.productType == GoodsRecord::Tobacco || !compareBarcodeGtin_)
            return productCode(gtin, CashCurrency(0), false);
        frame_.window().showRestrictionMsg(
            1,
            QStringLiteral("<p>Введите штрих-код товара.</p><p><span style=\"color: #ff0000;\">При отказе от "
                           "сканирования штрих-кода товар не будет добавлен в чек</span>.</p>"),
            4);
        return false;
    }

    if (enterDiscountCard(code))
        return true;

    // A suite code stands for several products. Parsing it fills a list shared through
    // ProductSuiteModule, and just the first part is started here; chequeItemRegistered starts the
    // following ones as each part gets into the receipt. A list with no part left falls through to
    // the not-found message.
    if (ProductSuiteModule::parseSuiteCode(code)) {
        logMessage(
            kCategory, LOG_DEBG,
            QStringLiteral("Suite code %1 parsed, got list of %2 products").arg(code).arg(ProductSuiteModule::count()),
            source);
        const ProductSuiteItem part = ProductSuiteModule::nextUnregistered();
        if (!part.code.isEmpty()) {
            pendingQuantity_ = part.quantity;
            return productCode(part.code, CashCurrency(0), false);
        }
    }

    frame_.showMessage(QStringLiteral("По коду %1 не найдены ни товар ни скидочная карта").arg(code));
    clearLastScannedMark();
    passOnNextCode();
    return false;
}

// Tries the code as a discount card. When the receipt does not accept it, false is returned and
// nothing but the discountCardOffered hook has run, so the caller can go on trying other kinds of
// code. When it is accepted, the refresh at the end also drops a waiting item and passes on the
// next code.
bool Registration::enterDiscountCard(const QString &code)
{
    moduleHooks_.discountCardOffered();
    if (!receipt_.addDiscountCode(code))
        return false;
    moduleHooks_.discountCardTaken();
    scannedCode_.setText(QString());
    scannedCode_.clearMatches();
    // Sent after the receipt has taken the card, so that the total and the discount reported
    // already include its effect.
    cashControl_.notifyDiscountCard(frame_.cashControlContext(), receipt_.receiptTotal(0).toString(),
                                    receipt_.receiptDiscount().toString());
    sale_.setInfoText(QStringLiteral("Карта"));
    refreshChequeView();
    frame_.refreshHeaderView();
    moduleHooks_.discountCardSettled();
    return true;
}

// Puts the code into the queue instead of registering it at once. The queue is emptied one code at
// a time, guarded by canTakeQueuedCode, so quick scans cannot overrun an item that waits on a
// screen.
void Registration::slotAddChequeItem(const QString &code, const Quantity &quantity, bool inProgress)
{
    if (frame_.hasWindow())
        views_.enqueue(code, quantity, inProgress);
}

void Registration::manualQuantity(const Quantity &quantity)
{
    pendingQuantity_ = quantity;
    // Marks the quantity as the cashier's own. In correction mode dispatchCode then keeps it
    // instead of taking the quantity of the selected line.
    qtyTyped_ = true;
    frame_.refreshHeaderView();
}

void Registration::slotFavoriteProduct(const QString &code)
{
    // The favourites screen has to be left first: preRegisterChecks refuses goods while the
    // current state is not FSM_CHEQUE.
    frame_.window().processEvent(CashController::CE_EXIT);
    productCode(code, CashCurrency(0), false);
}

bool Registration::setFavoritesGroup(quint8 group)
{
    QList<QPair<QString, QString>> products;
    for (const QString &code : favoritesStore_.group(group)) {
        const ProductMatch match = catalogue_.productByCode(code);
        // A favourite whose code is no longer in the catalogue is left out silently, so the list
        // shown can be shorter than the stored group, or empty.
        if (!match.goods.code.isEmpty())
            products.append(qMakePair(code, match.goods.name));
    }
    return frame_.window().setFavoritesList(products);
}

// Takes the answer of the price screen that registerChequeItem opened. It registers the item
// directly: going back through registerChequeItem would meet the test for several prices again and
// could reopen the same screen.
void Registration::slotSetSalePrice(int index)
{
    frame_.window().processEvent(CashController::CE_EXIT);
    delayedRegItem_.selectPriceVariant(index);
    if (delayedRegItem_.registerNow())
        chequeItemRegistered();
    else
        showReceiptCheckRefusal();
}

void Registration::initReference()
{
    referenceSearch(QString());
    frame_.window().initReference(catalogue_.size(), receipt_.receiptTotal(0));
}

// Fills the reference screen. The text is tried as a goods code first: as a barcode, then through
// the scanned code's templates or, when none of those fits, the catalogue's template. With no
// product found so far it is searched as plain text. A hit by code also changes pendingQuantity_,
// so the quantity shown belongs to the product found.
void Registration::referenceSearch(const QString &text)
{
    // Puts back the list of an empty search. The window gets -1 here, where a search with results
    // passes 0 for the first row.
    auto resetSearch = [this] {
        referenceResult_ = catalogue_.search(QString());
        views_.referenceProxy->reset();
        views_.reference->reset();
        frame_.window().setReferenceSearchResult(-1, pendingQuantity_);
    };
    if (text.isEmpty()) {
        resetSearch();
        return;
    }
    // The result has to be empty before the lookups by code, because the test further down takes
    // an empty result as the sign that the code found nothing.
    referenceResult_.clear();
    scannedCode_.setText(text);
    const QString code = scannedCode_.text();
    if (looksLikeGoodsCode(code)) {
        qint32 factor = 1;
        ProductMatch found = catalogue_.productByBarcodeWithFactor(code, &factor);
        if (!found.goods.code.isEmpty()) {
            // A barcode may stand for a pack: a factor of 10 becomes a quantity of 10000, ten
            // pieces.
            pendingQuantity_ = CashQuantity(factor * 1000);
            referenceResult_.append(found);
        } else if (scannedCode_.matchTemplates() > 0) {
            QString matchCode;
            CashQuantity quantity;
            bool isGoodsCode = false;
            // Several templates can fit one code. They are tried in turn until one leads to a
            // product in the catalogue; a fit without a product is passed over.
            for (int i = 0; scannedCode_.match(matchCode, quantity, isGoodsCode, i); ++i) {
                found = catalogue_.productByCode(matchCode);
                if (found.goods.code.isEmpty())
                    found = catalogue_.productByBarcode(matchCode);
                if (!found.goods.code.isEmpty()) {
                    pendingQuantity_ = quantity;
                    referenceResult_.append(found);
                    break;
                }
            }
        } else {
            const TemplateMatch t = catalogue_.matchCodeTemplate(code);
            if (!t.code.isEmpty()) {
                found = catalogue_.productByCode(t.code);
                if (!found.goods.code.isEmpty()) {
                    pendingQuantity_ = CashQuantity(t.quantity);
                    referenceResult_.append(found);
                }
            }
        }
    }
    if (referenceResult_.isEmpty())
        referenceResult_ = catalogue_.search(text);
    if (referenceResult_.isEmpty()) {
        resetSearch();
        return;
    }
    views_.referenceProxy->reset();
    views_.reference->reset();
    frame_.window().setReferenceSearchResult(0, pendingQuantity_);
    showProductInfo(referenceResult_.first().goods, pendingQuantity_);
}

void Registration::getWeightFromWeightMachine()
{
    frame_.window().setStatusTopText(QStringLiteral("Получение веса"), 1000);
    weightMachine_.sendGetWeightPriceCMD();
}

void Registration::slotChequeIndexChanged(const QModelIndex &index)
{
    views_.footerMapper->setCurrentIndex(index.row());
}

// Adds the goods of the selected line once more at that line's price. In return mode the pending
// quantity is left as it is; otherwise the line's quantity is repeated.
void Registration::repeatSelectedItem()
{
    // pendingItem_ holds the last product that went through continueWithProduct. If that was a
    // correction there is nothing to repeat, since repeating is meant for goods added.
    if (receipt_.itemCount() == 0 || pendingItem_.isCorrection())
        return;
    const QModelIndex current = chequeSelection_ ? chequeSelection_->currentIndex() : QModelIndex();
    const ReceiptItem item =
        receipt_.itemAtOrEmpty(current.isValid() ? views_.itemsProxy->mapToSource(current).row() : -1);
    if (!sale_.saleReturnMode())
        pendingQuantity_ = item.quantity;
    productCode(item.barcode, item.goods.price, false);
}

// Tells whether the receipt can take goods at all, before any code is looked up. The reasons stand
// in a table and the first that applies decides the text, so the order of the rows is their
// priority. Each refusal is logged; whether it is also shown depends on its row and on silent.
bool Registration::canRegisterProduct(bool checkLoyalty, bool silent)
{
    const QString source = QStringLiteral("Cash::canRegisterProduct");
    const bool hasItems = receipt_.itemCount() > 0;
    // The values repeat those of ModuleHooks, which lets the module's refusal be cast into the
    // same table as the built-in ones.
    enum Shown {
        LogOnly = ModuleHooks::LogOnly,
        Always = ModuleHooks::Always,
        UnlessSilent = ModuleHooks::UnlessSilent
    };
    const ModuleHooks::LineRefusal module = moduleHooks_.lineRefusal(checkLoyalty);
    struct Row
    {
        bool refused;
        const char *text;
        Shown shown;
    };
    // A module refuses by giving a text; a null text means it has no objection. A correction
    // receipt is closed to changes just when it already holds a line, so its first line can still
    // be entered.
    const Row rows[] = {
        {receipt_.isPrintingStarted(),
         "Невозможно изменить чек во время печати. Дождитесь завершения работы принтера.", UnlessSilent},
        {module.text != nullptr, module.text, Shown(module.shown)},
        {receipt_.hasNonCashPayment(), "Невозможно именить уже оплаченный чек. Закройте чек.", UnlessSilent},
        {cardSession_.cardOperationRuns(), CardSession::operationRunsText(), UnlessSilent},
        {hasItems && isCorrectionReceipt(sale_.kind()), "Нельзя изменять чек коррекции.", Always},
        {!canAddProducts_, "Attempt to add product after paper rupture", LogOnly},
        // The close handed to the printer before a restart is decided first.
        {sale_.closeResolutionPending(),
         "Attempt to add product before the printer answered about the last close", LogOnly},
    };
    for (const Row &row : rows) {
        if (!row.refused)
            continue;
        const QString text = QString::fromUtf8(row.text);
        logMessage(kCategory, LOG_WARN, text, source);
        // productCode calls with silent set, so there the UnlessSilent rows are written to the log
        // and the cashier hears a beep. The correction receipt's row is shown even then.
        if (row.shown == Always || (row.shown == UnlessSilent && !silent))
            frame_.showMessageBox(QStringLiteral("Внимание"), text, 2,
                                 {{1, false}, {2, true, QStringLiteral("Отмена")}});
        return false;
    }
    return true;
}

// The checks that depend on the screen, the cashier and the shift. They run after
// canRegisterProduct and before the lookup. Most refusals show their own message here or in the
// called check, but none of them releases the code queue; that is left to the caller, as
// productCode does.
bool Registration::preRegisterChecks(bool fromServiceScreen)
{
    frame_.window().clearChequeInput();
    const bool hasItems = receipt_.itemCount() > 0;
    // A receipt that already holds return lines switches the sale state to return mode. This comes
    // before the tests below, which read that mode and the operation.
    if (hasItems && isReturnReceipt(receipt_.receiptType()))
        sale_.setSaleReturnMode(true);
    const int screen = frame_.window().currentStateId();
    // Goods are added from the receipt screen. The one exception is a module's screen, and it
    // holds just when the caller says the request comes from a service screen.
    if (screen != FSM_CHEQUE && !(fromServiceScreen && moduleHooks_.addsLinesOnScreen(screen))) {
        logMessage(kCategory, LOG_WARN, QStringLiteral("Attempt to add product outside cheque widget"),
                   QStringLiteral("Cash::preRegisterChecks"));
        return false;
    }
    // A refund receipt the cashier fills takes its goods through the
    // matching with the sale; one restored after a restart stays as it was.
    if (sale_.saleReturnMode() && hasItems && receipt_.isRestored()
        && isReturnReceipt(receipt_.receiptType())) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("Attempt to add product with restored refund cheque"),
                   QStringLiteral("Cash::preRegisterChecks"));
        frame_.showRefusal(QStringLiteral("Внимание"), QStringLiteral("При возврате запрещено изменять состав чека"));
        return false;
    }
    const int operation = sale_.operation();
    // The right asked for depends on the operation: 2 for a sale, 5 for a return and 3 for the
    // corrections.
    if (!login_.checkOperationRights(operation == OT_SALE ? 2 : (operation == OT_RETURN ? 5 : 3)))
        return false;
    // The first line opens the receipt, so the shift cashier and the state of the shift are
    // checked here once. Later lines take the shorter road below, which looks at the receipt's
    // cashier instead.
    if (!hasItems) {
        const CashierRecord shiftCashier = shift_.cashier();
        // With this rule on, just the cashier of the open shift may start a sale. Corrections and
        // returns are exempt, and so is a shift whose cashier is unknown, which has the id -1.
        if (sale_.shiftCashierLogic() && !sale_.correctionMode() && !sale_.saleReturnMode() && shift_.isOpen()
            && shiftCashier.id != -1 && shiftCashier != sale_.cashier().cashier()) {
            delayedRegItem_.reset();
            frame_.showRefusal(QStringLiteral("Внимание"),
                              QStringLiteral("Регистрация товара разрешена только кассиру смены\nкассир смены:\n")
                                  + shiftCashier.name);
            return false;
        }
        if (!printerStatus_.checkShiftBeforeReceipt(nullptr))
            return false;
        // A new receipt starts without the module requests of the last one.
        moduleHooks_.startReceipt();
        return true;
    }
    // Further lines need the check of the receipt's cashier. Correcting a sale is exempt;
    // correcting in return mode is not.
    if (!(sale_.correctionMode() && !sale_.saleReturnMode()) && !login_.checkReceiptCashier())
        return false;
    return true;
}

bool Registration::productCode(const QString &code, const Currency &price)
{
    return productCode(code, price, false);
}

bool Registration::productCode(const QString &code)
{
    return productCode(code, CashCurrency(0), false);
}

// The usual entrance for a code taken to be goods. It runs both sets of checks, then the lookup.
// On a refusal it must release the queue itself, otherwise the codes behind this one would stay
// waiting.
bool Registration::productCode(const QString &code, const Currency &price, bool fromScanner)
{
    if (!canRegisterProduct(true, true)) {
        QApplication::beep();
        passOnNextCode();
        return false;
    }
    if (!preRegisterChecks()) {
        passOnNextCode();
        return false;
    }
    return lookupProduct(code, price, fromScanner);
}

// Finds the product for a code, from the most exact match to the loosest: barcode, product code,
// templates of the scanned code, templates of the catalogue, and last a discount card. The road
// that finds it decides which code, quantity and factor go on to continueWithProduct.
bool Registration::lookupProduct(const QString &code, const CashCurrency &price, bool fromScanner)
{
    scannedCode_.setText(code);
    const QString text = scannedCode_.text();
    // The quantity typed before the code counts just when the catalogue knows the code as entered.
    // The template roads bring a quantity of their own, such as a weight carried in the code.
    const CashQuantity quantity = pendingQuantity_;

    qint32 factor = 1;
    ProductMatch product =
        catalogue_.productByBarcodeWithFactor(text, &factor);
    if (product.goods.code.isEmpty())
        product = catalogue_.productByCode(text);
    if (!product.goods.code.isEmpty())
        return continueWithProduct(text, product, quantity, price, fromScanner, ByCatalogue, factor);

    // Chooses the argument in which cash control gets an unknown code. It stays true just for a
    // scanned code that is no valid barcode or fits a template; other codes are reported in the
    // first argument.
    bool reportAsCode = true;
    const int templateMatches = scannedCode_.matchTemplates();
    if (scannedCode_.isValidScannedBarcode() && templateMatches == 0)
        reportAsCode = false;
    logMessage(kCategory, LOG_DEBG, QStringLiteral("ANOTHER SEARCHING CASES"), QStringLiteral("Cash::productCode"));

    QString matchCode;
    CashQuantity matchQuantity;
    bool isGoodsCode = false;
    // The part cut out by the template is tried as a product code first and as a barcode second,
    // the other way round from the whole code above. The item goes on under that part, not under
    // the full text scanned.
    for (int i = 0; scannedCode_.match(matchCode, matchQuantity, isGoodsCode, i); ++i) {
        ProductMatch found = catalogue_.productByCode(matchCode);
        if (found.goods.code.isEmpty())
            found = catalogue_.productByBarcode(matchCode);
        if (!found.goods.code.isEmpty())
            return continueWithProduct(matchCode, found, matchQuantity, price, fromScanner, ByCodeTemplate, 1);
    }
    if (!fromScanner)
        reportAsCode = false;

    // The catalogue's own templates are tried for valid goods barcodes alone. Here the item keeps
    // the whole barcode as its code, while the product and quantity come from the template.
    if (isValidGoodsBarcode(text)) {
        const TemplateMatch t = catalogue_.matchCodeTemplate(text);
        if (!t.code.isEmpty()) {
            const ProductMatch found = catalogue_.productByCode(t.code);
            if (!found.goods.code.isEmpty())
                return continueWithProduct(text, found, CashQuantity(t.quantity), price, fromScanner, ByGoodsTemplate,
                                           1);
        }
    }

    // Cards come after all product searches, so a code that is both a product and a card is taken
    // as the product.
    if (enterDiscountCard(code))
        return true;

    CashControl::Context c = frame_.cashControlContext();
    if (!reportAsCode)
        cashControl_.notifyUnknownCode(c, code, QString());
    else
        cashControl_.notifyUnknownCode(c, QString(), code);
    return productNotFound(code, reportAsCode);
}

// Fixes price and quantity for the product found and makes it the waiting item. A sale may then
// stop at the age question or at a restriction; everything else goes on through
// resumeRegistration. Returning true means the code was handled, also when the item is still
// waiting or was refused further on.
bool Registration::continueWithProduct(const QString &code, ProductMatch product, CashQuantity quantity,
                                       const CashCurrency &price, bool fromScanner, LookupRoad road, qint32 factor)
{
    const int operation = sale_.operation();
    // Only a code found as it was entered takes the quantity typed before it.
    const bool manualQty = road == ByCatalogue;
    // A pack barcode sets the quantity from its factor alone: a factor of 12 gives 12000, and the
    // quantity passed in is replaced, not multiplied.
    if (factor != 1) {
        quantity = CashQuantity(factor * 1000);
        if (fromScanner && looksLikeGoodsCode(code) && scannedCode_.matchTemplates() == 0)
            cashControl_.notifyScannedGoods(frame_.cashControlContext(), code, QString(), QString(),
                                            receipt_.lastItemPrice().toString(),
                                            receipt_.lastItemQuantity().toString());
    }
    // A price of zero means that none was given. A given price wins; a correction otherwise takes
    // the price the receipt already has for these goods, and just without one does the catalogue
    // price stay.
    if (price.value() != 0) {
        product.goods.price = price;
    } else if (isCorrectionOperation(operation)) {
        const CashCurrency last = receipt_.goodsPrice(product.goods.code);
        if (last.value() != 0)
            product.goods.price = last;
    }
    // Kept for notifyCashControlItem, which reports goods added by a typed barcode differently
    // from the others.
    codeTyped_ = !fromScanner && isValidGoodsBarcode(code);
    if (LogWriter::wouldWrite(LOG_DEBG))
        logMessage(kCategory, LOG_DEBG,
                   QStringLiteral("Call for preRegisterChequeItem from line %6 whith barcode %1 extitem %2 extqty %3 "
                                  "chequeOperation %4 manualQty %5")
                       .arg(code, product.goods.name, quantity.toString())
                       .arg(operation)
                       .arg(manualQty ? 1 : 0)
                       .arg(int(road)),
                   QStringLiteral("Cash::productCode"));

    // The one item of this registration; the screens below wait with it.
    delayedRegItem_ = DelayedRegItem(&receipt_, code, product, quantity, operation, manualQty,
                                     sale_.cashier().cashier(), sale_.cashierEntry());
    // The questions of age and of restrictions belong to sales alone; returns and corrections pass
    // them by. When a question is shown, the method leaves with the item waiting in
    // delayedRegItem_, and slotAgeApproved or slotRestrictionAnswer picks it up.
    if (operation == OT_SALE) {
        // Age is asked once for a receipt: with age-restricted goods already in it, the question
        // has been answered.
        if ((product.goods.flags & GoodsRecord::AgeRestricted)
            && !receipt_.hasAgeRestrictedGoods()) {
            logMessage(kCategory, LOG_DEBG,
                       QStringLiteral("У товара %1 установлено ограничение по возрасту").arg(product.goods.name),
                       QStringLiteral("Cash::productCode"));
            frame_.window().showAgeVerify(product.goods.name);
            return true;
        }
        const QList<SaleRestriction> restrictions =
            saleRestrictions_.restrictionsFor(product.goods.restrictionMask, false, QDateTime::currentDateTime());
        if (LogWriter::wouldWrite(LOG_DEBG))
            logMessage(kCategory, LOG_DEBG, QStringLiteral("Количество ограничений: %1").arg(restrictions.size()),
                       QStringLiteral("Cash::productCode"));
        if (!restrictions.isEmpty()) {
            const SaleRestriction &first = restrictions.first();
            // The first restriction found decides. If its group is already present in the receipt,
            // it is not asked again; otherwise its message is shown and the item waits.
            const bool present = receipt_.hasRestrictionGroup(first.groupIndex());
            logMessage(kCategory, LOG_DEBG, QStringLiteral("Тип ограничения: %1").arg(first.levelName()),
                       QStringLiteral("Cash::productCode"));
            logMessage(
                kCategory, LOG_DEBG,
                QStringLiteral("Ограничение: %1 %2")
                    .arg(first.groupIndex())
                    .arg(present ? QStringLiteral("уже присутствует в чеке") : QStringLiteral("отсутствует в чеке")),
                QStringLiteral("Cash::productCode"));
            if (!present) {
                const QString text = QStringLiteral("%1\n%2").arg(product.goods.name, first.text());
                frame_.window().showRestrictionMsg(first.level(), text,
                                                  first.level() == SaleRestriction::Prohibition ? 1 : 0);
                logMessage(kCategory, LOG_INFO, text.simplified(), QStringLiteral("Cash::productCode"));
                return true;
            }
        }
    }
    // This may finish the registration and empty delayedRegItem_ before it returns. pendingItem_
    // is therefore built from the local values below, not from the waiting item.
    resumeRegistration();
    pendingItem_ =
        ReceiptItem(product.goods, code, QString(), quantity, operation, 1, QDateTime::currentDateTime(), QString());
    return true;
}

// Ends a lookup that found nothing. A suite that is partly in the receipt is taken out first,
// since a suite is sold whole. The method returns false so that its callers can pass the result
// straight on.
bool Registration::productNotFound(const QString &code, bool reportAsCode)
{
    Q_UNUSED(reportAsCode)
    rollbackProductSuite();
    // Set after the rollback and before the refresh, so that the header shows the code that failed
    // together with the text.
    lastCode_.setText(scannedCode_.text());
    sale_.setInfoText(QStringLiteral("Не найден"));
    frame_.window().clearChequeInput();
    clearLastScannedMark();
    refreshChequeView();
    frame_.showMessageBox(QStringLiteral("Ошибка"), QStringLiteral("Товар с кодом %1 не найден").arg(code), 2,
                         {{1, false}, {2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить")}});
    beepNotFound();
    return false;
}

// Sounds both the printer and the workstation. The printer's beep is a queued task: when it is
// accepted the queue is started, and when not, the queue is cleared so that no leftover task runs
// with the next command.
void Registration::beepNotFound()
{
    sale_.setPrinterBusy(false);
    if (fiscalPrinter_.beep())
        fiscalPrinter_.startTasks();
    else
        fiscalPrinter_.clearTasks();
    QApplication::beep();
}

// True means that the goods are alcohol and a screen now asks for the excise mark, so the caller
// must stop and leave the item waiting. The mark comes back through slotRestrictionAnswer. Goods
// count as alcohol when every bit of AlcoholBits is set, not just some of them.
bool Registration::askAlcoholMark(const GoodsRecord &goods)
{
    if ((goods.flags & GoodsRecord::AlcoholBits) != GoodsRecord::AlcoholBits)
        return false;
    // Codes of 8, 12, 13 or 14 digits are ordinary barcodes and lead to the mark request. Any
    // other, such as a local code of 5 digits, gets the text that the goods have to be scanned by
    // their barcode.
    if (QRegExp(QStringLiteral("(\\d{8}|\\d{13}|\\d{12}|\\d{14})")).exactMatch(scannedCode_.text()))
        frame_.window().showRestrictionMsg(1, QStringLiteral("Добавление алкогольного товара"), 2);
    else
        frame_.window().showRestrictionMsg(
            1,
            QStringLiteral("Добавление в чек алкогольной продукции по локальному коду "
                           "невозможно. Пожалуйста считайте штрих-код, указанный на товаре."),
            3);
    return true;
}

void Registration::passOnNextCode()
{
    // The queue's release is queued behind this call, and it holds back
    // while another registration waits, so nothing is taken out of turn.
    calls_.codeAdded();
}

// The queue may give out its next code just when no item waits and the receipt screen is open. A
// code taken earlier would overwrite delayedRegItem_, and preRegisterChecks would refuse it on
// another screen.
bool Registration::canTakeQueuedCode() const
{
    return delayedRegItem_.isEmpty() && frame_.window().currentStateId() == FSM_CHEQUE;
}

// Counts printed lines, not items, against the printer's limit; a limit of 0 means there is none.
// With a limit of 100, a receipt of 99 lines still takes goods and one of 100 does not. When it
// returns true the item is already dropped and the queue released, so the caller just returns.
bool Registration::warnReceiptOverflow()
{
    const int limit = fiscalPrinter_.maxReceiptItems();
    if (limit == 0 || receipt_.printLineCount() < limit)
        return false;
    delayedRegItem_.reset();
    frame_.showRefusal(QStringLiteral("Внимание"),
                      QStringLiteral("Возможно переполнение чека.\nРекомендуется закрыть или аннулировать чек"));
    passOnNextCode();
    return true;
}

// Starts a registration for a product that is already known. It skips the lookup and joins the
// common road at resumeRegistration.
void Registration::preRegisterChequeItem(const QString &code, const ProductMatch &product, const CashQuantity &quantity,
                                         int operation, bool manualQty)
{
    delayedRegItem_ = DelayedRegItem(&receipt_, code, product, quantity, operation, manualQty,
                                     sale_.cashier().cashier(), sale_.cashierEntry());
    resumeRegistration();
}

// The middle of the road, reached directly or after an answered question. It sorts the waiting
// item by operation and kind of goods. Each way out either registers it, leaves it waiting behind
// a screen, or drops it and releases the queue; a new branch must keep to one of these, or the
// queue stops.
void Registration::resumeRegistration()
{
    // Copies, because registering or refusing the item empties delayedRegItem_ while these values
    // are still needed.
    const QString code = delayedRegItem_.code();
    const ProductMatch product = delayedRegItem_.product();
    const int operation = delayedRegItem_.chequeOperation();
    sale_.setInfoText(product.goods.code);
    lastCode_.setText(code);
    // Corrections are not held back by the limit, so goods can still be taken back from a full
    // receipt.
    if ((operation == OT_SALE || operation == OT_RETURN) && warnReceiptOverflow())
        return;
    // Service goods skip the mark, social card and gift card questions.
    if (code == ReceiptItem::serviceGoodsCode()) {
        registerChequeItem(true, QString());
        return;
    }
    const QString mark = lastScannedMark();
    // A mark scanned before the barcode must belong to this product. The mark is cleared along
    // with the item; if it stayed, it would be compared with the next product and refuse that one
    // too.
    if (!mark.isEmpty() && compareBarcodeGtin_) {
        const QString gtin = goodsCodeFromMark(mark);
        if (!catalogue_.relatedBarcodes(product.goods.code).contains(gtin)) {
            delayedRegItem_.reset();
            clearLastScannedMark();
            frame_.showRefusal(QStringLiteral("Ошибка"),
                              QStringLiteral("Штрих-код из марки: %1\nне принадлежит этому товару").arg(gtin));
            passOnNextCode();
            return;
        }
    }
    const int group = product.goods.productType;
    // A mark already scanned on the receipt line goes straight to its check;
    // otherwise the mark screen asks for one.
    auto takeMark = [&](const QString &prompt) {
        if (group == GoodsRecord::Tobacco) {
            if (!mark.isEmpty())
                slotTobaccoMarkEntered(mark);
            else
                frame_.window().showTobaccoMarkInput();
        } else if (!mark.isEmpty()) {
            slotProductMarkEntered(mark);
        } else {
            frame_.window().showProductMarkInput(QStringLiteral("Маркировка продукции"), prompt);
        }
    };
    // Returns and their corrections both need the mark. The steps on gift cards, alcohol and price
    // below are for a plain return; a return correction without a mark goes on to the common end.
    if (operation == OT_RETURN || operation == OT_RETURN_CORRECTION) {
        if (group == GoodsRecord::Tobacco || takesProductMark(group)) {
            takeMark(QStringLiteral("Считайте марку товара"));
            return;
        }
        if (operation == OT_RETURN) {
            if (product.goods.flags & GoodsRecord::GiftCard) {
                // A gift card entered by its product code is dropped without a message, since that
                // code does not tell one card from another. Entered by any other code, it is
                // returned as exactly one piece.
                if (code == product.goods.code) {
                    delayedRegItem_.reset();
                    passOnNextCode();
                    return;
                }
                pendingQuantity_ = CashQuantity(1000);
                delayedRegItem_.setQuantity(CashQuantity(1000));
                registerChequeItem(true, QString());
                return;
            }
            if (askAlcoholMark(product.goods))
                return;
            // A return without its sale receipt has no price to go by, so the price screen opens
            // and setSaleReturnPrice finishes the item. A return by sale receipt goes on and is
            // matched with the sold lines in registerChequeItem.
            if (!isReturnBySaleReceipt(receipt_.receiptType())) {
                frame_.window().setReturnPriceSource(product.goods);
                frame_.window().processEvent(CashController::CE_SALERETPRICE);
                return;
            }
        }
    }
    ReceiptItem candidate;
    candidate.goods = product.goods;
    // The discount engine may forbid goods for the social card in use. It gets an item with
    // nothing but the goods filled in, as no quantity or price is settled yet.
    if (receipt_.discountEngine()
        && !receipt_.discountEngine()->checkSocialGoods(candidate)) {
        delayedRegItem_.reset();
        const QString text =
            QStringLiteral("%1\n%2").arg(QStringLiteral("Социальная карта не разрешает купить"), product.goods.name);
        frame_.showRefusal(QStringLiteral("Внимание"), text);
        logMessage(kCategory, LOG_INFO, text.simplified(), QStringLiteral("Cash::preRegisterChequeItem"));
        passOnNextCode();
        return;
    }
    if (operation == OT_SALE || operation == OT_SALE_CORRECTION) {
        if (group == GoodsRecord::Tobacco || takesProductMark(group)) {
            QString prompt = QStringLiteral("Считайте марку товара");
            // The stricter text is used when no mark was scanned and the goods were entered by
            // product code or by a barcode that demands a mark.
            if (mark.isEmpty() && takesStrictPrompt(group)
                && (delayedRegItem_.enteredByGoodsCode()
                    || catalogue_.isMarkRequiredBarcode(code)))
                prompt = QStringLiteral("<p>Товар %1 - %2 может быть продан только после сканирования кода "
                                        "маркировки.</p><p>При отказе от сканирования <span style=\"color: "
                                        "#ff0000;\">товар не будет добавлен в чек</span>.</p><p>Отсканируйте код "
                                        "маркировки.</p>")
                             .arg(product.goods.code, product.goods.name);
            takeMark(prompt);
            return;
        }
    }
    if (operation == OT_SALE && (product.goods.flags & GoodsRecord::GiftCard)) {
        // Gift cards are sold one at a time, and just with a module that handles them: the item
        // waits while the card's number is entered. Without such a module the item is dropped and
        // the queue goes on.
        if (moduleHooks_.sellsGiftCards()) {
            pendingQuantity_ = CashQuantity(1000);
            delayedRegItem_.setQuantity(CashQuantity(1000));
            frame_.window().processEvent(CashController::CE_GIFT_CARD_INPUT);
            return;
        }
        delayedRegItem_.reset();
        passOnNextCode();
        return;
    }
    registerChequeItem(true, QString());
}

void Registration::registerChequeItem(bool answer)
{
    registerChequeItem(answer, QString());
}

// Carries the waiting item through the last questions before it joins the receipt: excise mark,
// return price or matching, choice of price, lock of the excise mark. It can be entered more than
// once for the same item, so each question already settled must be recognised as settled. An
// answer of false drops the item.
void Registration::registerChequeItem(bool answer, const QString &exciseMark)
{
    const QString source = QStringLiteral("Cash::registerChequeItem");
    if (!answer) {
        delayedRegItem_.reset();
        passOnNextCode();
        return;
    }
    const ProductMatch product = delayedRegItem_.product();
    // Also catches an answer that comes after the item was dropped, since an emptied item has no
    // product code.
    if (product.goods.code.isEmpty()) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Код товара пуст."), source);
        delayedRegItem_.reset();
        passOnNextCode();
        return;
    }
    // With a mark in hand the alcohol question is not asked again. Calls that come back here for
    // the same alcohol item therefore have to bring its excise mark along.
    if (!exciseMark.isEmpty())
        delayedRegItem_.setQuantityForMark(exciseMark);
    else if (askAlcoholMark(product.goods))
        return;

    const int operation = delayedRegItem_.chequeOperation();
    // Service goods and gift cards are left out here: they need neither matching with the sale nor
    // a price from the cashier.
    if (operation == OT_RETURN && delayedRegItem_.code() != ReceiptItem::serviceGoodsCode()
        && !(product.goods.flags & GoodsRecord::GiftCard)) {
        if (!exciseMark.isEmpty()) {
            ReceiptItem item(product.goods, delayedRegItem_.code(), exciseMark, CashQuantity(1000), OT_SALE, 1,
                             QDateTime::currentDateTime(), QString());
            if (!receipt_.checkExciseMark(item)) {
                QString message;
                bool confirmable = false;
                receipt_.lastCheckResult(message, confirmable);
                delayedRegItem_.reset();
                frame_.showRefusal(QStringLiteral("Ошибка"), message);
                passOnNextCode();
                return;
            }
        }
        if (isReturnBySaleReceipt(receipt_.receiptType())) {
            matchReturnToSaleLines();
            return;
        }
        // One mark stands for one piece, so a marked return counts as 1000 whatever quantity was
        // entered.
        if (!delayedRegItem_.productMark().isEmpty())
            delayedRegItem_.setQuantity(CashQuantity(1000));
        frame_.window().setReturnPriceSource(product.goods);
        frame_.window().processEvent(CashController::CE_SALERETPRICE);
        return;
    }
    // With more than one price the cashier chooses, and slotSetSalePrice finishes the item. A
    // tobacco mark can bring an item here too, as slotTobaccoMarkEntered may add the mark's price
    // to the table.
    if (operation == OT_SALE && product.goods.prices.size() > 1) {
        if (frame_.window().setSalePriceSource(product.goods)) {
            frame_.window().processEvent(CashController::CE_SALEPRICE);
        } else {
            logMessage(kCategory, LOG_WARN,
                       QStringLiteral("Ошибка вывода запроса цены для товара (%1) %2.")
                           .arg(product.goods.code, product.goods.name),
                       source);
            // Nothing waits for a price screen that did not open.
            delayedRegItem_.reset();
            passOnNextCode();
        }
        return;
    }
    sale_.setInfoText(product.goods.code);
    lastCode_.setText(delayedRegItem_.code());
    // The back office keeps excise marks only with the local check on: a sale
    // locks its mark first, a correction frees the mark it takes back.
    const QString excise = delayedRegItem_.exciseMark();
    if (moduleHooks_.keepsExciseMarks() && !excise.isEmpty()) {
        // The locked flag breaks the circle: slotSetAlcoholMarkLocked sets it and calls this
        // method again, and the second pass goes on to the receipt instead of asking for another
        // lock.
        if (operation == OT_SALE && !delayedRegItem_.exciseMarkLocked()) {
            const QString text = QStringLiteral("Выполняется запрос на блокировку акцизной марки...");
            logMessage(kCategory, LOG_DEBG, text, source);
            frame_.showMessageBox(QStringLiteral("Внимание"), text, 2,
                                 {{1, false}, {2, true, QStringLiteral("Отмена")}});
            // The answer may come before the call returns: nothing after it.
            exchange_.requestAlcoholMarkLock(excise, product.goods);
            return;
        }
        if (operation == OT_SALE_CORRECTION)
            exchange_.requestAlcoholMarkFix(QStringList(excise), false);
    }
    // A marked sale is one piece, so a typed 3 becomes 1000. Weighed goods keep their weight, and
    // a barcode whose factor is above 1 keeps the size of its pack.
    if (operation == OT_SALE && !delayedRegItem_.productMark().isEmpty()) {
        const bool weighed = product.goods.flags & GoodsRecord::WeightGoods;
        const bool packOfSeveral = catalogue_.barcodeFactor(delayedRegItem_.code()) > 1;
        if (!weighed && !packOfSeveral)
            delayedRegItem_.setQuantity(CashQuantity(1000));
    }
    tryRegisterChequeItem();
}

void Registration::refuseReturnMatch(const QString &title, const QString &text, bool logged)
{
    if (logged)
        logMessage(kCategory, LOG_INFO, text.simplified(), QStringLiteral("Cash::registerChequeItem"));
    delayedRegItem_.reset();
    frame_.showRefusal(title, text);
    passOnNextCode();
}

// Matches a return with the lines of the sale it refers to. The refund receipt already holds those
// lines, and returning goods means raising a line's quantity, not adding a line. A sold line with
// exactly this quantity is preferred; otherwise the quantity is spread over several lines. Marks
// have to agree in both cases.
void Registration::matchReturnToSaleLines()
{
    Receipt &receipt = receipt_;
    const ProductMatch product = delayedRegItem_.product();
    const QString goodsCode = product.goods.code;
    const CashQuantity quantity = delayedRegItem_.quantity();
    if (!receipt.checkItem(product.goods, quantity, delayedRegItem_.manualQty(), delayedRegItem_.chequeOperation())) {
        QString message;
        bool confirmable = false;
        receipt.lastCheckResult(message, confirmable);
        refuseReturnMatch(QStringLiteral("Ошибка"), message, false);
        return;
    }
    const QString attention = QStringLiteral("Внимание");
    const QString otherMark = QStringLiteral("%1\n%2\n%3").arg(QStringLiteral("Товар"), product.goods.name,
                                                                QStringLiteral("был продан с другой маркой"));
    // The limit is what the sale still leaves to return. The note on earlier refunds is added just
    // when returnedGoods_ speaks of this same sale.
    if (quantity > receipt.refundQuantityDifference(goodsCode)) {
        QString text = QStringLiteral("%1\n%2\n%3").arg(QStringLiteral("Попытка добавить товара"), product.goods.name,
                                                      QStringLiteral("больше чем доступно для возврата"));
        // Earlier refunds of the sale took their part of what it sold.
        const ReturnedGoods &returned = returnedGoods_;
        if (returned.saleId() == receipt.sourceDocumentId() && returned.ofGoods(goodsCode).value() > 0)
            text += QStringLiteral("\nУже возвращено: %1").arg(returned.ofGoods(goodsCode).toString());
        refuseReturnMatch(attention, text, true);
        return;
    }
    const QString productMark = delayedRegItem_.productMark();
    const QString exciseMark = delayedRegItem_.exciseMark();
    const auto sameMarks = [&](const RefundSourceLine &line) {
        // Line numbers count from 1 and the receipt's items from 0. Goods without marks agree
        // because both marks are empty on both sides.
        const ReceiptItem &item = receipt.items().at(line.lineNumber() - 1);
        return item.productMark == productMark && item.exciseMark == exciseMark;
    };
    QVector<RefundSourceLine> open = receipt.refundLinesStillOpen(goodsCode);
    bool sameQuantity = false;
    // An exact quantity is looked for from the last line back. For a return of 2 with sold lines
    // of 5 and 2, the line of 2 is filled and the line of 5 stays whole.
    for (int i = open.size() - 1; i >= 0; --i) {
        if (open.at(i).quantity() != quantity.value())
            continue;
        sameQuantity = true;
        if (sameMarks(open.at(i))) {
            receipt.setItemQuantity(open.at(i).lineNumber() - 1, quantity);
            chequeItemRegistered();
            return;
        }
    }
    // A line with the right quantity but another mark ends the matching. The return is not spread
    // over other lines then, as the piece brought back is not the one sold.
    if (sameQuantity) {
        refuseReturnMatch(attention, otherMark, true);
        return;
    }
    // Weighed goods are not split: a portion has to come back with the weight it was sold with.
    if (product.goods.flags & GoodsRecord::WeightGoods) {
        refuseReturnMatch(attention,
                          QStringLiteral("%1\n%2\n%3 %4")
                              .arg(QStringLiteral("В чеке продажи не было товара"), product.goods.name,
                                   QStringLiteral("с количеством"))
                              .arg(quantity.value()),
                          true);
        return;
    }
    // The largest lines are used first, which keeps the number of lines touched small. The stable
    // sort leaves lines of equal quantity in the order they had.
    std::stable_sort(open.begin(), open.end(), [](const RefundSourceLine &a, const RefundSourceLine &b) {
        return a.quantity() > b.quantity();
    });
    // Each share completes a registration, which empties the pending one.
    const DelayedRegItem pending = delayedRegItem_;
    CashQuantity remaining = quantity;
    for (const RefundSourceLine &line : open) {
        if (remaining.value() <= 0)
            break;
        if (!sameMarks(line)) {
            delayedRegItem_ = pending;
            refuseReturnMatch(attention, otherMark, true);
            return;
        }
        const int position = line.lineNumber() - 1;
        const CashQuantity returned = receipt.itemQuantity(position);
        // Takes what the line can still give, or the rest if that is less. Returning 4 from
        // untouched lines of 3 and 2 gives shares of 3 and then 1, after which nothing remains.
        const CashQuantity share(std::min(remaining.value(), line.quantity() - returned.value()));
        receipt.setItemQuantity(position, returned + share);
        delayedRegItem_ = pending;
        delayedRegItem_.setQuantity(share);
        chequeItemRegistered();
        remaining = remaining - share;
    }
}

// Hands the waiting item to the receipt. It is also reached from answers to messages, when the
// item may be gone already; then it just releases the queue. On a refusal the receipt keeps the
// reason, and showReceiptCheckRefusal reads it from there.
void Registration::tryRegisterChequeItem()
{
    if (delayedRegItem_.isEmpty()) {
        passOnNextCode();
        return;
    }
    if (delayedRegItem_.registerNow())
        chequeItemRegistered();
    else
        showReceiptCheckRefusal();
}

// Everything that follows a line taken into the receipt. The display, cash control and the journal
// read the waiting item and the receipt's last line, so they come before the reset. After it the
// view is refreshed, and the next part of a suite, if there is one, is started.
void Registration::chequeItemRegistered()
{
    if (receipt_.hasServicePayments()) {
        receipt_.setServicePaymentPosition(0);
        // No goods may join a receipt that holds a service payment.
        receipt_.setSocialState(0);
    }
    const QString code = delayedRegItem_.code();
    const ProductMatch product = delayedRegItem_.product();
    if (!code.isEmpty() && !product.goods.code.isEmpty()) {
        showRegisteredItemOnDisplay(product, receipt_.lastItemQuantity(), receipt_.lastItemPrice());
        notifyCashControlItem();
        journalChequeItem();
    }
    // The finished part has to be marked before the next is asked for, or the same part would be
    // given out again.
    ProductSuiteModule::markPartRegistered(product.goods.code, delayedRegItem_.quantity());
    const ProductSuiteItem next = ProductSuiteModule::nextUnregistered();
    delayedRegItem_.reset();
    clearLastScannedMark();
    // Correction mode lasts for one line. It is ended before the next suite part starts, so that
    // part is not taken as a correction.
    login_.endCorrectionMode();
    refreshChequeView();
    if (receipt_.discountEngine())
        receipt_.discountEngine()->clearExclusions();
    moduleHooks_.lineRegistered();
    frame_.window().scrollChequeToLastItem();
    // The remaining parts follow one another through productCode, each with the full checks, until
    // none is left. The release of the queue caused by the refresh is itself queued, so the next
    // part comes before any waiting code.
    if (!next.code.isEmpty()) {
        logMessage(kCategory, LOG_DEBG,
                   QStringLiteral("Next product from suite code: %1 qty: %2").arg(next.code).arg(next.quantity.value()),
                   QStringLiteral("Cash::chequeItemRegistered"));
        pendingQuantity_ = next.quantity;
        productCode(next.code, CashCurrency(0), false);
    }
}

// Reports the new line to cash control. It needs both the waiting item, for the code and
// operation, and the receipt's last line, for the price and amounts, so it has to run before
// either changes.
void Registration::notifyCashControlItem()
{
    const CashControl::Context c = frame_.cashControlContext();
    const QString due = receipt_.receiptTotal(0).toString();
    if (receipt_.receiptDiscount().value() != 0)
        cashControl_.notifyDiscount(c, due, receipt_.receiptDiscount().toString());
    const int operation = delayedRegItem_.chequeOperation();
    const ProductMatch product = delayedRegItem_.product();
    const QString barcode = delayedRegItem_.code();
    const QString price = receipt_.lastItemPrice().toString();
    const QString quantity = receipt_.lastItemQuantity().toString();
    const QString amount = receipt_.lastItemAmount().toString();
    if (isCorrectionOperation(operation)) {
        cashControl_.notifyCorrection(c, barcode, product.goods.code, product.goods.name, price, quantity, amount, due);
        return;
    }
    // The line is already in the receipt here, so a count of 1 means this sale line opened it. The
    // opening is reported before the goods.
    if (operation == OT_SALE && receipt_.itemCount() == 1)
        cashControl_.notifyOpenCheque(c, due);
    if (codeTyped_)
        cashControl_.notifyAddGoodsByTypedBarcode(c, barcode, product.goods.code, product.goods.name, price, quantity,
                                                  amount, due);
    else
        cashControl_.notifyAddGoods(c, barcode, product.goods.code, product.goods.name, price, quantity, amount, due);
}

// More than a repaint: it also drops the waiting item and the scanned mark, and at the end
// releases the queue. Other methods use it on purpose to end a registration, so it must not be
// called while an item should go on waiting.
void Registration::refreshChequeView()
{
    // Before the window is attached nothing is shown and nothing waits.
    if (!frame_.hasWindow())
        return;
    delayedRegItem_.reset();
    clearLastScannedMark();
    views_.items->refresh();
    // An empty receipt gives -1, and then no row is selected.
    const int last = views_.itemsProxy->rowCount() - 1;
    if (chequeSelection_ && last >= 0)
        chequeSelection_->setCurrentIndex(views_.itemsProxy->index(last, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current
                                                    | QItemSelectionModel::Rows);
    views_.headerMapper->toLast();
    views_.footerMapper->toLast();
    frame_.window().refreshChequeLayout();
    calls_.codeAdded();
}

// Takes back a suite that could not be completed. With three parts, two of them registered and the
// third not found, the two are removed from the receipt. Without an open suite just the clearing
// and the refresh run, which is why other methods call it to abandon any waiting item.
void Registration::rollbackProductSuite()
{
    if (!ProductSuiteModule::nextUnregistered().code.isEmpty()) {
        logMessage(kCategory, LOG_DEBG,
                   QStringLiteral("not found code: %1 qty: %2 is from suite")
                       .arg(delayedRegItem_.product().goods.code)
                       .arg(pendingQuantity_.value()),
                   QStringLiteral("Cash::rollbackProductSuite"));
        for (const ProductSuiteItem &part : ProductSuiteModule::registeredItems()) {
            logMessage(kCategory, LOG_DEBG,
                       QStringLiteral("Suite product remove from cheque code: %1 qty: %2")
                           .arg(part.code)
                           .arg(part.quantity.value()),
                       QStringLiteral("Cash::rollbackProductSuite"));
            receipt_.removeItemByCodeAndQuantity(part.code, part.quantity);
        }
        // The pending quantity belonged to the part that failed, so it goes back to one piece.
        pendingQuantity_ = CashQuantity(1000);
    }
    ProductSuiteModule::clear();
    refreshChequeView();
}

// Takes the answer of the restriction screen, which serves two questions. With an excise mark the
// item goes straight to registerChequeItem; a plain yes resumes the registration from its middle.
// A no, or a yes with nothing waiting, drops the item and releases the queue.
void Registration::slotRestrictionAnswer(bool answer, const QString &exciseMark)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("answer: %1 alcoholMark: %2").arg(answer ? 1 : 0).arg(exciseMark),
               QStringLiteral("Cash::slotRestrictionAnswer"));
    if (!exciseMark.isEmpty()) {
        registerChequeItem(answer, exciseMark);
        return;
    }
    if (answer && !delayedRegItem_.isEmpty()) {
        resumeRegistration();
        return;
    }
    delayedRegItem_.reset();
    passOnNextCode();
}

void Registration::slotAgeApproved()
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Возраст подтверждён"), QStringLiteral("Cash::slotAgeApproved"));
    // The item may have been dropped while the question was open; then there is nothing to resume,
    // but the queue still has to move.
    if (delayedRegItem_.isEmpty()) {
        passOnNextCode();
        return;
    }
    resumeRegistration();
}

void Registration::slotMAXAgeVerifyRequest(const QString &id)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Запрос на подтверждение возраста в МАХ"),
               QStringLiteral("Cash::slotMAXAgeVerifyRequest"));
    exchange_.requestMaxAgeVerification(id);
}

void Registration::slotMAXAgeVerifyResponce(bool verified)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Ответ о подтверждении возраста от МАХ: %1").arg(verified ? 1 : 0),
               QStringLiteral("Cash::slotMAXAgeVerifyResponce"));
    frame_.window().MAXAgeVerifyResponce(verified);
}

void Registration::showRegisteredItemOnDisplay(const ProductMatch &product, const CashQuantity &quantity,
                                               const CashCurrency &linePrice)
{
    const int width = lineDisplay_.displayState();
    // A line price of zero falls back to the catalogue price, so that the display shows an amount.
    const CashCurrency price = linePrice.value() != 0 ? linePrice : product.goods.price;
    const QString amount = (price * quantity).toString();
    const QString due = receipt_.receiptTotal(0).toString();
    // The name is padded or cut so that the amount ends at the right edge. On a display of 20
    // characters, an amount of 5 leaves 14 for the name and 1 for the space. An amount wider than
    // the display leaves the name no room, and qMax keeps the width from going negative.
    const QString line1 = QStringLiteral("%1 %2").arg(
        product.goods.name.leftJustified(qMax(0, width - amount.size() - 1), QLatin1Char(' '), true), amount);
    const QString line2 = QStringLiteral("%1 = %2").arg(
        QStringLiteral("СУММА").leftJustified(qMax(0, width - due.size() - 3), QLatin1Char(' '), true), due);
    showCustomerDisplayLines(line1, line2, false);
}

// Writes the line to the journal under the kind of its operation; both corrections share one kind.
// It reads the waiting item and the receipt's last line, so chequeItemRegistered calls it before
// the reset.
void Registration::journalChequeItem()
{
    const QString code = delayedRegItem_.code();
    const GoodsRecord &goods = delayedRegItem_.product().goods;
    const int document = int(docNumber_.value());
    const CashierRecord operatorRecord = sale_.cashier().cashier();
    switch (delayedRegItem_.chequeOperation()) {
    case OT_SALE:
        if (receipt_.lastItemIsNotGoods()) {
            // A service line's name may hold two lines; the journal keeps the second.
            const QStringList lines = goods.name.split(QLatin1Char('\n'));
            journalService(document, goods.code, lines.size() > 1 ? lines.at(1) : goods.name,
                           receipt_.lastItemAmount(), operatorRecord.id, operatorRecord.name);
        } else {
            journalSale(document, code, goods.code, receipt_.lastItemPrice(), receipt_.lastItemQuantity(),
                        receipt_.lastItemAmount(), operatorRecord.id, operatorRecord.name);
        }
        break;
    case OT_SALE_CORRECTION:
    case OT_RETURN_CORRECTION:
        journalReceiptAdjust(document, code, goods.code, receipt_.lastItemPrice(),
                             receipt_.lastItemQuantity(), receipt_.lastItemAmount(), operatorRecord.id,
                             operatorRecord.name);
        break;
    case OT_RETURN:
        journalSaleReturn(document, code, goods.code, receipt_.lastItemPrice(),
                          receipt_.lastItemQuantity(), receipt_.lastItemAmount(), operatorRecord.id,
                          operatorRecord.name);
        break;
    default:
        break;
    }
}

// Joins the receipt's messages into one question, with a line break after each group. The answer
// comes later through answerPromoCardOffer, where just a refusal changes the receipt.
void Registration::offerPromoCards()
{
    const QMap<ReceiptMessageKey, QStringList> texts = receipt_.chequeMessages();
    if (texts.isEmpty())
        return;
    QString message;
    for (const QStringList &lines : texts)
        if (!lines.isEmpty())
            message += lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    frame_.showMessageBox(QStringLiteral("Внимание"), message, 3,
                         {{1, true, QStringLiteral("Да"), QStringLiteral("Принять")},
                          {2, true, QStringLiteral("Отмена"), QStringLiteral("Отказаться")}},
                         [this](bool accepted) { answerPromoCardOffer(accepted); });
}

void Registration::answerPromoCardOffer(bool accepted)
{
    if (!accepted)
        receipt_.declinePromoCards();
}

void Registration::showCustomerDisplayLines(const QString &line1, const QString &line2, bool centred)
{
    if (!centred) {
        lineDisplay_.showLines(line1, line2);
        return;
    }
    const int width = lineDisplay_.displayState();
    lineDisplay_.showLines(misc::justify(line1, width), misc::justify(line2, width));
}

void Registration::showProductInfo(const GoodsRecord &goods, const CashQuantity &quantity)
{
    const int width = lineDisplay_.displayState();
    // The amount shown is for the whole quantity, not for one piece: at a quantity of 2000 it is
    // twice the price.
    const QString amount = (goods.price * quantity).toString();
    const QString line2 = QStringLiteral("%1 %2").arg(
        goods.name.leftJustified(qMax(0, width - amount.size() - 1), QLatin1Char(' '), true), amount);
    showCustomerDisplayLines(QStringLiteral("СПРАВКА О ТОВАРЕ"), line2, true);
}

// Used when the printer could not start its mark task. No finish slot would follow then, so the
// waiting item has to be ended here.
void Registration::abandonMarkRegistration(const char *source)
{
    logNotAvailable(source, QStringLiteral("Product mark check"));
    clearLastScannedMark();
    delayedRegItem_.reset();
    // Ends with a refresh of the receipt view, which passes on the next code.
    rollbackProductSuite();
}

void Registration::logNotAvailable(const char *source, const QString &operation)
{
    logMessage(kCategory, LOG_WARN, QStringLiteral("%1 is not available yet; nothing was changed").arg(operation),
               QLatin1String(source));
}

// Asks for the release of the waiting item's mark. The request is filled first, then the item is
// dropped and just then the request sent, so an answer finds nothing left to register. The receipt
// type is 0 for a sale correction and 1 otherwise.
void Registration::unlockPendingMarkAfterPrinterFailure()
{
    exchange::MarkReceiptInfo request;
    request.chequeType = delayedRegItem_.chequeOperation() != OT_SALE_CORRECTION ? 1 : 0;
    exchange::MarkItemInfo item;
    item.groupCode = delayedRegItem_.product().goods.productType;
    item.mark = delayedRegItem_.productMark();
    item.qty = delayedRegItem_.quantity().value();
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Выполняется запрос на разблокировку марки..."),
               QStringLiteral("Cash::slotFiscalPrinterCriticalError"));
    delayedRegItem_.reset();
    exchange_.requestProductMarkUnlock(request, item);
}

void Registration::abandonPrinterMarkCheck()
{
    // Read before exitMarkCheck, which leaves the state tested here. An item that waits for
    // something other than the mark check is left alone.
    const bool markCheck = frame_.window().currentStateId() == FSM_MARKCHECK && !delayedRegItem_.isEmpty();
    frame_.window().exitMarkCheck();
    if (!markCheck)
        return;
    delayedRegItem_.reset();
    clearLastScannedMark();
    // The next waiting code goes on.
    passOnNextCode();
}

// The callbacks hold a pointer to this object, so it has to outlive the listener. A finished query
// lets the next code go on, and a printer that is not ready ends a running mark check.
PrinterStatus::Listener Registration::printerStatusListener()
{
    PrinterStatus::Listener listener;
    listener.queried = [this] { passOnNextCode(); };
    listener.notReady = [this] { abandonPrinterMarkCheck(); };
    return listener;
}

// Takes the price entered for a return. The price screen is closed first. If the item is gone,
// tryRegisterChequeItem does no more than release the queue.
void Registration::setSaleReturnPrice(const Currency &price)
{
    frame_.window().processEvent(CashController::CE_EXIT);
    if (!delayedRegItem_.isEmpty())
        delayedRegItem_.setPrice(price);
    // Registers the waiting item, or shows the receipt's refusal.
    tryRegisterChequeItem();
}

// The answer to the excise lock. On success the flag is set before registerChequeItem is entered
// again, and the mark is passed along; without the flag the lock would be asked for anew, and
// without the mark the alcohol question would return.
void Registration::slotSetAlcoholMarkLocked(bool locked, const QString &error)
{
    if (locked) {
        frame_.window().processEvent(CashController::CE_CANCEL);
        if (delayedRegItem_.isEmpty()) {
            passOnNextCode();
            return;
        }
        delayedRegItem_.setExciseMarkLocked(true);
        registerChequeItem(true, delayedRegItem_.exciseMark());
        return;
    }
    const QString text = QStringLiteral("Ошибка в процессе запроса на блокировку акцизной марки:\n%1").arg(error);
    logMessage(kCategory, LOG_ERRR, text, QStringLiteral("Cash::slotSetAlcoholMarkLocked"));
    frame_.showMessageBox(QStringLiteral("Внимание"), text, 2, {{1, false}, {2, true, QStringLiteral("Отмена")}});
    delayedRegItem_.reset();
    passOnNextCode();
}

// The common end of a refused mark: item and mark are dropped, the reason is shown and the queue
// is released. The text must be ready beforehand, as nothing of the item is left afterwards.
void Registration::refuseMark(const QString &title, const QString &text, const QString &action)
{
    delayedRegItem_.reset();
    clearLastScannedMark();
    frame_.showMessageBox(title, text, 2, {{1, false}, {2, true, QStringLiteral("Отмена"), action}});
    passOnNextCode();
}

// Sends the waiting item's mark to be locked, or unlocked for a correction. The item stays waiting
// until slotProductMarkChecked gets the answer, so nothing that resets it may run in between.
void Registration::requestMarkLock(bool lock)
{
    const QString text = lock ? QStringLiteral("Выполняется запрос на блокировку марки...")
                              : QStringLiteral("Выполняется запрос на разблокировку марки...");
    logMessage(kCategory, LOG_DEBG, text, QStringLiteral("Cash::slotProductMarkEntered"));
    if (lock)
        frame_.showMessageBox(QStringLiteral("Внимание"), text, 2, {{1, false}, {2, true, QStringLiteral("Отмена")}},
                             [](bool) {});
    else
        frame_.showMessageBox(QStringLiteral("Внимание"), text, 2, {{1, false}, {2, true, QStringLiteral("Отмена")}});
    const int operation = delayedRegItem_.chequeOperation();
    const GoodsRecord &goods = delayedRegItem_.product().goods;
    exchange::MarkReceiptInfo request;
    exchange::MarkItemInfo item;
    item.groupCode = goods.productType;
    item.mark = delayedRegItem_.productMark();
    item.qty = delayedRegItem_.quantity().value();
    // An unlock's answer carries no permit data.
    markLockSent_ = lock;
    if (lock) {
        request.chequeType = operation != OT_SALE ? 1 : 0;
        request.num = QString::number(docNumber_.value());
        request.numThrough = QString::number(fiscalPrinter_.nextDocumentNumber());
        item.code = goods.code.toInt();
        // The line is not in the receipt yet, so it is announced with the next number: with two
        // positions present, it is 3.
        item.tokenNumber = receipt_.positionCount() + 1;
        exchange_.requestProductMarkLock(request, item);
    } else {
        request.chequeType = operation != OT_SALE_CORRECTION ? 1 : 0;
        exchange_.requestProductMarkUnlock(request, item);
    }
}

// Takes a tobacco mark from the screen or from an earlier scan. Unlike other marks it can carry a
// price, which is applied to the waiting item's goods before the mark goes to the online or the
// local check.
void Registration::slotTobaccoMarkEntered(const QString &mark)
{
    const QString source = QStringLiteral("Cash::slotTobaccoMarkEntered");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("mark: %1").arg(mark), source);
    if (delayedRegItem_.isEmpty()) {
        // With nothing waiting, the checked slot does the cleaning up: it clears the mark, rolls
        // back an open suite and refreshes the view.
        slotProductMarkChecked(true);
        return;
    }
    if (mark.isEmpty() && !allowNonMarkedTobacco_) {
        // Nothing is registered; the next waiting code goes on.
        delayedRegItem_.reset();
        clearLastScannedMark();
        passOnNextCode();
        return;
    }
    if (isTobaccoMark(mark)) {
        const qint32 markPrice = ProductMarkModule::getTobaccoPrice(mark);
        if (markPrice > 0) {
            GoodsRecord goods = delayedRegItem_.product().goods;
            // The mark carries the highest retail price. If it lies below the lowest price the
            // catalogue allows, no price satisfies both and the goods cannot be sold.
            if (markPrice < goods.minimumPrice.value()) {
                const QString text =
                    QStringLiteral("Максимальная розничная цена из марки: %1 меньше, чем\nминимальная цена товара в "
                                   "товарной базе: %2.\nДобавление такого товара в чек невозможно.")
                        .arg(CashCurrency(markPrice).toString(), goods.minimumPrice.toString());
                logMessage(kCategory, LOG_DEBG, text, source);
                delayedRegItem_.reset();
                clearLastScannedMark();
                frame_.showMessage(text);
                passOnNextCode();
                return;
            }
            if (useTobaccoMarkPrice_) {
                // The mark's price is for the unit that carries the mark, so for a pack barcode it
                // is divided by the factor, without a remainder: 15000 with a factor of 10 gives
                // 1500. A factor of 0 leaves it undivided. The price table is cleared so that the
                // cashier is not asked to choose.
                const qint32 factor =
                    catalogue_.barcodeFactor(delayedRegItem_.code());
                goods.clearPriceTable();
                goods.price = CashCurrency(factor != 0 ? markPrice / factor : markPrice);
            } else {
                // Otherwise the mark's price joins the table as one more choice under the next
                // free key: after keys 0 to 2 it gets 3. registerChequeItem asks for the price
                // when the table then holds more than one.
                const qint32 index = goods.prices.isEmpty() ? 0 : goods.prices.lastKey() + 1;
                PriceVariant variant;
                variant.price = CashCurrency(markPrice);
                variant.minimumPrice = CashCurrency(markPrice);
                variant.shownPrice = CashCurrency(markPrice);
                goods.prices.insert(index, variant);
            }
            delayedRegItem_.setGoods(goods);
        }
    } else {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("Tobacco mark is not valid"), source);
    }
    // The mark is kept even if it does not have the tobacco form; the checks that follow work on
    // it as entered.
    delayedRegItem_.setProductMark(mark);
    if (sale_.onlineMarkCheck() && !mark.isEmpty()) {
        const int operation = delayedRegItem_.chequeOperation();
        // For tobacco, sales and returns lock the mark and both corrections unlock it. For other
        // goods slotProductMarkEntered sends just sales and sale corrections.
        requestMarkLock(operation == OT_SALE || operation == OT_RETURN);
        return;
    }
    slotProductMarkChecked(true);
}

// Takes a mark, or an empty text when none was given. It settles whether the goods may go on
// without a mark and whether the mark belongs to them, then sends it to the online check or
// straight to slotProductMarkChecked.
void Registration::slotProductMarkEntered(const QString &mark)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("mark: %1").arg(mark), QStringLiteral("Cash::slotProductMarkEntered"));
    if (delayedRegItem_.isEmpty()) {
        slotProductMarkChecked(true);
        return;
    }
    const GoodsRecord &goods = delayedRegItem_.product().goods;
    const int group = goods.productType;
    if (mark.isEmpty()) {
        static const int strict[] = {GoodsRecord::Clothing, GoodsRecord::Footwear, GoodsRecord::Tobacco,
                                     GoodsRecord::Seafood};
        static const int byOwnCode[] = {GoodsRecord::DairyProducts,   GoodsRecord::Water,       GoodsRecord::PackedWater,
                                        GoodsRecord::Beer,            GoodsRecord::FoodSupplements,
                                        GoodsRecord::Antiseptics,     GoodsRecord::PetFood,
                                        GoodsRecord::AlcoholFreeBeer, GoodsRecord::SoftDrinks};
        // A mark is demanded for the strict groups, for barcodes the catalogue says need one, and
        // for the byOwnCode groups when entered by product code on a sale receipt. Water entered
        // by its product code in a sale is dropped without a mark, while Water by a barcode that
        // needs none goes on unmarked.
        const bool needsMark =
            std::find(std::begin(strict), std::end(strict), group) != std::end(strict)
            || (catalogue_.isMarkRequiredBarcode(delayedRegItem_.code()))
            || (std::find(std::begin(byOwnCode), std::end(byOwnCode), group) != std::end(byOwnCode)
                && delayedRegItem_.enteredByGoodsCode() && receipt_.receiptType() == RT_SALE);
        if (needsMark) {
            delayedRegItem_.reset();
            clearLastScannedMark();
            rollbackProductSuite();
            return;
        }
    } else if (compareBarcodeGtin_) {
        // resumeRegistration compares just a mark scanned before the product. One given on the
        // mark screen arrives here uncompared, so the check is made again.
        const QString gtin = goodsCodeFromMark(mark);
        const QStringList barcodes =
            catalogue_.relatedBarcodes(goods.code);
        if (!barcodes.contains(gtin)) {
            refuseMark(QStringLiteral("Ошибка"),
                       QStringLiteral("Штрих-код из марки: %1\nне принадлежит этому товару").arg(gtin),
                       QStringLiteral("Продолжить"));
            return;
        }
    }
    delayedRegItem_.setProductMark(mark);
    const int operation = delayedRegItem_.chequeOperation();
    if (sale_.onlineMarkCheck() && !mark.isEmpty() && (operation == OT_SALE || operation == OT_SALE_CORRECTION)) {
        requestMarkLock(operation == OT_SALE);
        return;
    }
    slotProductMarkChecked(true);
}

// Where the mark roads meet: the answer to an online request, and the direct call with true when
// no request was needed. A success leads to the receipt's own check, then to the printer's check
// or to registration. A failure is either an error or an offer to sell at another price.
void Registration::slotProductMarkChecked(bool result, const QString &error)
{
    const QString source = QStringLiteral("Cash::slotProductMarkChecked");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("result: %1 error: %2").arg(result ? 1 : 0).arg(error), source);
    logMessage(kCategory, LOG_DEBG,
               QStringLiteral("delayedRegItem_.isEmpty(): %1").arg(delayedRegItem_.isEmpty() ? 1 : 0), source);
    if (delayedRegItem_.isEmpty()) {
        clearLastScannedMark();
        rollbackProductSuite();
        return;
    }
    const int operation = delayedRegItem_.chequeOperation();
    if (result) {
        // Permit data only from an answer to this mark's own request; a
        // mark that was never sent carries none.
        PermitModeData permit;
        if (markLockSent_) {
            permit.kind = 1;
            permit.uuid = exchange_.lastPermitUuid();
            permit.time = exchange_.lastPermitTime();
            permit.inst = exchange_.lastPermitInst();
            permit.ver = exchange_.lastPermitVer();
        }
        // Cleared once read, so that a later mark which needs no request does not take over this
        // permit data.
        markLockSent_ = false;
        delayedRegItem_.setPermitData(permit);
        const QString mark = delayedRegItem_.productMark();
        const GoodsRecord &goods = delayedRegItem_.product().goods;
        Receipt *receipt = &receipt_;
        // The receipt's check is skipped for beer and for returns by sale receipt; the latter have
        // their marks compared with the sold lines in matchReturnToSaleLines.
        const bool passed = isReturnBySaleReceipt(receipt->receiptType())
                            || goods.productType == GoodsRecord::Beer
                            || receipt->checkProductMark(mark, goods, operation);
        if (!passed) {
            // Read before the rollback, which changes the receipt and may replace its last
            // message.
            const QString text = receipt->lastCheckMessage();
            rollbackProductSuite();
            refuseMark(QStringLiteral("Ошибка"), text, QStringLiteral("Продолжить"));
            return;
        }
        frame_.window().messageExitRequest();
        // A correction has to take back exactly what was charged, so it uses the price of the line
        // that holds this very mark.
        if (isCorrectionOperation(operation))
            delayedRegItem_.setPrice(receipt->priceOfMarkedItem(goods.code, mark));
        // The item goes on waiting while the printer checks the mark, and finishMarkAccept brings
        // it to registerChequeItem. When any of the three conditions fails, it is registered right
        // away.
        if (fiscalPrinter_.ffdVersion() == 4 && !mark.isEmpty() && kktMarkCheck_) {
            startKKTMarkCheck();
            return;
        }
        clearLastScannedMark();
        registerChequeItem(true, QString());
        return;
    }
    markLockSent_ = false;
    // The error text has two forms. Without the separator it is a plain message and ends the sale.
    // With it, the second part is the lowest price allowed, and the cashier is offered a sale at
    // that price.
    const QStringList parts = error.split(exchange_.lockErrorSeparator());
    if (parts.size() < 2) {
        const QString text = QStringLiteral("Ошибка в процессе запроса на блокировку марки:\n%1").arg(error);
        logMessage(kCategory, LOG_ERRR, text, source);
        rollbackProductSuite();
        refuseMark(QStringLiteral("Внимание"), text, QString());
        return;
    }
    // Kept for the question, since the new price is put into the item before the cashier answers.
    // A refusal drops the item, so the price does not need to be put back.
    const CashCurrency previous = delayedRegItem_.product().goods.price;
    delayedRegItem_.setPrice(currencyFromText(parts.at(1)));
    const QString text = QStringLiteral("Товар\n%1\nцена %2 меньше чем минимальная %3.\nПродать товар за %3?")
                             .arg(delayedRegItem_.product().goods.name, previous.toString(), parts.at(1));
    frame_.showMessageBox(QStringLiteral("Внимание"), text, 3,
                         {{1, true, QStringLiteral("Подтвердить")}, {2, true, QStringLiteral("Отмена")}},
                         [this](bool accepted) { askMarkedPriceExit(accepted); });
}

void Registration::askMarkedPriceExit(bool accepted)
{
    if (!accepted || delayedRegItem_.isEmpty() || delayedRegItem_.chequeOperation() != OT_SALE) {
        // Declined: the sale is abandoned (the refresh empties the pending
        // item) and the next waiting code goes on.
        rollbackProductSuite();
        return;
    }
    // The mark is sent once more, now with the accepted price in the item, and the answer comes to
    // slotProductMarkChecked again.
    requestMarkLock(true);
}

// First of two printer steps: the mark is checked here, and startMarkAccept has it accepted
// afterwards. The planned status is 3 for a return, 2 for beer or seafood sold by weight, and 1
// for the rest; the item keeps the same value that is sent to the printer.
void Registration::startKKTMarkCheck()
{
    const int operation = delayedRegItem_.chequeOperation();
    const GoodsRecord &goods = delayedRegItem_.product().goods;
    int status = 1;
    if (operation == OT_RETURN)
        status = 3;
    else if (operation == OT_SALE
             && (goods.productType == GoodsRecord::Beer || goods.productType == GoodsRecord::Seafood)
             && (goods.flags & GoodsRecord::WeightGoods))
        status = 2;
    delayedRegItem_.setPlannedStatus(status);
    frame_.window().enterMarkCheck();
    const CashierRecord &cashier = sale_.cashier().cashier();
    fiscalPrinter_.checkProductMark(delayedRegItem_.productMark(),
                                    QStringLiteral("%1 %2").arg(cashier.text, cashier.name), status,
                                    delayedRegItem_.quantity().value());
    // If the task cannot start, finishKKTMarkCheck will not be called. The item would then wait
    // without end and hold the queue, so it is abandoned here.
    if (!startMarkTasks(kktMarkCheckRun_))
        abandonMarkRegistration("Cash::finishKKTMarkCheck");
}

void Registration::startMarkAccept()
{
    frame_.window().enterMarkCheck();
    fiscalPrinter_.acceptProductMark(true);
    if (!startMarkTasks(markAcceptRun_))
        abandonMarkRegistration("Cash::finishMarkAccept");
}

// True promises that the finish slot of this run will come, whether the run was started here or
// joined one already under way. On false the caller has to end the registration itself.
bool Registration::startMarkTasks(PrinterRun &run)
{
    // A run under way (the clock set as the shift opens with the first item)
    // runs the queued command too, and its end brings the finish slot.
    if (fiscalPrinter_.isBusy() || fiscalPrinter_.isReadinessRunning()) {
        run.join();
        return true;
    }
    return run.start(PrinterRun::WhenReadyToPrint);
}

// The end of the printer's check. The error count is not used; the outcome is read from the
// printer's mark check result. A success goes on to startMarkAccept, anything else is put before
// the cashier.
void Registration::finishKKTMarkCheck(int errors)
{
    Q_UNUSED(errors)
    kktMarkCheckRun_.drop();
    frame_.window().exitMarkCheck();
    const MarkCheckStatus status = fiscalPrinter_.markCheckResult();
    const quint8 result = status.remoteMarkCheckResult();
    // The result has to be one the printer class lists as known, and neither 5 nor 7. An unlisted
    // value counts as a failure.
    const bool success = status.knownResults().contains(result) && result != 5 && result != 7;
    delayedRegItem_.setMarkCheckResult(result);
    // The result is logged as eight binary digits, so 5 appears as 00000101 and single bits can be
    // read off.
    logMessage(kCategory, LOG_DEBG,
               QStringLiteral("%1; remoteMarkCheckResult: %2 remoteMarkCheckSuccess: %3 markCheckResultString: %4")
                   .arg(QStringLiteral("Cash::finishKKTMarkCheck"))
                   .arg(result, 8, 2, QLatin1Char('0'))
                   .arg(success ? 1 : 0)
                   .arg(status.markCheckResultString()),
               QStringLiteral("Cash::finishKKTMarkCheck"));
    // The item may have been dropped while the printer was working, for example by
    // abandonPrinterMarkCheck. The finished check then serves no one, and just the queue is
    // released.
    if (delayedRegItem_.isEmpty()) {
        passOnNextCode();
        return;
    }
    if (success) {
        startMarkAccept();
        return;
    }
    const QString text = status.resultSummary();
    logMessage(kCategory, LOG_DEBG, text, QStringLiteral("Cash::finishKKTMarkCheck"));
    frame_.showMessageBox(QStringLiteral("Результат проверки марки"), text, 2,
                         {{2, true, QStringLiteral("Отмена")}},
                         [this](bool accepted) { finishMarkCheckRejected(accepted); });
}

void Registration::finishMarkCheckRejected(bool accepted)
{
    if (!accepted || delayedRegItem_.isEmpty()) {
        // Declined: the sale is abandoned (the refresh forgets the pending
        // item and its mark) and the next waiting code goes on.
        rollbackProductSuite();
        return;
    }
    startMarkAccept();
}

// The end of the second printer step. The mark is held by the waiting item by now, so the scanned
// copy can be cleared. If the item was dropped meanwhile, registerChequeItem finds an empty
// product code and releases the queue.
void Registration::finishMarkAccept(int errors)
{
    Q_UNUSED(errors)
    markAcceptRun_.drop();
    frame_.window().exitMarkCheck();
    clearLastScannedMark();
    registerChequeItem(true, QString());
}

void Registration::slotProductMarkChecked(bool result)
{
    slotProductMarkChecked(result, QString());
}

// Shows why the receipt refused the waiting item. Some refusals can be confirmed by the cashier:
// the item then stays waiting and is tried again after a yes. The others drop it and release the
// queue.
void Registration::showReceiptCheckRefusal()
{
    QString text;
    bool confirmable = false;
    const int code = receipt_.lastCheckResult(text, confirmable);
    if (confirmable) {
        // Remembers which check the cashier is being asked about, so that the second try can pass
        // it. A different check may still refuse then and bring its own question.
        delayedRegItem_.setConfirmedCheck(code);
        // The window's usual exit, except that a refusal also ends the
        // registration: the refused item must not be registered by the
        // next message accepted, and the next waiting code goes on.
        frame_.showMessageBox(QStringLiteral("Внимание"), text, 3,
                             {{1, true, QStringLiteral("Да"), QStringLiteral("Подтвердить")},
                              {2, true, QStringLiteral("Отмена"), QStringLiteral("Продолжить")}},
                             [this](bool accepted) {
                                 printerStatus_.queryPrinterStatus();
                                 if (accepted)
                                     tryRegisterChequeItem();
                                 else
                                     refreshChequeView();
                             });
    } else {
        delayedRegItem_.reset();
        frame_.showRefusal(QStringLiteral("Ошибка"), text);
        passOnNextCode();
    }
    // Runs as soon as the message is shown, before a question is answered. A confirmed item still
    // registers as it was meant, because it carries its own operation.
    login_.endCorrectionMode();
}
