#include "discount/barcodeconsumerexdiscount.h"

namespace discount {

void BarcodeConsumerExDiscount::addDiscountCode(const QString &code)
{
    if (!code.isEmpty())
        m_excludedCodes.insert(code);
}

bool BarcodeConsumerExDiscount::lineQualifies(const QString &code, const CashQuantity &total) const
{
    return !m_excludedCodes.contains(code) && total.value() != 0;
}

} // namespace discount
