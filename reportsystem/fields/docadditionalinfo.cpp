/*
 * Moves one message text or coupon record between memory, BSON and XML, with the same five fields
 * handled in the same order by all four transfer methods. The full constructor ties each field to
 * its name, and that name serves as BSON key and XML attribute alike, so renaming one there
 * changes both stored forms. Either read replaces all five values.
 */
#include "reportsystem/fields/docadditionalinfo.h"

#include "reportsystem/fields/recordio.h"

DocAdditionalInfo::DocAdditionalInfo()
    : DocAdditionalInfo(CashCurrency(), QString(), QString(), QString(), 0)
{
}

DocAdditionalInfo::DocAdditionalInfo(const CashCurrency &receiptTotal, const QString &condition,
                                     const QString &screenText, const QString &chequeText, int couponCount)
    : m_receiptTotal(QStringLiteral("receiptTotal"), receiptTotal)
    , m_condition(QStringLiteral("condition"), condition)
    , m_screenText(QStringLiteral("screenText"), screenText)
    , m_chequeText(QStringLiteral("chequeText"), chequeText)
    , m_couponCount(QStringLiteral("couponCount"), couponCount)
{
}

// Puts its keys straight into the builder it is given and opens no sub-document, unlike writeXml,
// which writes an element of its own.
void DocAdditionalInfo::appendToBson(bson_t *builder) const
{
    m_receiptTotal.appendToBson(builder);
    m_condition.appendToBson(builder);
    m_screenText.appendToBson(builder);
    m_chequeText.appendToBson(builder);
    m_couponCount.appendToBson(builder);
}

bool DocAdditionalInfo::readFromBson(const bson_t *object)
{
    m_receiptTotal.readBsonOrEmpty(object);
    m_condition.readBsonOrEmpty(object);
    m_screenText.readBsonOrEmpty(object);
    m_chequeText.readBsonOrEmpty(object);
    m_couponCount.readBsonOrEmpty(object);
    return true;
}

void DocAdditionalInfo::writeXml(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QString(), QStringLiteral("additionalInfo"));
    m_receiptTotal.writeXmlAttributeWhenSet(writer);
    m_condition.writeXmlAttributeWhenSet(writer);
    m_screenText.writeXmlAttributeWhenSet(writer);
    m_chequeText.writeXmlAttributeWhenSet(writer);
    m_couponCount.writeXmlAttributeWhenSet(writer);
    writer.writeEndElement();
}

void DocAdditionalInfo::readXml(QXmlStreamReader &reader)
{
    m_receiptTotal.readXmlAttribute(reader);
    m_condition.readXmlAttribute(reader);
    m_screenText.readXmlAttribute(reader);
    m_chequeText.readXmlAttribute(reader);
    m_couponCount.readXmlAttribute(reader);
    // Attributes can be read only while the reader stands on the start element, so moving on comes
    // last.
    ReportSystem::skipElement(reader);
}
