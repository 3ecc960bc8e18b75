/*
 * Carries the receipt's loyalty business in both directions. The request methods copy data from
 * the receipt into the loyalty module and start the request, some also moving the window to its
 * loyalty state. The module's signals, connected in hookAdapter, bring the answers to methods that
 * write them into the receipt and, where amounts may change, recalculate it. When a receipt has
 * closed, finishReceipt queues the commits and puts a reset behind them. settleRestoredPayment
 * decides at window attachment what becomes of a points payment left from before a restart.
 */
#include "engine/modules/loyaltysteps.h"

#include "engine/cashwindow.h"
#include "engine/deskframe.h"
#include "engine/registration.h"
#include "discount/abstractdiscount.h"
#include "loyalty/loyaltymodule.h"
#include "receipt/closedreceiptrecord.h"
#include "receipt/discountengine.h"
#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"
#include "receipt/receiptitem.h"

#include "core/cashcontroller.h"
#include "core/configfile.h"
#include "engine/settingsread.h"
#include "core/shiftdocnumber.h"
#include "core/logwriter.h"
#include "core/percent.h"

#include <QCoreApplication>

namespace {

// Percentages are whole numbers of hundredths: 10000 is 100 %, 1250 would be 12.5 %.
constexpr int kFullPercent = 10000;

QString tr(const char *text)
{
    return QCoreApplication::translate("Cash", text);
}

} // namespace

LoyaltySteps::LoyaltySteps(DeskFrame &frame, Receipt &receipt, loyalty::Module &loyalty, Registration &registration,
                           const ShiftDocNumber &docNumber, ModuleHooks &hooks)
    : frame_(frame),
      receipt_(receipt),
      loyalty_(loyalty),
      registration_(registration),
      docNumber_(docNumber),
      hooks_(hooks)
{
}

bool LoyaltySteps::readSwitch(ConfigFile &config)
{
    return settingsread::readSwitch(config, QStringLiteral("LOYALTY"), loyalty_);
}

// The module's switch has to be read before this runs. The connecting part does nothing for a
// disabled module, yet ModuleHooks marks it as connected and will not run it again.
void LoyaltySteps::readSettings(ConfigFile &config)
{
    const QString section = QStringLiteral("LOYALTY");
    loyalty::Module &loyalty = loyalty_;
    // A missing key gives an empty string, with no default of its own.
    const auto text = [&](const char *key) { return config.getString(section, QLatin1String(key), QString()); };
    const auto number = [&](const char *key, int fallback) {
        return settingsread::toInt(config.getInt(section, QLatin1String(key), fallback));
    };
    loyalty.setUrl(text("URL"));
    loyalty.setPosId(text("POS"));
    loyalty.setConnTimeout(number("ConnTimeout", 5000));
    loyalty.setSendTimeout(number("SendTimeout", 5000));
    loyalty.setRecvTimeout(number("RecvTimeout", 8000));
    // Before the storage: opening it may hand back an applied payment.
    hooks_.connectResults(ModuleHooks::Module::Loyalty);
    receipt_.setLoyaltySlipHeading(QCoreApplication::translate("Cash", "Система лояльности"));
    loyalty.openStorage(config.getString(section, QStringLiteral("StoragePath"),
                                         QStringLiteral("%1/storage/loyalty").arg(QStringLiteral("."))));
}

