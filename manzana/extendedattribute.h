/*
 * Wraps a key and a value held in the body of a generated type and streams them as two strings,
 * key first.
 */
#pragma once

#include "manzana/baseobject.h"

namespace manzana {

// One Key and Value pair of a cheque, an item or a balance answer.
template <typename T = mz__ExtendedAttribute_USCOREType>
class ExtendedAttribute : public BaseObject<T>
{
public:
    using BaseObject<T>::BaseObject;
    // Has to be spelled out, as the two-argument constructor below suppresses the implicit one.
    ExtendedAttribute() = default;
    ExtendedAttribute(const QString &key, const QString &value) { setKey(key); setValue(value); }

    QString key() const { return ValueForm::text(this->m_body.Key); }
    void setKey(const QString &v) { ValueForm::setText(this->m_body.Key, v); }
    QString value() const { return ValueForm::text(this->m_body.Value); }
    void setValue(const QString &v) { ValueForm::setText(this->m_body.Value, v); }

    void write(QDataStream &out) const { out << key() << value(); }
    void read(QDataStream &in)
    {
        QString k, v;
        in >> k >> v;
        setKey(k);
        setValue(v);
    }
    // QDataStream puts a 4-byte length before each string, so two empty ones take 4 + 4 = 8 bytes.
    static constexpr int minimumStreamBytes = 8;
};

} // namespace manzana
