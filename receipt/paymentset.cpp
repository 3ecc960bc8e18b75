/*
 * Keeps what was paid by each payment type, with cash at index 0 held apart from the vector of
 * other types. Reads go by the length the set has, while setAmount and add first fit it to the
 * payment-type table. Totals are summed afresh on each call, so there is no cached sum to keep in
 * step.
 */
#include "receipt/paymentset.h"

#include "receipt/paymenttypes.h"

#include <QIODevice>

PaymentSet::PaymentSet()
    : m_others(paymentTypeCount() - 1)
{
}

void PaymentSet::fitToTypes()
{
    const int wanted = paymentTypeCount() - 1;
    // Resizing keeps the entries that still fit, fills new ones with zero and drops those past the
    // table's end.
    if (m_others.size() != wanted)
        m_others.resize(wanted);
}

CashCurrency PaymentSet::amount(int index) const
{
    if (index == 0)
        return m_cashAmount;
    if (index > 0 && index <= m_others.size())
        return m_others.at(index - 1).amount;
    // An index the set does not hold reads as zero, which lets add and totalExcept work with sets
    // of other lengths.
    return CashCurrency();
}

qint32 PaymentSet::useCount(int index) const
{
    if (index == 0)
        return m_cashUses;
    if (index > 0 && index <= m_others.size())
        return m_others.at(index - 1).uses;
    return 0;
}

bool PaymentSet::setAmount(int index, const CashCurrency &value)
{
    if (index < 0 || index >= paymentTypeCount())
        return false;
    fitToTypes();
    if (index == 0) {
        m_cashAmount = value;
        // Setting replaces the amount and restarts the count at 1; only add accumulates uses.
        m_cashUses = 1;
    } else {
        m_others[index - 1].amount = value;
        m_others[index - 1].uses = 1;
    }
    return true;
}

CashCurrency PaymentSet::total() const
{
    return m_cashAmount + nonCashTotal();
}

CashCurrency PaymentSet::nonCashTotal() const
{
    // No entry has type 0, so nothing is left out.
    return nonCashTotalExcept(0);
}

CashCurrency PaymentSet::totalExcept(int index) const
{
    return total() - amount(index);
}

CashCurrency PaymentSet::nonCashTotalExcept(int index) const
{
    CashCurrency sum;
    for (int i = 0; i < m_others.size(); ++i) {
        // Entry i is type i + 1: index 2 skips m_others[1].
        if (i + 1 != index)
            sum += m_others.at(i).amount;
    }
    return sum;
}

bool PaymentSet::hasFlaggedPayment() const
{
    for (int i = 0; i < paymentTypeCount(); ++i) {
        if (paymentTypeFlag(i) && amount(i) != CashCurrency())
            return true;
    }
    return false;
}

void PaymentSet::clear()
{
    m_cashAmount = CashCurrency();
    m_cashUses = 0;
    // Entries are reset in place, so the set keeps its length.
    for (Entry &e : m_others)
        e = Entry();
}

void PaymentSet::add(const PaymentSet &other)
{
    fitToTypes();
    for (int i = m_others.size(); i >= 1; --i) {
        // Types missing from a shorter other set add zero.
        m_others[i - 1].amount += other.amount(i);
        m_others[i - 1].uses += other.useCount(i);
    }
    m_cashAmount += other.m_cashAmount;
    m_cashUses += other.m_cashUses;
}

bool operator==(const PaymentSet &a, const PaymentSet &b)
{
    // Lengths count too: a shorter set differs from one padded with zero entries.
    return a.m_cashAmount == b.m_cashAmount && a.m_cashUses == b.m_cashUses && a.m_others == b.m_others;
}

QDataStream &operator<<(QDataStream &out, const PaymentSet &set)
{
    out << set.m_cashAmount << set.m_cashUses << quint32(set.m_others.size());
    for (const PaymentSet::Entry &e : set.m_others)
        out << e.amount << e.uses;
    return out;
}

QDataStream &operator>>(QDataStream &in, PaymentSet &set)
{
    // Read into locals and assigned only at the end, so a failed read leaves the set as it was.
    CashCurrency cashAmount;
    qint32 cashUses = 0;
    quint32 n = 0;
    in >> cashAmount >> cashUses >> n;
    if (in.status() != QDataStream::Ok)
        return in;
    // Each entry takes 8 bytes; a sequential device cannot tell what is left.
    const QIODevice *dev = in.device();
    const qint64 left = dev && !dev->isSequential() ? dev->bytesAvailable() : -1;
    // With 24 bytes left, n = 3 passes and n = 4 is refused. The 64-bit product cannot overflow
    // for any quint32 count. At -1 the check is skipped and the loop stops at the first failed
    // read instead.
    if (left >= 0 && qint64(n) * 8 > left) {
        in.setStatus(QDataStream::ReadCorruptData);
        return in;
    }
    QVector<PaymentSet::Entry> others;
    for (quint32 i = 0; i < n; ++i) {
        PaymentSet::Entry e;
        in >> e.amount >> e.uses;
        if (in.status() != QDataStream::Ok)
            return in;
        others.append(e);
    }
    set.m_cashAmount = cashAmount;
    set.m_cashUses = cashUses;
    // The set takes the stored length, which may differ from the table's until setAmount or add
    // fits it.
    set.m_others = others;
    return in;
}
