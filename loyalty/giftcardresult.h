#pragma once

#include "loyalty/baseobject.h"

#include <QString>

class lx__GiftCardResultDto;

namespace loyalty {

// The service's word on one gift card.
class GiftCardResult : public BaseObject
{
public:
    void dump() const override;
    // Its additional infos are left as they are.
    bool fromDto(const lx__GiftCardResultDto &dto, QString *error);

    QString giftCard;
    bool isSuccess = false;
    QString message;
};

} // namespace loyalty