ModuleHooks::Adapter LoyaltySteps::hookAdapter()
{
    loyalty::Module *loyalty = &loyalty_;
    ModuleHooks::Adapter l(ModuleHooks::Module::Loyalty);
    l.connectResults = [this, loyalty] {
        if (!loyalty->isEnabled())
            return;
        // The module is also the context object, so these connections last as long as the module
        // does. The lambdas use this object, which must therefore not be destroyed before it.
        QObject::connect(loyalty, &loyalty::Module::signalFinishNewBarcodeForDiscount, loyalty,
                         [this](bool success, const QString &barcode, const QDateTime &endDate, quint64 key) {
                             setNewBarcodeForDiscount(success, barcode, endDate, key);
                         });
        QObject::connect(loyalty, &loyalty::Module::signalFinishDiscountByBarcode, loyalty,
                         [this](bool success, int value, int valueType) { setDiscountByBarcode(success, value, valueType); });
        QObject::connect(loyalty, &loyalty::Module::signalFinishRouletteSalePercent, loyalty,
                         [this](bool success, int value, const QString &chequeText) {
                             setRouletteSalePercent(success, value, chequeText);
                         });
        QObject::connect(loyalty, &loyalty::Module::signalFinishPayment, loyalty,
                         [this](const Currency &value) { setLoyaltyPayment(value); });
        QObject::connect(loyalty, &loyalty::Module::signalSetChequeText, loyalty,
                         [this](const QString &text) { setLoyaltyChequeText(text); });
        QObject::connect(loyalty, &loyalty::Module::signalFinishMaxQtyFixingSale, loyalty,
                         [this](bool success, const QVector<loyalty::SaleGoodsInfo> &infos) {
                             setLoyaltyMaxQty(success, infos);
                         });
        QObject::connect(loyalty, &loyalty::Module::signalFinishCanAddGiftCard, loyalty,
                         [this](bool success) { canAddGiftCard(success); });
        QObject::connect(loyalty, &loyalty::Module::signalFinishAddGiftCards, loyalty,
                         [this](bool success, const QHash<QString, loyalty::GiftCardItem> &failedCards) {
                             addGiftCards(success, failedCards);
                         });
        QObject::connect(loyalty, &loyalty::Module::signalWriteError, loyalty,
                         [this](const QString &path) { frame_.showWriteErrorMessage(path); });
    };
    // The screen and the slot come first and the restored payment last, so a finish signal raised
    // while settling it already has a receiver.
    l.connectWindow = [this, loyalty](CashWindow &w) {
        if (!loyalty->isEnabled())
            return;
        w.addLoyaltyScreen();
        QObject::connect(loyalty, &loyalty::Module::signalFinishProcess, &w, &CashWindow::slotFinishLoyaltyProcess);
        settleRestoredPayment();
    };
    l.startReceipt = [loyalty] {
        if (loyalty->isEnabled())
            loyalty->reset();
    };
    l.endReceipt = [this](bool ok) { finishReceipt(ok); };
    // Copies the function just assigned, so it must stay below the startReceipt line; above it, an
    // empty part would be copied.
    l.dropReceipt = l.startReceipt;
    l.refuseLine = [this, loyalty](bool checkLoyalty) {
        ModuleHooks::LineRefusal refusal;
        // Only the text is set, so the refusal keeps the default LogOnly. With three lines and the
        // flag set, a call with checkLoyalty true is refused, while the same call with false lets
        // the line in.
        if (receipt_.itemCount() > 0 && checkLoyalty && loyalty->isEnabled() && loyalty->dataSourceFlag())
            refusal.text = "Attempt to add product after committing loyalty operations";
        return refusal;
    };
    // Gift cards are sold through the loyalty-proxy module only.
    l.sellsGiftCards = [loyalty] { return loyalty->isEnabled(); };
    l.discountCardTaken = [this] { startLoyaltyCardRequests(); };
    return l;
}

// The discounts are worked out before the view is refreshed, otherwise the screen would show the
// totals from before the answer.
void LoyaltySteps::recalculate()
{
    receipt_.processDiscount(false, false);
    registration_.refreshChequeView();
}

bool LoyaltySteps::receiptIsSale() const
{
    return receipt_.receiptType() == RT_SALE;
}

// Called just before a gift card request is filled, both when a card is checked and when sold
// cards are added at the close.
void LoyaltySteps::giveChequeInfo()
{
    const Receipt *r = &receipt_;
    loyalty_.setChequeInfo(uint(r->documentNumber()), r->receiptUuid(), r->startTime());
}

// --- answers -------------------------------------------------------------------

void LoyaltySteps::setNewBarcodeForDiscount(bool success, const QString &barcode, const QDateTime &endDate,
                                            quint64 key)
{
    // The key went out as quint64 in requestBarcodeDiscounts and is turned back here, so a
    // negative key also returns unchanged: -1 travels as the largest quint64 and comes back as -1.
    receipt_.setNewBarcodeResult(success, barcode, endDate, qint64(key));
    recalculate();
}

void LoyaltySteps::setDiscountByBarcode(bool success, int value, int valueType)
{
    // A failure is recorded too, so the receipt learns the outcome either way.
    receipt_.setDiscountBarcodeResult(success, value, valueType);
    recalculate();
}

