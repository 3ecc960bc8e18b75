/*
 * Stores the discount part of a receipt as XML and BSON and reads it back, from the outer record
 * down to single cards. DocDiscountInfo holds groups of given discounts, keyed by cooperation
 * number, and descriptions with their cards and additional infos; each level writes itself and
 * calls the next one. The readers append to the lists they find without clearing them, so they are
 * meant for freshly built objects. In XML a record reads its attributes before its children,
 * because walking the children moves the reader on.
 */
#include "reportsystem/docdiscountinfo.h"

#include "reportsystem/fields/recordio.h"

using namespace ReportSystem;

void DocDiscountCardInfoItem::writeXml(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QString(), QStringLiteral("ci"));
    // A card without a number still gets its "ci" element, just without the attribute, so the
    // number of cards survives a round trip.
    m_card.writeXmlAttributeWhenSet(writer);
    writer.writeEndElement();
}

void DocDiscountCardInfoItem::readXml(QXmlStreamReader &reader)
{
    m_card.readXmlAttribute(reader);
    // Moves the reader from the start of "ci" to its end; it has to come after the attribute is
    // read.
    skipElement(reader);
}

void writeCardsXml(QXmlStreamWriter &writer, const DocDiscountCards &cards)
{
    // An empty list leaves no trace, so a missing "cards" reads back as an empty list.
    if (cards.isEmpty())
        return;
    writer.writeStartElement(QString(), QStringLiteral("cards"));
    for (const DocDiscountCardInfoItem &card : cards)
        card.writeXml(writer);
    writer.writeEndElement();
}

void readCardsXml(QXmlStreamReader &reader, DocDiscountCards &cards)
{
    readChildElementsNamed(reader, QStringLiteral("ci"), [&](QXmlStreamReader &child) {
        DocDiscountCardInfoItem card;
        card.readXml(child);
        cards.append(card);
    });
}

void appendCardsBson(bson_t *builder, const DocDiscountCards &cards)
{
    if (cards.isEmpty())
        return;
    // The callback gets the position and fills the element opened for it; the size must be known
    // before the first element.
    appendObjectArray(builder, "cards", cards.size(), [&](bson_t *element, int i) { cards.at(i).appendToBson(element); });
}

void readCardsBson(const bson_t *object, DocDiscountCards &cards)
{
    forEachArrayObject(object, "cards", [&](const bson_t *element) {
        DocDiscountCardInfoItem card;
        card.readFromBson(element);
        cards.append(card);
    });
}

DocDiscountInfoItem::DocDiscountInfoItem(const QString &keyCode, const CashQuantity &quantity,
                                         const CashCurrency &amount, int index, bool entire, const QDateTime &time)
    : m_keyCode(keyCode)
    , m_quantity(quantity)
    , m_amount(amount)
    , m_index(index)
    , m_entire(entire)
    , m_timeStamp(time)
{
}

void DocDiscountInfoItem::appendToBson(bson_t *builder) const
{
    // Keep these fields in step with the three methods below; a field missing in one of them is
    // dropped on that path.
    m_keyCode.appendToBson(builder);
    m_quantity.appendToBson(builder);
    m_amount.appendToBson(builder);
    m_index.appendToBson(builder);
    m_entire.appendToBson(builder);
    m_timeStamp.appendToBson(builder);
}

void DocDiscountInfoItem::readFromBson(const bson_t *object)
{
    m_keyCode.readBsonOrEmpty(object);
    m_quantity.readBsonOrEmpty(object);
    m_amount.readBsonOrEmpty(object);
    m_index.readBsonOrEmpty(object);
    m_entire.readBsonOrEmpty(object);
    m_timeStamp.readBsonOrEmpty(object);
}

void DocDiscountInfoItem::writeXml(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QString(), QStringLiteral("info"));
    m_keyCode.writeXmlAttributeWhenSet(writer);
    m_quantity.writeXmlAttributeWhenSet(writer);
    m_amount.writeXmlAttributeWhenSet(writer);
    m_index.writeXmlAttributeWhenSet(writer);
    m_entire.writeXmlAttributeWhenSet(writer);
    m_timeStamp.writeXmlAttributeWhenSet(writer);
    writer.writeEndElement();
}

void DocDiscountInfoItem::readXml(QXmlStreamReader &reader)
{
    m_keyCode.readXmlAttribute(reader);
    m_quantity.readXmlAttribute(reader);
    m_amount.readXmlAttribute(reader);
    m_index.readXmlAttribute(reader);
    m_entire.readXmlAttribute(reader);
    m_timeStamp.readXmlAttribute(reader);
    // Whatever "info" contains is passed over, as its data is in the attributes alone.
    skipElement(reader);
}

