/*
 * Stores a shift report in XML and BSON and restores it, with the same layout in both: the common
 * document part, a "report" object with the totals and two payment lists, and an optional
 * "salesinfo" list. The setters and add methods fill a new document, while readXml or fromBSON
 * fills one from stored data. The base class handles the common part and DocSalesInfoItem handles
 * a single sale. Reading appends to the sales list, so it needs a fresh document.
 */
#include "reportsystem/reportdocument.h"

#include "reportsystem/fields/recordio.h"

using namespace ReportSystem;

// The arguments come as code, sum, quantity, while the initialisers follow the order in which the
// fields are declared.
DocSalesInfoItem::DocSalesInfoItem(const QString &keyCode, const CashCurrency &sum, const CashQuantity &quantity)
    : m_keyCode(keyCode)
    , m_qty(quantity)
    , m_sum(sum)
{
}

void DocSalesInfoItem::appendToBson(bson_t *builder) const
{
    m_keyCode.appendToBson(builder);
    m_sum.appendToBson(builder);
    m_qty.appendToBson(builder);
}

void DocSalesInfoItem::readFromBson(const bson_t *object)
{
    m_keyCode.readBsonOrEmpty(object);
    m_sum.readBsonOrEmpty(object);
    m_qty.readBsonOrEmpty(object);
}

void DocSalesInfoItem::writeXml(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QString(), QStringLiteral("sale"));
    m_keyCode.writeXmlAttributeWhenSet(writer);
    m_sum.writeXmlAttributeWhenSet(writer);
    m_qty.writeXmlAttributeWhenSet(writer);
    writer.writeEndElement();
}

void DocSalesInfoItem::readXml(QXmlStreamReader &reader)
{
    m_keyCode.readXmlAttribute(reader);
    m_sum.readXmlAttribute(reader);
    m_qty.readXmlAttribute(reader);
    // Has to come after the attributes, which are lost once the reader leaves the sale start tag.
    skipElement(reader);
}

// A report has no parameters for the two base arguments between totalDocNumber and type, so it
// passes 0 and an empty text.
ReportDocument::ReportDocument(const QString &shiftId, int cashNumber, int documentNumber, int totalDocNumber,
                               int type, const QString &cashRegister, const QDateTime &timeStamp,
                               const QString &version)
    : BaseDocument(shiftId, cashNumber, documentNumber, totalDocNumber, 0, QString(), type, cashRegister, timeStamp,
                   version)
{
}

ReportDocument::ReportDocument() = default;

void ReportDocument::addSalesPayment(const QString &name, const CashCurrency &amount, int count, int index,
                                     int sectionId)
{
    // A report's payment has just a name, an amount, a count, an index and a section; the four
    // further texts of the list stay empty.
    m_salesPayments.addPayment(name, amount, count, index, sectionId, QString(), QString(), QString(), QString());
}

void ReportDocument::addRefundPayment(const QString &name, const CashCurrency &amount, int count, int index,
                                      int sectionId)
{
    m_refundPayments.addPayment(name, amount, count, index, sectionId, QString(), QString(), QString(), QString());
}

void ReportDocument::addSalesInfo(const QString &goodsCode, const CashCurrency &sum, const CashQuantity &quantity)
{
    // Sales are not merged by code: two calls with the code "7" give two entries.
    m_salesInfo.append(DocSalesInfoItem(goodsCode, sum, quantity));
}

void ReportDocument::writeXml(QXmlStreamWriter &writer) const
{
    writeCommonXml(writer);
    writer.writeStartElement(QString(), QStringLiteral("report"));
    m_reportNumber.writeXmlAttributeWhenSet(writer);
    m_discountTotal.writeXmlAttributeWhenSet(writer);
    m_changeRound.writeXmlAttributeWhenSet(writer);
    m_salesTotal.writeXmlAttributeWhenSet(writer);
    m_refundTotal.writeXmlAttributeWhenSet(writer);
    m_salesNumber.writeXmlAttributeWhenSet(writer);
    m_refundsNumber.writeXmlAttributeWhenSet(writer);
    // The lists are child elements, so they follow the last attribute: QXmlStreamWriter takes
    // attributes only directly after a start element.
    m_salesPayments.writeXml(writer);
    m_refundPayments.writeXml(writer);
    writer.writeEndElement();
    if (!m_salesInfo.isEmpty()) {
        writer.writeStartElement(QString(), QStringLiteral("salesinfo"));
        for (const DocSalesInfoItem &sale : m_salesInfo)
            sale.writeXml(writer);
        writer.writeEndElement();
    }
    // Closes the document element that writeCommonXml left open, which is why report and salesinfo
    // are nested in it.
    writer.writeEndElement();
}

