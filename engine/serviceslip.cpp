/*
 * Puts a starred title and the time of printing ahead of the slip's own lines, passes every line
 * through the same cutting, and joins the pieces with newlines.
 */
#include "engine/serviceslip.h"

namespace {
const QLatin1String kTitle("Daduvudire");
}

QString ServiceSlip::title(int width)
{
    const QString title(kTitle);
    if (width <= 0)
        return title;
    // At width 32 the ten-letter title is padded to 21, 11 stars on the left, then to 32, 11 on
    // the right.
    return title.rightJustified((width + title.size()) / 2, QLatin1Char('*')).leftJustified(width, QLatin1Char('*'));
}

QStringList ServiceSlip::cut(const QString &line, int width)
{
    // Pieces of no width would never end the line.
    if (width <= 0 || line.size() <= width)
        return {line};
    QStringList pieces;
    for (int at = 0; at < line.size(); at += width)
        pieces.append(line.mid(at, width));
    return pieces;
}

QString ServiceSlip::text(const QString &slip, int width, const QDateTime &printedAt)
{
    QStringList lines{title(width), printedAt.toString(QStringLiteral("dd.MM.yyyy hh:mm"))};
    lines += slip.split(QLatin1Char('\n'));
    QString out;
    for (const QString &line : qAsConst(lines))
        for (const QString &piece : cut(line, width))
            out += piece + QLatin1Char('\n');
    out.remove(QChar(0));
    return out;
}
