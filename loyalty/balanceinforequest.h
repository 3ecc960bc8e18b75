#pragma once

#include "core/cashcurrency.h"
#include "loyalty/baseobject.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace loyalty {

// The balance of a card for a receipt.
class BalanceInfoRequest : public BaseObject
{
public:
    void dump() const override;

    QStringList cards;
    QString chequeNum;
    QDateTime chequeDate = QDateTime::currentDateTime();
    CashCurrency chequeAmount;
    QString discountCard;
};

} // namespace loyalty
