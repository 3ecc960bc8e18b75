#include "core/customeraddress.h"

#include <QRegExp>

#include <algorithm>

bool CustomerAddress::isValid(const QString &text)
{
    static const QRegExp pattern(QStringLiteral("^\\+7[0-9]{10}$|^[^@].*@.*$$"), Qt::CaseSensitive);
    // The pattern's "." takes any character; a line break or an escape
    // sequence would reach the printer's tag.
    const bool control = std::any_of(text.begin(), text.end(),
                                     [](const QChar c) { return c.category() == QChar::Other_Control; });
    return text.size() <= kMaxLength && !control && pattern.exactMatch(text);
}
