#pragma once

#include "core/cashcurrency.h"
#include "loyalty/baseobject.h"

#include <QString>

class lx__TryToPayByPointsResponseDto;

namespace loyalty {

// The points the service accepts for the payment and its receipt text.
class TryToPayByPointsResponse : public BaseObject
{
public:
    void dump() const override;
    // Fills the record from the service's answer; on false the record is as
    // it was and error names what the answer lacks.
    bool fromDto(const lx__TryToPayByPointsResponseDto &dto, QString *error);

    QString chequeText;
    CashCurrency pointToPay;
};

} // namespace loyalty
