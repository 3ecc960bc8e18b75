/*
 * Replaces the line rule of the base class, so the coupon goods list is not consulted, only the
 * exclusions.
 */
#include "discount/barcodeconsumerexdiscount.h"

namespace discount {

void BarcodeConsumerExDiscount::addDiscountCode(const QString &code)
{
    if (!code.isEmpty())
        excludedCodes.insert(code);
}

bool BarcodeConsumerExDiscount::lineQualifies(const QString &code, const CashQuantity &total) const
{
    return !excludedCodes.contains(code) && total.value() != 0;
}

} // namespace discount
