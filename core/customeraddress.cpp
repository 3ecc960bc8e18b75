#include "core/customeraddress.h"

#include <QRegExp>

bool CustomerAddress::isValid(const QString &text)
{
    static const QRegExp pattern(QStringLiteral("^\\+7[0-9]{10}$|^[^@].*@.*$$"), Qt::CaseSensitive);
    return text.size() <= kMaxLength && pattern.exactMatch(text);
}
