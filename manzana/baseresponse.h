/*
 * Converts the result fields common to the answers from the generated body on each call, leaving
 * the body unchanged.
 */
#pragma once

#include "manzana/baseobject.h"

namespace manzana {

// The header every answer shares.
template <typename T>
class BaseResponse : public BaseObject<T>
{
public:
    using BaseObject<T>::BaseObject;
    BaseResponse() = default;

    qint64 transactionId() const { return ValueForm::integer(this->m_body.TransactionID); }
    // The text form can keep leading zeros, which the number from transactionId() cannot carry.
    QString transactionIdText() const { return ValueForm::text(this->m_body.TransactionID); }
    QString requestId() const { return ValueForm::text(this->m_body.RequestID); }
    // The parsed time is converted to the desk's local time zone, unlike the request's dateTime(),
    // which is returned as parsed.
    QDateTime processed() const { return ValueForm::dateTime(ValueForm::text(this->m_body.Processed)).toLocalTime(); }
    qint64 returnCode() const { return ValueForm::integer(this->m_body.ReturnCode); }
    QString message() const { return ValueForm::text(this->m_body.Message); }
};

} // namespace manzana
