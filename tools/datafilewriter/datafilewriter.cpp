/*
 * Turns a JSON description into the bytes of one data file. writeToFolder parses the JSON, payload
 * lays out the fields for the given kind, container puts a metaData header with an MD5 in front,
 * and the result is stored in the folder and noted in its exchange storage. The payload carries no
 * field tags: values are appended to m_data one after another, so the order of the calls is the
 * file format. Lists go out as a 32-bit count followed by their items. Discounts take a detour:
 * their fields first become discountrecords structures, and SectionWriter makes the bytes.
 */
#include "datafilewriter.h"

#include "core/dataactivationqueue.h"
#include "core/durablefile.h"
#include "core/json.h"
#include "discount/abstractdiscount.h"
#include "discountrecords/sectionwriter.h"
#include "exchange/exchangemodule.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantList>

namespace {

// An absent key gives an empty list, so the section it feeds is still written, with a count of 0.
QVariantList listOf(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1String(key)).toList();
}

// An absent key gives an empty text, which string() writes as a lone zero byte.
QString textOf(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1String(key)).toString();
}

// Goes through DataFileWriter::number, so each numeric field of a description may also be given as
// text or as a boolean.
qint64 numberOf(const QVariantMap &map, const char *key)
{
    return DataFileWriter::number(map.value(QLatin1String(key)));
}

} // namespace

// Converts leniently and reports nothing: text that is no integer, or one too large for 64 bits,
// counts as 0, just like an absent field.
qint64 DataFileWriter::number(const QVariant &value)
{
    if (value.type() == QVariant::String) {
        bool ok = false;
        // Base 0 lets the prefix choose the base: "0x3FFFF" gives 262143, "42" gives 42, and a
        // leading zero means octal, so "010" gives 8.
        const qint64 n = value.toString().toLongLong(&ok, 0);
        return ok ? n : 0;
    }
    if (value.type() == QVariant::Bool)
        return value.toBool() ? 1 : 0;
    // An absent key arrives here as an invalid variant and comes out as 0.
    return value.toLongLong();
}

// Keeps the low eight bits without a range check: 300 is written as 44, and -1 as FF. The wider
// writers are built on this one.
void DataFileWriter::int8(qint64 value)
{
    m_data.append(char(value & 0xFF));
}

// Low byte first, whatever the byte order of the machine: 0x1234 is written as 34 12.
void DataFileWriter::int16(qint64 value)
{
    int8(value);
    int8(value >> 8);
}

// Two 16-bit halves, low half first, so kGoodsVersionWord (0xFF010007) appears in the file as 07
// 00 01 FF.
void DataFileWriter::int32(qint64 value)
{
    int16(value);
    int16(value >> 16);
}

// The zero byte is the only end mark, since no length is written. A text must therefore hold no
// zero character of its own, or the fields behind it would seem to start too early.
void DataFileWriter::string(const QString &text)
{
    m_data.append(text.toUtf8());
    m_data.append('\0');
}

// Writes one item of the goods list. Fields have no names in the file, so adding, dropping or
// moving a line here shifts everything that follows in the payload.
void DataFileWriter::goodsRecord(const QVariantMap &g)
{
    string(textOf(g, "code"));
    string(textOf(g, "name"));
    int8(numberOf(g, "itemKind"));
    const QVariantList prices = listOf(g, "prices");
    // The count must equal the number of triples written below, as nothing else marks where the
    // prices end.
    int32(prices.size());
    for (const QVariant &p : prices) {
        const QVariantMap price = p.toMap();
        int32(numberOf(price, "price"));
        int32(numberOf(price, "secondAmount"));
        int32(numberOf(price, "thirdValue"));
    }
    // Only 16 bits are kept here, so a description value of 0x3FFFF is written as 0xFFFF.
    int16(numberOf(g, "flags"));
    int32(numberOf(g, "attributeNumber"));
    string(textOf(g, "attributeText"));
    int32(numberOf(g, "vat"));
    // Six fixed zero bytes that no description key feeds. They hold the place between vat and the
    // barcode count, so removing them would move the barcodes.
    int32(0);
    int16(0);
    const QVariantList barcodes = listOf(g, "barcodes");
    int32(barcodes.size());
    for (const QVariant &b : barcodes) {
        const QVariantMap barcode = b.toMap();
        string(textOf(barcode, "barcode"));
        int32(numberOf(barcode, "factor"));
        // Any non-zero number becomes 1, so the byte is either 0 or 1 even if the description says
        // 2.
        int8(numberOf(barcode, "markRequired") ? 1 : 0);
    }
}