// A value out of range gives no discount instead of being cut to the limit: 10000 stays 10000, but
// 10001 and -1 both become 0.
int LoyaltySteps::roulettePercent(int value)
{
    return value < 0 || value > kFullPercent ? 0 : value;
}

void LoyaltySteps::setRouletteSalePercent(bool success, int value, const QString &chequeText)
{
    const int percent = roulettePercent(value);
    // Needed beside the percentage because 0 has two meanings. An answer of 0 is valid and keeps
    // its cheque text; an answer of 12000 also ends as 0, but its text is dropped with it.
    const bool valid = value >= 0 && value <= kFullPercent;
    if (!valid)
        logMessage(QStringLiteral("Cash"), LOG_WARN,
                   QStringLiteral("Surprise discount %1 outside 0-100 %, no discount given").arg(value),
                   QStringLiteral("Cash::slotSetRouletteSalePercent"));
    // The customer display announces only a real discount, not a failed answer or one of 0.
    if (success && percent > 0)
        registration_.showCustomerDisplayLines(QStringLiteral("ВАМ ПРЕДОСТАВЛЕНА"),
                                       QStringLiteral("СКИДКА %1%").arg(PerCent(percent).toString()), true);
    receipt_.setRouletteResult(success, percent, valid ? chequeText : QString());
    recalculate();
}

void LoyaltySteps::setLoyaltyPayment(const CashCurrency &value)
{
    // An answer that finds no lines is dropped. This also covers a payment handed back while the
    // storage is opened, before a receipt has lines; settleRestoredPayment deals with that one.
    if (receipt_.itemCount() == 0)
        return;
    receipt_.setLoyaltyPayment(value);
    recalculate();
}

void LoyaltySteps::setLoyaltyChequeText(const QString &text)
{
    if (receipt_.itemCount() == 0)
        return;
    // Only printed text changes, so nothing is recalculated.
    receipt_.setLoyaltyChequeText(text);
}

void LoyaltySteps::setLoyaltyMaxQty(bool success, const QVector<loyalty::SaleGoodsInfo> &infos)
{
    // Regroups the flat answer by sale, the reverse of saleGoods. After a failure it stays empty,
    // and the receipt gets that empty map together with the failure.
    QHash<int, LoyaltyGoodsEntries> fixed;
    if (success) {
        // A later entry for the same sale and code replaces an earlier one.
        for (const loyalty::SaleGoodsInfo &info : infos) {
            LoyaltyGoodsEntries &entries = fixed[info.saleIdd];
            auto same = std::find_if(entries.begin(), entries.end(),
                                     [&](const LoyaltyGoodsEntry &e) { return e.goodsCode == info.code; });
            // If sale 7 lists code 15 first with quantity 2 and then with 3, one entry with 3
            // remains, at the place of the first.
            if (same != entries.end())
                same->quantity = info.qty;
            else
                entries.append(LoyaltyGoodsEntry{info.code, info.qty});
        }
    }
    receipt_.setMaxQtyResult(success, fixed);
    recalculate();
}

// --- gift cards --------------------------------------------------------------------

void LoyaltySteps::setGiftCard(const QString &number)
{
    // Gift cards are sold through the loyalty service only.
    if (!loyalty_.isEnabled())
        return;
    // Comes before the duplicate check, so the window has handled the exit before either a refusal
    // or the loyalty event reaches it.
    frame_.window().processEvent(CashController::CE_EXIT);
    if (receipt_.hasGiftCard(number)) {
        if (frame_.hasWindow())
            frame_.showRefusal(QStringLiteral("Внимание"), tr("Карта с таким номером уже добавлена в чек."));
        return;
    }
    // The number waits in the registration while the service answers, because canAddGiftCard
    // receives only yes or no.
    registration_.setPendingCode(number);
    giveChequeInfo();
    loyalty::CanAddGiftCardRequest request;
    // The product must already be waiting as the delayed item, since its code goes into the
    // request.
    request.code = registration_.delayedRegItem().product().goods.code;
    request.giftCard = number;
    loyalty_.setCanAddGiftCardRequest(request);
    loyalty_.requestCanAddGiftCard();
    frame_.window().processEvent(CashController::CE_LOYALTY);
}

void LoyaltySteps::canAddGiftCard(bool success)
{
    // A refusal registers nothing here.
    if (success)
        registration_.registerChequeItem(true, QString());
}

