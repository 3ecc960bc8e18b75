/*
 * Tests a cash entry for signs of mistyping, with amounts in hundredths of a rouble and banknotes
 * in whole roubles. The constructor builds a sorted list without duplicates, and decompose relies
 * on that order when it walks from the largest banknote down. isSuspicious tries the spare
 * banknote first, then the change limit, then the ratio, and the first rule that holds decides.
 */
#include "engine/changecheck.h"

#include <algorithm>

ChangeCheck::ChangeCheck()
{
    for (int roubles : {10, 50, 100, 500, 1000, 5000})
        addDenomination(roubles);
}

void ChangeCheck::addDenomination(int roubles)
{
    if (m_denominations.contains(roubles))
        return;
    m_denominations.append(roubles);
    std::sort(m_denominations.begin(), m_denominations.end());
}

void ChangeCheck::setRatio(int ratio)
{
    m_ratio = ratio < 1 ? 1 : ratio;
}

void ChangeCheck::setLimit(const CashCurrency &limit)
{
    m_limit = limit.value() < 1 ? CashCurrency(0) : limit;
}

QVector<int> ChangeCheck::decompose(const CashCurrency &amount) const
{
    QVector<int> counts(m_denominations.size(), 0);
    qint64 remaining = amount.value();
    qint64 covered = 0;
    for (int i = m_denominations.size() - 1; i >= 0 && covered < amount.value(); --i) {
        const qint64 note = qint64(m_denominations.at(i)) * 100;
        if (remaining >= note) {
            const qint64 count = remaining / note;
            counts[i] = int(count);
            remaining -= count * note;
            covered += count * note;
        }
    }
    return counts;
}

bool ChangeCheck::hasSpareBanknote(const CashCurrency &total, const CashCurrency &payment, int firstIndex) const
{
    if (payment.value() <= total.value())
        return false;
    const QVector<int> counts = decompose(payment);
    // Paying 1700 for 600 decomposes into 1000, 500 and two 100s; without one 100 the remaining
    // 1600 still covers 600, so that note is spare.
    for (int i = qMax(0, firstIndex); i < m_denominations.size(); ++i) {
        if (counts.at(i) > 0 && qint64(payment.value()) - qint64(m_denominations.at(i)) * 100 >= total.value())
            return true;
    }
    return false;
}

bool ChangeCheck::isSuspicious(const CashCurrency &total, const CashCurrency &payment) const
{
    // Index 2 is the 100 rouble note, so spare 10s and 50s raise no warning.
    if (hasSpareBanknote(total, payment, 2))
        return true;
    const qint64 change = qint64(payment.value()) - total.value();
    if (m_limit.value() > 0 && change > m_limit.value())
        return true;
    if (m_ratio <= 1 || change <= 0)
        return false;
    // Also keeps the division below from dividing by zero.
    if (total.value() <= 0)
        return true;
    // Whole division: change of 250 on a total of 100 counts as 2, which stays below a ratio of 3.
    return change / total.value() >= m_ratio;
}
