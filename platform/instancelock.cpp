/*
 * Holds an flock on an open descriptor; m_fd is -1 whenever nothing is held.
 */
#include "platform/instancelock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

InstanceLock::~InstanceLock()
{
    unlock();
}

InstanceLock::Result InstanceLock::tryLock(const QString &path)
{
    if (m_fd >= 0)
        return Locked;
    const QByteArray native = QFile::encodeName(path);
    // No symlinks: the lock lives in a shared temporary folder.
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A file owned by another user may refuse writing; flock works on a read-only descriptor too.
    if (fd < 0)
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read errno before close, which may overwrite it.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? Busy : Unavailable;
    }
    m_fd = fd;
    return Locked;
}

void InstanceLock::unlock()
{
    // Makes repeated calls harmless, including the destructor's.
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace platform
