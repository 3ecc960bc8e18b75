/*
 * Keeps one amount with its minimum and maximum: the two capping setters go through store, which
 * reports whether the value changed, while setValue and toggle write directly and report true.
 */
#include "core/amountrange.h"

#include <algorithm>

AmountRange::AmountRange()
{
    initAmountRecord(CashCurrency());
}

void AmountRange::initAmountRecord(const CashCurrency &setting)
{
    m_minimum = CashCurrency();
    m_maximum = CashCurrency();
    m_value = CashCurrency();
    m_limit = limitFromSetting(setting);
}

CashCurrency AmountRange::limitFromSetting(const CashCurrency &setting)
{
    // The integer division drops the hundredths: 1299 gives 1200, while 999 falls through to 5000.
    if (setting.value() >= 1000)
        return CashCurrency(setting.value() / 100 * 100);
    return CashCurrency(5000);
}

void AmountRange::setMaximum(const CashCurrency &maximum)
{
    m_minimum = CashCurrency();
    m_maximum = maximum;
}

bool AmountRange::setValueUpToMaximum(const CashCurrency &value)
{
    return store(std::min(value, m_maximum));
}

bool AmountRange::setValueClamped(const CashCurrency &value)
{
    // The cap comes last, so a maximum below the minimum wins.
    return store(std::min(std::max(value, m_minimum), m_maximum));
}

bool AmountRange::setValue(const CashCurrency &value)
{
    m_value = value;
    return true;
}

bool AmountRange::toggle()
{
    m_value = m_value == m_minimum ? m_maximum : m_minimum;
    return true;
}

bool AmountRange::store(const CashCurrency &value)
{
    if (value == m_value)
        return false;
    m_value = value;
    return true;
}
