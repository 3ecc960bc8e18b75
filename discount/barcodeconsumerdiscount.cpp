/*
 * Reads a percent and an expiry time from a 13-character coupon and works out that percent line by
 * line. check records the line in m_lineAmounts and, if the conditions hold, goes on to apply,
 * which hands the whole map over. A coupon accepted after lines were recorded sets couponAccepted,
 * so the next apply computes those lines again.
 */
#include "discount/barcodeconsumerdiscount.h"

#include "core/typedamount.h"
#include "discount/clock.h"
#include "discount/percentof.h"

namespace discount {

void BarcodeConsumerDiscount::setBarcodeData(const QString &prefix, const QString &dateFormat, int)
{
    barcodePrefix = prefix;
    m_dateFormat = dateFormat;
}

bool BarcodeConsumerDiscount::parseCoupon(const QString &code)
{
    const QString s = code.simplified();
    if (s.size() != 13 || !s.startsWith(barcodePrefix))
        return false;
    const QString percentText = s.mid(2, 2);
    const QString dateText = s.mid(4, 8);
    QString format = m_dateFormat;
    format.remove(QStringLiteral("xx"));
    // Qt reads a two-digit year as 19yy, hence the hundred years: 30 is parsed as 1930 and becomes
    // 2030.
    const QDateTime expiry = QDateTime::fromString(dateText, format).addYears(100);
    if (!expiry.isValid() || !(currentDateTime() < expiry))
        return false;
    m_couponPercent = PerCent(currencyFromText(percentText).value());
    return true;
}

bool BarcodeConsumerDiscount::acceptsCode(const QString &code, const CashCurrency &base, const QDateTime &now)
{
    // parseCoupon also stores the percent as a side effect. A code it rejects leaves an earlier
    // percent as it was and goes to the base class.
    if (parseCoupon(code)) {
        goodsCodes().markAccepted(code);
        couponAccepted = true;
        return true;
    }
    return AbstractDiscount::acceptsCode(code, base, now);
}

void BarcodeConsumerDiscount::reset()
{
    m_lineAmounts.clear();
    m_couponPercent = PerCent(0);
}

void BarcodeConsumerDiscount::addCouponGoods(const QString &code, const CashQuantity &quantity)
{
    couponGoods.insert(code, quantity.value() != 0 ? QuantityTrigger(quantity, GreaterOrEqual)
                                                     : QuantityTrigger(CashQuantity(0), GreaterThan));
}

bool BarcodeConsumerDiscount::lineQualifies(const QString &code, const CashQuantity &total) const
{
    if (!couponGoods.isEmpty() && !couponGoods.contains(code))
        return false;
    if (total.value() == 0)
        return false;
    return couponGoods.value(code, QuantityTrigger()).holds(total);
}

void BarcodeConsumerDiscount::computeLine(LineView &view, int position)
{
    const QString code = view.lineCode(position);
    if (code.isEmpty() || !lineQualifies(code, view.totalQuantity(code)))
        return;
    const CashCurrency lineSum = view.linePrice(position) * view.lineQuantity(position);
    const CashCurrency amount = percentOf(lineSum, m_couponPercent);
    // An amount of zero, or one above the line sum, is recorded as zero, so a line never gives
    // more than it costs.
    if (amount.value() != 0 && lineSum >= amount)
        m_lineAmounts.insert(position, qMakePair(amount, view.lineQuantity(position)));
    else
        m_lineAmounts.insert(position, qMakePair(CashCurrency(0), CashQuantity(0)));
}

bool BarcodeConsumerDiscount::check(LineView &view, const CashCurrency &base, int position)
{
    // The position is recorded even while no coupon is known, because apply recomputes only the
    // positions in this map. Without the zero entry, lines scanned before the coupon would take no
    // discount.
    m_lineAmounts.insert(position, qMakePair(CashCurrency(0), CashQuantity(0)));
    if (m_couponPercent.value() == 0)
        return false;
    computeLine(view, position);
    if (!goodsCodes().isActive() || !trigger().holds(base))
        return false;
    return apply(view, CashCurrency(0));
}

bool BarcodeConsumerDiscount::apply(LineView &view, const CashCurrency &)
{
    if (couponAccepted) {
        // The keys are copied first because computeLine inserts into the same map.
        const QList<int> seen = m_lineAmounts.keys();
        for (int p : seen)
            computeLine(view, p);
        couponAccepted = false;
    }
    handOverLineAmounts(view, orderKey(), id(), m_lineAmounts, true);
    return true;
}

} // namespace discount
