#pragma once

#include "loyalty/baseobject.h"

#include <QString>

namespace loyalty {

// The discount behind a scanned barcode, or its deactivation at the close.
class DiscountByBarcodeRequest : public BaseObject
{
public:
    void dump() const override;

    QString barcode;
    bool deactivate = false;
};

} // namespace loyalty
