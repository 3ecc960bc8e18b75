/*
 * Finds the step that holds for the base, publishes its texts with one information record, and
 * marks all lines either way. check makes the same call, so a pass that finds no step also takes
 * back the texts of an earlier one.
 */
#include "discount/messagediscount.h"

namespace discount {

void MessageDiscount::addTotalTriggerStep(const CashCurrency &threshold, int comparison, const StepData &value)
{
    m_steps.addStep(threshold, comparison, value);
}

bool MessageDiscount::apply(LineView &view, const CashCurrency &base)
{
    // Emptied before the search, so repeated passes never pile up records and a miss leaves none.
    additionalInfoList().clear();
    StepData step;
    RecTotalTriggerItem found;
    if (!m_steps.findStep(base, step, found)) {
        clearReceiptTexts(idKey());
        clearScreenTexts(idKey());
        view.markAllLines(orderKey(), false, id(), 0);
        return false;
    }
    additionalInfoList().append(
        DocAdditionalInfo(found.threshold(), found.comparisonName(), step.screenText, step.receiptText, step.couponCount));
    setReceiptTexts(idKey(), step.receiptText.split(QLatin1Char('\n')));
    setScreenTexts(idKey(), step.screenText.split(QLatin1Char('\n')));
    view.markAllLines(orderKey(), true, id(), 0);
    return true;
}

} // namespace discount
