/*
 * Gives requests typed access to the header elements of a generated body. Plain fields go through
 * ValueForm, while the card and the two references are optional pointers owned by the body, null
 * when absent. Setting one frees the old element and stores a heap copy; clearing one frees it and
 * leaves null. Getters return copies, so a changed Card or reference takes effect only when it is
 * set back.
 */
#pragma once

#include "manzana/baseobject.h"
#include "manzana/card.h"
#include "manzana/chequereference.h"
#include "manzana/transactionreference.h"

namespace manzana {

// The header every request shares.
template <typename T>
class BaseRequest : public BaseObject<T>
{
public:
    using BaseObject<T>::BaseObject;
    BaseRequest() = default;

    // The base class depends on T, so m_body is found only through this->.
    QString requestId() const { return ValueForm::text(this->m_body.RequestID); }
    void setRequestId(const QString &v) { ValueForm::setText(this->m_body.RequestID, v); }
    QDateTime dateTime() const { return ValueForm::dateTime(ValueForm::text(this->m_body.DateTime)); }
    void setDateTime(const QDateTime &v) { ValueForm::setText(this->m_body.DateTime, ValueForm::dateTimeText(v)); }
    QString organization() const { return ValueForm::text(this->m_body.Organization); }
    void setOrganization(const QString &v) { ValueForm::setText(this->m_body.Organization, v); }
    QString businessUnit() const { return ValueForm::text(this->m_body.BusinessUnit); }
    void setBusinessUnit(const QString &v) { ValueForm::setText(this->m_body.BusinessUnit, v); }
    QString pos() const { return ValueForm::text(this->m_body.POS); }
    void setPos(const QString &v) { ValueForm::setText(this->m_body.POS, v); }

    // A missing card comes back as an empty Card, whose kind() is NoKind.
    Card<> card() const { return this->m_body.Card ? Card<>(*this->m_body.Card) : Card<>(); }
    void setCard(const Card<> &card) { replace(this->m_body.Card, card.body()); }
    // Ask this first where absence matters, because chequeReference() returns an empty record for
    // a missing element instead of failing.
    bool hasChequeReference() const { return this->m_body.ChequeReference != nullptr; }
    ChequeReference<> chequeReference() const
    {
        return this->m_body.ChequeReference ? ChequeReference<>(*this->m_body.ChequeReference) : ChequeReference<>();
    }
    void setChequeReference(const ChequeReference<> &r) { replace(this->m_body.ChequeReference, r.body()); }
    void clearChequeReference() { drop(this->m_body.ChequeReference); }
    bool hasTransactionReference() const { return this->m_body.TransactionReference != nullptr; }
    TransactionReference<> transactionReference() const
    {
        return this->m_body.TransactionReference ? TransactionReference<>(*this->m_body.TransactionReference)
                                                 : TransactionReference<>();
    }
    // The temporary reference lives until the end of the statement, long enough for replace() to
    // copy its body.
    void setTransactionReference(quint64 id) { replace(this->m_body.TransactionReference, TransactionReference<>(id).body()); }
    void clearTransactionReference() { drop(this->m_body.TransactionReference); }

protected:
    // The value must not be the element being replaced, nor part of it, since the old element is
    // freed before the copy is made.
    template <typename B>
    static void replace(B *&element, const B &value)
    {
        drop(element);
        // With both arguments null, gSOAP allocates the copy on the heap and no soap context
        // manages it, so the body has to release it.
        element = value.soap_dup(nullptr, nullptr);
    }
    template <typename B>
    static void drop(B *&element)
    {
        // soap_del() frees what the element holds and delete frees the element itself. The null
        // left behind marks it absent and makes a second drop() harmless.
        if (element) {
            element->soap_del();
            delete element;
        }
        element = nullptr;
    }
};

} // namespace manzana
