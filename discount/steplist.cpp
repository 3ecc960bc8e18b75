/*
 * Keeps the steps in two lists sorted by threshold, so that a search can stop at the first step
 * that holds and still get the closest threshold within that list.
 */
#include "discount/steplist.h"

#include <algorithm>

namespace discount {

int StepList::addStep(const CashCurrency &threshold, int code, const StepData &value)
{
    QVector<RecTotalTriggerItem> &steps = (code == LessThan || code == LessOrEqual) ? m_below : m_other;
    const RecTotalTriggerItem added(threshold, code, value);
    for (RecTotalTriggerItem &step : steps) {
        // An equal threshold in the same list takes the new comparison and value, so GT 1000 after
        // GE 1000 replaces it; the order is unchanged and needs no sort.
        if (step.threshold() == threshold) {
            step.setComparisonFrom(added);
            step.step = value;
            return steps.size();
        }
    }
    steps.append(added);
    std::stable_sort(steps.begin(), steps.end(), [](const RecTotalTriggerItem &a, const RecTotalTriggerItem &b) {
        return a.threshold() < b.threshold();
    });
    return steps.size();
}

bool StepList::findStep(const CashCurrency &amount, StepData &value, RecTotalTriggerItem &trigger) const
{
    // With LT 100 and LT 500, an amount of 50 meets both and takes LT 100.
    for (const RecTotalTriggerItem &step : m_below) {
        if (step.holds(amount)) {
            value = step.step;
            trigger = step;
            return true;
        }
    }
    // Backwards from the highest threshold: with GE 100 and GE 500, an amount of 700 takes GE 500.
    for (auto it = m_other.crbegin(); it != m_other.crend(); ++it) {
        if (it->holds(amount)) {
            value = it->step;
            trigger = *it;
            return true;
        }
    }
    // Neither output has been written here, so callers must go by the result.
    return false;
}

bool StepList::findStep(const CashCurrency &amount, StepData &value) const
{
    RecTotalTriggerItem trigger;
    return findStep(amount, value, trigger);
}

} // namespace discount
