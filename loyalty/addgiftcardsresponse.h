#pragma once

#include "loyalty/baseobject.h"
#include "loyalty/giftcardresult.h"

#include <QList>
#include <QString>

class lx__AddGiftCardsResponseDto;

namespace loyalty {

// The service's word on every reported gift card, in order.
class AddGiftCardsResponse : public BaseObject
{
public:
    void dump() const override;
    // Fills the record from the service's answer; on false the record is as
    // it was and error names what the answer lacks.
    bool fromDto(const lx__AddGiftCardsResponseDto &dto, QString *error);

    QList<GiftCardResult> results;
};

} // namespace loyalty
