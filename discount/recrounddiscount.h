#pragma once

#include "discount/abstractdiscount.h"
#include "discount/steplist.h"

namespace discount {

// Chooses, by the first step the remainder meets, the multiple the engine
// rounds the amount to pay to; gives no amount itself.
class RecRoundDiscount : public AbstractDiscount
{
public:
    RecRoundDiscount() : AbstractDiscount(RecRoundType) {}

    int roundingValue() const override { return m_roundingMultiple; }
    void reset() override { m_roundingMultiple = 1; }
    bool check(LineView &view, const CashCurrency &base, int position) override;
    bool apply(LineView &view, const CashCurrency &base) override;

    // Steps without a value are skipped.
    void addTotalTriggerStepIfSet(const CashCurrency &threshold, int comparison, const StepData &value);
    const StepList &steps() const { return m_steps; }

private:
    StepList m_steps;
    int m_roundingMultiple = 1;
};

} // namespace discount
