#pragma once

#include "core/cashquantity.h"

#include <QString>

namespace loyalty {

// A goods code of a sale with its quantity, as the loyalty service fixes it.
struct SaleGoodsInfo
{
    QString code;
    CashQuantity qty;
    qint32 saleIdd = 0;
};

} // namespace loyalty
