#include "discount/wholeamountdiscount.h"

namespace discount {

bool WholeAmountDiscount::apply(LineView &view, const CashCurrency &)
{
    // An amount of 0 is spread too: it takes back what an earlier pass gave.
    view.spreadTotal(orderKey(), receipt() ? amount(*receipt()) : CashCurrency(0), id(), 0);
    return true;
}

} // namespace discount