void DiscountInfoGroup::appendToBson(bson_t *builder) const
{
    m_cooperation.appendToBson(builder);
    // The items sit under "infoset" here but directly below "group" in the XML form. The array is
    // appended for an empty group as well; DocDiscountInfo leaves such groups out before it gets
    // here.
    appendObjectArray(builder, "infoset", m_items.size(),
                      [this](bson_t *element, int i) { m_items.at(i).appendToBson(element); });
}

void DiscountInfoGroup::readFromBson(const bson_t *object)
{
    m_cooperation.readBsonOrEmpty(object);
    forEachArrayObject(object, "infoset", [this](const bson_t *element) {
        DocDiscountInfoItem item;
        item.readFromBson(element);
        m_items.append(item);
    });
}

void DiscountInfoGroup::writeXml(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QString(), QStringLiteral("group"));
    m_cooperation.writeXmlAttributeWhenSet(writer);
    for (const DocDiscountInfoItem &item : m_items)
        item.writeXml(writer);
    writer.writeEndElement();
}

void DiscountInfoGroup::readXml(QXmlStreamReader &reader)
{
    m_cooperation.readXmlAttribute(reader);
    // Children of other names are not turned into items; for "info" the entry's own readXml takes
    // it to its end element.
    readChildElementsNamed(reader, QStringLiteral("info"), [this](QXmlStreamReader &child) {
        DocDiscountInfoItem item;
        item.readXml(child);
        m_items.append(item);
    });
}

DiscountDescriptionItem::DiscountDescriptionItem(int type, int index, const QString &name)
    : m_type(type)
    , m_index(index)
    , m_name(name)
{
}

void DiscountDescriptionItem::appendToBson(bson_t *builder) const
{
    m_type.appendToBson(builder);
    m_index.appendToBson(builder);
    m_name.appendToBson(builder);
    appendCardsBson(builder, m_cards);
    // Left out when empty, as the cards are; the XML form follows the same rule.
    if (!m_additionalInfos.isEmpty())
        appendObjectArray(builder, "additionalInfos", m_additionalInfos.size(),
                          [this](bson_t *element, int i) { m_additionalInfos.at(i).appendToBson(element); });
}

void DiscountDescriptionItem::readFromBson(const bson_t *object)
{
    m_type.readBsonOrEmpty(object);
    m_index.readBsonOrEmpty(object);
    m_name.readBsonOrEmpty(object);
    readCardsBson(object, m_cards);
    forEachArrayObject(object, "additionalInfos", [this](const bson_t *element) {
        DocAdditionalInfo info;
        info.readFromBson(element);
        m_additionalInfos.append(info);
    });
}

