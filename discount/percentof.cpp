/*
 * Takes a percentage in 64-bit integer arithmetic, with no floating-point error.
 */
#include "discount/percentof.h"

namespace discount {

CashCurrency percentOf(const CashCurrency &amount, const PerCent &percent)
{
    if (amount.value() == 0 || percent.value() == 0)
        return CashCurrency(0);
    if (percent.value() == 10000)
        return amount;
    // Twice the result, so adding 1 and halving rounds it: 150 at 500 gives 15, then 8.
    const qint64 q = qint64(amount.value()) * percent.value() / 5000;
    return CashCurrency(qint32((q + 1) >> 1));
}

} // namespace discount
