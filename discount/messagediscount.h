#pragma once

#include "discount/abstractdiscount.h"
#include "discount/steplist.h"

namespace discount {

// By the amount left after every other discount, one step's receipt and
// screen texts and the information record the receipt document carries.
class MessageDiscount : public AbstractDiscount
{
public:
    MessageDiscount() : AbstractDiscount(MessageType) {}
    bool check(LineView &view, const CashCurrency &base, int) override { return apply(view, base); }
    bool apply(LineView &view, const CashCurrency &base) override;

    void addTotalTriggerStep(const CashCurrency &threshold, int comparison, const StepData &value);
    const StepList &steps() const { return m_steps; }

private:
    StepList m_steps;
};

} // namespace discount
