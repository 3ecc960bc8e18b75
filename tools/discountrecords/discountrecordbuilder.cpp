#include "discountrecordbuilder.h"

#include "discount/barcodeconsumerexdiscount.h"
#include "discount/barcodeproducerdiscount.h"
#include "discount/productfixeddiscount.h"
#include "discount/productfixedexdiscount.h"
#include "discount/recrounddiscount.h"
#include "discount/rectotaldiscount.h"

namespace discountrecords {

namespace {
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

TimeRule alwaysRule()
{
    return TimeRule(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, TimeRule::EveryDay);
}

Common common(int id, int order, qint32 threshold)
{
    Common c;
    c.id = id;
    c.name = QStringLiteral("Скидка %1").arg(id);
    c.order = order;
    c.threshold = threshold;
    return c;
}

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

RecordBuilder &RecordBuilder::recTotal(const Common &common, const QList<TotalStep> &steps)
{
    auto *d = new discount::RecTotalDiscount;
    fillCommon(*d, common);
    d->appendTexts(common.texts);
    for (const TotalStep &s : steps)
        d->addTotalTriggerStep(CashCurrency(s.threshold), s.comparison, stepOf(s.mode, s.value));
    m_source.addDiscount(d);
    return *this;
}

RecordBuilder &RecordBuilder::recRound(const Common &common, const QList<RoundStep> &steps)
{
    auto *d = new discount::RecRoundDiscount;
    fillCommon(*d, common);
    d->appendTexts(common.texts);
    for (const RoundStep &s : steps) {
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
    d->appendTexts(common.texts);
    d->setBarcodeData(barcode.prefix, barcode.dateFormat, barcode.validHours);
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
    for (const QStringList &group : codeGroups)
        for (const QString &code : group)
            d->addDiscountCode(code);
    m_source.addDiscount(d);
    return *this;
}

void RecordBuilder::install(discount::Discount &engine)
{
    engine.setDiscounts(m_source);
}

} // namespace discountrecords
