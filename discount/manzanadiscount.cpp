/*
 * Hands over amounts that the receipt already holds per line instead of computing them.
 * ManzanaDiscount takes the discounts by item, ManzanaPayDiscount the write-offs. Without a
 * receipt the hash is empty and nothing is entered.
 */
#include "discount/manzanadiscount.h"

namespace discount {

bool ManzanaDiscount::check(LineView &view, const CashCurrency &base, int)
{
    return goodsAndTriggerCheck(view, base);
}

QHash<int, CashCurrency> ManzanaDiscount::amountsByLine() const
{
    return receipt() ? receipt()->manzanaDiscountByItem() : QHash<int, CashCurrency>();
}

bool ManzanaDiscount::apply(LineView &view, const CashCurrency &)
{
    const QHash<int, CashCurrency> amounts = amountsByLine();
    for (auto it = amounts.constBegin(); it != amounts.constEnd(); ++it) {
        // lineCode is also empty for a position outside the table, so such amounts are dropped
        // here.
        if (view.lineCode(it.key()).isEmpty() || it.value().value() == 0)
            continue;
        view.addLineAmount(orderKey(), it.key(), it.value(), view.lineQuantity(it.key()), id());
    }
    return true;
}

QHash<int, CashCurrency> ManzanaPayDiscount::amountsByLine() const
{
    return receipt() ? receipt()->manzanaWriteoffByItem() : QHash<int, CashCurrency>();
}

} // namespace discount
