#include "core/logexcerpt.h"

QString LogExcerpt::of(const QByteArray &bytes)
{
    if (bytes.size() <= kMaxBytes)
        return QString::fromUtf8(bytes);
    return QString::fromUtf8(bytes.left(kMaxBytes))
        + QStringLiteral(" [%1 bytes, the first %2 logged]").arg(bytes.size()).arg(kMaxBytes);
}
