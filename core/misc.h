#pragma once

#include <QDate>
#include <QDateTime>
#include <QRegExp>
#include <QString>

// Small stateless helpers shared by several subsystems; callable from any thread.
namespace misc {

// Text layout of receipt lines.
QString joinJustified(const QString &left, const QString &right, int width);
QString justify(const QString &text, int width);

// Files and folders.
bool makePath(const QString &folder);
QString rotateFile(const QString &folder, const QString &name, const QString &extension);
bool fileExists(const QString &path);
QString getFileHash(const QString &path);

// Numbers, identifiers, dates.
int roundToInt(double x);
QString createUuidString(const QRegExp &remove, bool upperCase);
QString normalizeLoginCode(const QString &code);
int fullYear(int year);
int fullYear(int year, int currentYear);
bool isLeapYear(int year);
int daysInMonth(int month, int year);
QDate firstDayOfYear(int year);
QDate lastDayOfYear(int year);

// Sets the computer's local clock; false when the system refuses.
bool setSystemTime(const QDateTime &localTime);

} // namespace misc
