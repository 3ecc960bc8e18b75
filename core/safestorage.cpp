#include "core/safestorage.h"

#include "core/durablefile.h"
#include "core/logwriter.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFileInfo>

namespace {

const QString kCategory = QStringLiteral("STORAGE");
constexpr quint32 kDigestSize = 16;

void prepare(QDataStream &stream, int version)
{
    stream.setVersion(version);
    stream.setByteOrder(QDataStream::BigEndian);
}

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
    if (current >= 0 || anyDataFile()) {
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

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream file(&buffer);
    prepare(file, BaseStoring::kStreamVersion);
    QByteArray digestBytes;
    QBuffer digestBuffer(&digestBytes);
    digestBuffer.open(QIODevice::ReadWrite);
    QDataStream digest(&digestBuffer);
    prepare(digest, kDigestStreamVersion);

    quint16 version = 0;
    file >> version;
    digest << version;
    if (file.status() != QDataStream::Ok)
        return false;
    const bool payloadOk = readPayload(file, digest, version);
    const qint64 end = buffer.pos();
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
    QBuffer bodyBuffer(&body);
    bodyBuffer.open(QIODevice::WriteOnly);
    QDataStream file(&bodyBuffer);
    prepare(file, BaseStoring::kStreamVersion);
    QByteArray digestBytes;
    QBuffer digestBuffer(&digestBytes);
    digestBuffer.open(QIODevice::ReadWrite);
    QDataStream digest(&digestBuffer);
    prepare(digest, kDigestStreamVersion);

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
