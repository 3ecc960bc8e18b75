/*
 * Adds one child, "operation" with the moved amount, to the shared document part in both stored
 * forms.
 */
#include "reportsystem/cashinoutdocument.h"

#include "reportsystem/fields/recordio.h"

// Passes 0 as fiscal document number and an empty guid, so the base class makes a new guid.
CashInOutDocument::CashInOutDocument(const QString &shiftId, int cashNumber, int documentNumber, int totalDocNumber,
                                     int type, const QString &cashRegister, const QDateTime &timeStamp,
                                     const QString &version)
    : BaseDocument(shiftId, cashNumber, documentNumber, totalDocNumber, 0, QString(), type, cashRegister, timeStamp,
                   version)
{
}

CashInOutDocument::CashInOutDocument() = default;

void CashInOutDocument::writeXml(QXmlStreamWriter &writer) const
{
    writeCommonXml(writer);
    writer.writeStartElement(QString(), QStringLiteral("operation"));
    m_amount.writeXmlAttribute(writer);
    writer.writeEndElement();
    // Closes the "doc" that writeCommonXml left open.
    writer.writeEndElement();
}

bool CashInOutDocument::readXml(QXmlStreamReader &reader)
{
    readDocXml(reader, [this](QXmlStreamReader &child) {
        if (child.name() == QLatin1String("operation"))
            m_amount.readXmlAttribute(child);
        // Runs for "operation" too: reading its attribute leaves the reader on the start element,
        // and readDocXml expects it on the end element.
        ReportSystem::skipElement(child);
    });
    return true;
}

void CashInOutDocument::toBSON(bson_t *builder) const
{
    writeCommonBson(builder);
    // A movement of 0 has no "operation" here, unlike the XML form.
    if (!m_amount.isEmpty())
        ReportSystem::appendObject(builder, "operation", [this](bson_t *operation) { m_amount.appendToBson(operation); });
}

bool CashInOutDocument::fromBSON(const bson_t *object)
{
    readCommonBson(object);
    bson_t operation;
    // Without "operation" the amount keeps its initial value, which fits toBSON leaving out a
    // movement of 0.
    if (ReportSystem::childObject(object, "operation", &operation))
        m_amount.readBsonOrEmpty(&operation);
    return true;
}
