/*
 * Fills in a step's value and its flags from the numeric codes of the records.
 */
#include "discount/stepdata.h"

namespace discount {

void StepData::setModeValue(int mode, qint32 value)
{
    // Each mode clears the other's flag, so a step never ends up with both from here.
    if (mode == 0) {
        amount = CashCurrency(value);
        flags = (flags | AmountValid) & ~PercentValid;
    } else if (mode == 1) {
        percent = PerCent(value);
        flags = (flags | PercentValid) & ~AmountValid;
    }
}

void StepData::setRoundMode(int roundMode)
{
    static const int multiples[] = {1, 5, 10, 50, 100, 1, 0};
    // Set for every mode, so even a step with multiple 1 has non-zero flags and passes
    // addTotalTriggerStepIfSet().
    flags |= RoundingStep;
    roundingMultiple = roundMode >= 0 && roundMode <= 6 ? multiples[roundMode] : 1;
}

} // namespace discount
