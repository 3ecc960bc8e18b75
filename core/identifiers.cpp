#include "core/identifiers.h"

#include <QUuid>

namespace misc {

QString createUuidString(const QRegExp &remove, bool upperCase)
{
    QString text = QUuid::createUuid().toString();
    text.remove(remove);
    return upperCase ? text.toUpper() : text.toLower();
}

QString normalizeLoginCode(const QString &code)
{
    if (code.size() == 7 && code.at(0).toUpper() == QLatin1Char('G'))
        return code + QLatin1Char(' ');
    return code;
}

} // namespace misc
