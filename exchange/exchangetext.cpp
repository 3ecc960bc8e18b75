#include "exchange/exchangetext.h"

#include <QByteArray>

namespace exchange {

QString encodeBase64Text(const QString &text)
{
    return QString::fromLatin1(text.toLocal8Bit().toBase64());
}

QString decodeBase64Text(const QString &text)
{
    return QString::fromLocal8Bit(QByteArray::fromBase64(text.toLocal8Bit()));
}

QString versionText(qint64 major, qint64 minor, qint64 build, qint64 revision)
{
    return QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(build).arg(revision);
}

} // namespace exchange
