#include "core/typedamount.h"

#include <QRegExp>

#include <climits>

namespace {

// One reading for both scales: fractionDigits 2 or 3, noDigits the result of
// a text that holds neither digits nor a separator.
qint32 countFromText(const QString &text, int fractionDigits, qint32 noDigits)
{
    QString normal = text.simplified();
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    normal.remove(QRegExp(QStringLiteral("[^\\d\\.]")));
    if (normal.isEmpty())
        return noDigits;

    QString whole = normal;
    QString fraction;
    const int point = normal.indexOf(QLatin1Char('.'));
    const bool hasPoint = point >= 0;
    if (hasPoint) {
        whole = normal.left(point);
        fraction = normal.mid(point + 1);
        fraction.remove(QLatin1Char('.'));
        fraction = fraction.left(fractionDigits).leftJustified(fractionDigits, QLatin1Char('0'));
    }

    qint64 value = 0;
    const auto add = [&value](QChar c) {
        value = value * 10 + c.digitValue();
        return value <= qint64(INT_MAX);
    };
    for (const QChar c : qAsConst(whole)) {
        if (!add(c))
            return 0;
    }
    if (!hasPoint) {
        for (int i = 0; i < fractionDigits; ++i)
            value *= 10;
        return value > qint64(INT_MAX) ? 0 : qint32(value);
    }
    for (const QChar c : qAsConst(fraction)) {
        if (!add(c))
            return 0;
    }
    return qint32(value);
}

} // namespace

CashCurrency currencyFromText(const QString &text)
{
    return CashCurrency(countFromText(text, 2, 0));
}

CashQuantity quantityFromText(const QString &text)
{
    return CashQuantity(countFromText(text, 3, 1000));
}