// A rule always takes 15 bytes: seven for the start, seven for the end and one for weekDays. The
// year needs two of them: 2026 is written as EA 07. This form serves the restrictions in
// goodsTail; the rules of discounts go through timeRuleOf instead.
void DataFileWriter::timeRule(const QVariantMap &r)
{
    int8(numberOf(r, "startFlags"));
    int16(numberOf(r, "startYear"));
    int8(numberOf(r, "startMonth"));
    int8(numberOf(r, "startDay"));
    int8(numberOf(r, "startHour"));
    int8(numberOf(r, "startMinute"));
    int8(numberOf(r, "endFlags"));
    int16(numberOf(r, "endYear"));
    int8(numberOf(r, "endMonth"));
    int8(numberOf(r, "endDay"));
    int8(numberOf(r, "endHour"));
    int8(numberOf(r, "endMinute"));
    int8(numberOf(r, "weekDays"));
}

namespace {

using namespace discountrecords;

// Reads the same thirteen keys as DataFileWriter::timeRule, but into a TimeRule object for
// SectionWriter. A key that is renamed or added has to change in both places. The arguments are
// positional and of one type, so the compiler would not notice two of them swapped.
TimeRule timeRuleOf(const QVariantMap &r)
{
    return TimeRule(quint32(numberOf(r, "startFlags")), quint32(numberOf(r, "startYear")),
                    quint32(numberOf(r, "startMonth")), quint32(numberOf(r, "startDay")),
                    quint32(numberOf(r, "startHour")), quint32(numberOf(r, "startMinute")),
                    quint32(numberOf(r, "endFlags")), quint32(numberOf(r, "endYear")), quint32(numberOf(r, "endMonth")),
                    quint32(numberOf(r, "endDay")), quint32(numberOf(r, "endHour")), quint32(numberOf(r, "endMinute")),
                    quint32(numberOf(r, "weekDays")));
}

// Collects the fields that every discount type may carry. It reads them whatever the type is;
// which of them reach the file is up to SectionWriter.
Common commonOf(const QVariantMap &d)
{
    Common c;
    c.id = int(numberOf(d, "id"));
    c.name = textOf(d, "name");
    c.order = int(numberOf(d, "order"));
    c.loyaltyLimits = numberOf(d, "loyaltyLimits") != 0;
    // Drops whatever a new Common starts with, so the list holds just the rules of the
    // description, and none at all if "timeRules" is absent.
    c.timeRules.clear();
    for (const QVariant &rule : listOf(d, "timeRules"))
        c.timeRules.append(timeRuleOf(rule.toMap()));
    // Codes and texts are kept as lists of pairs, so their order and any duplicates survive as
    // described.
    for (const QVariant &v : listOf(d, "goodsCodes"))
        c.goodsCodes.append(qMakePair(textOf(v.toMap(), "code"), int(numberOf(v.toMap(), "value"))));
    c.threshold = qint32(numberOf(d, "threshold"));
    c.comparison = int(numberOf(d, "comparison"));
    for (const QVariant &v : listOf(d, "texts"))
        c.texts.append(qMakePair(int(numberOf(v.toMap(), "position")), textOf(v.toMap(), "text")));
    return c;
}

// Without a "barcode" object the map is empty, which gives empty texts and 0 hours rather than an
// error.
BarcodeData barcodeOf(const QVariantMap &d)
{
    const QVariantMap b = d.value(QStringLiteral("barcode")).toMap();
    return BarcodeData{textOf(b, "prefix"), textOf(b, "dateFormat"), qint32(numberOf(b, "validHours"))};
}

// Shared by the total, coupon producer and bonus producer types, which all read their steps from
// the same "steps" key.
QList<TotalStep> stepsOf(const QVariantMap &d)
{
    QList<TotalStep> out;
    for (const QVariant &v : listOf(d, "steps")) {
        const QVariantMap s = v.toMap();
        out.append({qint32(numberOf(s, "threshold")), int(numberOf(s, "comparison")), int(numberOf(s, "mode")),
                    qint32(numberOf(s, "value"))});
    }
    return out;
}

QStringList textsIn(const QVariantList &list)
{
    QStringList out;
    for (const QVariant &v : list)
        out.append(v.toString());
    return out;
}

// The pair holds the codes first and the percent second. Both the extended fixed discount and the
// expired goods discount use this form.
QList<QPair<QStringList, qint32>> percentGroupsOf(const QVariantMap &d)
{
    QList<QPair<QStringList, qint32>> out;
    for (const QVariant &v : listOf(d, "percentGroups"))
        out.append(qMakePair(textsIn(listOf(v.toMap(), "codes")), qint32(numberOf(v.toMap(), "percent"))));
    return out;
}

// The outer list holds plain arrays, not objects, hence toList() on each element. An empty inner
// array stays as an empty group, so the positions of the groups are kept.
QList<QList<QPair<QString, qint32>>> goodsGroupsOf(const QVariantMap &d)
{
    QList<QList<QPair<QString, qint32>>> out;
    for (const QVariant &g : listOf(d, "goodsGroups")) {
        QList<QPair<QString, qint32>> group;
        for (const QVariant &item : g.toList())
            group.append(qMakePair(textOf(item.toMap(), "code"), qint32(numberOf(item.toMap(), "quantity"))));
        out.append(group);
    }
    return out;
}

} // namespace

