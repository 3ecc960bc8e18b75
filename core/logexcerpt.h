#pragma once

#include <QByteArray>
#include <QString>

namespace misc {

// The most of an outside peer's text that one log line carries.
constexpr int kLogExcerptBytes = 4096;

// The start of the bytes, kLogExcerptBytes at most, marked with the whole
// length when cut.
QByteArray logExcerpt(const QByteArray &bytes);
// The same for a text, measured in its UTF-8 bytes and cut between
// characters.
QString logExcerpt(const QString &text);

} // namespace misc
