/*
 * Spreads the receipt's roulette percent of the base amount over the lines, or marks the roulette
 * as pending while its base is still zero.
 */
#include "discount/roulettediscount.h"

#include "discount/percentof.h"

namespace discount {

bool RouletteDiscount::apply(LineView &view, const CashCurrency &base)
{
    BaseCheque *cheque = receipt();
    if (!cheque)
        return false;
    // A receipt that does not qualify has its result set at once and loses texts set by an earlier
    // pass.
    if (!cheque->hasGoodsItems() || cheque->hasFlaggedGoods()) {
        cheque->setRouletteResult(true, 0, QString());
        clearReceiptTexts(textKey());
        return false;
    }
    setReceiptTexts(textKey(), cheque->rouletteLines());
    if (cheque->rouletteBase().value() != 0)
        view.spreadTotal(orderKey(), percentOf(base, PerCent(cheque->roulettePercent())), id(), 0);
    else
        cheque->setRoulettePending(true);
    return true;
}

} // namespace discount
