#pragma once

#include "loyalty/baseobject.h"

#include <QDateTime>
#include <QString>

class lx__NewBarcodeForDiscountResponseDto;

namespace loyalty {

// The new discount barcode and the end of its validity.
class NewBarcodeForDiscountResponse : public BaseObject
{
public:
    void dump() const override;
    // Fills the record from the service's answer; on false the record is as
    // it was and error names what the answer lacks.
    bool fromDto(const lx__NewBarcodeForDiscountResponseDto &dto, QString *error);

    QString barcode;
    QDateTime endDate = QDateTime::currentDateTime();
};

} // namespace loyalty
