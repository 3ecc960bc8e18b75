#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

// Bytes of the cache files composed by hand, field by field, so a record
// written in the wrong order or width shows up against them.
class StreamBytes
{
public:
    StreamBytes &text(const QString &s)
    {
        if (s.isNull())
            return u32(0xFFFFFFFFu);
        u32(quint32(s.size() * 2));
        for (const QChar c : s)
            u16(c.unicode());
        return *this;
    }
    StreamBytes &u16(quint16 v) { return raw(&v, sizeof v, qToBigEndian(v)); }
    StreamBytes &u32(quint32 v) { return raw(&v, sizeof v, qToBigEndian(v)); }
    StreamBytes &i32(qint32 v) { return u32(quint32(v)); }
    StreamBytes &i64(qint64 v)
    {
        const quint64 be = qToBigEndian(quint64(v));
        m_bytes.append(reinterpret_cast<const char *>(&be), 8);
        return *this;
    }
    StreamBytes &real(double d)
    {
        quint64 bits;
        memcpy(&bits, &d, 8);
        return i64(qint64(bits));
    }
    StreamBytes &boolean(bool b)
    {
        m_bytes.append(char(b ? 1 : 0));
        return *this;
    }
    // Julian day, milliseconds after midnight, time kind byte (-1 local, 2 UTC).
    StreamBytes &dateTime(quint32 julianDay, quint32 msecs, qint8 timeKind)
    {
        u32(julianDay).u32(msecs);
        m_bytes.append(char(timeKind));
        return *this;
    }
    StreamBytes &bytes(const QByteArray &b)
    {
        m_bytes.append(b);
        return *this;
    }
    QByteArray data() const { return m_bytes; }
    operator QByteArray() const { return m_bytes; }

private:
    template <typename T>
    StreamBytes &raw(const T *, size_t size, T be)
    {
        m_bytes.append(reinterpret_cast<const char *>(&be), int(size));
        return *this;
    }
    QByteArray m_bytes;
};

#include <cstring>
