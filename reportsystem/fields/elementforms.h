#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"

#include <bson/bson.h>

#include <QDateTime>
#include <QString>

// Text and BSON forms shared by the document field elements. None of them
// fails: malformed input becomes the kind's fallback value.
namespace ReportSystem {

// Document kinds as the "type" element holds them.
enum DocumentKind {
    DK_NONE = -1,
    DK_SALE = 0,
    DK_REFUND = 1,
    DK_CASHIN = 2,
    DK_CASHOUT = 3,
    DK_XREPORT = 4,
    DK_ZREPORT = 5
};

// What an int key reads as when it holds no number.
constexpr qint32 kNoNumber = INT32_MIN;

QString boolText(bool value);
// "TRUE"/"YES" and "FALSE"/"NO" in any case, else a base-10 integer (not
// 0 is true); anything else is false.
bool boolFromText(const QString &text);
// Base 10; a text that is not a whole number gives 0.
qint32 intFromText(const QString &text);
// The typed-amount parsers, with a leading "-" kept so that a negative
// amount written by the element reads back negative.
CashCurrency moneyFromText(const QString &text);
CashQuantity quantityValueFromText(const QString &text);

// "yyMMdd_hhmmss_zzz"; the null date-time gives "".
QString timeStampText(const QDateTime &time);
// "" gives the null date-time, a text of another shape an invalid one.
QDateTime timeStampFromText(const QString &text);

// "sale" ... "zreport" for 0 to 5, "unknown" otherwise; the reverse is
// exact and case-sensitive, anything else gives -1.
QString documentTypeText(int type);
int documentTypeFromText(const QString &text);

// The key is found on the object's top level only (a "." is no path).
bool bsonHasKey(const bson_t *object, const char *key);
void bsonAppendText(bson_t *builder, const char *key, const QString &value);
// "" when the key holds no string.
QString bsonText(const bson_t *object, const char *key);
// 32-bit, 64-bit and floating-point numbers; kNoNumber for anything else.
qint32 bsonInt(const bson_t *object, const char *key);
// True only for the boolean true.
bool bsonBool(const bson_t *object, const char *key);

} // namespace ReportSystem
