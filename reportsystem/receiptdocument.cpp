#include "reportsystem/receiptdocument.h"

#include "reportsystem/fields/recordio.h"

using namespace ReportSystem;

ReceiptDocument::ReceiptDocument(const QString &shiftId, int cashNumber, int documentNumber, int totalDocNumber,
                                 int fiscalDocumentNumber, const QString &guid, int type, const QString &cashRegister,
                                 const QDateTime &timeStamp, const QString &version)
    : BaseDocument(shiftId, cashNumber, documentNumber, totalDocNumber, fiscalDocumentNumber, guid, type, cashRegister,
                   timeStamp, version)
{
}

ReceiptDocument::ReceiptDocument() = default;

void ReceiptDocument::addPayment(const QString &name, const CashCurrency &amount, int index, const QString &reference,
                                 const QString &customerReceipt, const QString &authCode, const QString &card)
{
    m_payments.addPayment(name, amount, 0, index, 0, reference, customerReceipt, authCode, card);
}

void ReceiptDocument::addCards(const QStringList &cards)
{
    for (const QString &card : cards)
        addCard(card);
}

void ReceiptDocument::addCard(const QString &card)
{
    if (!card.isEmpty())
        m_cards.append(DocDiscountCardInfoItem(card));
}

void ReceiptDocument::addDiscountInfo(int cooperation, const QString &keyCode, const CashCurrency &amount,
                                      const CashQuantity &quantity, int index, bool entire, const QDateTime &time)
{
    m_discountInfo.addInfo(cooperation, DocDiscountInfoItem(keyCode, quantity, amount, index, entire, time));
}

void ReceiptDocument::addDiscountDescription(int type, int index, const QString &name, const QStringList &cards,
                                             const QList<DocAdditionalInfo> &additionalInfos)
{
    if (name.isEmpty() && cards.isEmpty())
        return;
    DiscountDescriptionItem description(type, index, name);
    if (!cards.isEmpty() && !cards.last().isEmpty())
        description.addCard(cards.last());
    description.setAdditionalInfos(additionalInfos);
    m_discountInfo.addDescription(description);
}

void ReceiptDocument::setManzanaCard(const QString &card)
{
    if (!card.isEmpty())
        m_manzanaCard.setValue(card);
}

void ReceiptDocument::writeXml(QXmlStreamWriter &writer) const
{
    writeCommonXml(writer);
    writeCardsXml(writer, m_cards);
    if (!m_items.isEmpty()) {
        writer.writeStartElement(QString(), QStringLiteral("items"));
        for (const DocReceiptItem &item : m_items)
            item.writeXml(writer);
        writer.writeEndElement();
    }
    if (!m_services.isEmpty()) {
        writer.writeStartElement(QString(), QStringLiteral("services"));
        for (const ReceiptService &service : m_services)
            service.writeXml(writer);
        writer.writeEndElement();
    }
    writer.writeStartElement(QString(), QStringLiteral("totals"));
    m_totals.subTotal.writeXmlAttributeWhenSet(writer);
    m_totals.discount.writeXmlAttributeWhenSet(writer);
    ReceiptTotal(subTotal() - discountTotal()).writeXmlAttribute(writer);
    writer.writeEndElement();
    m_payments.writeXml(writer);
    m_discountInfo.writeXml(writer);
    m_loymax.writeXml(writer);
    if (!m_manzanaCard.isEmpty()) {
        writer.writeStartElement(QString(), QStringLiteral("manzanainfo"));
        writer.writeTextElement(QString(), QStringLiteral("card"), m_manzanaCard.value());
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void ReceiptDocument::readXmlChild(QXmlStreamReader &reader)
{
    const QStringRef name = reader.name();
    if (name == QLatin1String("items")) {
        readChildElementsNamed(reader, QStringLiteral("item"), [this](QXmlStreamReader &child) {
            DocReceiptItem item;
            item.readXml(child);
            m_items.append(item);
        });
    } else if (name == QLatin1String("services")) {
        readChildElementsNamed(reader, QStringLiteral("service"), [this](QXmlStreamReader &child) {
            ReceiptService service;
            service.readXml(child);
            m_services.append(service);
        });
    } else if (name == QLatin1String("totals")) {
        m_totals.subTotal.readXmlAttribute(reader);
        m_totals.discount.readXmlAttribute(reader);
        skipElement(reader);
    } else if (name == QLatin1String("payments")) {
        m_payments.readXml(reader);
    } else if (name == QLatin1String("discountinfo")) {
        m_discountInfo.readXml(reader);
    } else if (name == QLatin1String("cards")) {
        readCardsXml(reader, m_cards);
    } else if (name == QLatin1String("loymax")) {
        m_loymax.readXml(reader);
    } else if (name == QLatin1String("manzanainfo")) {
        readChildElements(reader, [this](QXmlStreamReader &child) {
            if (child.name() == QLatin1String("card"))
                m_manzanaCard.setValue(child.readElementText(QXmlStreamReader::SkipChildElements));
            else
                skipElement(child);
        });
    } else {
        skipElement(reader);
    }
}

bool ReceiptDocument::readXml(QXmlStreamReader &reader)
{
    readDocXml(reader, [this](QXmlStreamReader &child) { readXmlChild(child); });
    return true;
}

void ReceiptDocument::toBSON(bson_t *builder) const
{
    writeCommonBson(builder);
    if (!m_items.isEmpty()) {
        bson_t array;
        bson_append_array_begin(builder, "items", -1, &array);
        for (int i = 0; i < m_items.size(); ++i)
            m_items.at(i).appendToArray(&array, i);
        bson_append_array_end(builder, &array);
    }
    if (!m_services.isEmpty())
        appendObjectArray(builder, "services", m_services.size(),
                          [this](bson_t *element, int i) { m_services.at(i).appendToBson(element); });
    appendObject(builder, "totals", [this](bson_t *totals) {
        m_totals.subTotal.appendToBson(totals);
        m_totals.discount.appendToBson(totals);
    });
    m_payments.appendToBson(builder);
    m_discountInfo.appendToBson(builder);
    appendCardsBson(builder, m_cards);
    if (!m_loymax.isEmpty())
        appendObject(builder, "loymax", [this](bson_t *loymax) { m_loymax.appendToBson(loymax); });
    m_gazpromTransactionId.appendToBson(builder);
    if (!m_manzanaCard.isEmpty())
        appendObjectArray(builder, "manzanainfo", 1, [this](bson_t *element, int) { m_manzanaCard.appendToBson(element); });
}

bool ReceiptDocument::fromBSON(const bson_t *object)
{
    readCommonBson(object);
    forEachArrayObject(object, "items", [this](const bson_t *element) {
        DocReceiptItem item;
        item.readFromBson(element);
        m_items.append(item);
    });
    forEachArrayObject(object, "services", [this](const bson_t *element) {
        ReceiptService service;
        service.readFromBson(element);
        m_services.append(service);
    });
    bson_t child;
    if (childObject(object, "totals", &child)) {
        m_totals.subTotal.readBsonOrEmpty(&child);
        m_totals.discount.readBsonOrEmpty(&child);
    }
    m_payments.readFromBson(object);
    m_discountInfo.readFromBson(object);
    readCardsBson(object, m_cards);
    if (childObject(object, "loymax", &child))
        m_loymax.readFromBson(&child);
    m_gazpromTransactionId.readBsonOrEmpty(object);
    forEachArrayObject(object, "manzanainfo", [this](const bson_t *element) {
        if (bsonHasKey(element, "card"))
            m_manzanaCard.readFromBson(element);
    });
    return true;
}
