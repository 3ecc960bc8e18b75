/*
 * Keeps the queue in one file that is written and checked as a whole. save() encodes header and
 * requests in memory, appends a digest and replaces the file in one step. load() checks the digest
 * first, then magic and versions, and only then parses the requests into a separate list, which is
 * adopted at the very end. open() joins the two, so that a usable file exists afterwards.
 */
#include "core/unsentfile.h"

#include "core/durablefile.h"
#include "core/logwriter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString CATEGORY = QStringLiteral("UnsentFile");
constexpr int DIGEST_TRAILER = 4 + 16; // length of the digest, then the digest

} // namespace

QString UnsentFileBase::filePath() const
{
    return QDir::cleanPath(QDir(m_directory).absoluteFilePath(m_fileName));
}

QByteArray UnsentFileBase::checksum(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

bool UnsentFileBase::open(const QString &fileName, const QString &directory)
{
    m_directory = directory;
    QDir().mkpath(directory);
    m_fileName = fileName;
    if (load())
        return true;
    if (!save())
        return false;
    // Reading the new file back shows that it passes the same checks as a later load.
    return load();
}

bool UnsentFileBase::save()
{
    m_savedTime = QDateTime::currentDateTime();
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(STREAM_VERSION);
        out << m_magic << STREAM_VERSION << m_version << m_savedTime;
        writeRequests(out);
        // The stream writes straight into bytes, so the digest covers all that was written up to
        // here, but not itself.
        out << checksum(bytes);
        if (out.status() != QDataStream::Ok) {
            logError(CATEGORY, QStringLiteral("Cannot encode the queue for %1").arg(filePath()),
                     QStringLiteral("UnsentFile::save"));
            return false;
        }
    }
    QString error;
    if (!DurableFile::replaceFile(filePath(), bytes, &error)) {
        logError(CATEGORY, QStringLiteral("Cannot save %1: %2").arg(filePath(), error),
                 QStringLiteral("UnsentFile::save"));
        return false;
    }
    return true;
}

bool UnsentFileBase::load()
{
    QString why;
    if (loadFile(&why))
        return true;
    // Whatever the file holds must survive the save that will replace it.
    if (QFileInfo(filePath()).isFile())
        DurableFile::setAside({filePath()}, QStringLiteral("Unsent queue %1 cannot be loaded (%2)").arg(filePath(), why));
    return false;
}

bool UnsentFileBase::loadFile(QString *why)
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *why = file.errorString();
        return false;
    }
    // In a 100-byte file the digest is taken over the first 80 bytes and compared with the last
    // 16; the 4 between them hold its length. The size test comes first because left() needs a
    // count that is not negative.
    if (bytes.size() < DIGEST_TRAILER
        || checksum(bytes.left(bytes.size() - DIGEST_TRAILER)) != bytes.right(16)) {
        *why = QStringLiteral("bad digest");
        return false;
    }

    QDataStream in(bytes);
    in.setVersion(STREAM_VERSION);
    quint32 magic = 0;
    in >> magic;
    if (magic != m_magic) {
        *why = QStringLiteral("magic %1 instead of %2").arg(magic, 8, 16, QLatin1Char('0')).arg(m_magic, 8, 16, QLatin1Char('0'));
        return false;
    }
    quint8 streamVersion = 0;
    in >> streamVersion;
    if (streamVersion > STREAM_VERSION) {
        *why = QStringLiteral("stream version %1").arg(streamVersion);
        return false;
    }
    // Older files are decoded in the format they were written with. This must precede the date,
    // whose encoding depends on the stream version.
    in.setVersion(streamVersion);
    quint8 fileVersion = 0;
    in >> fileVersion;
    if (fileVersion > m_version) {
        *why = QStringLiteral("file version %1 is newer than %2").arg(fileVersion).arg(m_version);
        return false;
    }
    QDateTime savedTime;
    in >> savedTime;
    readRequests(in);
    QByteArray storedDigest;
    in >> storedDigest;
    // A stream keeps its first error, so this one test covers the reads above.
    if (in.status() != QDataStream::Ok) {
        *why = QStringLiteral("damaged request list");
        return false;
    }
    // Members change only from here on; a load that failed earlier leaves the time and the list as
    // they were.
    m_savedTime = savedTime;
    adoptReadRequests();
    return true;
}
