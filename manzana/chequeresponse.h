/*
 * Gives typed access to the body of a cheque answer, which Client::call() puts in through
 * assignBody(). Amounts, discount, items and coupons are converted from the body at each call, so
 * they follow any change made through the setters.
 */
#pragma once

#include "manzana/balanceresponse.h"
#include "manzana/chequeitem.h"
#include "manzana/coupon.h"

namespace manzana {

// The ChequeResponse element: the service's calculation of a cheque.
template <typename T = mz__ChequeResponseBase>
class ChequeResponse : public BalanceResponse<T>
{
public:
    using BalanceResponse<T>::BalanceResponse;
    ChequeResponse() = default;

// Each use makes one getter that turns the named element into money; the #undef below keeps the
// macro out of the files that include this one.
#define MANZANA_MONEY(Getter, Element) \
    CashCurrency Getter() const { return ValueForm::money(this->m_body.Element); }
    MANZANA_MONEY(summ, Summ)
    MANZANA_MONEY(summDiscounted, SummDiscounted)
    MANZANA_MONEY(chargedBonus, ChargedBonus)
    MANZANA_MONEY(chargedStatusBonus, ChargedStatusBonus)
    MANZANA_MONEY(availablePayment, AvailablePayment)
    MANZANA_MONEY(writeoffBonus, WriteoffBonus)
    MANZANA_MONEY(writeoffStatusBonus, WriteoffStatusBonus)
    MANZANA_MONEY(activeChargedBonus, ActiveChargedBonus)
#undef MANZANA_MONEY
    qint32 discount() const { return this->m_body.Discount ? ValueForm::percent(ValueForm::text(this->m_body.Discount)) : 0; }
    void setWriteoffBonus(const CashCurrency &v)
    {
        ValueForm::setText(this->m_body.WriteoffBonus, ValueForm::moneyText(v));
    }

    QVector<ChequeItem<>> items() const { return recordsFrom<ChequeItem<>>(this->m_body.Item); }
    void setItems(const QVector<ChequeItem<>> &list) { recordsInto(this->m_body.Item, list); }
    QVector<Coupon<>> coupons() const
    {
        // Without a Coupons element the list is empty, so callers need no check of their own.
        return this->m_body.Coupons ? recordsFrom<Coupon<>>(this->m_body.Coupons->Coupon) : QVector<Coupon<>>();
    }

    void print() const override;
};

template <>
void ChequeResponse<mz__ChequeResponseBase>::print() const;

} // namespace manzana
