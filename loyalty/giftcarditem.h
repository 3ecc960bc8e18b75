#pragma once

#include "core/cashcurrency.h"

#include <QString>

namespace loyalty {

// The goods of a gift card reported as sold.
struct GiftCardItem
{
    QString code;
    QString name;
    CashCurrency price;
};

} // namespace loyalty
