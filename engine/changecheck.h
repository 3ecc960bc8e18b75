#pragma once

#include "core/cashcurrency.h"

#include <QVector>

// Whether a cash sum entered for a receipt looks like a typing error: a
// banknote that was not needed, change above a limit, or change at a
// multiple of the total.
class ChangeCheck
{
public:
    ChangeCheck();

    // Below 1 becomes 1 (rule off).
    void setRatio(int ratio);
    // Below 0.01 becomes 0 (rule off).
    void setLimit(const CashCurrency &limit);
    int ratio() const { return m_ratio; }
    CashCurrency limit() const { return m_limit; }
    const QVector<int> &denominations() const { return m_denominations; }

    // Banknote counts per denomination, largest first greedily; a rest
    // below the smallest banknote is not represented.
    QVector<int> decompose(const CashCurrency &amount) const;
    // A banknote from firstIndex up that the payment holds could be left
    // out and the rest would still cover the total.
    bool hasSpareBanknote(const CashCurrency &total, const CashCurrency &payment, int firstIndex) const;
    bool isSuspicious(const CashCurrency &total, const CashCurrency &payment) const;
    bool warns(const CashCurrency &due, const CashCurrency &cash) const { return isSuspicious(due, cash); }

private:
    void addDenomination(int roubles);

    QVector<int> m_denominations; // roubles, ascending
    CashCurrency m_limit;
    int m_ratio = 1;
};