void LoyaltySteps::addGiftCards(bool success, const QHash<QString, loyalty::GiftCardItem> &failedCards)
{
    // Without a list of failed cards there is nothing to take back, even if the request as a whole
    // failed.
    if (success || failedCards.isEmpty())
        return;
    const int refund = 2;
    // Quantities count in thousandths, so 1000 is one card.
    const CashQuantity one(1000);
    for (auto it = failedCards.constBegin(); it != failedCards.constEnd(); ++it) {
        ProductMatch product;
        // The line is built from the answer alone: code, name and price come with the failed card,
        // and the flag marks it as a gift card.
        product.goods.code = it->code;
        product.goods.name = it->name;
        product.goods.price = it->price;
        product.goods.flags |= GoodsRecord::GiftCard;
        product.quantity = one;
        // arg fills the lowest open place first. The first call takes %1 to %3 and the rest follow
        // in order, so the source line ends up in %6 although that stands first in the text.
        logMessage(QStringLiteral("Cash"), LOG_DEBG,
                   QStringLiteral("Call for preRegisterChequeItem from line %6 whith barcode %1 extitem %2 extqty %3 "
                                  "chequeOperation %4 manualQty %5")
                       .arg(it.key(), it->code, one.toString())
                       .arg(refund)
                       .arg(0)
                       .arg(__LINE__),
                   QStringLiteral("Cash::slotAddGiftCards"));
        registration_.preRegisterChequeItem(it.key(), product, one, refund, false);
    }
}

// --- requests -----------------------------------------------------------------------

bool LoyaltySteps::requestDiscountByBarcode()
{
    Receipt *r = &receipt_;
    // False tells startLoyaltyCardRequests that no barcode request was started, so it may go on to
    // the quantity request.
    if (!r->isDiscountBarcodePending() || !loyalty_.isEnabled())
        return false;
    loyalty::DiscountByBarcodeRequest request;
    request.barcode = r->currentDiscountBarcode();
    loyalty_.setDiscountByBarcodeRequest(request);
    loyalty_.requestDiscountByBarcode();
    // The window's answer is the result, so an event it does not accept also counts as not
    // started.
    return frame_.window().processEvent(CashController::CE_LOYALTY);
}

namespace {

// A QHash has no fixed order, so the sales are sorted to give the same request for the same
// content. Sale 7 with A and sale 3 with B and C become B and C under 3, then A under 7.
QVector<loyalty::SaleGoodsInfo> saleGoods(const QHash<int, LoyaltyGoodsEntries> &bySale)
{
    QVector<loyalty::SaleGoodsInfo> goods;
    QList<int> sales = bySale.keys();
    std::sort(sales.begin(), sales.end());
    for (int sale : qAsConst(sales))
        for (const LoyaltyGoodsEntry &e : bySale.value(sale))
            goods.append(loyalty::SaleGoodsInfo{e.goodsCode, e.quantity, sale});
    return goods;
}

} // namespace

bool LoyaltySteps::requestMaxQtyFixing()
{
    Receipt *r = &receipt_;
    if (!r->isMaxQtyPending())
        return false;
    if (!loyalty_.isEnabled()) {
        frame_.showRefusal(QStringLiteral("Внимание"),
                          tr("Для использования карты необходимо настроить связь с системой лояльности!"));
        // A disabled module will send no answer, so the failure is recorded here and the discounts
        // are worked out without one.
        r->setMaxQtyResult(false, {});
        recalculate();
        return false;
    }
    const QHash<int, LoyaltyGoodsEntries> requested = r->maxQtyFixingRequest();
    if (requested.isEmpty())
        return false;
    loyalty::MaxQtyFixingSaleRequest request;
    request.chequeIdd = QString::number(docNumber_.value());
    request.discountCard = r->loyaltyDiscountCard();
    request.goods = saleGoods(requested);
    loyalty_.setMaxQtyFixingSaleRequest(request);
    loyalty_.requestMaxQtyFixingSale();
    return frame_.window().processEvent(CashController::CE_LOYALTY);
}

void LoyaltySteps::startLoyaltyCardRequests()
{
    // Returns ask the service for nothing. For other receipts at most one of the two requests is
    // started at a time, the barcode first.
    if (isReturnReceipt(receipt_.receiptType()))
        return;
    if (!requestDiscountByBarcode())
        requestMaxQtyFixing();
}

