/*
 * Decodes integers, strings and byte blocks by moving one position forward through a buffer it
 * does not own. The integer and block reads go through take(). A read past the end also moves the
 * position to the end, while a length refused by readBytes() or skip() leaves it where it was.
 */
#include "exchange/datafilestream.h"

#include <cstring>

void DataFileStream::setStatus(Status status)
{
    // The first fault is the one worth reporting.
    if (m_status == Ok)
        m_status = status;
}

const unsigned char *DataFileStream::take(qint64 size)
{
    if (m_status != Ok)
        return nullptr;
    // A negative size is not caught here, so callers pass a constant or a size already checked.
    // With 3 bytes left, a 4-byte read uses them up and returns null.
    if (size > bytesLeft()) {
        m_pos = m_size;
        setStatus(ReadPastEnd);
        return nullptr;
    }
    const auto *p = reinterpret_cast<const unsigned char *>(m_data + m_pos);
    m_pos += size;
    return p;
}

qint8 DataFileStream::readInt8()
{
    const unsigned char *p = take(1);
    return p ? qint8(p[0]) : 0;
}

qint16 DataFileStream::readInt16()
{
    const unsigned char *p = take(2);
    // Shifting single bytes makes the result independent of the host's byte order and alignment:
    // 34 12 gives 0x1234.
    return p ? qint16(quint16(p[0]) | quint16(p[1]) << 8) : 0;
}

qint32 DataFileStream::readInt32()
{
    const unsigned char *p = take(4);
    return p ? qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24) : 0;
}

QString DataFileStream::readString()
{
    if (m_status != Ok)
        return QString();
    const char *start = m_data + m_pos;
    const qint64 left = bytesLeft();
    const void *zero = std::memchr(start, 0, size_t(left));
    if (!zero) {
        m_pos = m_size;
        setStatus(ReadPastEnd);
        return QString::fromUtf8(start, int(left));
    }
    const qint64 length = static_cast<const char *>(zero) - start;
    // The zero byte is consumed too, so an empty string moves the position by 1.
    m_pos += length + 1;
    return QString::fromUtf8(start, int(length));
}

QByteArray DataFileStream::readBytes(qint64 size)
{
    if (m_status != Ok)
        return QByteArray();
    if (size < 0 || size > bytesLeft()) {
        setStatus(ReadCorruptData);
        return QByteArray();
    }
    const unsigned char *p = take(size);
    return QByteArray(reinterpret_cast<const char *>(p), int(size));
}

bool DataFileStream::skip(qint64 size)
{
    if (m_status != Ok)
        return false;
    if (size < 0 || size > bytesLeft()) {
        setStatus(ReadCorruptData);
        return false;
    }
    m_pos += size;
    return true;
}