void DiscountDescriptionItem::writeXml(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QString(), QStringLiteral("dn"));
    m_type.writeXmlAttributeWhenSet(writer);
    m_index.writeXmlAttributeWhenSet(writer);
    m_name.writeXmlAttributeWhenSet(writer);
    writeCardsXml(writer, m_cards);
    if (!m_additionalInfos.isEmpty()) {
        // The infos share one wrapper element, so it is opened once before the loop and closed
        // once after it.
        writer.writeStartElement(QString(), QStringLiteral("additionalInfos"));
        for (const DocAdditionalInfo &info : m_additionalInfos)
            info.writeXml(writer);
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void DiscountDescriptionItem::readXml(QXmlStreamReader &reader)
{
    m_type.readXmlAttribute(reader);
    m_index.readXmlAttribute(reader);
    m_name.readXmlAttribute(reader);
    // The order of "cards" and "additionalInfos" does not matter here. Each branch has to use up
    // its child, which is why an unknown one is skipped explicitly.
    readChildElements(reader, [this](QXmlStreamReader &child) {
        if (child.name() == QLatin1String("cards")) {
            readCardsXml(child, m_cards);
        } else if (child.name() == QLatin1String("additionalInfos")) {
            readChildElementsNamed(child, QStringLiteral("additionalInfo"), [this](QXmlStreamReader &entry) {
                DocAdditionalInfo info;
                info.readXml(entry);
                m_additionalInfos.append(info);
            });
        } else {
            skipElement(child);
        }
    });
}

// Finds or creates the group, then appends through the iterator, which changes the group inside
// the map and not a copy. Two items for cooperation 5 end up in one group in the order of adding;
// an item for 3 added later starts a second group that is written before it.
void DocDiscountInfo::addInfo(int cooperation, const DocDiscountInfoItem &item)
{
    auto group = m_groups.find(cooperation);
    if (group == m_groups.end())
        group = m_groups.insert(cooperation, DiscountInfoGroup(cooperation));
    group->addItem(item);
}

void DocDiscountInfo::addDescription(const DiscountDescriptionItem &description)
{
    // The first description of an index wins and a later one is dropped silently, even if its name
    // or cards differ. qAsConst keeps the loop from detaching a shared vector.
    for (const DiscountDescriptionItem &present : qAsConst(m_descriptions)) {
        if (present.index() == description.index())
            return;
    }
    m_descriptions.append(description);
}

bool DocDiscountInfo::isEmpty() const
{
    // A group without items counts as present here although the writers skip it, so "groups" can
    // be written with no entry in it.
    return m_groups.isEmpty() && m_descriptions.isEmpty() && m_changeRound.isEmpty();
}

void DocDiscountInfo::writeXml(QXmlStreamWriter &writer) const
{
    if (isEmpty())
        return;
    writer.writeStartElement(QString(), QStringLiteral("discountinfo"));
    // The change rounding is an attribute of "discountinfo" in XML, so it must be written before
    // the first child element opens.
    m_changeRound.writeXmlAttributeWhenSet(writer);
    if (!m_groups.isEmpty()) {
        writer.writeStartElement(QString(), QStringLiteral("groups"));
        for (const DiscountInfoGroup &group : m_groups) {
            if (!group.items().isEmpty())
                group.writeXml(writer);
        }
        writer.writeEndElement();
    }
    if (!m_descriptions.isEmpty()) {
        writer.writeStartElement(QString(), QStringLiteral("description"));
        for (const DiscountDescriptionItem &description : m_descriptions)
            description.writeXml(writer);
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void DocDiscountInfo::readXml(QXmlStreamReader &reader)
{
    m_changeRound.readXmlAttribute(reader);
    readChildElements(reader, [this](QXmlStreamReader &child) {
        if (child.name() == QLatin1String("description")) {
            readChildElementsNamed(child, QStringLiteral("dn"), [this](QXmlStreamReader &entry) {
                DiscountDescriptionItem description;
                description.readXml(entry);
                // Appended directly, without the index check of addDescription: the stored list is
                // restored as it stands.
                m_descriptions.append(description);
            });
        } else if (child.name() == QLatin1String("groups")) {
            readChildElementsNamed(child, QStringLiteral("group"), [this](QXmlStreamReader &entry) {
                DiscountInfoGroup group;
                group.readXml(entry);
                // Keyed by the number read from the entry. A second "group" with the same number
                // replaces the first; their items are not merged.
                m_groups.insert(group.cooperation(), group);
            });
        } else {
            skipElement(child);
        }
    });
}

void DocDiscountInfo::appendToBson(bson_t *document) const
{
    if (isEmpty())
        return;
    // Written to the receipt's own object, outside "discountinfo", unlike in XML. With nothing but
    // a change rounding set, the nested object still follows, without groups or description.
    m_changeRound.appendToBson(document);
    appendObject(document, "discountinfo", [this](bson_t *info) {
        // The array needs its length in advance and access by position, neither of which the
        // filtered map offers. Pointers to the groups with items are collected first; they stay
        // valid because this const method does not alter the map. With groups 1, 2 and 3 and no
        // items in 2, the array holds 1 and 3 at positions 0 and 1.
        QVector<const DiscountInfoGroup *> written;
        for (const DiscountInfoGroup &group : m_groups) {
            if (!group.items().isEmpty())
                written.append(&group);
        }
        if (!m_groups.isEmpty())
            appendObjectArray(info, "groups", written.size(),
                              [&](bson_t *element, int i) { written.at(i)->appendToBson(element); });
        if (!m_descriptions.isEmpty())
            appendObjectArray(info, "description", m_descriptions.size(),
                              [this](bson_t *element, int i) { m_descriptions.at(i).appendToBson(element); });
    });
}

void DocDiscountInfo::readFromBson(const bson_t *document)
{
    // Read before the check for "discountinfo", so the rounding is taken even when that object is
    // absent.
    m_changeRound.readBsonOrEmpty(document);
    bson_t info;
    if (!childObject(document, "discountinfo", &info))
        return;
    forEachArrayObject(&info, "groups", [this](const bson_t *element) {
        DiscountInfoGroup group;
        group.readFromBson(element);
        // As in readXml, the later of two groups with the same number stays.
        m_groups.insert(group.cooperation(), group);
    });
    forEachArrayObject(&info, "description", [this](const bson_t *element) {
        DiscountDescriptionItem description;
        description.readFromBson(element);
        m_descriptions.append(description);
    });
}
