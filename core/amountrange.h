#pragma once

#include "core/cashcurrency.h"

// The amount a cashier may enter in a points or bonus dialogue, kept between
// a minimum and a maximum. The setters say whether anything changed, so the
// embedding data source refreshes its view only on a change.
class AmountRange
{
public:
    AmountRange();

    // Everything 0, then the limit from the setting.
    void initAmountRecord(const CashCurrency &setting);

    // Whole units of a setting of 10.00 or more; 50.00 below that.
    static CashCurrency limitFromSetting(const CashCurrency &setting);

    // Minimum 0; the value stays as it is until the next setter call.
    void setMaximum(const CashCurrency &maximum);
    // Caps at the maximum only: a negative amount passes unchanged.
    bool setValueUpToMaximum(const CashCurrency &value);
    // Raises to the minimum, then caps at the maximum.
    bool setValueClamped(const CashCurrency &value);
    // Takes the value as it is, outside the range too; always true.
    bool setValue(const CashCurrency &value);
    // The maximum from the minimum, else the minimum; always true.
    bool toggle();
    bool toggleMinMax() { return toggle(); }

    CashCurrency limit() const { return m_limit; }
    CashCurrency minimum() const { return m_minimum; }
    CashCurrency maximum() const { return m_maximum; }
    CashCurrency value() const { return m_value; }

private:
    bool store(const CashCurrency &value);

    CashCurrency m_limit;
    CashCurrency m_minimum;
    CashCurrency m_maximum;
    CashCurrency m_value;
};
