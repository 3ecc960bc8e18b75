#pragma once

// Records written by the kill-test writer and checked by the tests: record
// k carries k, a blob whose length and bytes follow from k, and ~k, so a
// record read back is either exactly record k or detectably damaged.

#include "core/safestorage.h"

#include <QByteArray>
#include <QDataStream>

namespace killrecord {

inline QByteArray blob(quint32 k)
{
    const int size = 2000 + int((k * 7919u) % 60000u);
    QByteArray out(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        out[i] = char((k * 31u + quint32(i)) & 0xFF);
    return out;
}

inline void write(QDataStream &out, quint32 k)
{
    out << k << blob(k) << ~k;
}

// True when the stream holds a whole, undamaged record; k is its number.
inline bool read(QDataStream &in, quint32 *k)
{
    quint32 number = 0;
    QByteArray bytes;
    quint32 check = 0;
    in >> number >> bytes >> check;
    if (in.status() != QDataStream::Ok || check != ~number || bytes != blob(number))
        return false;
    *k = number;
    return true;
}

// The same record as the request of an unsent queue: a short or damaged
// one leaves the stream's status not Ok, as the queue expects.
struct Request
{
    quint32 k = 0;
};

inline QDataStream &operator<<(QDataStream &out, const Request &r)
{
    write(out, r.k);
    return out;
}

inline QDataStream &operator>>(QDataStream &in, Request &r)
{
    if (!read(in, &r.k) && in.status() == QDataStream::Ok)
        in.setStatus(QDataStream::ReadCorruptData);
    return in;
}

// The queue the kill tests write: Manzana's magic and version.
constexpr quint32 UNSENT_MAGIC = 0x504F534D;
constexpr quint8 UNSENT_VERSION = 1;
inline const char *unsentFileName() { return "unsent.dat"; }

// A checked record holding record k.
class Storage : public SafeStorage
{
public:
    Storage()
        : SafeStorage(nullptr, 1)
    {
    }

    quint32 k = 0;

    bool clear() override
    {
        k = 0;
        return SafeStorage::clear();
    }
    bool readPayload(QDataStream &file, QDataStream &, quint16 version) override
    {
        return version == 1 && read(file, &k);
    }
    void writePayload(QDataStream &file, QDataStream &) override { write(file, k); }
};

} // namespace killrecord
