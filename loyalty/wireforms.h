#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <string>

struct soap;

namespace loyalty {

// The text forms of the loyalty-proxy messages.
namespace wire {

inline const QString kDateForm = QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz");

inline QString dateText(const QDateTime &value)
{
    return QLocale::c().toString(value, kDateForm);
}

// A text in the call's context, as UTF-8.
std::string *text(struct soap *soap, const QString &value);

// A text of an answer; a nil or missing one reads as empty.
inline QString fromText(const std::string *value)
{
    return value ? QString::fromStdString(*value) : QString();
}

// The failure text of an answer that lacks what the call reads.
inline QString missing(const char *what)
{
    return QStringLiteral("В ответе сервиса нет %1").arg(QLatin1String(what));
}

} // namespace wire
} // namespace loyalty
