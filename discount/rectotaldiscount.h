#pragma once

#include "discount/abstractdiscount.h"
#include "discount/steplist.h"

namespace discount {

// A percent of the receipt total or a fixed amount, by the first step the total meets.
class RecTotalDiscount : public AbstractDiscount
{
public:
    RecTotalDiscount() : AbstractDiscount(RecTotalType) {}

    bool check(LineView &view, const CashCurrency &base, int position) override;
    bool apply(LineView &view, const CashCurrency &base) override;

    void addTotalTriggerStep(const CashCurrency &threshold, int comparison, const StepData &value);
    const StepList &steps() const { return m_steps; }

private:
    StepList m_steps;
};

} // namespace discount
