#pragma once

#include <QString>

namespace loyalty {

// A gift card sold in the receipt: the goods code of its goods and its number.
struct GiftCard
{
    QString code;
    QString giftCard;
};

} // namespace loyalty
