/*
 * Converts field values between C++ types and text, and reads or appends single BSON keys. The
 * text functions parse strictly and fall back to a fixed value, and the typed BSON readers check
 * the stored type before taking the value, so a key of the wrong type acts like an absent one. The
 * functions share constants but no changing state, so they can be called in any order.
 */
#include "reportsystem/fields/elementforms.h"

#include "core/typedamount.h"

#include <cmath>

namespace ReportSystem {

namespace {

const QString kTimeStampFormat = QStringLiteral("yyMMdd_hhmmss_zzz");
// Indexed by DocumentKind, so the order must match the enum values from DK_SALE (0) to DK_ZREPORT
// (5).
const char *const kTypeTexts[] = {"sale", "refund", "cashin", "cashout", "xreport", "zreport"};

// Splits off a leading "-" (after blanks) so the sign-free parsers see the rest.
bool takeMinus(QString &text)
{
    // The caller's string is trimmed even when there is no minus: " -5" becomes "5" with true, "
    // 5" becomes "5" with false.
    text = text.trimmed();
    if (!text.startsWith(QLatin1Char('-')))
        return false;
    text.remove(0, 1);
    return true;
}

} // namespace

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool boolFromText(const QString &text)
{
    const QString upper = text.toUpper();
    if (upper == QLatin1String("TRUE") || upper == QLatin1String("YES"))
        return true;
    if (upper == QLatin1String("FALSE") || upper == QLatin1String("NO"))
        return false;
    // Without ok, a failed parse could not be told from a number: "2" is true, while "0", "" and
    // "1.5" are false.
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok, 10);
    return ok && number != 0;
}

qint32 intFromText(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok, 10);
    return ok ? number : 0;
}

CashCurrency moneyFromText(const QString &text)
{
    // Works on a copy, since takeMinus changes its argument; "-12" is parsed as "12" and then
    // negated.
    QString rest = text;
    const bool negative = takeMinus(rest);
    const CashCurrency amount = currencyFromText(rest);
    return negative ? -amount : amount;
}

CashQuantity quantityValueFromText(const QString &text)
{
    QString rest = text;
    const bool negative = takeMinus(rest);
    const CashQuantity quantity = quantityFromText(rest);
    return negative ? -quantity : quantity;
}

QString timeStampText(const QDateTime &time)
{
    return time.isNull() ? QString() : time.toString(kTimeStampFormat);
}

QDateTime timeStampFromText(const QString &text)
{
    if (text.isEmpty())
        return QDateTime();
    // "240315_101500_250" first parses as the year 1924 and is then moved by a century to 2024.
    const QDateTime parsed = QDateTime::fromString(text, kTimeStampFormat);
    if (!parsed.isValid())
        return QDateTime();
    // The two-digit year reads as 19yy.
    return parsed.addYears(100);
}

QString documentTypeText(int type)
{
    // The range check keeps DK_NONE (-1) from indexing in front of the table.
    if (type >= DK_SALE && type <= DK_ZREPORT)
        return QLatin1String(kTypeTexts[type]);
    return QStringLiteral("unknown");
}

int documentTypeFromText(const QString &text)
{
    for (int type = DK_SALE; type <= DK_ZREPORT; ++type) {
        if (text == QLatin1String(kTypeTexts[type]))
            return type;
    }
    // "unknown" is not in the table, so a kind written that way reads back as DK_NONE.
    return DK_NONE;
}

bool bsonHasKey(const bson_t *object, const char *key)
{
    bson_iter_t it;
    return object && bson_iter_init_find(&it, object, key);
}

void bsonAppendText(bson_t *builder, const char *key, const QString &value)
{
    // Kept in a variable because constData() is valid only while the byte array lives.
    const QByteArray utf8 = value.toUtf8();
    bson_append_utf8(builder, key, -1, utf8.constData(), utf8.size());
}

QString bsonText(const bson_t *object, const char *key)
{
    bson_iter_t it;
    if (!object || !bson_iter_init_find(&it, object, key) || !BSON_ITER_HOLDS_UTF8(&it))
        return QString();
    uint32_t length = 0;
    const char *text = bson_iter_utf8(&it, &length);
    // Copies the text, so the result does not depend on the BSON document's lifetime.
    return QString::fromUtf8(text, int(length));
}

qint32 bsonInt(const bson_t *object, const char *key)
{
    bson_iter_t it;
    if (!object || !bson_iter_init_find(&it, object, key))
        return kNoNumber;
    if (BSON_ITER_HOLDS_INT32(&it))
        return bson_iter_int32(&it);
    if (BSON_ITER_HOLDS_INT64(&it))
        return qint32(bson_iter_int64(&it));
    if (BSON_ITER_HOLDS_DOUBLE(&it)) {
        // Out of range or not a number would be undefined as a cast.
        const double number = bson_iter_double(&it);
        if (std::isnan(number))
            return 0;
        // Clamps first, then cuts off the fraction: 1e12 gives 2147483647 and -3.9 gives -3.
        return qint32(qBound(double(INT32_MIN), number, double(INT32_MAX)));
    }
    return kNoNumber;
}

bool bsonBool(const bson_t *object, const char *key)
{
    bson_iter_t it;
    return object && bson_iter_init_find(&it, object, key) && BSON_ITER_HOLDS_BOOL(&it) && bson_iter_bool(&it);
}

} // namespace ReportSystem