// Builds the whole record in a local SectionWriter and appends it to m_data at the end. A type
// without a layout thus returns false before any byte of its record is written.
bool DataFileWriter::discountRecord(const QVariantMap &d)
{
    const int type = int(numberOf(d, "type"));
    const int extended = int(numberOf(d, "extended"));
    const Common c = commonOf(d);
    SectionWriter w;
    // A header alone: the kinds with no part of their own and the codes with no kind.
    if (numberOf(d, "headerOnly")) {
        // Done ahead of the switch, so that a type the switch would refuse can still have its
        // header written.
        w.headerOnly(type, extended, c);
        m_data.append(w.records());
        return true;
    }
    switch (type) {
    case discount::ProductFixedType:
        // A non-zero "extended" picks another layout fed from other keys: "percentGroups" here
        // instead of "entries". The number itself is also passed on, not just the fact that it is
        // set.
        if (extended) {
            w.productFixedEx(c, percentGroupsOf(d), extended);
        } else {
            QList<FixedEntry> entries;
            for (const QVariant &v : listOf(d, "entries")) {
                const QVariantMap e = v.toMap();
                entries.append({textOf(e, "code"), qint32(numberOf(e, "quantityThreshold")),
                                qint32(numberOf(e, "quantityLimit")), int(numberOf(e, "mode")),
                                qint32(numberOf(e, "value"))});
            }
            w.productFixed(c, entries);
        }
        break;
    case discount::ProductMultiType: {
        QList<MultiEntry> entries;
        for (const QVariant &v : listOf(d, "multiEntries")) {
            const QVariantMap e = v.toMap();
            // Filled by position: the quantity step comes before the minimum and maximum, unlike
            // in the key list of the class comment. All three are qint32, so a swap would compile.
            entries.append({textOf(e, "code"), qint32(numberOf(e, "quantityStep")), qint32(numberOf(e, "minimumQuantity")),
                            qint32(numberOf(e, "maximumQuantity")), int(numberOf(e, "mode")),
                            qint32(numberOf(e, "value")), textOf(e, "text")});
        }
        w.productMulti(c, entries);
        break;
    }
    case discount::ProductSetType: {
        QList<GoodsSetRecord> sets;
        for (const QVariant &v : listOf(d, "goodsSets")) {
            // The set starts with an empty item list plus its mode and value; the loop below then
            // adds the items.
            GoodsSetRecord set{{}, int(numberOf(v.toMap(), "mode")), qint32(numberOf(v.toMap(), "value"))};
            for (const QVariant &item : listOf(v.toMap(), "items"))
                set.items.append({textOf(item.toMap(), "code"), qint32(numberOf(item.toMap(), "quantity"))});
            sets.append(set);
        }
        w.productSet(c, sets);
        break;
    }
    case discount::RecTotalType:
        w.recTotal(c, stepsOf(d));
        break;
    case discount::AdvertisementType: {
        QList<AdvertGroup> groups;
        for (const QVariant &v : listOf(d, "advertGroups"))
            groups.append({textsIn(listOf(v.toMap(), "codes")), int(numberOf(v.toMap(), "mode")),
                           qint32(numberOf(v.toMap(), "value"))});
        w.advertisement(c, groups);
        break;
    }
    case discount::BarcodeProducerType:
        w.couponProducer(c, barcodeOf(d), stepsOf(d));
        break;
    case discount::BarcodeConsumerType:
        // As with the fixed type, "extended" changes the source: lists of bare codes from
        // "codeGroups" instead of code and quantity pairs from "goodsGroups".
        if (extended) {
            QList<QStringList> groups;
            for (const QVariant &g : listOf(d, "codeGroups"))
                groups.append(textsIn(g.toList()));
            w.couponConsumerEx(c, barcodeOf(d), groups, extended);
        } else {
            w.couponConsumer(c, barcodeOf(d), goodsGroupsOf(d));
        }
        break;
    case discount::BarcodeBonusProducerType:
        w.bonusProducer(c, barcodeOf(d), int(numberOf(d, "bonusFlag")), stepsOf(d));
        break;
    case discount::BarcodeBonusConsumerType:
        w.bonusConsumer(c, barcodeOf(d), int(numberOf(d, "bonusFlag")), goodsGroupsOf(d));
        break;
    case discount::RecRoundType: {
        QList<RoundStep> steps;
        for (const QVariant &v : listOf(d, "roundSteps"))
            steps.append({qint32(numberOf(v.toMap(), "threshold")), int(numberOf(v.toMap(), "comparison")),
                          int(numberOf(v.toMap(), "roundMode"))});
        w.recRound(c, steps);
        break;
    }
    // These types are told apart by the type number alone: apart from the common fields, no key is
    // read for them.
    case discount::ManzanaType:
    case discount::RouletteType:
    case discount::LoymaxType:
    case discount::SupraType:
    case discount::LoymaxDirectType:
    case discount::PayByPointsType:
    case discount::ManzanaPayType:
    case discount::ManzanaIdentType:
        w.loyalty(type, c);
        break;
    case discount::SocialGoodsType:
        w.social(c, textsIn(listOf(d, "socialCodes")));
        break;
    case discount::FreePriceType: {
        QList<FreePriceCode> codes;
        for (const QVariant &v : listOf(d, "freePriceCodes"))
            codes.append({textOf(v.toMap(), "code"), qint32(numberOf(v.toMap(), "value"))});
        QList<FreePriceLimitRecord> limits;
        for (const QVariant &v : listOf(d, "freePriceLimits"))
            limits.append({textOf(v.toMap(), "code"), qint32(numberOf(v.toMap(), "value")),
                           qint32(numberOf(v.toMap(), "percent"))});
        w.freePrice(c, codes, limits);
        break;
    }
    case discount::ExpiredGoodsType:
        w.expiredGoods(c, percentGroupsOf(d));
        break;
    case discount::MessageType: {
        QList<MessageStep> steps;
        for (const QVariant &v : listOf(d, "messageSteps")) {
            const QVariantMap m = v.toMap();
            steps.append({qint32(numberOf(m, "threshold")), int(numberOf(m, "comparison")), textOf(m, "receiptText"),
                          textOf(m, "screenText"), qint32(numberOf(m, "couponCount"))});
        }
        w.message(c, steps);
        break;
    }
    default:
        return false;
    }
    m_data.append(w.records());
    return true;
}

