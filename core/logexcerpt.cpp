#include "core/logexcerpt.h"

namespace misc {

namespace {

QByteArray cutMark(qint64 whole)
{
    return " ... [" + QByteArray::number(whole) + " bytes]";
}

} // namespace

QByteArray logExcerpt(const QByteArray &bytes)
{
    if (bytes.size() <= kLogExcerptBytes)
        return bytes;
    const QByteArray mark = cutMark(bytes.size());
    return bytes.left(kLogExcerptBytes - mark.size()) + mark;
}

QString logExcerpt(const QString &text)
{
    // Each character takes at most three UTF-8 bytes (four for a pair).
    if (text.size() * 3 <= kLogExcerptBytes)
        return text;
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= kLogExcerptBytes)
        return text;
    const QByteArray mark = cutMark(utf8.size());
    int end = kLogExcerptBytes - mark.size();
    // Back to the first byte of a character.
    while (end > 0 && (quint8(utf8.at(end)) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(utf8.constData(), end) + QString::fromLatin1(mark);
}

} // namespace misc
