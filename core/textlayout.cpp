#include "core/textlayout.h"

namespace misc {

QString joinJustified(const QString &left, const QString &right, int width)
{
    const int room = width - right.size();
    if (room < 0)
        return left + right;
    return left.leftJustified(room, QLatin1Char(' '), true) + right;
}

QString justify(const QString &text, int width)
{
    if (text.size() >= width)
        return text.left(width);
    return text.rightJustified((width + text.size()) / 2, QLatin1Char(' '));
}

QStringList justifiedLines(const QString &text, int width)
{
    QStringList lines;
    if (width <= 0)
        return lines;
    QString line;
    for (QString word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && line.size() + 1 + word.size() <= width) {
            line += QLatin1Char(' ') + word;
            continue;
        }
        if (!line.isEmpty())
            lines << justify(line, width);
        while (word.size() > width) {
            lines << word.left(width);
            word.remove(0, width);
        }
        line = word;
    }
    if (!line.isEmpty() || lines.isEmpty())
        lines << justify(line, width);
    return lines;
}

} // namespace misc
