// Code entry: the scanner, the receipt line, favourites, the goods
// reference, the scales and the receipt line selection.

#include "engine/cash.h"

#include "core/authcodetable.h"
#include "core/cashcontroller.h"
#include "core/logwriter.h"
#include "engine/cashitemqueue.h"
#include "engine/cashwindow.h"
#include "receipt/coderules.h"
#include "receipt/productmarkmodule.h"
#include "receipt/productsuitemodule.h"
#include "receipt/receipt.h"
#include "ui/models/chequeproxymodel.h"
#include "ui/models/referencemodel.h"
#include "ui/models/referenceproxymodel.h"

#include <QDataWidgetMapper>
#include <QItemSelectionModel>

namespace {

// Turns scanned, typed or picked codes into receipt lines, discount cards, logins or reference
// searches. slotScanner() routes a scan by the window's current state; in the receipt state it
// goes to dispatchCode(), which tries one reading of the code after another and hands goods to
// productCode(). Quantity travels apart from the code: pendingQuantity_ is set before
// productCode() is called or the search result is shown. Favourites and repeated lines skip the
// dispatch and go to productCode() directly.
const QString kCategory = QStringLiteral("Cash");

// A login-card code keeps its first character and is masked after it, so
// the log shows what was entered without giving the code away.
QString maskedCode(const QString &code)
{
    if (!isLoginBarcode(code))
        return code;
    // The length is kept: a code of 11 characters becomes its first character and ten asterisks.
    return code.left(1) + QString(code.size() - 1, QLatin1Char('*'));
}

} // namespace

void Cash::slotScanner()
{
    // Without a window the state falls back to FSM_LOGIN, which then only feeds the log line,
    // because the null check below returns.
    const int state = mainWidget_ ? mainWidget_->currentStateId() : FSM_LOGIN;
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Current state: %1").arg(CashController::stateName(state)),
               QStringLiteral("Cash::slotScanner"));
    QString code;
    if (!scanner_.getCode(code) || code.isEmpty() || !mainWidget_)
        return;
    mainWidget_->restartIdleTimer();
    // A login card goes to tryLogin() in any state except FSM_RESTRICT, where it stays input for
    // the restriction screen. A card scanned in the receipt state therefore never gets as far as
    // dispatchCode().
    if (isLoginBarcode(code) && state != FSM_RESTRICT) {
        mainWidget_->tryLogin(code, true);
        return;
    }
    // A local object does the matching, so this probe leaves the member scannedCode_ and its
    // matches untouched.
    ScannedCode probe;
    probe.setText(code);
    // This report comes on top of the handling below: a goods code scanned in FSM_REFERENCE is
    // both reported and searched for.
    if (state != FSM_CHEQUE && (looksLikeGoodsCode(code) || probe.matchTemplates() > 0))
        cashControl_.notifyScanOutsideReceipt(cashControlContext(), code);

    // Receivers differ in the form they get: some take the normalized code, the gift card field a
    // trimmed one, and dispatchCode() and the mark and age screens the code as scanned. States not
    // listed drop it.
    switch (state) {
    case FSM_CHEQUE:
        dispatchCode(code);
        break;
    case FSM_REFERENCE:
        referenceSearch(normalizeScannedCode(code));
        break;
    case FSM_RESTRICT:
        mainWidget_->setRestrictionScannerData(normalizeScannedCode(code));
        break;
    case FSM_DOCUMENT_CHOOSER:
        mainWidget_->setDocumentChooserScannerData(normalizeScannedCode(code));
        break;
    case FSM_GIFT_CARD_INPUT:
        mainWidget_->setGiftCardValue(code.trimmed());
        break;
    case FSM_ARIFMETIKA:
        arifmetika_.slotLogin(normalizeScannedCode(code), 0);
        break;
    case FSM_TOBACCOMARK:
        mainWidget_->setTobaccoScannerData(code);
        break;
    case FSM_PRODUCTMARK:
        mainWidget_->setProductMarkScannerData(code);
        break;
    case FSM_AGERESTRICT:
        mainWidget_->setAgeRestrictScannerData(code);
        break;
    default:
        break;
    }
}

