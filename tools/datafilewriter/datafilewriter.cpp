#include "datafilewriter.h"

#include "core/dataactivationqueue.h"
#include "core/durablefile.h"
#include "core/json.h"
#include "exchange/exchangemodule.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantList>

namespace {

QVariantList listOf(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1String(key)).toList();
}

QString textOf(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1String(key)).toString();
}

qint64 numberOf(const QVariantMap &map, const char *key)
{
    return DataFileWriter::number(map.value(QLatin1String(key)));
}

} // namespace

qint64 DataFileWriter::number(const QVariant &value)
{
    if (value.type() == QVariant::String) {
        bool ok = false;
        const qint64 n = value.toString().toLongLong(&ok, 0);
        return ok ? n : 0;
    }
    if (value.type() == QVariant::Bool)
        return value.toBool() ? 1 : 0;
    return value.toLongLong();
}

void DataFileWriter::int8(qint64 value)
{
    m_data.append(char(value & 0xFF));
}

void DataFileWriter::int16(qint64 value)
{
    int8(value);
    int8(value >> 8);
}

void DataFileWriter::int32(qint64 value)
{
    int16(value);
    int16(value >> 16);
}

void DataFileWriter::string(const QString &text)
{
    m_data.append(text.toUtf8());
    m_data.append('\0');
}

void DataFileWriter::goodsRecord(const QVariantMap &g)
{
    string(textOf(g, "code"));
    string(textOf(g, "name"));
    int8(numberOf(g, "itemKind"));
    const QVariantList prices = listOf(g, "prices");
    int32(prices.size());
    for (const QVariant &p : prices) {
        const QVariantMap price = p.toMap();
        int32(numberOf(price, "price"));
        int32(numberOf(price, "secondAmount"));
        int32(numberOf(price, "thirdValue"));
    }
    int16(numberOf(g, "flags"));
    int32(numberOf(g, "attributeNumber"));
    string(textOf(g, "attributeText"));
    int32(numberOf(g, "vat"));
    int32(0);
    int16(0);
    const QVariantList barcodes = listOf(g, "barcodes");
    int32(barcodes.size());
    for (const QVariant &b : barcodes) {
        const QVariantMap barcode = b.toMap();
        string(textOf(barcode, "barcode"));
        int32(numberOf(barcode, "factor"));
        int8(numberOf(barcode, "markRequired") ? 1 : 0);
    }
}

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

void DataFileWriter::goodsCodes(const QVariantMap &d)
{
    const QVariantList codes = listOf(d, "goodsCodes");
    int32(codes.size());
    for (const QVariant &v : codes) {
        string(textOf(v.toMap(), "code"));
        int32(numberOf(v.toMap(), "value"));
    }
}

void DataFileWriter::texts(const QVariantMap &d)
{
    const QVariantList list = listOf(d, "texts");
    int32(list.size());
    for (const QVariant &v : list) {
        int32(numberOf(v.toMap(), "position"));
        string(textOf(v.toMap(), "text"));
    }
}

void DataFileWriter::barcodeData(const QVariantMap &d)
{
    const QVariantMap b = d.value(QStringLiteral("barcode")).toMap();
    string(textOf(b, "prefix"));
    string(textOf(b, "dateFormat"));
    int32(numberOf(b, "validHours"));
}

void DataFileWriter::totalSteps(const QVariantMap &d)
{
    const QVariantList steps = listOf(d, "steps");
    int32(steps.size());
    for (const QVariant &v : steps) {
        const QVariantMap s = v.toMap();
        int32(numberOf(s, "threshold"));
        int8(numberOf(s, "comparison"));
        int8(numberOf(s, "mode"));
        int32(numberOf(s, "value"));
    }
}

