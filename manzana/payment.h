#pragma once

#include "manzana/baseobject.h"

namespace manzana {

// One Payment of a cheque.
template <typename T = mz__Payment>
class Payment : public BaseObject<T>
{
public:
    using BaseObject<T>::BaseObject;
    Payment() = default;

    QString id() const { return ValueForm::text(this->m_body.ID); }
    void setId(const QString &v) { ValueForm::setText(this->m_body.ID, v); }
    CashCurrency value() const { return ValueForm::money(this->m_body.Value); }
    void setValue(const CashCurrency &v) { ValueForm::setText(this->m_body.Value, ValueForm::moneyText(v)); }

    void write(QDataStream &out) const { out << id() << qint32(value().value()); }
    void read(QDataStream &in)
    {
        QString i;
        qint32 v = 0;
        in >> i >> v;
        setId(i);
        setValue(CashCurrency(v));
    }
    static constexpr int minimumStreamBytes = 8;
};

} // namespace manzana