// Writes the sections in their fixed order, each present even when its list is empty. On false,
// m_data already holds a partial tail, so the caller must throw the result away, as payload does.
bool DataFileWriter::goodsTail(const QVariantMap &file, QString *error)
{
    int32(numberOf(file, "maxDiscountPercent"));
    const QVariantList discounts = listOf(file, "discounts");
    // The count goes out before the records, so a refused discount cannot simply be skipped: the
    // count would then promise one record too many.
    int32(discounts.size());
    for (const QVariant &d : discounts) {
        if (!discountRecord(d.toMap())) {
            *error = QStringLiteral("discount type %1 has no record layout").arg(numberOf(d.toMap(), "type"));
            return false;
        }
    }
    const QVariantList restrictions = listOf(file, "restrictions");
    int32(restrictions.size());
    for (const QVariant &v : restrictions) {
        const QVariantMap r = v.toMap();
        int8(numberOf(r, "group"));
        string(textOf(r, "text"));
        int8(numberOf(r, "level"));
        const QVariantList rules = listOf(r, "rules");
        int32(rules.size());
        for (const QVariant &rule : rules)
            timeRule(rule.toMap());
    }
    const QVariantList categories = listOf(file, "categories");
    int32(categories.size());
    for (const QVariant &v : categories) {
        const QVariantMap c = v.toMap();
        // The shown caption, then the name of the category's picture.
        string(textOf(c, "caption"));
        string(textOf(c, "picture"));
        const QVariantList codes = listOf(c, "codes");
        int32(codes.size());
        for (const QVariant &code : codes)
            string(code.toString());
    }
    // A single text without a count. When absent it still takes one zero byte, which keeps the
    // favorites behind it in place.
    string(textOf(file, "script"));
    const QVariantList favorites = listOf(file, "favorites");
    int32(favorites.size());
    for (const QVariant &v : favorites) {
        const QVariantMap f = v.toMap();
        int8(numberOf(f, "group"));
        string(textOf(f, "code"));
    }
    return true;
}

