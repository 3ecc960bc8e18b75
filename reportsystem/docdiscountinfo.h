#pragma once

#include "reportsystem/fields/docadditionalinfo.h"
#include "reportsystem/fields/reportsystemelements.h"

#include <QMap>
#include <QStringList>
#include <QVector>

// The discount part of a receipt document ("discountinfo") and the small
// records it is made of; they exist only inside it.

// One discount card number (XML element "ci", BSON object {"card"}).
class DocDiscountCardInfoItem
{
public:
    explicit DocDiscountCardInfoItem(const QString &card = QString()) : m_card(card) {}
    virtual void appendToBson(bson_t *builder) const { m_card.appendToBson(builder); }
    virtual ~DocDiscountCardInfoItem() = default;
    QString card() const { return m_card.value(); }
    void writeXml(QXmlStreamWriter &writer) const;
    void readXml(QXmlStreamReader &reader);
    void readFromBson(const bson_t *object) { m_card.readBsonOrEmpty(object); }

private:
    ReportSystem::CardNumber m_card;
};

using DocDiscountCards = QVector<DocDiscountCardInfoItem>;

// "cards": one "ci" per card; nothing for an empty list.
void writeCardsXml(QXmlStreamWriter &writer, const DocDiscountCards &cards);
// The reader stands on "cards"; each "ci" adds a card, an empty one too.
void readCardsXml(QXmlStreamReader &reader, DocDiscountCards &cards);
void appendCardsBson(bson_t *builder, const DocDiscountCards &cards);
void readCardsBson(const bson_t *object, DocDiscountCards &cards);

// One discount given on the receipt (XML element "info").
class DocDiscountInfoItem
{
public:
    DocDiscountInfoItem() = default;
    DocDiscountInfoItem(const QString &keyCode, const CashQuantity &quantity, const CashCurrency &amount, int index,
                        bool entire, const QDateTime &time);
    virtual void appendToBson(bson_t *builder) const;
    virtual ~DocDiscountInfoItem() = default;

    QString keyCode() const { return m_keyCode.value(); }
    CashQuantity quantity() const { return m_quantity.value(); }
    CashCurrency amount() const { return m_amount.value(); }
    int index() const { return m_index.value(); }
    bool isEntire() const { return m_entire.value(); }
    QDateTime timeStamp() const { return m_timeStamp.value(); }

    void readFromBson(const bson_t *object);
    void writeXml(QXmlStreamWriter &writer) const;
    void readXml(QXmlStreamReader &reader);

private:
    ReportSystem::KeyCode m_keyCode;
    ReportSystem::DiscountQty m_quantity;
    ReportSystem::Amount m_amount;
    ReportSystem::DiscountIndex m_index;
    ReportSystem::Entire m_entire;
    ReportSystem::TimeStamp m_timeStamp;
};

// The discounts of one cooperation number (XML element "group", BSON
// items under "infoset").
class DiscountInfoGroup
{
public:
    explicit DiscountInfoGroup(int cooperation = 0) : m_cooperation(cooperation) {}

    int cooperation() const { return m_cooperation.value(); }
    const QVector<DocDiscountInfoItem> &items() const { return m_items; }
    void addItem(const DocDiscountInfoItem &item) { m_items.append(item); }

    void appendToBson(bson_t *builder) const;
    void readFromBson(const bson_t *object);
    void writeXml(QXmlStreamWriter &writer) const;
    void readXml(QXmlStreamReader &reader);

private:
    ReportSystem::Cooperation m_cooperation;
    QVector<DocDiscountInfoItem> m_items;
};

// One discount described for the receipt (XML element "dn").
class DiscountDescriptionItem
{
public:
    DiscountDescriptionItem() = default;
    DiscountDescriptionItem(int type, int index, const QString &name);
    virtual void appendToBson(bson_t *builder) const;
    virtual ~DiscountDescriptionItem() = default;

    int type() const { return m_type.value(); }
    int index() const { return m_index.value(); }
    QString name() const { return m_name.value(); }
    const DocDiscountCards &cards() const { return m_cards; }
    const QList<DocAdditionalInfo> &additionalInfos() const { return m_additionalInfos; }
    void addCard(const QString &card) { m_cards.append(DocDiscountCardInfoItem(card)); }
    void setAdditionalInfos(const QList<DocAdditionalInfo> &infos) { m_additionalInfos = infos; }

    void readFromBson(const bson_t *object);
    void writeXml(QXmlStreamWriter &writer) const;
    void readXml(QXmlStreamReader &reader);

private:
    ReportSystem::DiscountType m_type;
    ReportSystem::DiscountIndex m_index;
    ReportSystem::Name m_name;
    DocDiscountCards m_cards;
    QList<DocAdditionalInfo> m_additionalInfos;
};

// The change rounding, the discount groups in ascending cooperation number
// and the descriptions in the order of adding.
class DocDiscountInfo
{
public:
    CashCurrency changeRound() const { return m_changeRound.value(); }
    void setChangeRound(const CashCurrency &amount) { m_changeRound.setValue(amount); }
    const QMap<int, DiscountInfoGroup> &groups() const { return m_groups; }
    const QVector<DiscountDescriptionItem> &descriptions() const { return m_descriptions; }

    void addInfo(int cooperation, const DocDiscountInfoItem &item);
    // Kept only while no description of the same index is present.
    void addDescription(const DiscountDescriptionItem &description);
    // Nothing to write: no group, no description, no change rounding.
    bool isEmpty() const;

    void writeXml(QXmlStreamWriter &writer) const;
    void readXml(QXmlStreamReader &reader);
    // "changeround" on the document's own level, then "discountinfo".
    void appendToBson(bson_t *document) const;
    void readFromBson(const bson_t *document);

private:
    ReportSystem::ChangeRound m_changeRound;
    QMap<int, DiscountInfoGroup> m_groups;
    QVector<DiscountDescriptionItem> m_descriptions;
};
