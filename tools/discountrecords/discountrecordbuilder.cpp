/*
 * Turns plain discount records into live discount objects and gathers them in m_source, from where
 * install hands them to an engine. The kind methods share one path: create the object, give it the
 * common fields, add its own steps or entries, then pass it to addDiscount. They return the
 * builder itself, so calls can be chained, and the discounts are added in the order of the calls.
 * Raw integers from the records are mostly wrapped into CashCurrency, CashQuantity or PerCent on
 * the way.
 */
#include "discountrecordbuilder.h"

#include "discount/advertisementdiscount.h"
#include "discount/barcodebonusconsumerdiscount.h"
#include "discount/barcodebonusproducerdiscount.h"
#include "discount/barcodeconsumerexdiscount.h"
#include "discount/barcodeproducerdiscount.h"
#include "discount/expiredgoodsdiscount.h"
#include "discount/freepricediscount.h"
#include "discount/manzanadiscount.h"
#include "discount/messagediscount.h"
#include "discount/productfixeddiscount.h"
#include "discount/productfixedexdiscount.h"
#include "discount/productmultidiscount.h"
#include "discount/productsetdiscount.h"
#include "discount/recrounddiscount.h"
#include "discount/rectotaldiscount.h"
#include "discount/roulettediscount.h"
#include "discount/socialgoodsdiscount.h"
#include "discount/wholeamountdiscount.h"

