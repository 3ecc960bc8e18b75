#pragma once

#include "discount/barcodeconsumerdiscount.h"

#include <QSet>

namespace discount {

// Redeems a percent coupon on every line whose goods code is not excluded.
class BarcodeConsumerExDiscount : public BarcodeConsumerDiscount
{
public:
    void addDiscountCode(const QString &code);

protected:
    bool lineQualifies(const QString &code, const CashQuantity &total) const override;

private:
    QSet<QString> excludedCodes;
};

} // namespace discount
