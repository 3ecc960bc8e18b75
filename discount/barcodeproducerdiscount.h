#pragma once

#include "discount/abstractdiscount.h"
#include "discount/steplist.h"

namespace discount {

// Prints a percent coupon (EAN-13 with percent and expiry) on the receipt
// whose total meets a step; gives no discount itself.
class BarcodeProducerDiscount : public AbstractDiscount
{
public:
    BarcodeProducerDiscount() : AbstractDiscount(BarcodeProducerType) {}

    void setBarcodeData(const QString &prefix, const QString &dateFormat, int validHours) override;
    bool check(LineView &view, const CashCurrency &base, int position) override;
    bool apply(LineView &view, const CashCurrency &base) override;

    void addTotalTriggerStep(const CashCurrency &threshold, int comparison, const StepData &value);
    const StepList &steps() const { return m_steps; }
    // The twelve characters before the check digit.
    QString makeCouponCode(const PerCent &percent, const QDateTime &now) const;
    static QDateTime addValidity(const QDateTime &now, int hours);

private:
    StepList m_steps;
    QString barcodePrefix = QStringLiteral("39");
    QString m_dateFormat = QStringLiteral("hhddMMyy");
    int m_validHours = 24;
};

} // namespace discount