// The match is exact and case-sensitive: "goods" is found, "Goods" gives -1.
int DataFileWriter::kindOf(const QString &name)
{
    static const struct
    {
        const char *name;
        int kind;
    } kinds[] = {{"goods", ExchangeGoods},
                 {"users", ExchangeUsers},
                 {"pictures", ExchangePictures},
                 {"configuration", ExchangeConfiguration},
                 {"update", ExchangeUpdate}};
    for (const auto &k : kinds) {
        if (name == QLatin1String(k.name))
            return k.kind;
    }
    return -1;
}

// An empty result is not a failure by itself, since a configuration with an empty "text" yields
// one too. Callers have to look at error, which is set only on failure; kind is filled in either
// way.
QByteArray DataFileWriter::payload(const QVariantMap &description, int *kind, QString *error)
{
    *kind = kindOf(textOf(description, "kind"));
    DataFileWriter w;
    switch (*kind) {
    case ExchangeGoods:
        // Only the goods payload begins with a version word; the users and pictures payloads start
        // directly with a count.
        w.int32(kGoodsVersionWord);
        w.int32(listOf(description, "goods").size());
        for (const QVariant &g : listOf(description, "goods"))
            w.goodsRecord(g.toMap());
        if (!w.goodsTail(description, error))
            return QByteArray();
        break;
    case ExchangeUsers:
        w.int32(listOf(description, "groups").size());
        for (const QVariant &v : listOf(description, "groups")) {
            const QVariantMap g = v.toMap();
            w.int32(numberOf(g, "id"));
            w.string(textOf(g, "title"));
            w.int32(numberOf(g, "rights"));
        }
        w.int32(listOf(description, "users").size());
        for (const QVariant &v : listOf(description, "users")) {
            const QVariantMap u = v.toMap();
            w.string(textOf(u, "name"));
            w.int32(numberOf(u, "group"));
            w.string(textOf(u, "code"));
            w.string(textOf(u, "secondCode"));
            w.string(textOf(u, "personalNumber"));
        }
        break;
    case ExchangePictures:
        w.int32(listOf(description, "pictures").size());
        for (const QVariant &v : listOf(description, "pictures")) {
            const QVariantMap p = v.toMap();
            // Decoded before anything is written, because the length below counts the raw bytes
            // and not the base64 text: "AAEC" has four characters but a length of 3.
            const QByteArray bytes = QByteArray::fromBase64(textOf(p, "data").toLatin1());
            w.string(textOf(p, "name"));
            w.int32(bytes.size());
            w.bytes(bytes);
        }
        break;
    case ExchangeConfiguration:
        // Written with neither a length nor an end mark; the payload size in the container tells
        // where it stops.
        w.bytes(textOf(description, "text").toUtf8());
        break;
    case ExchangeUpdate:
        w.bytes(QByteArray::fromBase64(textOf(description, "data").toLatin1()));
        break;
    default:
        *error = QStringLiteral("unknown kind '%1'").arg(textOf(description, "kind"));
        return QByteArray();
    }
    return w.data();
}