namespace discountrecords {

namespace {
// Serves the kinds that take a trigger from the record. Those without one set identity and time
// rules themselves, because calling this would also set the trigger. Texts are not handled here:
// kinds that use them call appendTexts on their own.
void fillCommon(discount::AbstractDiscount &d, const Common &c, bool goodsCodes = true)
{
    d.setIdentity(c.id, c.name, c.order, c.loyaltyLimits);
    d.setTimeRules(c.timeRules);
    if (goodsCodes)
        for (const auto &code : c.goodsCodes)
            d.addDiscountGoodsCode(code.first, code.second);
    d.setTrigger(CashCurrency(c.threshold), c.comparison);
}

discount::StepData stepOf(int mode, qint32 value)
{
    discount::StepData step;
    step.setModeValue(mode, value);
    return step;
}
} // namespace

// insertMulti keeps texts that share a position, where insert would leave only the last. QMap
// yields equal keys newest first, so the texts "a" and "b" given for position 1 are read back as
// "b", "a".
QMap<int, QString> textsByPosition(const Common &common)
{
    QMap<int, QString> out;
    for (const auto &t : common.texts)
        out.insertMulti(t.first, t.second);
    return out;
}

// All twelve date, time and flag fields are 0 and only the weekday mask is set, so the rule names
// no start or end.
TimeRule alwaysRule()
{
    return TimeRule(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, TimeRule::EveryDay);
}

// Fills a minimal record and leaves the other fields as Common sets them. The name is derived from
// the id, so different ids also give different names.
Common common(int id, int order, qint32 threshold)
{
    Common c;
    c.id = id;
    c.name = QStringLiteral("Скидка %1").arg(id);
    c.order = order;
    c.threshold = threshold;
    return c;
}

// Resets the discounts first, so the records are added to a freshly reset set.
RecordBuilder::RecordBuilder() : m_source(nullptr)
{
    m_source.resetDiscounts();
}

RecordBuilder::~RecordBuilder() = default;

RecordBuilder &RecordBuilder::maxPercent(qint32 hundredths)
{
    m_source.setMaxPercent(PerCent(hundredths));
    return *this;
}

// Each step is added whatever its mode and value, unlike in recRound and bonusProducer, which use
// the IfSet variant.
RecordBuilder &RecordBuilder::recTotal(const Common &common, const QList<TotalStep> &steps)
{
    auto *d = new discount::RecTotalDiscount;
    fillCommon(*d, common);
    d->appendTexts(textsByPosition(common));
    for (const TotalStep &s : steps)
        d->addTotalTriggerStep(CashCurrency(s.threshold), s.comparison, stepOf(s.mode, s.value));
    m_source.addDiscount(d);
    return *this;
}

RecordBuilder &RecordBuilder::recRound(const Common &common, const QList<RoundStep> &steps)
{
    auto *d = new discount::RecRoundDiscount;
    fillCommon(*d, common);
    d->appendTexts(textsByPosition(common));
    for (const RoundStep &s : steps) {
        // A rounding step carries only a round mode, so stepOf with its mode and value pair does
        // not fit here.
        discount::StepData step;
        step.setRoundMode(s.roundMode);
        d->addTotalTriggerStepIfSet(CashCurrency(s.threshold), s.comparison, step);
    }
    m_source.addDiscount(d);
    return *this;
}

RecordBuilder &RecordBuilder::productFixed(const Common &common, const QList<FixedEntry> &entries)
{
    auto *d = new discount::ProductFixedDiscount;
    fillCommon(*d, common);
    for (const FixedEntry &e : entries)
        d->addEntry(e.code, CashQuantity(e.quantityThreshold), CashQuantity(e.quantityLimit), stepOf(e.mode, e.value));
    m_source.addDiscount(d);
    return *this;
}

// The record's pair is codes first, percent second, while addPercentGroup wants the percent first.
// addExpiryGroup in expiredGoods takes them the other way round.
RecordBuilder &RecordBuilder::productFixedEx(const Common &common, const QList<QPair<QStringList, qint32>> &percentGroups)
{
    auto *d = new discount::ProductFixedExDiscount;
    fillCommon(*d, common);
    for (const auto &g : percentGroups)
        d->addPercentGroup(PerCent(g.second), g.first);
    m_source.addDiscount(d);
    return *this;
}

RecordBuilder &RecordBuilder::couponProducer(const Common &common, const BarcodeData &barcode,
                                             const QList<TotalStep> &steps)
{
    auto *d = new discount::BarcodeProducerDiscount;
    fillCommon(*d, common);
    d->appendTexts(textsByPosition(common));
    d->setBarcodeData(barcode.prefix, barcode.dateFormat, barcode.validHours);
    // Only mode 1 carries its value over. For another mode the step is still added but stays
    // empty: threshold 5000, mode 2, value 300 gives a step at 5000 without the 300.
    for (const TotalStep &s : steps)
        d->addTotalTriggerStep(CashCurrency(s.threshold), s.comparison,
                               s.mode == 1 ? stepOf(1, s.value) : discount::StepData());
    m_source.addDiscount(d);
    return *this;
}

RecordBuilder &RecordBuilder::couponConsumer(const Common &common, const BarcodeData &barcode,
                                             const QList<QList<QPair<QString, qint32>>> &goodsGroups)
{
    auto *d = new discount::BarcodeConsumerDiscount;
    fillCommon(*d, common);
    d->setBarcodeData(barcode.prefix, barcode.dateFormat, barcode.validHours);
    // The groups are flattened: two groups holding A, B and C, D become four coupon goods in a
    // row, and where one group ended is not kept.
    for (const auto &group : goodsGroups)
        for (const auto &g : group)
            d->addCouponGoods(g.first, CashQuantity(g.second));
    m_source.addDiscount(d);
    return *this;
}

RecordBuilder &RecordBuilder::couponConsumerEx(const Common &common, const BarcodeData &barcode,
                                               const QList<QStringList> &codeGroups)
{
    auto *d = new discount::BarcodeConsumerExDiscount;
    fillCommon(*d, common);
    d->setBarcodeData(barcode.prefix, barcode.dateFormat, barcode.validHours);
    // Flattened in the same way as in couponConsumer, but with bare codes that have no quantity.
    for (const QStringList &group : codeGroups)
        for (const QString &code : group)
            d->addDiscountCode(code);
    m_source.addDiscount(d);
    return *this;
}

RecordBuilder &RecordBuilder::productMulti(const Common &common, const QList<MultiEntry> &entries)
{
    auto *d = new discount::ProductMultiDiscount;
    fillCommon(*d, common);
    for (const MultiEntry &e : entries) {
        discount::StepData action;
        // Mode 2 is assembled by hand because it may carry a gift text along with the bonus value.
        // Each part needs its flag set as well as its field, and an empty gift leaves TextValid
        // unset. With other modes the gift is ignored.
        if (e.mode == 2) {
            action.bonusValue = e.value;
            action.flags |= discount::StepData::BonusValid;
            if (!e.gift.isEmpty()) {
                action.text = e.gift;
                action.flags |= discount::StepData::TextValid;
            }
        } else {
            action.setModeValue(e.mode, e.value);
        }
        // The quantities are passed on as raw integers, the step first and then the minimum and
        // maximum.
        d->addRecord(e.code, e.quantityStep, e.minimumQuantity, e.maximumQuantity, action);
    }
    m_source.addDiscount(d);
    return *this;
}

RecordBuilder &RecordBuilder::productSet(const Common &common, const QList<GoodsSetRecord> &sets)
{
    auto *d = new discount::ProductSetDiscount;
    fillCommon(*d, common);
    for (int i = 0; i < sets.size(); ++i) {
        QVector<QPair<QString, CashQuantity>> items;
        for (const SetItem &item : sets[i].items)
            items.append(qMakePair(item.code, CashQuantity(item.quantity)));
        // The index serves as the set's name: "0", "1" and so on. It is unique within one
        // discount, but starts again at "0" for the next one.
        d->addSet(QString::number(i), items, stepOf(sets[i].mode, sets[i].value));
    }
    m_source.addDiscount(d);
    return *this;
}

RecordBuilder &RecordBuilder::advertisement(const Common &common, const QList<AdvertGroup> &groups)
{
    auto *d = new discount::AdvertisementDiscount;
    fillCommon(*d, common);
    d->appendTexts(textsByPosition(common));
    // The value is cut down to whole thousands: 2500 becomes 2, and 999 becomes 0. Because of the
    // unsigned cast, a negative value would turn into a large number.
    for (const AdvertGroup &g : groups)
        d->addAdvertGroup(g.mode, quint32(g.value) / 1000u, g.codes);
    m_source.addDiscount(d);
    return *this;
}

RecordBuilder &RecordBuilder::bonusProducer(const Common &common, const BarcodeData &barcode, int bonusFlag,
                                            const QList<TotalStep> &steps)
{
    auto *d = new discount::BarcodeBonusProducerDiscount;
    fillCommon(*d, common);
    d->appendTexts(textsByPosition(common));
    d->setBarcodeData(barcode.prefix, barcode.dateFormat, barcode.validHours);
    d->setBonusFlag(bonusFlag);
    // Uses the IfSet variant, so whether a step is kept is decided by the discount and not here.
    for (const TotalStep &s : steps)
        d->addTotalTriggerStepIfSet(CashCurrency(s.threshold), s.comparison, stepOf(s.mode, s.value));
    m_source.addDiscount(d);
    return *this;
}

// Works like couponConsumer, flattened groups included, with the bonus flag added.
RecordBuilder &RecordBuilder::bonusConsumer(const Common &common, const BarcodeData &barcode, int bonusFlag,
                                            const QList<QList<QPair<QString, qint32>>> &goodsGroups)
{
    auto *d = new discount::BarcodeBonusConsumerDiscount;
    fillCommon(*d, common);
    d->setBarcodeData(barcode.prefix, barcode.dateFormat, barcode.validHours);
    d->setBonusFlag(bonusFlag);
    for (const auto &group : goodsGroups)
        for (const auto &g : group)
            d->addCouponGoods(g.first, CashQuantity(g.second));
    m_source.addDiscount(d);
    return *this;
}

// One method for the kinds that differ only in their class; the type number chooses which one is
// created.
RecordBuilder &RecordBuilder::loyalty(int type, const Common &common)
{
    discount::AbstractDiscount *d = nullptr;
    switch (type) {
    case discount::ManzanaType:
        d = new discount::ManzanaDiscount;
        break;
    case discount::RouletteType:
        d = new discount::RouletteDiscount;
        break;
    case discount::LoymaxType:
        d = new discount::LoymaxDiscount;
        break;
    case discount::SupraType:
        d = new discount::SupraDiscount;
        break;
    case discount::LoymaxDirectType:
        d = new discount::LoymaxDirectDiscount;
        break;
    case discount::PayByPointsType:
        d = new discount::PayByPointsDiscount;
        break;
    case discount::ManzanaPayType:
        d = new discount::ManzanaPayDiscount;
        break;
    case discount::ManzanaIdentType:
        d = new discount::ManzanaIdentDiscount;
        break;
    default:
        // An unknown type adds nothing and reports nothing: the caller gets the builder back
        // unchanged.
        return *this;
    }
    // The records carry no trigger: it keeps its initial state.
    d->setIdentity(common.id, common.name, common.order, common.loyaltyLimits);
    d->setTimeRules(common.timeRules);
    // These two kinds get no goods codes; any present in the record are dropped silently.
    if (type != discount::RouletteType && type != discount::SupraType)
        for (const auto &code : common.goodsCodes)
            d->addDiscountGoodsCode(code.first, code.second);
    m_source.addDiscount(d);
    return *this;
}

// Uses the identity, time rules and goods codes of the record; its threshold, comparison and texts
// have no effect here.
RecordBuilder &RecordBuilder::social(const Common &common, const QStringList &socialCodes)
{
    auto *d = new discount::SocialGoodsDiscount;
    d->setIdentity(common.id, common.name, common.order, common.loyaltyLimits);
    d->setTimeRules(common.timeRules);
    for (const auto &code : common.goodsCodes)
        d->addDiscountGoodsCode(code.first, code.second);
    for (const QString &code : socialCodes)
        d->addSocialCode(code);
    m_source.addDiscount(d);
    return *this;
}

// Of the common fields only identity and time rules are used. The goods codes are left out too,
// since this kind has code lists of its own.
RecordBuilder &RecordBuilder::freePrice(const Common &common, const QList<FreePriceCode> &codes,
                                        const QList<FreePriceLimitRecord> &limits)
{
    auto *d = new discount::FreePriceDiscount;
    d->setIdentity(common.id, common.name, common.order, common.loyaltyLimits);
    d->setTimeRules(common.timeRules);
    for (const FreePriceCode &c : codes)
        d->addFreePriceCode(c.labelTemplate, c.value);
    for (const FreePriceLimitRecord &l : limits)
        d->addFreePriceLimit(l.code, CashCurrency(l.minimumUnitPrice), PerCent(l.maximumPercent));
    m_source.addDiscount(d);
    return *this;
}

RecordBuilder &RecordBuilder::expiredGoods(const Common &common, const QList<QPair<QStringList, qint32>> &percentGroups)
{
    auto *d = new discount::ExpiredGoodsDiscount;
    d->setIdentity(common.id, common.name, common.order, common.loyaltyLimits);
    d->setTimeRules(common.timeRules);
    for (const auto &code : common.goodsCodes)
        d->addDiscountGoodsCode(code.first, code.second);
    // Here the codes go first and the percent second, the same order as in the pair.
    for (const auto &g : percentGroups)
        d->addExpiryGroup(g.first, PerCent(g.second));
    m_source.addDiscount(d);
    return *this;
}

RecordBuilder &RecordBuilder::message(const Common &common, const QList<MessageStep> &steps)
{
    auto *d = new discount::MessageDiscount;
    // The order is fixed at -2 and common.order is ignored, as are the record's goods codes,
    // threshold and texts. The thresholds that count are those of the steps.
    d->setIdentity(common.id, common.name, -2, common.loyaltyLimits);
    d->setTimeRules(common.timeRules);
    for (const MessageStep &m : steps) {
        // The texts and the coupon count are set directly; no mode or value is involved.
        discount::StepData step;
        step.receiptText = m.receiptText;
        step.screenText = m.screenText;
        step.couponCount = m.couponCount;
        d->addTotalTriggerStep(CashCurrency(m.threshold), m.comparison, step);
    }
    m_source.addDiscount(d);
    return *this;
}

// Hands over what has been gathered so far, so it belongs after the last kind method and after
// maxPercent.
void RecordBuilder::install(discount::Discount &engine)
{
    engine.setDiscounts(m_source);
}

} // namespace discountrecords
