/*
 * Converts the part shared by the document kinds to XML and BSON and back, and derives the printed
 * id and the receipt's type text from it. A kind's writer calls writeCommonXml or writeCommonBson
 * first and then appends its own children to the same element or object. On the way back
 * readDocXml walks the whole XML element and hands unknown children to the kind, while
 * readCommonBson takes the shared fields, users included, and leaves the rest of the object to the
 * kind. The same elements are listed in four methods, so a new one has to be added to each list or
 * it is lost on that path.
 */
#include "reportsystem/basedocument.h"

#include "core/identifiers.h"
#include "reportsystem/fields/recordio.h"

#include <QCoreApplication>
#include <QRegExp>

// An empty guidText makes a new guid, with a pattern matching braces passed along; a given text is
// kept as it is. fiscalDocNum and fiscalDocumentNumber are two separate elements: the parameter
// fills the second, the first starts at 0 until setFiscalDocNum. In the initialiser of
// fiscalDocumentNumber the name in the brackets is the parameter, which hides the member.
BaseDocument::BaseDocument(const QString &shiftId, int cashNumber, int documentNumber, int totalDocNumber,
                           int fiscalDocumentNumber, const QString &guidText, int documentType,
                           const QString &cashRegister, const QDateTime &timeStamp, const QString &version)
    : type(documentType)
    , guid(guidText.isEmpty() ? misc::createUuidString(QRegExp(QStringLiteral("[{}]")), false) : guidText)
    , cash(cashNumber)
    , shift(shiftId)
    , docNumber(documentNumber)
    , fiscalDocNum(0)
    , ecr(cashRegister)
    , totalDocNum(totalDocNumber)
    , fiscalDocumentNumber(fiscalDocumentNumber)
    , ts(timeStamp)
    , ver(version)
{
}

// No guid is made here, unlike in the other constructor; a document read back takes its guid from
// the stored form.
BaseDocument::BaseDocument()
    : docNumber(1)
    , fiscalDocNum(1)
    , totalDocNum(1)
{
}

BaseDocument::~BaseDocument() = default;

void BaseDocument::addUser(const QString &name, const QString &category, int time, bool shiftCashier)
{
    m_users.addUser(name, category, time, shiftCashier);
}

void BaseDocument::addUserWithVoid(const QString &name, const QString &category, bool isCancelled, int time,
                                   bool shiftCashier)
{
    m_users.addUserWithVoid(name, category, isCancelled, time, shiftCashier);
}

QString BaseDocument::documentId() const
{
    // Shift "240305", cash 7 and document 123 give "240305070123". A short shift id is filled with
    // zeros on the right and a long one cut, and the remainders keep the width fixed: cash 107
    // also gives "07" and document 12345 gives "2345". The id is therefore not unique across such
    // numbers.
    return QStringLiteral("%1%2%3")
        .arg(shift.value().leftJustified(6, QLatin1Char('0'), true))
        .arg(cash.value() % 100, 2, 10, QLatin1Char('0'))
        .arg(docNumber.value() % 10000, 4, 10, QLatin1Char('0'));
}

QString BaseDocument::toXmlString() const
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(false);
    // The call is virtual, so the text is the derived kind's complete element, closing tag
    // included.
    writeXml(writer);
    return text;
}

void BaseDocument::skipElement(QXmlStreamReader &reader)
{
    ReportSystem::skipElement(reader);
}

void BaseDocument::writeCommonXml(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QString(), QStringLiteral("doc"));
    type.writeXmlAttributeWhenSet(writer);
    shift.writeXmlAttributeWhenSet(writer);
    cash.writeXmlAttributeWhenSet(writer);
    guid.writeXmlAttributeWhenSet(writer);
    docNumber.writeXmlAttributeWhenSet(writer);
    fiscalDocNum.writeXmlAttributeWhenSet(writer);
    ecr.writeXmlAttributeWhenSet(writer);
    totalDocNum.writeXmlAttributeWhenSet(writer);
    fiscalDocumentNumber.writeXmlAttributeWhenSet(writer);
    missedTotalDocNum.writeXmlAttributeWhenSet(writer);
    cancelled.writeXmlAttributeWhenSet(writer);
    cashCancelled.writeXmlAttributeWhenSet(writer);
    ref.writeXmlAttributeWhenSet(writer);
    format.writeXmlAttributeWhenSet(writer);
    ts.writeXmlAttributeWhenSet(writer);
    ver.writeXmlAttributeWhenSet(writer);
    manzanaUserStatus.writeXmlAttributeWhenSet(writer);
    cardHash.writeXmlAttributeWhenSet(writer);
    correction.writeXmlAttributeWhenSet(writer);
    // Has to follow the attributes: the stream writer accepts an attribute only directly after the
    // start tag, before child content.
    m_users.writeXml(writer);
}

