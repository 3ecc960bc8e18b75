#pragma once

#include "loyalty/baseobject.h"
#include "loyalty/giftcardresult.h"

#include <QString>

class lx__CanAddGiftCardResponseDto;

namespace loyalty {

// The service's word on one gift card.
class CanAddGiftCardResponse : public BaseObject
{
public:
    void dump() const override;
    // Fills the record from the service's answer; on false the record is as
    // it was and error names what the answer lacks.
    bool fromDto(const lx__CanAddGiftCardResponseDto &dto, QString *error);

    GiftCardResult result;
};

} // namespace loyalty