bool DataFileWriter::discountRecord(const QVariantMap &d)
{
    const int type = int(numberOf(d, "type"));
    const bool extended = numberOf(d, "extended") != 0;
    int16(type);
    int8(numberOf(d, "extended"));
    int32(numberOf(d, "id"));
    string(textOf(d, "name"));
    int32(numberOf(d, "order"));
    int8(numberOf(d, "loyaltyLimits") ? 1 : 0);
    const QVariantList rules = listOf(d, "timeRules");
    int32(rules.size());
    for (const QVariant &rule : rules)
        timeRule(rule.toMap());
    // A header alone: the kinds with no part of their own and the codes with no kind.
    if (numberOf(d, "headerOnly"))
        return true;
    goodsCodes(d);
    int32(numberOf(d, "threshold"));
    int8(numberOf(d, "comparison"));
    switch (type) {
    case 1:
        if (extended) {
            const QVariantList groups = listOf(d, "percentGroups");
            int32(groups.size());
            for (const QVariant &v : groups) {
                const QVariantList codes = listOf(v.toMap(), "codes");
                int32(codes.size());
                for (const QVariant &code : codes)
                    string(code.toString());
                int32(numberOf(v.toMap(), "percent"));
            }
        } else {
            const QVariantList entries = listOf(d, "entries");
            int32(entries.size());
            for (const QVariant &v : entries) {
                const QVariantMap e = v.toMap();
                string(textOf(e, "code"));
                int32(numberOf(e, "quantityThreshold"));
                int32(numberOf(e, "quantityLimit"));
                int8(numberOf(e, "mode"));
                int32(numberOf(e, "value"));
            }
        }
        return true;
    case 2: {
        const QVariantList entries = listOf(d, "multiEntries");
        int32(entries.size());
        for (const QVariant &v : entries) {
            const QVariantMap e = v.toMap();
            string(textOf(e, "code"));
            int32(numberOf(e, "minimumQuantity"));
            int32(numberOf(e, "maximumQuantity"));
            int32(numberOf(e, "quantityStep"));
            string(QString());
            string(QString());
            int8(numberOf(e, "mode"));
            int32(numberOf(e, "value"));
            if (numberOf(e, "mode") == 2)
                string(textOf(e, "text"));
        }
        return true;
    }
    case 6:
        texts(d);
        totalSteps(d);
        return true;
    case 10:
        texts(d);
        barcodeData(d);
        totalSteps(d);
        return true;
    case 11: {
        barcodeData(d);
        const QVariantList groups = listOf(d, extended ? "codeGroups" : "goodsGroups");
        int32(groups.size());
        for (const QVariant &g : groups) {
            const QVariantList items = g.toList();
            int32(items.size());
            for (const QVariant &item : items) {
                if (extended) {
                    string(item.toString());
                } else {
                    string(textOf(item.toMap(), "code"));
                    int32(numberOf(item.toMap(), "quantity"));
                }
            }
        }
        return true;
    }
    case 14: {
        texts(d);
        const QVariantList steps = listOf(d, "roundSteps");
        int32(steps.size());
        for (const QVariant &v : steps) {
            const QVariantMap s = v.toMap();
            int32(numberOf(s, "threshold"));
            int8(numberOf(s, "comparison"));
            int8(numberOf(s, "roundMode"));
        }
        return true;
    }
    default:
        return false;
    }
}

bool DataFileWriter::goodsTail(const QVariantMap &file, QString *error)
{
    int32(numberOf(file, "maxDiscountPercent"));
    const QVariantList discounts = listOf(file, "discounts");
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

QByteArray DataFileWriter::payload(const QVariantMap &description, int *kind, QString *error)
{
    *kind = kindOf(textOf(description, "kind"));
    DataFileWriter w;
    switch (*kind) {
    case ExchangeGoods:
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
            const QByteArray bytes = QByteArray::fromBase64(textOf(p, "data").toLatin1());
            w.string(textOf(p, "name"));
            w.int32(bytes.size());
            w.bytes(bytes);
        }
        break;
    case ExchangeConfiguration:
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

QByteArray DataFileWriter::container(const QByteArray &payload, const QString &serverFileHash)
{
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

QByteArray DataFileWriter::dataFile(const QVariantMap &description, int *kind, QString *error)
{
    QString why;
    const QByteArray body = payload(description, kind, &why);
    if (!why.isEmpty()) {
        *error = why;
        return QByteArray();
    }
    return container(body, textOf(description, "serverFileHash"));
}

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
    if (name.isEmpty())
        name = QFileInfo(jsonFile).completeBaseName() + QStringLiteral(".dat");
    const QString path = QDir(folder).absoluteFilePath(name);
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
