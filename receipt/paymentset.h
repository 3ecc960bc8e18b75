#pragma once

#include "core/cashcurrency.h"

#include <QDataStream>
#include <QMetaType>
#include <QVector>

// Amount and use count per payment type; entry k of the others is type k + 1.
// A set made before the payment-type table is complete is shorter; setAmount
// and add bring it to the table's length.
class PaymentSet
{
public:
    PaymentSet();

    // Number of entries the set holds (cash included).
    int count() const { return m_others.size() + 1; }

    CashCurrency amount(int index) const;
    qint32 useCount(int index) const;
    bool setAmount(int index, const CashCurrency &amount);

    CashCurrency total() const;
    CashCurrency nonCashTotal() const;
    // Everything but that type's amount, cash included.
    CashCurrency totalExcept(int index) const;
    // Non-cash total without the entry of the type; cash never counts.
    CashCurrency nonCashTotalExcept(int index) const;
    // A type whose change-rounding flag is set holds a non-zero amount.
    bool hasFlaggedPayment() const;

    void clear();
    void add(const PaymentSet &other);

    friend bool operator==(const PaymentSet &a, const PaymentSet &b);
    friend bool operator!=(const PaymentSet &a, const PaymentSet &b) { return !(a == b); }

    // Stored form: cash amount, cash use count, quint32 n, n pairs of amount
    // and use count. A count the remaining bytes cannot hold marks the stream
    // corrupt before anything is allocated; the set is then left unchanged.
    friend QDataStream &operator<<(QDataStream &out, const PaymentSet &set);
    friend QDataStream &operator>>(QDataStream &in, PaymentSet &set);

private:
    struct Entry
    {
        CashCurrency amount;
        qint32 uses = 0;
        friend bool operator==(const Entry &a, const Entry &b) { return a.amount == b.amount && a.uses == b.uses; }
    };

    void fitToTypes();

    CashCurrency m_cashAmount;
    qint32 m_cashUses = 0;
    QVector<Entry> m_others;
};

using Payment = PaymentSet; // the name used in signal and slot signatures
Q_DECLARE_METATYPE(PaymentSet)
