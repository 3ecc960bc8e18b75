#pragma once

#include "reportsystem/fields/reportsystemelements.h"

// The Loymax transactions of a receipt (XML element and BSON object "loymax").
class ReceiptLoymax
{
public:
    // Transaction 0 (none) is kept as the empty text.
    void setPaymentTransactionId(quint64 id);
    void setDiscountTransactionId(quint64 id);
    QString paymentTransactionId() const { return m_payment.value(); }
    QString discountTransactionId() const { return m_discount.value(); }
    bool isEmpty() const { return m_payment.isEmpty() && m_discount.isEmpty(); }

    virtual void appendToBson(bson_t *builder) const;
    void readFromBson(const bson_t *object);
    // Nothing while both ids are empty.
    void writeXml(QXmlStreamWriter &writer) const;
    void readXml(QXmlStreamReader &reader);

private:
    ReportSystem::LoymaxPaymentTransactionId m_payment;
    ReportSystem::LoymaxDiscountTransactionId m_discount;
};
