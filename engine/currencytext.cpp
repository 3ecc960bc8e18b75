/*
 * Converts money text in one pass over its characters, gathering the digits into a whole number
 * and scaling it to two decimals at the end.
 */
#include "engine/currencytext.h"

CashCurrency currencyFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    const bool negative = trimmed.startsWith(QLatin1Char('-'));
    qint64 units = 0;
    int decimals = -1; // -1: before the point
    for (const QChar c : trimmed) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (decimals < 0)
                decimals = 0;
            continue;
        }
        // isDigit also accepts digits of other scripts; the second test drops them, so that
        // subtracting '0' gives 0 to 9.
        if (!c.isDigit() || c.unicode() > '9')
            continue;
        if (decimals >= 2)
            continue;
        units = units * 10 + (c.unicode() - '0');
        if (units > qint64(INT_MAX)) // clamped rather than wrapped
            units = INT_MAX;
        if (decimals >= 0)
            ++decimals;
    }
    // Fills up missing decimals: "12,5" leaves the loop as 125 with one decimal and becomes 1250,
    // while "12" gets two zeros and becomes 1200.
    for (int d = qMax(decimals, 0); d < 2; ++d)
        units = qMin<qint64>(units * 10, INT_MAX);
    return CashCurrency(int(negative ? -units : units));
}
