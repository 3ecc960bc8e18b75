#pragma once

#include "discount/abstractdiscount.h"
#include "discount/lineamounts.h"
#include "discount/stepdata.h"

#include <QHash>

namespace discount {

// Fixed unit prices or percents by goods code, with a quantity condition and
// an optional limit of discounted quantity per code.
class ProductFixedDiscount : public AbstractDiscount
{
public:
    struct Entry
    {
        QuantityTrigger trigger;
        StepData step;
    };

    ProductFixedDiscount() : AbstractDiscount(ProductFixedType) {}

    bool acceptsCode(const QString &code, const CashCurrency &base, const QDateTime &now) override;
    void reset() override { m_lineAmounts.clear(); }
    bool check(LineView &view, const CashCurrency &base, int position) override;
    bool apply(LineView &view, const CashCurrency &base) override;

    // An empty code makes the entry for every code without one of its own.
    void addEntry(const QString &code, const CashQuantity &quantityThreshold, const CashQuantity &quantityLimit,
                  const StepData &value);
    Entry entryFor(const QString &code) const;
    const LineAmounts &lineAmounts() const { return m_lineAmounts; }

private:
    void computeCode(LineView &view, int position);
    QHash<QString, int> limitsInForce(bool &stop) const;

    LineAmounts m_lineAmounts;
    QHash<QString, Entry> m_entries;
    QHash<QString, int> quantityLimits;
    QString m_lastEntryCode;
};

} // namespace discount
