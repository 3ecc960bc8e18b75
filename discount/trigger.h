#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"

#include <QString>

namespace discount {

// Comparison codes of a trigger; any other code compares for equality.
enum Comparison { LessThan = 0, LessOrEqual = 1, GreaterOrEqual = 3, GreaterThan = 4 };

using TriggerPredicate = bool (*)(qint64 value, qint64 threshold);

// Stores the comparison's name ("LT", "LE", "GE", "GT", "EQ") and answers its predicate.
TriggerPredicate triggerPredicate(int code, QString &name);

// A threshold with a comparison, tested against money or a quantity.
template <typename V>
class BaseTrigger
{
public:
    BaseTrigger(const V &threshold, int code) : m_threshold(threshold)
    {
        m_predicate = triggerPredicate(code, m_comparisonName);
    }
    virtual ~BaseTrigger() = default;

    bool holds(const V &value) const { return m_predicate(value.value(), m_threshold.value()); }
    V threshold() const { return m_threshold; }
    QString comparisonName() const { return m_comparisonName; }
    void set(const V &threshold, int code)
    {
        m_threshold = threshold;
        m_predicate = triggerPredicate(code, m_comparisonName);
    }
    void setComparisonFrom(const BaseTrigger &other)
    {
        m_comparisonName = other.m_comparisonName;
        m_predicate = other.m_predicate;
    }

private:
    V m_threshold;
    QString m_comparisonName;
    TriggerPredicate m_predicate;
};

template <typename V, int DefaultCode = GreaterOrEqual, typename Base = BaseTrigger<V>>
class Trigger : public Base
{
public:
    explicit Trigger(const V &threshold = V(0), int code = DefaultCode) : Base(threshold, code) {}
};

using MoneyTrigger = Trigger<CashCurrency>;
using QuantityTrigger = Trigger<CashQuantity>;

} // namespace discount
