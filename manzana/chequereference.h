/*
 * Keeps the identity of an earlier cheque in optional elements and converts them through
 * ValueForm. In a data stream there is no separate flag for a missing reference: write() stores
 * null values for absent elements, and readInto() reports a record made of nulls alone as absent.
 * This relies on QDataStream keeping null and empty strings apart.
 */
#pragma once

#include "manzana/baseobject.h"

namespace manzana {

// Reference to an earlier cheque: its point of sale, Number and DateTime.
template <typename T = mz__ChequeReference_USCOREType>
class ChequeReference : public BaseObject<T>
{
public:
    using BaseObject<T>::BaseObject;
    ChequeReference() = default;

    QString organization() const { return ValueForm::text(this->m_body.Organization); }
    void setOrganization(const QString &v) { ValueForm::setText(this->m_body.Organization, v); }
    QString businessUnit() const { return ValueForm::text(this->m_body.BusinessUnit); }
    void setBusinessUnit(const QString &v) { ValueForm::setText(this->m_body.BusinessUnit, v); }
    QString pos() const { return ValueForm::text(this->m_body.POS); }
    void setPos(const QString &v) { ValueForm::setText(this->m_body.POS, v); }
    QString number() const { return ValueForm::text(this->m_body.Number); }
    void setNumber(const QString &v) { ValueForm::setText(this->m_body.Number, v); }
    QDateTime dateTime() const { return ValueForm::dateTime(ValueForm::text(this->m_body.DateTime)); }
    void setDateTime(const QDateTime &v) { ValueForm::setText(this->m_body.DateTime, ValueForm::dateTimeText(v)); }

    // Tests whether the elements are present, not what they contain, so a reference with one empty
    // but present text is not null.
    bool isNull() const
    {
        return !this->m_body.Organization && !this->m_body.BusinessUnit && !this->m_body.POS
            && !this->m_body.Number && !this->m_body.DateTime;
    }

    // The five values have no count or marker, so their order must match readInto(). An absent
    // date is written as a null QDateTime without parsing any text.
    void write(QDataStream &out) const
    {
        out << ValueForm::text(this->m_body.Organization) << ValueForm::text(this->m_body.BusinessUnit)
            << ValueForm::text(this->m_body.POS) << ValueForm::text(this->m_body.Number)
            << (this->m_body.DateTime ? dateTime() : QDateTime());
    }
    // Null texts and a null date-time stand for an absent reference.
    static bool readInto(QDataStream &in, ChequeReference &reference)
    {
        QString o, b, p, n;
        QDateTime d;
        in >> o >> b >> p >> n >> d;
        // Cleared before the test, so a caller who gets false is left with an empty reference and
        // not the previous one.
        reference = ChequeReference();
        // A single non-null value is enough to make a reference: a number alone gives true, even
        // with no date.
        if (o.isNull() && b.isNull() && p.isNull() && n.isNull() && d.isNull())
            return false;
        reference.setOrganization(o);
        reference.setBusinessUnit(b);
        reference.setPos(p);
        reference.setNumber(n);
        // Skipping a null date leaves the element absent, so isNull() and a later write() still
        // see no date.
        if (!d.isNull())
            reference.setDateTime(d);
        return true;
    }
};

} // namespace manzana
