/*
 * Converts one payment to and from a BSON object or a payment XML element by passing the call on
 * to its nine fields in turn. Each field knows its own key and whether its present value is to be
 * written, so these methods hold only the list and order of fields. A new field has to be added to
 * all four transfer methods, or it is lost in one of the forms.
 */
#include "reportsystem/fields/docpaymententry.h"

#include "reportsystem/fields/recordio.h"

// Only the index is set here; the other fields start with their own defaults. Both read methods
// assign the index anew, so the 1 does not stand in for an index that a record lacks.
DocPaymentEntry::DocPaymentEntry()
    : m_index(1)
{
}

DocPaymentEntry::DocPaymentEntry(const QString &name, const CashCurrency &amount, int count, int index, int sectionId,
                                 const QString &paymentReference, const QString &customerReceipt,
                                 const QString &authCode, const QString &cardNumber)
    : m_name(name)
    , m_amount(amount)
    , m_count(count)
    , m_index(index)
    , m_sectionId(sectionId)
    , m_paymentReference(paymentReference)
    , m_customerReceipt(customerReceipt)
    , m_authCode(authCode)
    , m_cardNumber(cardNumber)
{
}

void DocPaymentEntry::appendToBson(bson_t *builder) const
{
    m_name.appendToBson(builder);
    m_amount.appendToBson(builder);
    m_count.appendToBson(builder);
    m_index.appendToBson(builder);
    m_sectionId.appendToBson(builder);
    m_paymentReference.appendToBson(builder);
    m_customerReceipt.appendToBson(builder);
    m_authCode.appendToBson(builder);
    m_cardNumber.appendToBson(builder);
}

// Finds keys by name, so their order in the object does not matter, and resets a field whose key
// is absent.
bool DocPaymentEntry::readFromBson(const bson_t *object)
{
    m_name.readBsonOrEmpty(object);
    m_amount.readBsonOrEmpty(object);
    m_count.readBsonOrEmpty(object);
    m_index.readBsonOrEmpty(object);
    m_sectionId.readBsonOrEmpty(object);
    m_paymentReference.readBsonOrEmpty(object);
    m_customerReceipt.readBsonOrEmpty(object);
    m_authCode.readBsonOrEmpty(object);
    m_cardNumber.readBsonOrEmpty(object);
    return true;
}

void DocPaymentEntry::writeXml(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QString(), QStringLiteral("payment"));
    m_name.writeXmlAttributeWhenSet(writer);
    m_amount.writeXmlAttributeWhenSet(writer);
    m_count.writeXmlAttributeWhenSet(writer);
    m_index.writeXmlAttributeWhenSet(writer);
    m_sectionId.writeXmlAttributeWhenSet(writer);
    m_paymentReference.writeXmlAttributeWhenSet(writer);
    m_customerReceipt.writeXmlAttributeWhenSet(writer);
    m_authCode.writeXmlAttributeWhenSet(writer);
    m_cardNumber.writeXmlAttributeWhenSet(writer);
    writer.writeEndElement();
}

void DocPaymentEntry::readXml(QXmlStreamReader &reader)
{
    m_name.readXmlAttribute(reader);
    m_amount.readXmlAttribute(reader);
    m_count.readXmlAttribute(reader);
    m_index.readXmlAttribute(reader);
    m_sectionId.readXmlAttribute(reader);
    m_paymentReference.readXmlAttribute(reader);
    m_customerReceipt.readXmlAttribute(reader);
    m_authCode.readXmlAttribute(reader);
    m_cardNumber.readXmlAttribute(reader);
    // The attributes belong to the start element and are gone once the reader moves on, so this
    // stays last.
    ReportSystem::skipElement(reader);
}
