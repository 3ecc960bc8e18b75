#pragma once

#include "discount/lineview.h"

#include <QHash>
#include <QPair>

namespace discount {

// Per receipt position, what a goods discount computed for it: (amount, quantity).
using LineAmounts = QHash<int, QPair<CashCurrency, CashQuantity>>;

// Hands every line's amount of a discount to the collector under its order key.
void handOverLineAmounts(LineView &view, int key, int id, const LineAmounts &amounts, bool skipEmpty);

} // namespace discount
