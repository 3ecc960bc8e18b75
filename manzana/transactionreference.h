#pragma once

#include "manzana/baseobject.h"

namespace manzana {

// Reference to an earlier transaction by its TransactionID.
template <typename T = mz__TransactionReference_USCOREType>
class TransactionReference : public BaseObject<T>
{
public:
    using BaseObject<T>::BaseObject;
    TransactionReference() = default;
    explicit TransactionReference(quint64 id) { setTransactionId(id); }

    quint64 transactionId() const { return quint64(ValueForm::integer(this->m_body.TransactionID)); }
    void setTransactionId(quint64 id) { ValueForm::setText(this->m_body.TransactionID, QString::number(id)); }
};

} // namespace manzana
