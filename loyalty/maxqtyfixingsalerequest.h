#pragma once

#include "loyalty/baseobject.h"
#include "loyalty/salegoodsinfo.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace loyalty {

// The allowed quantities of goods with a quantity limit.
class MaxQtyFixingSaleRequest : public BaseObject
{
public:
    void dump() const override;

    QString chequeIdd;
    QDateTime date = QDateTime::currentDateTime();
    QString discountCard;
    QVector<SaleGoodsInfo> goods;
};

} // namespace loyalty
