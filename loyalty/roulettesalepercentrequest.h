#pragma once

#include "core/cashcurrency.h"
#include "loyalty/baseobject.h"

#include <QDateTime>
#include <QString>

namespace loyalty {

// The surprise discount for a receipt sum.
class RouletteSalePercentRequest : public BaseObject
{
public:
    void dump() const override;

    CashCurrency chequeAmount;
    QDateTime date = QDateTime::currentDateTime();
};

} // namespace loyalty
