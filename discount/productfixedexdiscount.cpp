/*
 * Keeps a percent amount per line and hands the whole table over. Each check refreshes one line,
 * so the table builds up over the calls until reset, and check goes on to apply only when the
 * goods codes are active and the trigger holds.
 */
#include "discount/productfixedexdiscount.h"

#include "discount/percentof.h"

namespace discount {

void ProductFixedExDiscount::addPercentGroup(const PerCent &percent, const QStringList &codes)
{
    // A further call replaces the percent but adds to the excluded codes.
    m_percent = percent;
    for (const QString &code : codes)
        if (!code.isEmpty())
            excludedCodes.insert(code);
}

void ProductFixedExDiscount::computeLine(LineView &view, int position)
{
    const QString code = view.lineCode(position);
    if (code.isEmpty() || excludedCodes.contains(code))
        return;
    const CashCurrency lineSum = view.linePrice(position) * view.lineQuantity(position);
    const CashCurrency amount = percentOf(lineSum, m_percent);
    if (amount.value() != 0 && lineSum >= amount)
        m_lineAmounts.insert(position, qMakePair(amount, view.lineQuantity(position)));
    else
        m_lineAmounts.remove(position);
}

bool ProductFixedExDiscount::check(LineView &view, const CashCurrency &base, int position)
{
    // computeLine returns early for an empty or excluded code, so without this the position would
    // keep its old amount.
    m_lineAmounts.remove(position);
    computeLine(view, position);
    if (!goodsCodes().isActive() || !trigger().holds(base))
        return false;
    return apply(view, CashCurrency(0));
}

bool ProductFixedExDiscount::apply(LineView &view, const CashCurrency &)
{
    handOverLineAmounts(view, orderKey(), id(), m_lineAmounts, true);
    return true;
}

} // namespace discount
