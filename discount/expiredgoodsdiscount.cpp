/*
 * check remembers the line just registered if its code qualifies, and a code accepted afterwards
 * by acceptsCode books a percentage of that line in lineAmounts. apply then hands the booked
 * amounts to the collector. The line has to be checked before the code arrives, otherwise there is
 * nothing to book against.
 */
#include "discount/expiredgoodsdiscount.h"

#include "discount/percentof.h"

namespace discount {

void ExpiredGoodsDiscount::addExpiryGroup(const QStringList &codes, const PerCent &percent)
{
    expiryPercent = percent;
    for (const QString &code : codes)
        expiryCodes.insert(code);
}

void ExpiredGoodsDiscount::reset()
{
    // Price and quantity may stay stale, as they are read only while the position is not -1.
    pendingPosition = -1;
    lineAmounts.clear();
}

bool ExpiredGoodsDiscount::acceptsCode(const QString &code, const CashCurrency &base, const QDateTime &now)
{
    if (!AbstractDiscount::acceptsCode(code, base, now))
        return false;
    // Without a qualifying line the code still counts as accepted but books nothing.
    if (pendingPosition == -1)
        return true;
    auto &entry = lineAmounts[pendingPosition];
    entry.first += percentOf(pendingPrice * pendingQuantity, expiryPercent);
    entry.second += pendingQuantity;
    return true;
}

bool ExpiredGoodsDiscount::check(LineView &view, const CashCurrency &base, int position)
{
    // The line's amount goes back to 0 (a line without one is not kept).
    lineAmounts.remove(position);
    const QString code = view.lineCode(position);
    // An empty expiryCodes lets every line with a code qualify.
    if (code.isEmpty() || (!expiryCodes.isEmpty() && !expiryCodes.contains(code))) {
        pendingPosition = -1;
    } else {
        pendingPosition = position;
        pendingPrice = view.linePrice(position);
        pendingQuantity = view.lineQuantity(position);
    }
    return apply(view, base);
}

bool ExpiredGoodsDiscount::apply(LineView &view, const CashCurrency &)
{
    handOverLineAmounts(view, orderKey(), id(), lineAmounts, true);
    return true;
}

} // namespace discount
