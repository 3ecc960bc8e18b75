#pragma once

#include "discount/abstractdiscount.h"
#include "discount/steplist.h"

namespace discount {

// Gives the customer a bonus coupon of the loyalty service: a base amount
// that meets a percent step files a request for a coupon barcode in the
// receipt; once the cash desk has stored the answer, the next pass with the
// same base amount prints the coupon.
class BarcodeBonusProducerDiscount : public AbstractDiscount
{
public:
    enum BonusKind { AmountBonus = 2 };

    BarcodeBonusProducerDiscount() : AbstractDiscount(BarcodeBonusProducerType) {}

    void setBarcodeData(const QString &prefix, const QString &dateFormat, int validHours) override;
    void reset() override { lastBase = CashCurrency(0); }
    bool check(LineView &view, const CashCurrency &base, int) override { return commonCheck(view, base); }
    bool apply(LineView &view, const CashCurrency &base) override;

    void addTotalTriggerStepIfSet(const CashCurrency &threshold, int comparison, const StepData &value);
    void setBonusFlag(int flag) { bonusFlag = flag; }
    int bonus() const { return bonusFlag; }
    QString prefix() const { return barcodePrefix; }
    const StepList &steps() const { return m_steps; }

private:
    StepList m_steps;
    QString barcodePrefix = QStringLiteral("57");
    int validHours = 24;
    int bonusFlag = 0;
    CashCurrency lastBase;
};

} // namespace discount
