/*
 * Reads the balance, the messages and the holder's data out of the generated body. Fields are
 * converted anew on each call, so nothing is cached and a change to the body shows at once.
 * Ordinary template members are compiled on use, so a body type needs just the elements whose
 * getters are called.
 */
#pragma once

#include "manzana/baseresponse.h"
#include "manzana/extendedattribute.h"

namespace manzana {

// The BalanceResponse element: the card's balance and its holder.
template <typename T = mz__BalanceResponseBase>
class BalanceResponse : public BaseResponse<T>
{
public:
    using BaseResponse<T>::BaseResponse;
    BalanceResponse() = default;

// One line of the list makes one const getter: cardBalance() returns ValueForm::money() of
// m_body.CardBalance. Age is listed as text too, beside the numeric age().
#define MANZANA_TEXT(Getter, Element) \
    QString Getter() const { return ValueForm::text(this->m_body.Element); }
#define MANZANA_MONEY(Getter, Element) \
    CashCurrency Getter() const { return ValueForm::money(this->m_body.Element); }
    MANZANA_MONEY(cardBalance, CardBalance)
    MANZANA_MONEY(cardNormalActiveBalance, CardNormalActiveBalance)
    MANZANA_MONEY(cardStatusActiveBalance, CardStatusActiveBalance)
    MANZANA_MONEY(cardSumm, CardSumm)
    MANZANA_MONEY(cardSummDiscounted, CardSummDiscounted)
    MANZANA_MONEY(cardDiscount, CardDiscount)
    MANZANA_TEXT(cardStatus, CardStatus)
    MANZANA_TEXT(cashierMessage, CashierMessage)
    MANZANA_TEXT(chequeMessage, ChequeMessage)
    MANZANA_TEXT(personalMessage, PersonalMessage)
    MANZANA_TEXT(cashierMessage2, CashierMessage2)
    MANZANA_TEXT(chequeMessage2, ChequeMessage2)
    MANZANA_TEXT(personalMessage2, PersonalMessage2)
    MANZANA_TEXT(firstName, FirstName)
    MANZANA_TEXT(lastName, LastName)
    MANZANA_TEXT(middleName, MiddleName)
    MANZANA_TEXT(fullName, FullName)
    MANZANA_TEXT(birthDate, BirthDate)
    MANZANA_TEXT(ageText, Age)
    MANZANA_TEXT(phone, Phone)
    MANZANA_TEXT(email, Email)
#undef MANZANA_TEXT
#undef MANZANA_MONEY
    qint64 age() const { return ValueForm::integer(this->m_body.Age); }

    // The attributes are deep copies, so they stay valid after this answer is destroyed or
    // assigned anew.
    QVector<ExtendedAttribute<>> extendedAttributes() const
    {
        return recordsFrom<ExtendedAttribute<>>(this->m_body.ExtendedAttribute);
    }

    void print() const override;
};

// Full specialisations must be declared before their first use, or another source file could
// instantiate the general print() instead.
template <>
void BalanceResponse<mz__BalanceResponseBase>::print() const;
template <>
void BalanceResponse<mz__ChequeResponseBase>::print() const;

} // namespace manzana
