#pragma once

#include "discount/abstractdiscount.h"

namespace discount {

// A loyalty programme's whole amount as the receipt holds it, spread over
// the lines; only the trigger is consulted.
class WholeAmountDiscount : public AbstractDiscount
{
public:
    bool check(LineView &view, const CashCurrency &base, int) override { return triggerOnlyCheck(view, base); }
    bool apply(LineView &view, const CashCurrency &base) override;

protected:
    explicit WholeAmountDiscount(int type) : AbstractDiscount(type) {}
    virtual CashCurrency amount(const BaseCheque &receipt) const = 0;
};

// Loymax bonus payment.
class LoymaxDiscount : public WholeAmountDiscount
{
public:
    LoymaxDiscount() : WholeAmountDiscount(LoymaxType) {}

protected:
    CashCurrency amount(const BaseCheque &receipt) const override { return receipt.loymaxPayment(); }
};

// Loymax discount of its own.
class LoymaxDirectDiscount : public WholeAmountDiscount
{
public:
    LoymaxDirectDiscount() : WholeAmountDiscount(LoymaxDirectType) {}

protected:
    CashCurrency amount(const BaseCheque &receipt) const override { return receipt.loymaxDiscount(); }
};

// Supra points payment.
class SupraDiscount : public WholeAmountDiscount
{
public:
    SupraDiscount() : WholeAmountDiscount(SupraType) {}

protected:
    CashCurrency amount(const BaseCheque &receipt) const override { return receipt.supraPayment(); }
};

// Loyalty-proxy points payment.
class PayByPointsDiscount : public WholeAmountDiscount
{
public:
    PayByPointsDiscount() : WholeAmountDiscount(PayByPointsType) {}

protected:
    CashCurrency amount(const BaseCheque &receipt) const override { return receipt.loyaltyPayment(); }
};

} // namespace discount
