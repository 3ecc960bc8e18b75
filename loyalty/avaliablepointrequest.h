#pragma once

#include "core/cashcurrency.h"
#include "loyalty/baseobject.h"

#include <QDateTime>
#include <QString>

namespace loyalty {

// The points a card may pay of a receipt.
class AvaliablePointRequest : public BaseObject
{
public:
    void dump() const override;

    CashCurrency chequeAmount;
    QString chequeNum;
    QDateTime date = QDateTime::currentDateTime();
    CashCurrency discountAmount;
    QString discountCard;
};

} // namespace loyalty
