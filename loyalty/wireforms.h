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

} // namespace wire
} // namespace loyalty
