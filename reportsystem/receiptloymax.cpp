/*
 * Keeps two transaction ids of a receipt as text fields and carries them to and from BSON and XML.
 * A number given to a setter becomes text, and the same two fields are then written or read in
 * either format.
 */
#include "reportsystem/receiptloymax.h"

#include "reportsystem/fields/recordio.h"

namespace {
QString transactionText(quint64 id)
{
    return id == 0 ? QString() : QString::number(id);
}
} // namespace

void ReceiptLoymax::setPaymentTransactionId(quint64 id)
{
    m_payment.setValue(transactionText(id));
}

void ReceiptLoymax::setDiscountTransactionId(quint64 id)
{
    m_discount.setValue(transactionText(id));
}

void ReceiptLoymax::appendToBson(bson_t *builder) const
{
    m_payment.appendToBson(builder);
    m_discount.appendToBson(builder);
}

void ReceiptLoymax::readFromBson(const bson_t *object)
{
    m_payment.readBsonOrEmpty(object);
    m_discount.readBsonOrEmpty(object);
}

void ReceiptLoymax::writeXml(QXmlStreamWriter &writer) const
{
    if (isEmpty())
        return;
    writer.writeStartElement(QString(), QStringLiteral("loymax"));
    m_payment.writeXmlAttributeWhenSet(writer);
    m_discount.writeXmlAttributeWhenSet(writer);
    writer.writeEndElement();
}

void ReceiptLoymax::readXml(QXmlStreamReader &reader)
{
    m_payment.readXmlAttribute(reader);
    m_discount.readXmlAttribute(reader);
    // Attributes can be read only while the reader stands on the start tag, so the element is
    // skipped last.
    ReportSystem::skipElement(reader);
}
