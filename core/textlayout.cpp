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

} // namespace misc
