#pragma once

#include "loyalty/baseobject.h"
#include "loyalty/giftcard.h"

#include <QString>
#include <QVector>

namespace loyalty {

// The receipt's gift cards reported as sold.
class AddGiftCardsRequest : public BaseObject
{
public:
    void dump() const override;

    QVector<GiftCard> giftCards;
};

} // namespace loyalty
