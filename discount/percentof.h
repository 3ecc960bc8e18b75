#pragma once

#include "core/cashcurrency.h"
#include "core/percent.h"

namespace discount {

// amount x percent (hundredths) / 10000, halves up; 0 % gives 0, 100 % the amount.
CashCurrency percentOf(const CashCurrency &amount, const PerCent &percent);

} // namespace discount
