#pragma once

#include "core/cashcurrency.h"
#include "loyalty/baseobject.h"

#include <QString>

class lx__AvaliablePointResponseDto;

namespace loyalty {

// The card's active points and what it may pay of the receipt.
class AvaliablePointResponse : public BaseObject
{
public:
    void dump() const override;
    // Fills the record from the service's answer; on false the record is as
    // it was and error names what the answer lacks.
    bool fromDto(const lx__AvaliablePointResponseDto &dto, QString *error);

    CashCurrency activePoint;
    QString chequeText;
    CashCurrency pointToPay;
};

} // namespace loyalty
