/*
 * Builds cache file contents in memory and writes them into the folder a storage reads. A file is
 * a magic and a version followed by either a counted record list or a digest text with its time.
 * Callers join header() and list() themselves, while digestFile() brings its own header.
 */
#pragma once

#include "arifmetika/storage.h"
#include "recordbytes.h"
#include "streambytes.h"
#include "support/testsupport.h"

#include <QDir>
#include <QVector>

// Cache files as the storage finds them in its folder.
namespace cachefiles {

constexpr quint32 kCategoryDigest = 0x504F5341;
constexpr quint32 kCategory = 0x504F5342;
constexpr quint32 kProviderDigest = 0x504F5343;
constexpr quint32 kProvider = 0x504F5344;
constexpr quint32 kPayment = 0x504F5346;

inline QByteArray header(quint32 magic, qint32 version = 100)
{
    return StreamBytes().u32(magic).i32(version);
}

template <typename Record>
QByteArray list(const QVector<Record> &records)
{
    StreamBytes b;
    b.i32(records.size());
    for (const Record &r : records)
        b.bytes(streamed(r));
    return b;
}

// Stream version 11 is the one streamed() sets as well, so times and records share one format.
inline QByteArray dateTime(const QDateTime &t)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(11);
    out << t;
    return bytes;
}

inline QByteArray digestFile(quint32 magic, const QString &digest, const QDateTime &time)
{
    return header(magic) + StreamBytes().text(digest).data() + dateTime(time);
}

inline bool put(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    return testsupport::writeAll(folder + QLatin1Char('/') + name, bytes);
}

} // namespace cachefiles
