#include "core/durablefile.h"

#include "core/logwriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kCategory = QStringLiteral("STORAGE");

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool syncDescriptor(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool syncNamed(const QString &path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(name.constData(), flags | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    const bool ok = syncDescriptor(fd);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool DurableFile::syncFile(QFile &file)
{
    if (!file.isOpen() || !file.flush())
        return false;
    const int fd = file.handle();
    return fd >= 0 && syncDescriptor(fd);
}

void DurableFile::startWriteBack(QIODevice &device)
{
    auto *file = qobject_cast<QFileDevice *>(&device);
    if (!file || !file->isOpen() || !file->flush())
        return;
#ifdef __linux__
    const int fd = file->handle();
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
                              QString *error)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    QTemporaryFile temp(folder + QLatin1Char('/') + target.fileName() + QStringLiteral(".XXXXXX.tmp"));
    if (!temp.open()) {
        setError(error, QStringLiteral("cannot create a temporary file in '%1': %2").arg(folder, temp.errorString()));
        return false;
    }
    if (!writer(temp)) {
        setError(error, QStringLiteral("writing '%1' failed: %2").arg(temp.fileName(), temp.errorString()));
        return false;
    }
    if (temp.error() != QFileDevice::NoError || !syncFile(temp)) {
        setError(error, QStringLiteral("writing '%1' failed: %2").arg(temp.fileName(), temp.errorString()));
        return false;
    }
    // Temporary files are private; the result gets the rights the old file
    // had, or those of a newly created file.
    const QFileDevice::Permissions rights = target.exists()
        ? QFile::permissions(path)
        : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    temp.setPermissions(rights);
    temp.close();

    const QByteArray from = QFile::encodeName(temp.fileName());
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    if (::rename(from.constData(), to.constData()) != 0) {
        setError(error, QStringLiteral("cannot rename '%1' to '%2': %3")
                            .arg(temp.fileName(), path, systemError(errno)));
        return false;
    }
    temp.setAutoRemove(false);
    if (!syncFolder(folder)) {
        // The new contents are in place; only their durability is in doubt.
        setError(error, QStringLiteral("cannot sync folder '%1': %2").arg(folder, systemError(errno)));
        return false;
    }
    return true;
}

bool DurableFile::replaceFile(const QString &path, const QByteArray &bytes, QString *error)
{
    return replaceFile(path, [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); }, error);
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
            ok = QFile::rename(f, dest);
        } else {
            ok = QFile::copy(f, dest) && syncPath(dest);
        }
        (ok ? kept : failed) << QFileInfo(f).fileName();
    }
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
