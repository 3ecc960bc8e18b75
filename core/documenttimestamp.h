#pragma once

#include <QDateTime>
#include <QString>

// Text form of the documents' time stamps: "yyMMdd_hhmmss_zzz", local time.
class DocumentTimeStamp
{
public:
    static QString format();
    static QString toString(const QDateTime &time);
    // The two-digit year is read as 20yy. An empty or malformed text gives a
    // null date-time.
    static QDateTime fromString(const QString &text);
};
