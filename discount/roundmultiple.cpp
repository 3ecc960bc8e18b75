/*
 * Snaps a requested value down to a supported multiple and finds what an amount has above it.
 */
#include "discount/roundmultiple.h"

namespace discount {

int RoundMultiple::set(int value)
{
    // Values in between go down: 7 gives 5, 99 gives 50, 250 gives 100.
    if (value <= 0)
        m_value = 0;
    else if (value < 5)
        m_value = 1;
    else if (value < 10)
        m_value = 5;
    else if (value < 50)
        m_value = 10;
    else if (value < 100)
        m_value = 50;
    else
        m_value = 100;
    return m_value;
}

CashCurrency RoundMultiple::remainder(const CashCurrency &amount) const
{
    if (m_value < 0 || amount.value() <= m_value)
        return CashCurrency(0);
    // Must precede the modulo, which would divide by zero; the whole amount counts as remainder.
    if (m_value == 0)
        return amount;
    // For example, 1237 with multiple 50 leaves 37.
    return CashCurrency(amount.value() % m_value);
}

} // namespace discount
