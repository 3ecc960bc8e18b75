#pragma once

#include "loyalty/baseobject.h"

#include <QString>

namespace loyalty {

// A new discount barcode for a discount of the receipt.
class NewBarcodeForDiscountRequest : public BaseObject
{
public:
    void dump() const override;

    QString allowedPrefix = QStringLiteral("99");
    qint32 period = 0;
    qint32 value = 0;
    qint32 valueType = 1;
};

} // namespace loyalty
