#include "reportsystem/basedocument.h"

#include <QXmlStreamWriter>

namespace {

QString fieldText(const QVariant &value)
{
    if (value.type() == QVariant::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.type() == QVariant::DateTime)
        return value.toDateTime().toString(Qt::ISODate);
    if (value.userType() == qMetaTypeId<CashCurrency>())
        return value.value<CashCurrency>().toString();
    return value.toString();
}

void writeAttributes(QXmlStreamWriter &xml, const DocRecord &record)
{
    for (const auto &field : record.fields())
        xml.writeAttribute(field.first, fieldText(field.second));
}

} // namespace

BaseDocument::BaseDocument(int typeCode, const QString &shiftId, int cashNumber, unsigned docNumber,
                           int fiscalDocNumber, const QString &factoryNumber, const QDateTime &time,
                           const QString &version)
    : m_typeCode(typeCode)
{
    m_header.set(QStringLiteral("shift"), shiftId);
    m_header.set(QStringLiteral("cash"), cashNumber);
    m_header.set(QStringLiteral("docnum"), docNumber);
    m_header.set(QStringLiteral("totaldocnum"), fiscalDocNumber);
    m_header.set(QStringLiteral("doctype"), typeCode);
    m_header.set(QStringLiteral("ecr"), factoryNumber);
    m_header.set(QStringLiteral("ts"), time);
    m_header.set(QStringLiteral("ver"), version);
}

BaseDocument::~BaseDocument() = default;

void BaseDocument::addUser(const QString &name, const QString &role, const QDateTime &time, bool shiftCashier)
{
    if (name.isEmpty() && role.isEmpty())
        return;
    DocumentUser user;
    user.set(QStringLiteral("name"), name);
    user.set(QStringLiteral("cat"), role);
    user.set(QStringLiteral("time"), time);
    user.set(QStringLiteral("sc"), shiftCashier);
    user.set(QStringLiteral("void"), false);
    m_users.append(user);
}

void BaseDocument::addEntry(const QString &list, const DocRecord &entry)
{
    m_entries.append(qMakePair(list, entry));
}

QList<DocRecord> BaseDocument::entries(const QString &list) const
{
    QList<DocRecord> found;
    for (const auto &entry : m_entries) {
        if (entry.first == list)
            found.append(entry.second);
    }
    return found;
}

QString BaseDocument::elementName() const
{
    return QStringLiteral("document");
}

QString BaseDocument::xmlText() const
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.writeStartElement(elementName());
    writeAttributes(xml, m_header);
    for (const DocumentUser &user : m_users) {
        xml.writeStartElement(QStringLiteral("user"));
        writeAttributes(xml, user);
        xml.writeEndElement();
    }
    for (const auto &entry : m_entries) {
        xml.writeStartElement(entry.first);
        writeAttributes(xml, entry.second);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return text;
}