// The order of the tests decides what a code means, because the first reading that accepts it ends
// the search. The result is that of productCode() where goods were found, true for an accepted
// discount card, and false when nothing was entered.
bool Cash::dispatchCode(const QString &code)
{
    const QString source = QStringLiteral("Cash::dispatchCode");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Code to dispatch: %1").arg(maskedCode(code)), source);

    // An empty entry has a meaning only in correction mode, where it enters the product of the
    // selected line again.
    if (code.isEmpty()) {
        if (!correctionMode_ || !receipt_)
            return false;
        const QModelIndex current = chequeSelection_ ? chequeSelection_->currentIndex() : QModelIndex();
        // The selection is held in proxy rows, so the row is mapped to the source model before it
        // indexes the receipt. With nothing selected the row is -1.
        const int row = current.isValid() ? chequeProxyModel_->mapToSource(current).row() : -1;
        const ReceiptItem item = receipt_->itemAtOrEmpty(row);
        if (item.goods.code == QLatin1String("arifmetika")) {
            arifmetika_.removePaymentOfItem(item);
            correctionMode_ = false;
            return true;
        }
        // A line with a product mark is entered as one unit (1000), even if a quantity was typed.
        // Otherwise a typed quantity stays, and without one the line's own is taken: 2500 on the
        // line and nothing typed gives 2500 again.
        if (!item.productMark.isEmpty())
            pendingQuantity_ = CashQuantity(1000);
        else if (!qtyTyped_)
            pendingQuantity_ = item.quantity;
        return productCode(item.barcode, item.goods.price, false);
    }

    // A login card typed into the receipt line is no product.
    if (isLoginBarcode(code)) {
        showMessage(QStringLiteral("По коду %1 не найдены ни товар ни скидочная карта").arg(maskedCode(code)));
        clearLastScannedMark();
        passOnNextCode();
        return false;
    }

    if (looksLikeGoodsCode(code))
        return productCode(code, CashCurrency(0), false);

    const QString gtin = goodsCodeFromMark(code);
    if (!gtin.isEmpty()) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("From input %1 get product code %2").arg(code, gtin), source);
        // The number from the mark is looked up as a barcode first, and as a product code only if
        // that finds nothing.
        ProductMatch product = catalogue_ ? catalogue_->productByBarcode(gtin) : ProductMatch();
        if (product.goods.code.isEmpty() && catalogue_)
            product = catalogue_->productByCode(gtin);
        // For product type 3, or with compareBarcodeGtin_ off, the number from the mark is enough
        // to enter the goods. Otherwise the cashier is asked for the product's barcode and this
        // call adds nothing.
        if (product.goods.productType == 3 || !compareBarcodeGtin_)
            return productCode(gtin, CashCurrency(0), false);
        if (mainWidget_)
            mainWidget_->showRestrictionMsg(
                1,
                QStringLiteral("<p>Введите штрих-код товара.</p><p><span style=\"color: #ff0000;\">При отказе от "
                               "сканирования штрих-кода товар не будет добавлен в чек</span>.</p>"),
                4);
        return false;
    }

    if (enterDiscountCard(code))
        return true;

    if (ProductSuiteModule::parseSuiteCode(code)) {
        logMessage(kCategory, LOG_DEBG,
                   QStringLiteral("Suite code %1 parsed, got list of %2 products").arg(code).arg(ProductSuiteModule::count()),
                   source);
        // The parts come from the suite code just parsed, so this must follow parseSuiteCode().
        // One call enters one part with that part's quantity; when no part is left, the code ends
        // in the message below.
        const ProductSuiteItem part = ProductSuiteModule::nextUnregistered();
        if (!part.code.isEmpty()) {
            pendingQuantity_ = part.quantity;
            return productCode(part.code, CashCurrency(0), false);
        }
    }

    showMessage(QStringLiteral("По коду %1 не найдены ни товар ни скидочная карта").arg(code));
    clearLastScannedMark();
    passOnNextCode();
    return false;
}

bool Cash::enterDiscountCard(const QString &code)
{
    // A refusal returns before any entry state is changed, so dispatchCode() can go on to the
    // suite reading.
    if (!receipt_ || !receipt_->addDiscountCode(code))
        return false;
    scannedCode_.setText(QString());
    scannedCode_.clearMatches();
    infoText_ = QStringLiteral("Карта");
    refreshChequeView();
    refreshHeaderView();
    return true;
}

void Cash::slotAddChequeItem(const QString &code, const Quantity &quantity, bool inProgress)
{
    if (mainWidget_)
        itemQueue_->enqueue(code, quantity, inProgress);
}

void Cash::manualQuantity(const Quantity &quantity)
{
    pendingQuantity_ = quantity;
    // The flag keeps this quantity from being replaced by the line's own when dispatchCode() gets
    // an empty entry in correction mode.
    qtyTyped_ = true;
    refreshHeaderView();
}

void Cash::slotFavoriteProduct(const QString &code)
{
    // The exit event is sent before the product is entered, so it applies to the screen on which
    // the favourite was picked.
    if (mainWidget_)
        mainWidget_->processEvent(CashController::CE_EXIT);
    productCode(code, CashCurrency(0), false);
}

bool Cash::setFavoritesGroup(quint8 group)
{
    QList<QPair<QString, QString>> products;
    for (const QString &code : favoritesStore_.group(group)) {
        const ProductMatch match = catalogue_ ? catalogue_->productByCode(code) : ProductMatch();
        // Codes the catalogue does not know are left out, so the window may get fewer entries than
        // the group holds, or an empty list.
        if (!match.goods.code.isEmpty())
            products.append(qMakePair(code, match.goods.name));
    }
    return mainWidget_ ? mainWidget_->setFavorites(products) : false;
}

