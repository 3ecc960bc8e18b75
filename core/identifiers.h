#pragma once

#include <QRegExp>
#include <QString>

// Stateless helpers; callable from any thread.
namespace misc {

// Identifier texts: receipt UUIDs and login codes.
QString createUuidString(const QRegExp &remove, bool upperCase);
QString normalizeLoginCode(const QString &code);

} // namespace misc
