/*
 * Makes file changes durable by ordering writes, syncs and renames. replaceFile fills a temporary
 * file beside the target, syncs it, renames it over the target and then syncs the folder, so the
 * contents reach the disk before the name points to them. setAside copies or moves damaged files
 * into a fresh subfolder, syncing each copy, and then syncs both folders. The sync helpers leave
 * the failure's code in errno, from which replaceFile builds its message.
 */
#include "core/durablefile.h"

#include "core/backendfile.h"
#include "core/filebackend.h"
#include "core/logwriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCategory = QStringLiteral("STORAGE");

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool syncDescriptor(int fd)
{
    // A signal can interrupt fsync before it finishes; that is no disk error, so the call is
    // repeated.
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// Syncs a file or a folder by name through the store's file backend.
bool syncNamed(const QString &path, int flags)
{
    FileBackend &backend = FileBackend::current();
    const int fd = backend.open(path, flags, 0);
    if (fd < 0)
        return false;
    const bool ok = backend.sync(fd);
    // Closing may change errno, while replaceFile reads it after syncFolder fails, so the code
    // left by sync is put back.
    const int saved = errno;
    backend.close(fd);
    errno = saved;
    return ok;
}

// A copy kept aside: created, written and synced like any store file.
bool copyFile(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    BackendFile target(to);
    // O_EXCL refuses an existing name, so an earlier copy is not overwritten. Nothing is removed
    // on this failure, because the file was not made here.
    if (!target.create(O_CREAT | O_EXCL, 0600))
        return false;
    char block[64 * 1024];
    for (;;) {
        const qint64 n = source.read(block, sizeof block);
        if (n < 0) {
            target.remove();
            return false;
        }
        if (n == 0)
            break;
        if (target.write(block, n) != n) {
            target.remove();
            return false;
        }
    }
    const bool ok = target.sync();
    target.close();
    // The error is read after close, so that one recorded while closing also discards the copy.
    if (!ok || target.error() != 0) {
        target.remove();
        return false;
    }
    return true;
}

// A random name beside target for its temporary file.
QString temporaryName(const QFileInfo &target)
{
    // The array holds 62 characters and a terminating zero; taking one off its size of 63 keeps
    // that zero out of the names, as bounded(62) gives 0 to 61.
    static const char digits[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray tag(6, '0');
    for (char &c : tag)
        c = digits[QRandomGenerator::global()->bounded(int(sizeof digits) - 1)];
    return target.absolutePath() + QLatin1Char('/') + target.fileName() + QLatin1Char('.') + QString::fromLatin1(tag)
        + QStringLiteral(".tmp");
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool DurableFile::syncFile(QFile &file)
{
    // Qt's buffer has to reach the system first, as fsync knows only of data already handed over.
    if (!file.isOpen() || !file.flush())
        return false;
    const int fd = file.handle();
    return fd >= 0 && syncDescriptor(fd);
}

void DurableFile::startWriteBack(QIODevice &device)
{
    int fd = -1;
    if (auto *file = dynamic_cast<BackendFile *>(&device)) {
        if (!file->flush())
            return;
        fd = file->handle();
    } else if (auto *qfile = qobject_cast<QFileDevice *>(&device)) {
        if (!qfile->isOpen() || !qfile->flush())
            return;
        fd = qfile->handle();
    }
#ifdef __linux__
    // Offset 0 with length 0 covers the file from its start to its end. A device of neither type
    // left fd at -1 and is skipped.
    if (fd >= 0)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool DurableFile::syncPath(const QString &path)
{
    return syncNamed(path, O_RDONLY);
}

bool DurableFile::syncFolder(const QString &folder)
{
    return syncNamed(folder.isEmpty() ? QStringLiteral(".") : folder, O_RDONLY | O_DIRECTORY);
}

bool DurableFile::replaceFile(const QString &path, const std::function<bool(QIODevice &)> &writer,
                              QString *error, Rights rights)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    BackendFile temp;
    bool created = false;
    // Only a name already in use is worth another random one; any other error would most likely
    // repeat, so it ends the loop at once.
    for (int attempt = 0; attempt < 100 && !created; ++attempt) {
        temp.setFileName(temporaryName(target));
        created = temp.create(O_CREAT | O_EXCL, 0600);
        if (!created && temp.error() != EEXIST)
            break;
    }
    if (!created) {
        setError(error, QStringLiteral("cannot create a temporary file in '%1': %2").arg(folder, temp.errorString()));
        return false;
    }
    const auto fail = [&](const QString &text) {
        setError(error, text);
        temp.remove();
        return false;
    };
    // The sync comes before the rename: otherwise a power cut could leave the target's name on the
    // disk without its new contents.
    if (!writer(temp) || !temp.sync())
        return fail(QStringLiteral("writing '%1' failed: %2").arg(temp.fileName(), temp.errorString()));
    // Temporary files are private; the result keeps the owner's rights of
    // the old file (all of its rights when shared), or those of a new file.
    struct stat old {};
    // An old file of mode 0640 gives 0600 for OwnerOnly and 0640 for KeepShared. When stat fails,
    // the file counts as new and gets 0600 or 0644.
    const bool existed = ::stat(QFile::encodeName(path).constData(), &old) == 0;
    const mode_t ownerOnly = existed ? mode_t(old.st_mode & S_IRWXU) : mode_t(S_IRUSR | S_IWUSR);
    const mode_t shared = existed ? mode_t(old.st_mode & 07777) : mode_t(S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    temp.setPermissions(rights == OwnerOnly ? ownerOnly : shared);
    temp.close();
    if (temp.error() != 0)
        return fail(QStringLiteral("writing '%1' failed: %2").arg(temp.fileName(), temp.errorString()));

    if (!FileBackend::current().rename(temp.fileName(), target.absoluteFilePath())) {
        // The error text is taken before fail removes the temporary file, which may change errno.
        const QString why = systemError(errno);
        return fail(QStringLiteral("cannot rename '%1' to '%2': %3").arg(temp.fileName(), path, why));
    }
    if (!syncFolder(folder)) {
        // The new contents are in place; only their durability is in doubt.
        setError(error, QStringLiteral("cannot sync folder '%1': %2").arg(folder, systemError(errno)));
        return false;
    }
    return true;
}

bool DurableFile::replaceFile(const QString &path, const QByteArray &bytes, QString *error, Rights rights)
{
    // A write that takes fewer bytes than given counts as a failure, so a shortened file does not
    // replace the old one.
    return replaceFile(path, [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); }, error,
                       rights);
}

QString DurableFile::asidePrefix()
{
    return QStringLiteral("damaged_");
}

QString DurableFile::setAside(const QStringList &files, const QString &reason, AsideMode mode)
{
    const QString function = QStringLiteral("DurableFile::setAside");
    QStringList present;
    for (const QString &f : files) {
        if (QFileInfo(f).isFile())
            present << f;
    }
    if (present.isEmpty()) {
        logMessage(kCategory, LOG_CRIT, QStringLiteral("%1; no file to keep aside").arg(reason), function);
        return QString();
    }

    const QDir parent = QFileInfo(present.first()).absoluteDir();
    const QString stamp = asidePrefix() + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss_zzz"));
    QString name = stamp;
    // Calls within the same millisecond share a stamp; the second then gets the suffix "_1", the
    // third "_2".
    for (int n = 1; parent.exists(name); ++n)
        name = stamp + QLatin1Char('_') + QString::number(n);
    if (!parent.mkdir(name)) {
        logMessage(kCategory, LOG_CRIT,
                   QStringLiteral("%1; cannot create folder '%2' to keep %3")
                       .arg(reason, parent.filePath(name), present.join(QStringLiteral(", "))),
                   function);
        return QString();
    }
    const QString aside = parent.filePath(name);

    QStringList kept;
    QStringList failed;
    for (const QString &f : present) {
        const QString dest = aside + QLatin1Char('/') + QFileInfo(f).fileName();
        bool ok = false;
        if (mode == MoveAside) {
            ok = FileBackend::current().rename(f, dest);
        } else {
            ok = copyFile(f, dest);
        }
        (ok ? kept : failed) << QFileInfo(f).fileName();
    }
    // The subfolder's own entries are synced first, then the parent's, which hold the subfolder's
    // name and the removal of files moved out of it.
    syncFolder(aside);
    syncFolder(parent.absolutePath());

    QString message = QStringLiteral("%1; %2 %3 to '%4'")
                          .arg(reason, mode == MoveAside ? QStringLiteral("moved") : QStringLiteral("copied"),
                               kept.join(QStringLiteral(", ")), aside);
    if (!failed.isEmpty())
        message += QStringLiteral("; could not keep %1").arg(failed.join(QStringLiteral(", ")));
    logMessage(kCategory, LOG_CRIT, message, function);
    return kept.isEmpty() ? QString() : aside;
}
