/*
 * Formats and parses document time stamps with one pattern; parsing moves the year on by a
 * century, so "240131_120000_000" becomes noon on 31 January 2024.
 */
#include "core/documenttimestamp.h"

namespace {
const QString kFormat = QStringLiteral("yyMMdd_hhmmss_zzz");
}

QString DocumentTimeStamp::format()
{
    return kFormat;
}

QString DocumentTimeStamp::toString(const QDateTime &time)
{
    return time.toString(kFormat);
}

QDateTime DocumentTimeStamp::fromString(const QString &text)
{
    if (text.isEmpty())
        return QDateTime();
    const QDateTime parsed = QDateTime::fromString(text, kFormat);
    if (!parsed.isValid())
        return QDateTime();
    // Qt reads "yy" as 19yy.
    return parsed.addYears(100);
}