// Both length words are 32-bit, low byte first. The payload size appears twice, as decimal text
// inside the header and as a binary word before the payload, and both come from the same array.
QByteArray DataFileWriter::container(const QByteArray &payload, const QString &serverFileHash)
{
    // The MD5 covers the payload alone, so changing serverFileHash does not alter posFileHash. The
    // server's hash is escaped to keep markup characters in it from breaking the header. The text
    // becomes UTF-8 here so that header.size() below counts bytes and not characters.
    const QByteArray header = QStringLiteral("<metaData><posFileHash>%1</posFileHash><serverFileHash>%2"
                                             "</serverFileHash><size>%3</size></metaData>")
                                  .arg(QString::fromLatin1(QCryptographicHash::hash(payload, QCryptographicHash::Md5)
                                                               .toHex()),
                                       serverFileHash.toHtmlEscaped())
                                  .arg(payload.size())
                                  .toUtf8();
    DataFileWriter w;
    w.int32(header.size());
    w.bytes(header);
    w.int32(payload.size());
    w.bytes(payload);
    return w.data();
}

// Joins payload and container. On success error is left untouched, so a caller that tests it must
// start with an empty string.
QByteArray DataFileWriter::dataFile(const QVariantMap &description, int *kind, QString *error)
{
    QString why;
    const QByteArray body = payload(description, kind, &why);
    // Tests the message and not the body, because an empty body is valid and still gets a
    // container, with size 0.
    if (!why.isEmpty()) {
        *error = why;
        return QByteArray();
    }
    return container(body, textOf(description, "serverFileHash"));
}

// The file is built in memory before the folder is touched, so a bad description leaves an earlier
// data file as it was. written is set only on success.
bool DataFileWriter::writeToFolder(const QString &folder, const QString &jsonFile, QString *written,
                                   QString *error)
{
    QFile json(jsonFile);
    if (!json.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read '%1': %2").arg(jsonFile, json.errorString());
        return false;
    }
    bool ok = false;
    const QVariant description = jsonParse(QString::fromUtf8(json.readAll()), ok);
    // Valid JSON is not enough: an array or a bare value at the top level is refused too.
    if (!ok || description.type() != QVariant::Map) {
        *error = QStringLiteral("'%1' does not hold a JSON object").arg(jsonFile);
        return false;
    }
    const QVariantMap map = description.toMap();
    int kind = -1;
    QString why;
    const QByteArray bytes = dataFile(map, &kind, &why);
    if (!why.isEmpty()) {
        *error = QStringLiteral("'%1': %2").arg(jsonFile, why);
        return false;
    }

    exchange::Module module;
    module.setStoragePath(folder);
    // Only a plain name: the file stays inside the folder.
    QString name = QFileInfo(textOf(map, "file")).fileName();
    // Also reached when "file" ends in a slash, as no name is left then. Only the last suffix is
    // dropped: "goods.v2.json" becomes "goods.v2.dat".
    if (name.isEmpty())
        name = QFileInfo(jsonFile).completeBaseName() + QStringLiteral(".dat");
    // Made absolute, so the recorded path stays valid for a program started in another directory.
    const QString path = QDir(folder).absoluteFilePath(name);
    // The file must be in place before its name is recorded; if the write fails, the storage keeps
    // pointing to the earlier file.
    if (!DurableFile::replaceFile(path, bytes, &why)) {
        *error = why;
        return false;
    }
    // An update is not kept by name: the desk deletes it once copied.
    if (kind != ExchangeUpdate)
        module.setDataFilename(path, kind);
    *written = path;
    return true;
}
