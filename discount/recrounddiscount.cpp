/*
 * Looks up the base amount in the steps and keeps the multiple found for roundingValue(); the
 * lines get no amount from it.
 */
#include "discount/recrounddiscount.h"

namespace discount {

bool RecRoundDiscount::check(LineView &view, const CashCurrency &base, int)
{
    return commonCheck(view, base);
}

bool RecRoundDiscount::apply(LineView &, const CashCurrency &base)
{
    StepData step;
    // With no step met the multiple goes back to 1, so one chosen in an earlier pass does not
    // linger.
    m_roundingMultiple = m_steps.findStep(base, step) ? step.roundingMultiple : 1;
    publishReceiptTexts();
    return true;
}

void RecRoundDiscount::addTotalTriggerStepIfSet(const CashCurrency &threshold, int comparison, const StepData &value)
{
    if (value.flags != 0)
        m_steps.addStep(threshold, comparison, value);
}

} // namespace discount
