#include "fiscal/registercache.h"

void RegisterCache::set(const CashCurrency &value, int kind, int index)
{
    switch (kind) {
    case KindDiscount:
        discountTotal = value;
        discountRead = true;
        return;
    case KindChangeRound:
        changeRoundTotal = value;
        roundingRead = true;
        return;
    case KindSalesRegister:
        if (index >= 0 && index < kDepartments)
            salesRegisters[size_t(index)] = value;
        return;
    case KindRefundRegister:
        if (index >= 0 && index < kDepartments)
            refundRegisters[size_t(index)] = value;
        return;
    case KindCashInDrawer:
        cashInDrawer = value;
        cashRead = true;
        return;
    default:
        break;
    }
    if (kind >= KindSalesPayment && kind < KindSalesPayment + 4)
        salesPaymentSet.setAmount(kind - KindSalesPayment, value);
    else if (kind >= KindRefundsPayment && kind < KindRefundsPayment + 4)
        refundsPaymentSet.setAmount(kind - KindRefundsPayment, value);
}

CashCurrency RegisterCache::salesTotal() const
{
    CashCurrency sum;
    for (const CashCurrency &v : salesRegisters)
        sum += v;
    return sum;
}

CashCurrency RegisterCache::refundTotal() const
{
    CashCurrency sum;
    for (const CashCurrency &v : refundRegisters)
        sum += v;
    return sum;
}

void RegisterCache::reset()
{
    *this = RegisterCache();
}

void RegisterCache::clearReadFlags()
{
    discountRead = false;
    roundingRead = false;
    cashRead = false;
}
