#pragma once

#include "loyalty/baseobject.h"

#include <QString>

namespace loyalty {

// Whether a gift card may be sold.
class CanAddGiftCardRequest : public BaseObject
{
public:
    void dump() const override;

    QString code;
    QString giftCard;
};

} // namespace loyalty
