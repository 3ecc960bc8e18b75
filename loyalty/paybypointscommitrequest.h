#pragma once

#include "core/cashcurrency.h"
#include "loyalty/baseobject.h"
#include "loyalty/goodsinfo.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace loyalty {

// The commit of an applied points payment with the receipt's goods.
class PayByPointsCommitRequest : public BaseObject
{
public:
    void dump() const override;

    CashCurrency chequeAmount;
    QString chequeNum;
    QDateTime date = QDateTime::currentDateTime();
    CashCurrency discountAmount;
    QString discountCard;
    QVector<GoodsInfo> goods;
};

} // namespace loyalty
