#pragma once

#include "core/cashcurrency.h"
#include "loyalty/baseobject.h"

#include <QDateTime>
#include <QString>

namespace loyalty {

// A payment by points tried with the service.
class TryToPayByPointsRequest : public BaseObject
{
public:
    void dump() const override;

    CashCurrency chequeAmount;
    QString chequeNum;
    QDateTime date = QDateTime::currentDateTime();
    CashCurrency discountAmount;
    QString discountCard;
    CashCurrency pointForPay;
};

} // namespace loyalty
