#pragma once

#include <QString>

namespace exchange {

// The text's local 8-bit bytes, Base64-encoded.
QString encodeBase64Text(const QString &text);
// The text's local 8-bit bytes decoded from Base64, taken as local 8-bit text.
QString decodeBase64Text(const QString &text);
// "%1.%2.%3.%4" in decimal.
QString versionText(qint64 major, qint64 minor, qint64 build, qint64 revision);

} // namespace exchange
