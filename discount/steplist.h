#pragma once

#include "discount/stepdata.h"
#include "discount/trigger.h"

#include <QVector>

namespace discount {

// A receipt-total step: a money trigger with its step value.
class RecTotalTriggerItem : public MoneyTrigger
{
public:
    RecTotalTriggerItem(const CashCurrency &threshold = CashCurrency(0), int code = GreaterOrEqual,
                        const StepData &value = StepData())
        : MoneyTrigger(threshold, code), step(value)
    {
    }
    StepData step;
};

// Threshold steps: "below" steps (LT, LE) and all others, each sorted by threshold, one per threshold.
class StepList
{
public:
    int addStep(const CashCurrency &threshold, int code, const StepData &value);
    // Below steps from the lowest threshold up, then the others from the highest down.
    bool findStep(const CashCurrency &amount, StepData &value, RecTotalTriggerItem &trigger) const;
    bool findStep(const CashCurrency &amount, StepData &value) const;

    const QVector<RecTotalTriggerItem> &belowSteps() const { return m_below; }
    const QVector<RecTotalTriggerItem> &otherSteps() const { return m_other; }
    bool isEmpty() const { return m_below.isEmpty() && m_other.isEmpty(); }

private:
    QVector<RecTotalTriggerItem> m_below;
    QVector<RecTotalTriggerItem> m_other;
};

} // namespace discount
