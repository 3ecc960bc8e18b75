#include "core/safestorage.h"

#include "core/durablefile.h"
#include "core/logwriter.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileInfo>

namespace {

const QString kCategory = QStringLiteral("STORAGE");
constexpr quint32 kDigestSize = 16;

// The two streams a subclass sees: the record's bytes in memory (kept whole
// so the digest covers them as read or written) and the digest stream,
// which subclasses still feed but which decides nothing.
struct RecordStreams {
    RecordStreams(QByteArray *bytes, QIODevice::OpenMode mode)
        : recordBuffer(bytes)
        , digestBuffer(&digestBytes)
    {
        recordBuffer.open(mode);
        digestBuffer.open(QIODevice::ReadWrite);
        file.setDevice(&recordBuffer);
        file.setVersion(BaseStoring::kStreamVersion);
        file.setByteOrder(QDataStream::BigEndian);
        digest.setDevice(&digestBuffer);
        digest.setVersion(SafeStorage::kDigestStreamVersion);
        digest.setByteOrder(QDataStream::BigEndian);
    }

    QBuffer recordBuffer;
    QByteArray digestBytes;
    QBuffer digestBuffer;
    QDataStream file;
    QDataStream digest;
};

} // namespace

SafeStorage::SafeStorage(QObject *parent, quint16 version)
    : QObject(parent)
    , m_version(version)
{
}

bool SafeStorage::clear()
{
    return save();
}

bool SafeStorage::init(const QString &path)
{
    const QString function = QStringLiteral("SafeStorage::init");
    m_store.setName(path);
    const int current = m_store.currentGeneration();
    const QList<int> generations = m_store.generationsNewestFirst();
    for (const int g : generations) {
        if (!loadGeneration(g))
            continue;
        if (g != current) {
            logMessage(kCategory, LOG_CRIT,
                       QStringLiteral("Record '%1': generation %2 is damaged, loaded the older generation %3")
                           .arg(path)
                           .arg(current)
                           .arg(g),
                       function);
        }
        return true;
    }
    if (!m_store.neverCommitted() && (current >= 0 || anyDataFile())) {
        DurableFile::setAside(m_store.fileNames(),
                              QStringLiteral("Record '%1' is damaged and no older generation verifies; starting empty")
                                  .arg(path));
    }
    clear();
    return false;
}

bool SafeStorage::anyDataFile() const
{
    for (int g = 0; g < BaseStoring::kGenerations; ++g) {
        if (QFileInfo::exists(m_store.dataFileName(g)))
            return true;
    }
    return false;
}

bool SafeStorage::loadGeneration(int generation)
{
    if (!m_store.beginReadGeneration(generation))
        return false;
    // The whole rest of the file, so the digest can cover the bytes as read.
    QByteArray bytes = m_store.readStream().device()->readAll();
    m_store.endRead();

    RecordStreams streams(&bytes, QIODevice::ReadOnly);
    QDataStream &file = streams.file;
    QDataStream &digest = streams.digest;

    quint16 version = 0;
    file >> version;
    digest << version;
    if (file.status() != QDataStream::Ok)
        return false;
    const bool payloadOk = readPayload(file, digest, version);
    const qint64 end = streams.recordBuffer.pos();
    QByteArray stored;
    file >> stored;
    if (!payloadOk || file.status() != QDataStream::Ok || stored.size() != int(kDigestSize))
        return false;
    return stored == QCryptographicHash::hash(QByteArray::fromRawData(bytes.constData(), int(end)),
                                              QCryptographicHash::Md5);
}

bool SafeStorage::save()
{
    if (!m_store.beginWrite()) {
        emit signalWriteError(m_store.name());
        return false;
    }
    QByteArray body;
    RecordStreams streams(&body, QIODevice::WriteOnly);
    QDataStream &file = streams.file;
    QDataStream &digest = streams.digest;

    file << m_version;
    digest << m_version;
    writePayload(file, digest);

    QDataStream &out = m_store.writeStream();
    if (file.status() == QDataStream::Ok) {
        if (out.writeRawData(body.constData(), body.size()) != body.size())
            out.setStatus(QDataStream::WriteFailed);
        out << QCryptographicHash::hash(body, QCryptographicHash::Md5);
    } else {
        out.setStatus(QDataStream::WriteFailed);
    }
    if (out.status() != QDataStream::Ok) {
        m_store.endWrite(); // not committed: the stream is bad
        emit signalWriteError(m_store.name());
        return false;
    }
    if (!m_store.endWrite()) {
        emit signalWriteError(m_store.name());
        return false;
    }
    return true;
}