void LoyaltySteps::requestRouletteSalePercent()
{
    Receipt *r = &receipt_;
    if (!loyalty_.isEnabled())
        return;
    loyalty::RouletteSalePercentRequest request;
    request.chequeAmount = r->sectionTotal(1);
    request.date = r->startTime();
    loyalty_.setRouletteSalePercentRequest(request);
    // The receipt keeps the very amount that was sent, set before the request starts so that an
    // answer finds it in place.
    r->setRouletteBase(request.chequeAmount);
    loyalty_.requestRouletteSalePercent();
}

void LoyaltySteps::requestAvailablePoints()
{
    Receipt *r = &receipt_;
    // Once the flag is set the module already holds loyalty data for this receipt, and going on
    // would wipe its points and replace the request.
    if (!loyalty_.isEnabled() || loyalty_.dataSourceFlag())
        return;
    loyalty_.resetPoints();
    loyalty::AvaliablePointRequest request;
    request.chequeAmount = r->payableTotal();
    request.chequeNum = QString::number(docNumber_.value());
    request.date = r->startTime();
    request.discountAmount = r->receiptDiscount();
    request.discountCard = loyaltyPointsCardText();
    loyalty_.setAvaliablePointRequest(request);
    QVector<loyalty::GoodsInfo> goods;
    const Receipt::ItemMap lines = r->itemsByPosition(false);
    for (const ReceiptItem &line : lines)
        goods.append(loyalty::GoodsInfo{line.goods.code, line.goods.price, line.quantity});
    loyalty_.setGoods(goods);
    // For anything but a sale the module is filled but the service is not asked.
    if (receiptIsSale())
        loyalty_.requestAvaliablePoint();
}

void LoyaltySteps::requestBarcodeDiscounts()
{
    Receipt *r = &receipt_;
    if (!loyalty_.isEnabled())
        return;
    // Each pending barcode adds one request and one event, so the two stay equal in number: two
    // barcodes give two of each.
    while (r->hasNextNewBarcodeRequest()) {
        loyalty::NewBarcodeForDiscountRequest request;
        request.allowedPrefix = r->newBarcodeText();
        request.period = r->newBarcodePeriod();
        request.value = r->newBarcodeValue();
        request.valueType = r->newBarcodeValueType();
        loyalty_.enqueueNewBarcodeForDiscountRequest(request, quint64(r->newBarcodeKey()));
        loyalty_.queueEvent(loyalty::EVENT_REQUEST_NEW_BARCODE_FOR_DISCOUNT);
        // Moves on last, because the getters above read the current request.
        r->nextNewBarcodeRequest();
    }
    // The first request must be made current before the queue starts, as the event itself carries
    // no data.
    loyalty_.takeNextNewBarcodeRequest();
    loyalty_.processQueuedEvent();
}

QString LoyaltySteps::loyaltyPointsCardText() const
{
    // An empty text stands for no points card, also when the module is off or the receipt has no
    // discount engine.
    const DiscountEngine *discounts = receipt_.discountEngine();
    if (!loyalty_.isEnabled() || !discounts)
        return QString();
    return discounts->lastTextOfDiscountKind(discount::PayByPointsType);
}

bool LoyaltySteps::newDiscountBarcodeRequested() const
{
    // A pending wish alone is not enough: with the module off, no answer would ever come.
    return receipt_.isNewBarcodePending() && loyalty_.isEnabled();
}

bool LoyaltySteps::rouletteRequested() const
{
    return receipt_.isRoulettePending() && loyalty_.isEnabled();
}