// Takes the attributes first, while the reader is on the report start tag, then goes through the
// children. A child is matched by the name its payment list was built with, so the two lists may
// come in either order.
void ReportDocument::readReportXml(QXmlStreamReader &reader)
{
    m_reportNumber.readXmlAttribute(reader);
    m_discountTotal.readXmlAttribute(reader);
    m_changeRound.readXmlAttribute(reader);
    m_salesTotal.readXmlAttribute(reader);
    m_refundTotal.readXmlAttribute(reader);
    m_salesNumber.readXmlAttribute(reader);
    m_refundsNumber.readXmlAttribute(reader);
    readChildElements(reader, [this](QXmlStreamReader &child) {
        if (child.name() == m_salesPayments.listName())
            m_salesPayments.readXml(child);
        else if (child.name() == m_refundPayments.listName())
            m_refundPayments.readXml(child);
        else
            skipElement(child);
    });
}

bool ReportDocument::readXml(QXmlStreamReader &reader)
{
    readDocXml(reader, [this](QXmlStreamReader &child) {
        if (child.name() == QLatin1String("report")) {
            readReportXml(child);
        } else if (child.name() == QLatin1String("salesinfo")) {
            readChildElementsNamed(child, QStringLiteral("sale"), [this](QXmlStreamReader &entry) {
                DocSalesInfoItem sale;
                sale.readXml(entry);
                m_salesInfo.append(sale);
            });
        } else {
            // An element with another name is passed over, so a document with additional parts can
            // still be read.
            skipElement(child);
        }
    });
    // A missing report or salesinfo is no failure; the fields concerned keep what they held.
    return true;
}

void ReportDocument::toBSON(bson_t *builder) const
{
    writeCommonBson(builder);
    // The fields go to the nested builder given to the callback. Written to builder instead, they
    // would land beside the report object, where fromBSON does not look for them.
    appendObject(builder, "report", [this](bson_t *report) {
        m_reportNumber.appendToBson(report);
        m_discountTotal.appendToBson(report);
        m_changeRound.appendToBson(report);
        m_salesTotal.appendToBson(report);
        m_refundTotal.appendToBson(report);
        m_salesNumber.appendToBson(report);
        m_refundsNumber.appendToBson(report);
        m_salesPayments.appendToBson(report);
        m_refundPayments.appendToBson(report);
    });
    if (!m_salesInfo.isEmpty())
        appendObjectArray(builder, "salesinfo", m_salesInfo.size(),
                          [this](bson_t *element, int i) { m_salesInfo.at(i).appendToBson(element); });
}

bool ReportDocument::fromBSON(const bson_t *object)
{
    readCommonBson(object);
    bson_t report;
    // Without a report object the totals and payment lists are left as they are, and the sales are
    // still read.
    if (childObject(object, "report", &report)) {
        m_reportNumber.readBsonOrEmpty(&report);
        m_discountTotal.readBsonOrEmpty(&report);
        m_changeRound.readBsonOrEmpty(&report);
        m_salesTotal.readBsonOrEmpty(&report);
        m_refundTotal.readBsonOrEmpty(&report);
        m_salesNumber.readBsonOrEmpty(&report);
        m_refundsNumber.readBsonOrEmpty(&report);
        m_salesPayments.readFromBson(&report);
        m_refundPayments.readFromBson(&report);
    }
    forEachArrayObject(object, "salesinfo", [this](const bson_t *element) {
        DocSalesInfoItem sale;
        sale.readFromBson(element);
        m_salesInfo.append(sale);
    });
    return true;
}