void Cash::slotSetSalePrice(int index)
{
    if (mainWidget_)
        mainWidget_->processEvent(CashController::CE_EXIT);
    // The chosen variant has to be set on the delayed item before registerNow() registers it.
    delayedRegItem_.selectPriceVariant(index);
    if (delayedRegItem_.registerNow())
        chequeItemRegistered();
    else
        showReceiptCheckRefusal();
}

void Cash::initReference()
{
    // An empty text takes the reset path of referenceSearch(), so the screen opens with no result
    // row chosen (-1).
    referenceSearch(QString());
    if (mainWidget_)
        mainWidget_->setReferenceInit(catalogue_ ? catalogue_->size() : 0,
                                  receipt_ ? receipt_->receiptTotal(0) : CashCurrency(0));
}

void Cash::referenceSearch(const QString &text)
{
    // Shared by the empty search and the search without a hit: both fall back to the catalogue's
    // result for an empty text and report row -1, leaving pendingQuantity_ alone.
    auto resetSearch = [this] {
        referenceResult_ = catalogue_ ? catalogue_->search(QString()) : QList<ProductMatch>();
        referenceProxyModel_->reset();
        referenceModel_->reset();
        if (mainWidget_)
            mainWidget_->setReferenceSearchResult(-1, pendingQuantity_);
    };
    if (text.isEmpty()) {
        resetSearch();
        return;
    }
    referenceResult_.clear();
    scannedCode_.setText(text);
    // The code lookups use the text as scannedCode_ returns it, while the text search further down
    // uses the argument as given.
    const QString code = scannedCode_.text();
    if (catalogue_ && looksLikeGoodsCode(code)) {
        qint32 factor = 1;
        ProductMatch found = catalogue_->productByBarcodeWithFactor(code, &factor);
        if (!found.goods.code.isEmpty()) {
            // Quantities count in thousandths, so a barcode with a factor of 12 gives 12000.
            pendingQuantity_ = CashQuantity(factor * 1000);
            referenceResult_.append(found);
        } else if (scannedCode_.matchTemplates() > 0) {
            QString matchCode;
            CashQuantity quantity;
            bool isGoodsCode = false;
            // The matches are tried in turn until one names a known product, and its quantity is
            // taken with it. If none does, the catalogue's own templates are not tried and the
            // text search follows.
            for (int i = 0; scannedCode_.match(matchCode, quantity, isGoodsCode, i); ++i) {
                found = catalogue_->productByCode(matchCode);
                if (found.goods.code.isEmpty())
                    found = catalogue_->productByBarcode(matchCode);
                if (!found.goods.code.isEmpty()) {
                    pendingQuantity_ = quantity;
                    referenceResult_.append(found);
                    break;
                }
            }
        } else {
            const TemplateMatch t = catalogue_->matchCodeTemplate(code);
            if (!t.code.isEmpty()) {
                found = catalogue_->productByCode(t.code);
                if (!found.goods.code.isEmpty()) {
                    // The template's quantity is already in thousandths and is not multiplied: 350
                    // stays 350.
                    pendingQuantity_ = CashQuantity(t.quantity);
                    referenceResult_.append(found);
                }
            }
        }
    }
    // The text search is the last resort, for plain words as well as for codes that no lookup
    // resolved.
    if (referenceResult_.isEmpty() && catalogue_)
        referenceResult_ = catalogue_->search(text);
    if (referenceResult_.isEmpty()) {
        resetSearch();
        return;
    }
    referenceProxyModel_->reset();
    referenceModel_->reset();
    if (mainWidget_)
        mainWidget_->setReferenceSearchResult(0, pendingQuantity_);
    // The first hit is described with the pending quantity, which after a text search is still the
    // one set earlier.
    showProductInfo(referenceResult_.first().goods, pendingQuantity_);
}

void Cash::getWeightFromWeightMachine()
{
    if (mainWidget_)
        mainWidget_->setStatusTopText(QStringLiteral("Получение веса"), 1000);
    weightMachine_.sendGetWeightPriceCMD();
}

void Cash::slotChequeIndexChanged(const QModelIndex &index)
{
    // An invalid index has row -1, which QDataWidgetMapper ignores, so the footer stays on the
    // line it showed before.
    footerMapper_->setCurrentIndex(index.row());
}

void Cash::repeatSelectedItem()
{
    if (!receipt_ || receipt_->itemCount() == 0 || pendingItem_.isCorrection())
        return;
    const QModelIndex current = chequeSelection_ ? chequeSelection_->currentIndex() : QModelIndex();
    const ReceiptItem item = receipt_->itemAtOrEmpty(current.isValid() ? chequeProxyModel_->mapToSource(current).row() : -1);
    // In return mode the quantity already pending is kept; otherwise the new line repeats that of
    // the selected one.
    if (!saleReturnMode_)
        pendingQuantity_ = item.quantity;
    productCode(item.barcode, item.goods.price, false);
}
