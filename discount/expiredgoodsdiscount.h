#pragma once

#include "discount/abstractdiscount.h"
#include "discount/lineamounts.h"

#include <QSet>

namespace discount {

// A percent off the line just registered when the cashier then scans one of
// the discount's marker codes (goods close to their expiry date).
class ExpiredGoodsDiscount : public AbstractDiscount
{
public:
    ExpiredGoodsDiscount() : AbstractDiscount(ExpiredGoodsType) {}

    bool acceptsCode(const QString &code, const CashCurrency &base, const QDateTime &now) override;
    void reset() override;
    bool check(LineView &view, const CashCurrency &base, int position) override;
    bool apply(LineView &view, const CashCurrency &base) override;

    void addExpiryGroup(const QStringList &codes, const PerCent &percent);
    const QSet<QString> &codes() const { return expiryCodes; }
    PerCent percent() const { return expiryPercent; }

private:
    QSet<QString> expiryCodes;
    PerCent expiryPercent;
    LineAmounts lineAmounts;
    int pendingPosition = -1;
    CashCurrency pendingPrice;
    CashQuantity pendingQuantity;
};

} // namespace discount
