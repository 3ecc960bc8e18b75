#pragma once

#include "core/cashcurrency.h"

namespace discount {

// The multiple (kopecks) the payable amount is rounded down to: 0, 1, 5, 10, 50 or 100.
class RoundMultiple
{
public:
    explicit RoundMultiple(int value = 1) { set(value); }

    int set(int value);
    int value() const { return m_value; }
    // The part of the amount above its last multiple (0 when the amount is not above it).
    CashCurrency remainder(const CashCurrency &amount) const;

private:
    int m_value = 1;
};

} // namespace discount
