/*
 * Builds a service-payment record and moves it between memory, BSON and XML. Each conversion runs
 * through the same twelve field elements, and each element supplies its own key, so the functions
 * here decide only which fields take part and in what order. A new field therefore has to be added
 * to all four conversion functions, or it is lost in one of the forms.
 */
#include "reportsystem/fields/receiptservice.h"

#include "reportsystem/fields/recordio.h"

// Each element starts from its own default argument: a null time, 0 for the ids and null texts.
ReceiptService::ReceiptService() = default;

// The two ids are neighbouring ints and the last seven parameters are all QString, so swapped
// arguments compile without a message. Check the order at each call.
ReceiptService::ReceiptService(const QDateTime &time, const CashCurrency &sum, const QString &providerName,
                               int terminalId, int sectionId, const QString &operationId, const QString &serviceId,
                               const QString &serviceName, const QString &categoryId, const QString &categoryName,
                               const QString &account, const QString &name)
    : m_timeStamp(time)
    , m_sum(sum)
    , m_providerName(providerName)
    , m_terminalId(terminalId)
    , m_sectionId(sectionId)
    , m_operationId(operationId)
    , m_serviceId(serviceId)
    , m_serviceName(serviceName)
    , m_categoryId(categoryId)
    , m_categoryName(categoryName)
    , m_account(account)
    , m_name(name)
{
}

// Appends to an object that the caller has begun and must end; the keys appear in the order of
// these calls.
void ReceiptService::appendToBson(bson_t *builder) const
{
    m_timeStamp.appendToBson(builder);
    m_sum.appendToBson(builder);
    m_providerName.appendToBson(builder);
    m_terminalId.appendToBson(builder);
    m_sectionId.appendToBson(builder);
    m_operationId.appendToBson(builder);
    m_serviceId.appendToBson(builder);
    m_serviceName.appendToBson(builder);
    m_categoryId.appendToBson(builder);
    m_categoryName.appendToBson(builder);
    m_account.appendToBson(builder);
    m_name.appendToBson(builder);
}

// The result is always true, so it does not tell a caller whether keys were absent.
bool ReceiptService::readFromBson(const bson_t *object)
{
    m_timeStamp.readBsonOrEmpty(object);
    m_sum.readBsonOrEmpty(object);
    m_providerName.readBsonOrEmpty(object);
    m_terminalId.readBsonOrEmpty(object);
    m_sectionId.readBsonOrEmpty(object);
    m_operationId.readBsonOrEmpty(object);
    m_serviceId.readBsonOrEmpty(object);
    m_serviceName.readBsonOrEmpty(object);
    m_categoryId.readBsonOrEmpty(object);
    m_categoryName.readBsonOrEmpty(object);
    m_account.readBsonOrEmpty(object);
    m_name.readBsonOrEmpty(object);
    return true;
}

void ReceiptService::writeXml(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QString(), QStringLiteral("service"));
    // All fields are attributes of the one element, so they must follow writeStartElement before
    // any content is written.
    m_timeStamp.writeXmlAttributeWhenSet(writer);
    m_sum.writeXmlAttributeWhenSet(writer);
    m_providerName.writeXmlAttributeWhenSet(writer);
    m_terminalId.writeXmlAttributeWhenSet(writer);
    m_sectionId.writeXmlAttributeWhenSet(writer);
    m_operationId.writeXmlAttributeWhenSet(writer);
    m_serviceId.writeXmlAttributeWhenSet(writer);
    m_serviceName.writeXmlAttributeWhenSet(writer);
    m_categoryId.writeXmlAttributeWhenSet(writer);
    m_categoryName.writeXmlAttributeWhenSet(writer);
    m_account.writeXmlAttributeWhenSet(writer);
    m_name.writeXmlAttributeWhenSet(writer);
    writer.writeEndElement();
}

void ReceiptService::readXml(QXmlStreamReader &reader)
{
    m_timeStamp.readXmlAttribute(reader);
    m_sum.readXmlAttribute(reader);
    m_providerName.readXmlAttribute(reader);
    m_terminalId.readXmlAttribute(reader);
    m_sectionId.readXmlAttribute(reader);
    m_operationId.readXmlAttribute(reader);
    m_serviceId.readXmlAttribute(reader);
    m_serviceName.readXmlAttribute(reader);
    m_categoryId.readXmlAttribute(reader);
    m_categoryName.readXmlAttribute(reader);
    m_account.readXmlAttribute(reader);
    m_name.readXmlAttribute(reader);
    // Comes last because the attributes are available only on the start tag; it leaves the reader
    // on the matching end tag, where the parent's loop expects it.
    ReportSystem::skipElement(reader);
}
