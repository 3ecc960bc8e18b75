/*
 * Keeps payments in the order they arrive and stores them as one named list, an XML element or a
 * BSON array, whose name comes from the constructor. Both writers leave out an empty list. Both
 * readers add to the entries already held instead of replacing them, so reading three payments
 * into a list of two gives five.
 */
#include "reportsystem/fields/docpaymentlist.h"

#include "reportsystem/fields/recordio.h"

DocPaymentList::DocPaymentList(const QString &name)
    : m_name(name)
{
}

void DocPaymentList::addPayment(const QString &name, const CashCurrency &amount, int count, int index, int sectionId,
                                const QString &paymentReference, const QString &customerReceipt,
                                const QString &authCode, const QString &cardNumber)
{
    m_entries.append(DocPaymentEntry(name, amount, count, index, sectionId, paymentReference, customerReceipt, authCode,
                                     cardNumber));
}

QString DocPaymentList::nameAt(int i) const
{
    return valid(i) ? m_entries.at(i).name() : QString();
}

CashCurrency DocPaymentList::amountAt(int i) const
{
    return valid(i) ? m_entries.at(i).amount() : CashCurrency();
}

int DocPaymentList::indexAt(int i) const
{
    return valid(i) ? m_entries.at(i).index() : 0;
}

void DocPaymentList::writeXml(QXmlStreamWriter &writer) const
{
    if (m_entries.isEmpty())
        return;
    writer.writeStartElement(QString(), m_name);
    for (const DocPaymentEntry &entry : m_entries)
        entry.writeXml(writer);
    writer.writeEndElement();
}

void DocPaymentList::readXml(QXmlStreamReader &reader)
{
    ReportSystem::readChildElementsNamed(reader, QStringLiteral("payment"), [this](QXmlStreamReader &child) {
        DocPaymentEntry entry;
        entry.readXml(child);
        m_entries.append(entry);
    });
}

void DocPaymentList::appendToBson(bson_t *builder) const
{
    if (m_entries.isEmpty())
        return;
    // The named local keeps the bytes behind constData alive for the whole call.
    const QByteArray key = m_name.toLocal8Bit();
    // Array element i is filled from entry i, so the order of the payments carries over.
    ReportSystem::appendObjectArray(builder, key.constData(), m_entries.size(),
                                    [this](bson_t *element, int i) { m_entries.at(i).appendToBson(element); });
}

bool DocPaymentList::readFromBson(const bson_t *object)
{
    const QByteArray key = m_name.toLocal8Bit();
    ReportSystem::forEachArrayObject(object, key.constData(), [this](const bson_t *element) {
        DocPaymentEntry entry;
        entry.readFromBson(element);
        m_entries.append(entry);
    });
    // Also true when the key is absent, so a caller cannot tell that case from an empty array.
    return true;
}