void LoyaltySteps::settleRestoredPayment()
{
    loyalty::Module &module = loyalty_;
    Receipt *r = &receipt_;
    // A receipt that has lines keeps its payment untouched, since its own close or void will
    // settle it.
    if (!module.isEnabled() || !module.dataSourceFlag() || r->itemCount() > 0)
        return;
    const ClosedReceiptRecord &record = r->closeRecord();
    const ClosedReceiptRecord::Entry closed = record.entry();
    bool numberRead = false;
    // toInt gives 0 for unreadable text, so the flag is needed to tell that from a real number.
    const int cheque = module.dialogueData().chequeNumber().toInt(&numberRead);
    // The record must exist, be booked under its own uuid and have reached the step of handing
    // over to the modules.
    const bool handedOver = record.hasEntry() && record.isBooked(closed.receiptUuid)
                            && record.hasBookingStep(ClosedReceiptRecord::ModulesHandedOver);
    // A payment for cheque 41 is committed if the last closed receipt is 41 and was handed over.
    // If that receipt is 42, or 41 was not handed over, the payment is reset below.
    if (numberRead && handedOver && closed.documentNumber == cheque) {
        logMessage(QStringLiteral("Cash"), LOG_WARN,
                   QStringLiteral("points payment of closed receipt %1 committed after the restart").arg(cheque),
                   QStringLiteral("Cash::settleRestoredPayment"));
        module.commitRestoredPayment();
        // Leaving here keeps the reset from wiping the payment that is being committed.
        return;
    }
    module.reset();
}

// --- the close --------------------------------------------------------------------------

void LoyaltySteps::finishReceipt(bool ok)
{
    loyalty::Module &module = loyalty_;
    Receipt *r = &receipt_;
    // A close that failed commits nothing and keeps the receipt's loyalty
    // state: the next close or a void settles it.
    if (!module.isEnabled() || !ok)
        return;
    // Barcodes and limited quantities are settled only if the receipt really ended with a
    // discount.
    const bool discounted = r->receiptDiscount().value() != 0;
    if (discounted) {
        for (const QString &barcode : r->appliedDiscountBarcodes()) {
            loyalty::DiscountByBarcodeRequest request;
            request.barcode = barcode;
            // The same request type that asked for the discount now uses the barcode up.
            request.deactivate = true;
            module.enqueueDiscountByBarcodeRequest(request);
        }
    }
    // One send per deactivation waiting, those an earlier close left too.
    for (int i = 0; i < module.queuedDeactivations(); ++i)
        module.queueEvent(loyalty::EVENT_REQUEST_DISCOUNT_BY_BARCODE_COMMIT);
    // Follows the loop on purpose: taking one out first could lower the count and leave a
    // deactivation without its event. Two new ones and one left over give three events.
    module.takeNextDiscountByBarcodeRequest();
    if (discounted) {
        const QHash<int, LoyaltyGoodsEntries> sold = r->maxQtyCommitted();
        if (!sold.isEmpty()) {
            loyalty::MaxQtyFixingSaleRequest fixing;
            fixing.chequeIdd = QString::number(docNumber_.value());
            fixing.discountCard = r->loyaltyDiscountCard();
            fixing.goods = saleGoods(sold);
            module.setMaxQtyFixingSaleRequest(fixing);
            loyalty::MaxQtyFixingSaleCommitRequest commit;
            // Number and card are copied from the first request, so both halves name the same
            // receipt.
            commit.chequeIdd = fixing.chequeIdd;
            commit.discountCard = fixing.discountCard;
            module.setMaxQtyFixingSaleCommitRequest(commit);
            module.queueEvent(loyalty::EVENT_REQUEST_MAX_QTY_FIXING_SALE_PRE_COMMIT);
        }
    }
    const QVector<ReceiptItem> cards = r->giftCardItems();
    if (receiptIsSale() && !cards.isEmpty()) {
        giveChequeInfo();
        loyalty::AddGiftCardsRequest request;
        for (const ReceiptItem &item : cards) {
            // The request carries only code and number. Name and price go to the module as well,
            // because addGiftCards needs them to take back a card that failed.
            module.addGiftCardEntry(item.barcode, item.goods.code, item.goods.name, item.goods.price);
            request.giftCards.append(loyalty::GiftCard{item.goods.code, item.barcode});
        }
        module.setAddGiftCardsRequest(request);
        module.queueEvent(loyalty::EVENT_REQUEST_ADD_GIFT_CARDS);
    }
    if (module.dataSourceFlag())
        module.queueEvent(loyalty::EVENT_REQUEST_PAY_BY_POINTS_COMMIT);
    // Tested before the reset is queued, since afterwards the queue would never be empty. A
    // receipt with nothing to commit thus leaves the window where it is.
    if (!module.isQueueEmpty())
        frame_.window().processEvent(CashController::CE_LOYALTY);
    // Queued behind the commits, so that these are handled before the state they read is cleared.
    module.queueEvent(loyalty::EVENT_RESET);
    module.processQueuedEvent();
}