// Must run while the reader still stands on the start element, because the attributes are gone
// once it moves on. The users are child elements and are therefore read in readDocXml.
void BaseDocument::readCommonXml(QXmlStreamReader &reader)
{
    type.readXmlAttribute(reader);
    shift.readXmlAttribute(reader);
    cash.readXmlAttribute(reader);
    guid.readXmlAttribute(reader);
    docNumber.readXmlAttribute(reader);
    fiscalDocNum.readXmlAttribute(reader);
    ecr.readXmlAttribute(reader);
    totalDocNum.readXmlAttribute(reader);
    fiscalDocumentNumber.readXmlAttribute(reader);
    missedTotalDocNum.readXmlAttribute(reader);
    cancelled.readXmlAttribute(reader);
    cashCancelled.readXmlAttribute(reader);
    ref.readXmlAttribute(reader);
    format.readXmlAttribute(reader);
    ts.readXmlAttribute(reader);
    ver.readXmlAttribute(reader);
    manzanaUserStatus.readXmlAttribute(reader);
    cardHash.readXmlAttribute(reader);
    correction.readXmlAttribute(reader);
}

// Adds the fields straight to the caller's object without a nested "doc", so the kind's own keys
// share one level with these.
void BaseDocument::writeCommonBson(bson_t *builder) const
{
    type.appendToBson(builder);
    shift.appendToBson(builder);
    cash.appendToBson(builder);
    guid.appendToBson(builder);
    docNumber.appendToBson(builder);
    fiscalDocNum.appendToBson(builder);
    ecr.appendToBson(builder);
    totalDocNum.appendToBson(builder);
    fiscalDocumentNumber.appendToBson(builder);
    missedTotalDocNum.appendToBson(builder);
    cancelled.appendToBson(builder);
    cashCancelled.appendToBson(builder);
    ref.appendToBson(builder);
    format.appendToBson(builder);
    ts.appendToBson(builder);
    ver.appendToBson(builder);
    manzanaUserStatus.appendToBson(builder);
    cardHash.appendToBson(builder);
    correction.appendToBson(builder);
    m_users.appendToBson(builder);
}

bool BaseDocument::readCommonBson(const bson_t *object)
{
    type.readBsonOrEmpty(object);
    shift.readBsonOrEmpty(object);
    cash.readBsonOrEmpty(object);
    guid.readBsonOrEmpty(object);
    docNumber.readBsonOrEmpty(object);
    fiscalDocNum.readBsonOrEmpty(object);
    ecr.readBsonOrEmpty(object);
    totalDocNum.readBsonOrEmpty(object);
    fiscalDocumentNumber.readBsonOrEmpty(object);
    missedTotalDocNum.readBsonOrEmpty(object);
    cancelled.readBsonOrEmpty(object);
    cashCancelled.readBsonOrEmpty(object);
    ref.readBsonOrEmpty(object);
    format.readBsonOrEmpty(object);
    ts.readBsonOrEmpty(object);
    ver.readBsonOrEmpty(object);
    manzanaUserStatus.readBsonOrEmpty(object);
    cardHash.readBsonOrEmpty(object);
    correction.readBsonOrEmpty(object);
    m_users.readFromBson(object);
    // The result does not depend on what the object held; missing fields are not reported.
    return true;
}

void BaseDocument::readDocXml(QXmlStreamReader &reader, const std::function<void(QXmlStreamReader &)> &readChild)
{
    // Attributes first, since walking the children moves the reader off the start element. After
    // the end of "doc" the reader goes one token further, so a caller looping over documents has
    // to look at the current token before it advances again.
    readCommonXml(reader);
    ReportSystem::readChildElements(reader, [&](QXmlStreamReader &child) {
        if (child.name() == QLatin1String("users"))
            m_users.readXml(child);
        else
            readChild(child);
    });
    // Behind the end of "doc".
    if (!reader.atEnd())
        reader.readNext();
}

QString BaseDocument::receiptTypeText() const
{
    // Cancelled and correction receipts get the same text as ordinary ones, as only the type is
    // looked at.
    switch (type.value()) {
    case ReportSystem::DK_SALE:
        return QCoreApplication::translate("BaseDocument", "ПРОДАЖА");
    case ReportSystem::DK_REFUND:
        return QCoreApplication::translate("BaseDocument", "ВОЗВРАТ ПРОДАЖИ");
    default:
        return QString();
    }
}
