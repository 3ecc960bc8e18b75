/*
 * Turns the step met by the base amount into one total, which the view spreads over the lines
 * under this discount's order key and id.
 */
#include "discount/rectotaldiscount.h"

#include "discount/percentof.h"

namespace discount {

bool RecTotalDiscount::check(LineView &view, const CashCurrency &base, int)
{
    return commonCheck(view, base);
}

bool RecTotalDiscount::apply(LineView &view, const CashCurrency &base)
{
    StepData step;
    // Leaves before the texts are published, so a total that meets no step announces nothing.
    if (!m_steps.findStep(base, step))
        return false;
    publishReceiptTexts();
    // The percent is tested first and would win if a step carried both flags.
    if (step.hasPercent()) {
        view.spreadTotal(orderKey(), percentOf(base, step.percent), id(), 0);
        return true;
    }
    if (step.hasAmount()) {
        view.spreadTotal(orderKey(), step.amount, id(), 0);
        return true;
    }
    return false;
}

void RecTotalDiscount::addTotalTriggerStep(const CashCurrency &threshold, int comparison, const StepData &value)
{
    m_steps.addStep(threshold, comparison, value);
}

} // namespace discount
