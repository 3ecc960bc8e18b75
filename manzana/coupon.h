#pragma once

#include "manzana/baseobject.h"

namespace manzana {

// One coupon presented with a cheque, or its applicability in an answer.
template <typename T = mz__Coupon_USCOREType>
class Coupon : public BaseObject<T>
{
public:
    using BaseObject<T>::BaseObject;
    Coupon() = default;

    QString number() const { return ValueForm::text(this->m_body.Number); }
    void setNumber(const QString &v) { ValueForm::setText(this->m_body.Number, v); }
    QString emissionId() const { return ValueForm::text(this->m_body.EmissionID); }
    void setEmissionId(const QString &v) { ValueForm::setText(this->m_body.EmissionID, v); }
    QString typeId() const { return ValueForm::text(this->m_body.TypeID); }
    void setTypeId(const QString &v) { ValueForm::setText(this->m_body.TypeID, v); }
    QString applicabilityMessage() const { return ValueForm::text(this->m_body.ApplicabilityMessage); }
    void setApplicabilityMessage(const QString &v) { ValueForm::setText(this->m_body.ApplicabilityMessage, v); }
    QString applicabilityCode() const { return ValueForm::text(this->m_body.ApplicabilityCode); }
    void setApplicabilityCode(const QString &v) { ValueForm::setText(this->m_body.ApplicabilityCode, v); }

    void write(QDataStream &out) const
    {
        out << number() << emissionId() << typeId() << applicabilityMessage() << applicabilityCode();
    }
    void read(QDataStream &in)
    {
        QString n, e, t, m, c;
        in >> n >> e >> t >> m >> c;
        setNumber(n);
        setEmissionId(e);
        setTypeId(t);
        setApplicabilityMessage(m);
        setApplicabilityCode(c);
    }
    static constexpr int minimumStreamBytes = 20;
};

} // namespace manzana
