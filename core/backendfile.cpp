/*
 * Collects small writes in m_buffer and passes them to the current FileBackend in larger blocks.
 * create opens the descriptor and clears the old error; writeData fills the buffer, and flush,
 * sync, truncate and close empty it. The first failure is kept in m_error and blocks further
 * output until unsetError or create, so a caller may check error() once after close. remove drops
 * what is buffered instead of writing it.
 */
#include "core/backendfile.h"

#include "core/filebackend.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

BackendFile::~BackendFile()
{
    if (m_fd >= 0)
        close();
}

bool BackendFile::fail(const char *step)
{
    if (m_error == 0) {
        // EIO stands in when errno is 0; m_error must not stay 0 after a failure, or later writes
        // would go on.
        m_error = errno ? errno : EIO;
        setErrorString(QStringLiteral("%1 '%2': %3")
                           .arg(QLatin1String(step), m_path, QString::fromLocal8Bit(std::strerror(m_error))));
    }
    return false;
}

void BackendFile::unsetError()
{
    m_error = 0;
    setErrorString(QString());
}

bool BackendFile::create(int flags, mode_t mode)
{
    if (m_fd >= 0)
        close();
    unsetError();
    m_buffer.clear();
    m_fd = FileBackend::current().open(m_path, (flags & ~(O_RDONLY | O_RDWR)) | O_WRONLY, mode);
    if (m_fd < 0)
        return fail("cannot open");
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return setPermissions(mode);
}

qint64 BackendFile::readData(char *, qint64)
{
    return -1;
}

qint64 BackendFile::writeData(const char *data, qint64 size)
{
    if (m_fd < 0 || m_error != 0)
        return -1;
    // With 65530 bytes buffered, 10 more would exceed 65536, so the buffer goes out first.
    if (m_buffer.size() + size > kBufferSize && !flush())
        return -1;
    if (size >= kBufferSize) {
        // Large blocks go straight through.
        m_buffer = QByteArray::fromRawData(data, int(size));
        const bool ok = flush();
        // fromRawData lent the caller's memory without a copy, and it is valid just for this call,
        // so the buffer must let go of it here.
        m_buffer = QByteArray();
        return ok ? size : -1;
    }
    m_buffer.append(data, int(size));
    return size;
}

bool BackendFile::flush()
{
    if (m_fd < 0 || m_error != 0)
        return false;
    FileBackend &backend = FileBackend::current();
    const char *p = m_buffer.constData();
    qint64 left = m_buffer.size();
    while (left > 0) {
        const qint64 n = backend.write(m_fd, p, left);
        if (n <= 0) {
            // A write that takes nothing would repeat forever; it counts as a full disk.
            if (n == 0)
                errno = ENOSPC;
            m_buffer.clear();
            return fail("cannot write");
        }
        p += n;
        left -= n;
    }
    m_buffer.clear();
    return true;
}

bool BackendFile::sync()
{
    if (!flush())
        return false;
    return FileBackend::current().sync(m_fd) || fail("cannot sync");
}

bool BackendFile::truncate(qint64 size)
{
    if (!flush())
        return false;
    return FileBackend::current().truncate(m_fd, size) || fail("cannot truncate");
}

bool BackendFile::setPermissions(mode_t mode)
{
    if (m_fd < 0)
        return false;
    return FileBackend::current().setPermissions(m_fd, mode) || fail("cannot set the rights of");
}

void BackendFile::close()
{
    if (m_fd < 0) {
        QIODevice::close();
        return;
    }
    // The result can be ignored, since a failure stays in m_error.
    flush();
    if (!FileBackend::current().close(m_fd))
        fail("cannot close");
    m_fd = -1;
    m_buffer.clear();
    QIODevice::close();
}

bool BackendFile::remove()
{
    if (m_fd >= 0) {
        m_buffer.clear();
        FileBackend::current().close(m_fd);
        m_fd = -1;
        QIODevice::close();
    }
    return FileBackend::current().remove(m_path);
}
