/*
 * Holds what the discount kinds share: the time window, the activating codes, the amount trigger
 * and the texts for the receipt. process() tests the time and hands over to the kind's own
 * check(), which can use the helpers at the end to test codes and trigger before calling apply().
 * State gathered during a receipt lasts until resetReceiptState().
 */
#include "discount/abstractdiscount.h"

#include "core/logwriter.h"

#include <algorithm>

namespace discount {

AbstractDiscount::AbstractDiscount(int type) : m_type(type) {}

AbstractDiscount::~AbstractDiscount() = default;

void AbstractDiscount::setBarcodeData(const QString &, const QString &, int) {}

// The time test comes first, so outside its window the discount takes no code. The amount is
// ignored here; a kind that needs it overrides this.
bool AbstractDiscount::acceptsCode(const QString &code, const CashCurrency &, const QDateTime &now)
{
    if (!isActiveAt(now))
        return false;
    return m_goodsCodes.contains(code);
}

int AbstractDiscount::roundingValue() const
{
    return 1;
}

void AbstractDiscount::reset() {}

bool AbstractDiscount::process(LineView &view, const CashCurrency &base, int position, const QDateTime &now)
{
    if (!isActiveAt(now))
        return false;
    return check(view, base, position);
}

// The first answer is kept for the whole receipt and later values of now are ignored: a discount
// found active at 9:59 stays so at 10:05, even if its window ended at 10:00. New time rules
// likewise count only after resetReceiptState().
bool AbstractDiscount::isActiveAt(const QDateTime &now)
{
    if (!timeChecked) {
        inTime = matchesAnyTimeRule(m_timeRules, now);
        timeChecked = true;
    }
    return inTime;
}

bool AbstractDiscount::triggerThenApply(LineView &view, const CashCurrency &base)
{
    return m_trigger.holds(base) ? apply(view, base) : false;
}

void AbstractDiscount::resetReceiptState()
{
    inTime = true;
    timeChecked = false;
    // The kind's own reset() runs while codes and additional infos of the finished receipt are
    // still there; they are emptied after it. Texts, identity and rules stay for the next sale.
    reset();
    m_goodsCodes.reset();
    m_additionalInfos.clear();
}

int AbstractDiscount::tailRank() const
{
    if (m_type == RecRoundType)
        return 1;
    if (m_type == MessageType)
        return 0;
    return 2;
}

void AbstractDiscount::setIdentity(int id, const QString &name, int order, bool loyaltyLimits)
{
    m_id = id;
    m_name = name;
    m_order = order;
    m_loyaltyLimits = loyaltyLimits;
}

void AbstractDiscount::addDiscountGoodsCode(const QString &code, int value)
{
    // A mask judged too complex is dropped with a warning, and the discount goes on without it.
    // The log names the discount by id and name, so setIdentity() should come first.
    if (m_goodsCodes.add(code, value) == GoodsCodeSet::Unsafe)
        logMessage(QStringLiteral("Discount"), LOG_WARN,
                   QStringLiteral("Маска кода \"%1\" скидки %2 (\"%3\") отброшена: слишком сложный шаблон")
                       .arg(code.left(64))
                       .arg(m_id)
                       .arg(m_name),
                   QStringLiteral("discount::AbstractDiscount::addDiscountGoodsCode"));
}

void AbstractDiscount::appendTexts(const QMap<int, QString> &byPosition)
{
    // A multi-map keeps equal positions most recent first, which is the order wanted.
    for (auto it = byPosition.constBegin(); it != byPosition.constEnd(); ++it)
        m_texts.append(it.value());
}

void AbstractDiscount::publishReceiptTexts()
{
    setReceiptTexts(m_textKey, m_texts);
}

// Without a receipt the texts are silently dropped, so setReceipt() has to come before.
void AbstractDiscount::setReceiptTexts(const ReceiptMessageKey &key, const QStringList &lines)
{
    if (m_receipt)
        m_receipt->setChequeMessage(key, lines);
}

void AbstractDiscount::setScreenTexts(const ReceiptMessageKey &key, const QStringList &lines)
{
    if (m_receipt)
        m_receipt->setDiscountScreenTexts(key, lines);
}

// The three helpers test the trigger against the real amount and differ in what apply() gets: with
// a base of 500 that meets the trigger, this one passes 500, the other two pass 0.
bool AbstractDiscount::commonCheck(LineView &view, const CashCurrency &base)
{
    if (!m_goodsCodes.isActive() || !m_trigger.holds(base))
        return false;
    return apply(view, base);
}

bool AbstractDiscount::goodsAndTriggerCheck(LineView &view, const CashCurrency &base)
{
    if (!m_goodsCodes.isActive() || !m_trigger.holds(base))
        return false;
    return apply(view, CashCurrency(0));
}

bool AbstractDiscount::triggerOnlyCheck(LineView &view, const CashCurrency &base)
{
    if (!m_trigger.holds(base))
        return false;
    return apply(view, CashCurrency(0));
}

} // namespace discount
