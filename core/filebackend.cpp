/*
 * Wraps the POSIX file calls in virtual methods, with one process-wide pointer choosing whose
 * methods run. Callers reach them through current(), which falls back to the plain object while
 * that pointer is null, and install() swaps it. Failures come back as -1 or false.
 */
#include "core/filebackend.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<FileBackend *> &installed()
{
    static std::atomic<FileBackend *> backend{nullptr};
    return backend;
}

} // namespace

int FileBackend::open(const QString &path, int flags, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        // O_CLOEXEC is added whatever the caller passed, so the descriptor does not leak into a
        // program this process executes.
        fd = ::open(name.constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

qint64 FileBackend::write(int fd, const char *data, qint64 size)
{
    ssize_t n;
    do {
        n = ::write(fd, data, size_t(size));
    } while (n < 0 && errno == EINTR);
    return qint64(n);
}

bool FileBackend::truncate(int fd, qint64 size)
{
    int rc;
    do {
        rc = ::ftruncate(fd, off_t(size));
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool FileBackend::sync(int fd)
{
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool FileBackend::setPermissions(int fd, mode_t mode)
{
    return ::fchmod(fd, mode) == 0;
}

bool FileBackend::close(int fd)
{
    // The descriptor is gone even when close reports an error: never retried.
    return ::close(fd) == 0;
}

bool FileBackend::rename(const QString &from, const QString &to)
{
    // rename(2) replaces an existing target file in one step, where QFile::rename would refuse.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool FileBackend::remove(const QString &path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0;
}

FileBackend &FileBackend::system()
{
    static FileBackend plain;
    return plain;
}

FileBackend &FileBackend::current()
{
    FileBackend *backend = installed().load(std::memory_order_acquire);
    return backend ? *backend : system();
}

// The pointer is stored without taking ownership: the backend must outlive its time here. Handing
// the returned pointer, null included, to a later call restores the earlier choice.
FileBackend *FileBackend::install(FileBackend *backend)
{
    return installed().exchange(backend, std::memory_order_acq_rel);
}
