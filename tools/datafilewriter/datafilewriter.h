#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// Writes the back office's data files from descriptions (a JSON object each):
// "kind" ("goods", "users", "pictures", "configuration", "update") and the
// fields of its payload; an absent field is 0 or empty. Written on its own,
// from the file layouts, so that a test comparing it with the parser catches
// a misreading on either side.
//
// goods:   "goods": [{"code", "name", "itemKind", "prices": [{"price",
//          "secondAmount", "thirdValue"}], "flags", "attributeNumber",
//          "attributeText", "vat", "barcodes": [{"barcode", "factor",
//          "markRequired"}]}], "maxDiscountPercent", "restrictions":
//          [{"group", "text", "level", "rules": [{"startFlags", "startYear",
//          "startMonth", "startDay", "startHour", "startMinute", "endFlags",
//          "endYear", "endMonth", "endDay", "endHour", "endMinute",
//          "weekDays"}]}], "discounts": [{"type", "extended", "id", "name",
//          "order", "loyaltyLimits", "timeRules": [rule], "headerOnly",
//          "goodsCodes": [{"code", "value"}], "threshold", "comparison",
//          "texts": [{"position", "text"}], "barcode": {"prefix",
//          "dateFormat", "validHours"}, "entries": [{"code",
//          "quantityThreshold", "quantityLimit", "mode", "value"}],
//          "percentGroups": [{"codes", "percent"}], "steps": [{"threshold",
//          "comparison", "mode", "value"}], "roundSteps": [{"threshold",
//          "comparison", "roundMode"}], "goodsGroups": [[{"code",
//          "quantity"}]], "codeGroups": [[code]],
//          "multiEntries": [{"code", "minimumQuantity", "maximumQuantity",
//          "quantityStep", "mode", "value", "text"}], "goodsSets": [{"items":
//          [{"code", "quantity"}], "mode", "value"}], "advertGroups":
//          [{"codes", "mode", "value"}], "bonusFlag", "socialCodes": [code],
//          "freePriceCodes": [{"code", "value"}], "freePriceLimits": [{"code",
//          "value", "percent"}], "messageSteps": [{"threshold", "comparison",
//          "receiptText", "screenText", "couponCount"}]}], "categories": [{"caption", "picture", "codes": [...]}],
//          "script", "favorites": [{"group", "code"}]
// users:   "groups": [{"id", "title", "rights"}], "users": [{"name", "group",
//          "code", "secondCode", "personalNumber"}]
// pictures: "pictures": [{"name", "data" (base64)}]
// configuration: "text"; update: "data" (base64)
// Every file may name its "serverFileHash" and its "file" name. Numbers may
// be given as text ("0x3FFFF").
class DataFileWriter
{
public:
    static constexpr quint32 kGoodsVersionWord = 0xFF010007u;

    void int8(qint64 value);
    void int16(qint64 value);
    void int32(qint64 value);
    void string(const QString &text);
    void bytes(const QByteArray &raw) { m_data.append(raw); }

    void goodsRecord(const QVariantMap &goods);
    void timeRule(const QVariantMap &rule);
    // One discount record, written by the discount section writer from the
    // record builder's fields: the header, then the kind part of its "type"
    // (false for a type with no layout here unless "headerOnly" is set).
    bool discountRecord(const QVariantMap &discount);
    // Sections behind the goods: discounts, restrictions, categories,
    // script, favourites.
    bool goodsTail(const QVariantMap &file, QString *error);

    const QByteArray &data() const { return m_data; }

    // ExchangeDataKind of a "kind" text; -1 for an unknown one.
    static int kindOf(const QString &name);
    // The payload the description asks for; empty with error set when the
    // description cannot be written.
    static QByteArray payload(const QVariantMap &description, int *kind, QString *error);
    // Header length, the metaData header, payload size, payload.
    static QByteArray container(const QByteArray &payload, const QString &serverFileHash = QString());
    static QByteArray dataFile(const QVariantMap &description, int *kind, QString *error);

    // Reads the JSON file, writes its data file into folder (named by its
    // "file", else the JSON file's base name with ".dat") and records the
    // written file for its kind in the folder's exchange storage.
    static bool writeToFolder(const QString &folder, const QString &jsonFile, QString *written, QString *error);

    static qint64 number(const QVariant &value);

private:

    QByteArray m_data;
};
