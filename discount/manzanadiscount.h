#pragma once

#include "discount/abstractdiscount.h"

#include <QHash>

namespace discount {

// The Manzana client's own per-line amounts, handed to the collector as they
// stand; the card masks are the goods codes.
class ManzanaDiscount : public AbstractDiscount
{
public:
    ManzanaDiscount() : AbstractDiscount(ManzanaType) {}
    bool check(LineView &view, const CashCurrency &base, int position) override;
    bool apply(LineView &view, const CashCurrency &base) override;

protected:
    explicit ManzanaDiscount(int type) : AbstractDiscount(type) {}
    virtual QHash<int, CashCurrency> amountsByLine() const;
};

// The Manzana points written off, per line.
class ManzanaPayDiscount : public ManzanaDiscount
{
public:
    ManzanaPayDiscount() : ManzanaDiscount(ManzanaPayType) {}

protected:
    QHash<int, CashCurrency> amountsByLine() const override;
};

// Only marks the Manzana identification card; changes no amount.
class ManzanaIdentDiscount : public AbstractDiscount
{
public:
    ManzanaIdentDiscount() : AbstractDiscount(ManzanaIdentType) {}
    bool check(LineView &view, const CashCurrency &base, int) override { return goodsAndTriggerCheck(view, base); }
    bool apply(LineView &, const CashCurrency &) override { return true; }
};

} // namespace discount
