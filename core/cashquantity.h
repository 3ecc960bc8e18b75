#pragma once

#include "core/countvalue.h"

#include <QMetaType>
#include <QString>

// Quantity as a signed count of thousandths: 1000 is one piece, 1500 is 1.5 kg.
template <typename T>
class BasicCashQuantity : public CountValue<BasicCashQuantity<T>, T>
{
    using Base = CountValue<BasicCashQuantity<T>, T>;

public:
    constexpr BasicCashQuantity() = default;
    constexpr explicit BasicCashQuantity(T count) : Base(count) {}

    QString toString() const;

    // Process-wide text format ("%1.%2" until start-up sets CASH/QuantityFormat).
    // An empty text is refused.
    static bool setFormat(const QString &format);
    static QString format();
};

using CashQuantity = BasicCashQuantity<qint32>;
using Quantity = CashQuantity; // the name used in signal and slot signatures
Q_DECLARE_METATYPE(CashQuantity)

namespace quantitytext {
QString quantityFormat();
bool setQuantityFormat(const QString &format);
}

template <typename T>
QString BasicCashQuantity<T>::toString() const
{
    return formatCount(this->value(), 1000, 3, quantitytext::quantityFormat());
}

template <typename T>
bool BasicCashQuantity<T>::setFormat(const QString &format)
{
    return quantitytext::setQuantityFormat(format);
}

template <typename T>
QString BasicCashQuantity<T>::format()
{
    return quantitytext::quantityFormat();
}
