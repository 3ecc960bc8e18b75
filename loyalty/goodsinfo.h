#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"

#include <QString>

namespace loyalty {

// A goods line of the receipt as the points commit reports it.
struct GoodsInfo
{
    QString code;
    CashCurrency price;
    CashQuantity qty;

    bool operator==(const GoodsInfo &o) const { return code == o.code && price == o.price && qty == o.qty; }
};

} // namespace loyalty
