#pragma once

#include "core/cashquantity.h"

#include <QString>
#include <QVector>

// A goods line of a loyalty-proxy maximum-quantity request or answer, as the
// receipt keeps it between the steps of that exchange.
struct LoyaltyGoodsEntry
{
    QString goodsCode;
    CashQuantity quantity;
};

using LoyaltyGoodsEntries = QVector<LoyaltyGoodsEntry>;
