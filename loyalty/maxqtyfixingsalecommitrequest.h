#pragma once

#include "loyalty/baseobject.h"

#include <QString>

namespace loyalty {

// The confirmation of the fixed quantities at the close.
class MaxQtyFixingSaleCommitRequest : public BaseObject
{
public:
    void dump() const override;

    QString chequeIdd;
    QString discountCard;
};

} // namespace loyalty
