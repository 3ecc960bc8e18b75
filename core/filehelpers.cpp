/*
 * Independent helpers for creating folders, moving an old file aside, hashing a file and writing a
 * buffer out in full. They keep no state between calls and report failure through the return
 * value, as false or an empty string, except that rotateFile returns its path whether or not the
 * move worked.
 */
#include "core/filehelpers.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace misc {

bool makePath(const QString &folder)
{
    const QFileInfo info(folder);
    // A plain file that already has this name gives false; mkpath, which also creates missing
    // parents, runs only when nothing is there.
    if (info.exists())
        return info.isDir();
    return QDir().mkpath(folder);
}

QString rotateFile(const QString &folder, const QString &name, const QString &extension)
{
    const QString path = QStringLiteral("%1/%2.%3").arg(folder, name, extension);
    if (QFile::exists(path)) {
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd_hhmmss"));
        const QString moved = QStringLiteral("%1/%2_%3.%4").arg(folder, name, stamp, extension);
        // QFile::rename does not overwrite, and the stamp counts whole seconds, so a copy with the
        // same stamp must go first or the move would fail.
        if (QFile::exists(moved))
            QFile::remove(moved);
        // Logs may hold a device's traffic: a copy left readable by all by
        // an older version is kept for its owner only.
        if (QFile::rename(path, moved))
            QFile::setPermissions(moved, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    return path;
}

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString getFileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QByteArray line = QStringLiteral("%1; Can't open file '%2': (%3) %4")
                                    .arg(QStringLiteral("misc::getFileHash"), path)
                                    .arg(int(file.error()))
                                    .arg(file.errorString())
                                    .toLocal8Bit();
        std::fprintf(stdout, "%s\n", line.constData());
        std::fflush(stdout);
        return QString();
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    qint64 total = 0;
    char block[1024];
    for (;;) {
        const qint64 n = file.read(block, sizeof block);
        if (n <= 0)
            break;
        hash.addData(block, int(n));
        total += n;
    }
    // An empty file gives an empty string, as an unreadable one does, not the MD5 of zero bytes.
    if (total == 0)
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool writeWhole(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // A short write continues where it stopped: if 4 of 10 bytes went out, the next call
        // starts at byte 4 and asks for 6. After a false return, the earlier part is already
        // written.
        data += n;
        size -= n;
    }
    return true;
}

} // namespace misc
