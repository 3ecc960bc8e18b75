#pragma once

#include "discount/abstractdiscount.h"
#include "discount/lineamounts.h"
#include "discount/stepdata.h"

#include <QHash>

namespace discount {

// How much of a code counts and in what steps; quantities in thousandths.
struct QuantityRule
{
    qint32 quantityStep = 0; // 0 gives nothing
    qint32 minimumQuantity = 0; // 0 none
    qint32 maximumQuantity = 0; // 0 none
};

struct ProductMultiEntry
{
    QHash<QString, QuantityRule> rules; // at most the entry's own code
    StepData action;
};

// A discount on listed goods by how much of each code the receipt holds: a
// percent or a unit price for the discounted units, or free gift units of
// other goods or of the same goods.
class ProductMultiDiscount : public AbstractDiscount
{
public:
    ProductMultiDiscount() : AbstractDiscount(ProductMultiType) {}
    void reset() override { m_lineAmounts.clear(); }
    bool check(LineView &view, const CashCurrency &base, int position) override;
    bool apply(LineView &view, const CashCurrency &base) override;

    // The last entry of a code wins; a minimum above a positive maximum leaves it without a rule.
    void addRecord(const QString &code, qint32 quantityStep, qint32 minimumQuantity, qint32 maximumQuantity,
                   const StepData &action);
    void calculate(LineView &view);
    const LineAmounts &lineAmounts() const { return m_lineAmounts; }

private:
    // Gives the lines of code, in ascending position, up to quantity units.
    template <typename Amount>
    void walkLines(LineView &view, const QString &code, qint64 quantity, Amount amountFor);

    LineAmounts m_lineAmounts;
    QHash<QString, ProductMultiEntry> m_entries;
};

} // namespace discount
