#include "core/countvalue.h"

#include <QString>

QString formatCount(qint64 count, qint64 scale, int fractionDigits, const QString &format)
{
    // 64 bits so that the smallest 32-bit count has a magnitude too.
    const bool negative = count < 0;
    const qint64 magnitude = negative ? -count : count;
    const QString whole = QString::number(magnitude / scale);
    const QString fraction = QStringLiteral("%1").arg(magnitude % scale, fractionDigits, 10, QLatin1Char('0'));

    // One pass, so a marker inside a substituted text is never expanded again.
    QString text;
    text.reserve(format.size() + whole.size() + fraction.size() + 1);
    if (negative)
        text += QLatin1Char('-');
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar n = format.at(i + 1);
            if (n == QLatin1Char('1')) {
                text += whole;
                ++i;
                continue;
            }
            if (n == QLatin1Char('2')) {
                text += fraction;
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}
