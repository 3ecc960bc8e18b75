#pragma once

#include "loyalty/baseobject.h"

#include <QString>

class lx__DiscountByBarcodeResponseDto;

namespace loyalty {

// The discount behind a barcode.
class DiscountByBarcodeResponse : public BaseObject
{
public:
    void dump() const override;
    // Fills the record from the service's answer; on false the record is as
    // it was and error names what the answer lacks.
    bool fromDto(const lx__DiscountByBarcodeResponseDto &dto, QString *error);

    qint32 value = 0;
    qint32 valueType = 1;
};

} // namespace loyalty
