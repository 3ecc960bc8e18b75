#pragma once

#include "discount/abstractdiscount.h"

namespace discount {

// The loyalty service's roulette: offered to receipts of plain goods only,
// it asks the cash desk for a percent and spreads it on the base amount.
class RouletteDiscount : public AbstractDiscount
{
public:
    RouletteDiscount() : AbstractDiscount(RouletteType) {}
    bool check(LineView &view, const CashCurrency &base, int) override { return commonCheck(view, base); }
    bool apply(LineView &view, const CashCurrency &base) override;
};

} // namespace discount
