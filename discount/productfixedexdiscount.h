/*
 * Declares a percent discount that works by exclusion: addPercentGroup sets it up, check fills the
 * table by line, and apply hands it over.
 */
#pragma once

#include "discount/abstractdiscount.h"
#include "discount/lineamounts.h"

#include <QSet>

namespace discount {

// One percent on every line whose goods code is not excluded.
class ProductFixedExDiscount : public AbstractDiscount
{
public:
    // Shares its type with ProductFixedDiscount, so the type alone does not tell the two apart.
    ProductFixedExDiscount() : AbstractDiscount(ProductFixedType) {}

    // Clears the amounts only; the percent and exclusions stay.
    void reset() override { m_lineAmounts.clear(); }
    bool check(LineView &view, const CashCurrency &base, int position) override;
    bool apply(LineView &view, const CashCurrency &base) override;

    void addPercentGroup(const PerCent &percent, const QStringList &codes);

private:
    void computeLine(LineView &view, int position);

    LineAmounts m_lineAmounts;
    QSet<QString> excludedCodes;
    PerCent m_percent;
};

} // namespace discount
