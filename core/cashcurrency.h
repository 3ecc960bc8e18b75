#pragma once

#include "core/cashquantity.h"
#include "core/countvalue.h"
#include "core/percent.h"

#include <QMetaType>
#include <QString>

// Money as a signed count of kopecks: 12345 is 123.45.
template <typename T>
class BasicCashCurrency : public CountValue<BasicCashCurrency<T>, T>
{
    using Base = CountValue<BasicCashCurrency<T>, T>;

public:
    constexpr BasicCashCurrency() = default;
    constexpr explicit BasicCashCurrency(T count) : Base(count) {}

    QString toString() const;
    // The VAT contained in this gross amount at the rate.
    BasicCashCurrency vatPart(const PerCent &rate) const;

    // Process-wide text format ("%1.%2" until start-up sets CASH/CurrencyFormat).
    // An empty text is refused.
    static bool setFormat(const QString &format);
    static QString format();
};

using CashCurrency = BasicCashCurrency<qint32>;
using Currency = CashCurrency; // the name used in signal and slot signatures
Q_DECLARE_METATYPE(CashCurrency)

// Price x quantity in kopecks under the process-wide rounding mode.
// The checked form reports in *ok whether the rounded result fits 32 bits
// (and clamps it when it does not); the plain form clamps and logs an error.
qint32 multiplyByQuantity(const CashCurrency &money, const CashQuantity &quantity);
qint32 multiplyByQuantity(const CashCurrency &money, const CashQuantity &quantity, bool *ok);

inline CashCurrency operator*(const CashCurrency &money, const CashQuantity &quantity)
{
    return CashCurrency(multiplyByQuantity(money, quantity));
}

// VAT contained in a gross amount at a rate (the same as amount.vatPart(rate)).
CashCurrency vatPart(const PerCent &rate, const CashCurrency &amount);

namespace moneytext {
QString currencyFormat();
bool setCurrencyFormat(const QString &format);
}

template <typename T>
QString BasicCashCurrency<T>::toString() const
{
    return formatCount(this->value(), 100, 2, moneytext::currencyFormat());
}

template <typename T>
BasicCashCurrency<T> BasicCashCurrency<T>::vatPart(const PerCent &rate) const
{
    const qint64 s = this->value();
    const qint64 r = rate.value();
    if (s == 0 || r == 0)
        return BasicCashCurrency();
    if (r == 10000)
        return *this;
    const qint64 d = (10000 + r) / 2;
    const qint64 q = (s * r) / d;
    // Arithmetic shift: floor((q + 1) / 2); |result| < |s|, so it fits T.
    return BasicCashCurrency(static_cast<T>((q + 1) >> 1));
}

template <typename T>
bool BasicCashCurrency<T>::setFormat(const QString &format)
{
    return moneytext::setCurrencyFormat(format);
}

template <typename T>
QString BasicCashCurrency<T>::format()
{
    return moneytext::currencyFormat();
}
