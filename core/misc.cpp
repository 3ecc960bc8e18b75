/*
 * Lays out receipt text, handles files and converts numbers, codes and dates. The functions keep
 * no state between calls and need no set order. A few build on each other: the one-argument
 * fullYear supplies today's year to the other form, and daysInMonth asks isLeapYear about
 * February.
 */
#include "core/misc.h"

#include "platform/systemclock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cmath>
#include <cstdio>
#include <limits>

namespace misc {

QString joinJustified(const QString &left, const QString &right, int width)
{
    // The right text has priority and the left one is padded or cut to the room that remains.
    // Width 10 with "Total" and "9.50" leaves 6, giving "Total 9.50". A right text wider than the
    // width is joined without padding or cutting.
    const int room = width - right.size();
    if (room < 0)
        return left + right;
    return left.leftJustified(room, QLatin1Char(' '), true) + right;
}

QString justify(const QString &text, int width)
{
    if (text.size() >= width)
        return text.left(width);
    // Centres by padding on the left only: 4 characters in width 10 are justified to (10 + 4) / 2
    // = 7, so 3 spaces go in front and none behind.
    return text.rightJustified((width + text.size()) / 2, QLatin1Char(' '));
}

bool makePath(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.exists())
        return info.isDir();
    return QDir().mkpath(folder);
}

QString rotateFile(const QString &folder, const QString &name, const QString &extension)
{
    const QString path = QStringLiteral("%1/%2.%3").arg(folder, name, extension);
    if (QFile::exists(path)) {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd_hhmmss"));
        const QString moved = QStringLiteral("%1/%2_%3.%4").arg(folder, name, stamp, extension);
        // QFile::rename does not overwrite, so a copy with the same stamp goes first. The stamp
        // counts whole seconds: two rotations within one second keep only the later copy.
        if (QFile::exists(moved))
            QFile::remove(moved);
        QFile::rename(path, moved);
    }
    return path;
}

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString getFileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QByteArray line = QStringLiteral("%1; Can't open file '%2': (%3) %4")
                                    .arg(QStringLiteral("misc::getFileHash"), path)
                                    .arg(int(file.error()))
                                    .arg(file.errorString())
                                    .toLocal8Bit();
        std::fprintf(stdout, "%s\n", line.constData());
        std::fflush(stdout);
        return QString();
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    qint64 total = 0;
    char block[1024];
    for (;;) {
        const qint64 n = file.read(block, sizeof block);
        if (n <= 0)
            break;
        hash.addData(block, int(n));
        total += n;
    }
    // An empty file gives an empty string, not the MD5 of no data.
    if (total == 0)
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

int roundToInt(double x)
{
    // Outside int (or NaN) the conversion below would be undefined.
    if (std::isnan(x))
        return 0;
    if (x >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (x <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (x > -0.5 && x < 0.5)
        return 0;
    if (x > 0) {
        // Halves go away from zero: 2.5 has ceiling 3 at a distance of 0.5, so 3 stays, while 2.4
        // is 0.6 away and becomes 2. The negative branch mirrors this, taking -2.5 to -3.
        const double c = std::ceil(x);
        return int(c - x > 0.5 ? c - 1 : c);
    }
    const double f = std::floor(x);
    return int(x - f > 0.5 ? f + 1 : f);
}

QString createUuidString(const QRegExp &remove, bool upperCase)
{
    QString text = QUuid::createUuid().toString();
    // The pattern sees Qt's own form, with braces, hyphens and lower-case digits, because the case
    // is changed afterwards.
    text.remove(remove);
    return upperCase ? text.toUpper() : text.toLower();
}

QString normalizeLoginCode(const QString &code)
{
    if (code.size() == 7 && code.at(0).toUpper() == QLatin1Char('G'))
        return code + QLatin1Char(' ');
    return code;
}

int fullYear(int year)
{
    return fullYear(year, QDate::currentDate().year());
}

int fullYear(int year, int currentYear)
{
    if (year < 0)
        return 0;
    // A year less than a century from the current one is kept; others above 100 are cut to two
    // digits. For 2024, 1990 stays, but 1850 becomes 50 and then 2050.
    if (year > 100) {
        if (currentYear - 100 < year && year < currentYear + 100)
            return year;
        year %= 100;
    }
    // Two-digit years split at the pivot: in 2024 it is 74, so 73 reads as 2073 and 74 as 1974.
    const int pivot = (currentYear + 50) % 100;
    return year < pivot ? 2000 + year : 1900 + year;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    // Month numbers outside 1..12 also end here and give 31.
    default:
        return 31;
    }
}

QDate firstDayOfYear(int year)
{
    return QDate(year, 1, 1);
}

QDate lastDayOfYear(int year)
{
    return QDate(year, 12, 31);
}

bool setSystemTime(const QDateTime &localTime)
{
    // Converted first, so a time given in UTC sets the matching local wall clock.
    const QDateTime local = localTime.toLocalTime();
    platform::LocalTime t;
    t.year = local.date().year();
    t.month = local.date().month();
    t.day = local.date().day();
    t.hour = local.time().hour();
    t.minute = local.time().minute();
    t.second = local.time().second();
    t.millisecond = local.time().msec();
    return platform::systemClock().setLocalTime(t);
}

} // namespace misc
