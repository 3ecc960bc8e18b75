#include "core/singleinstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

SingleInstance::SingleInstance(const QString &semaphoreKey, const QString &memoryKey)
    : m_semaphore(semaphoreKey, 1, QSystemSemaphore::Open)
    , m_memory(memoryKey)
{
}

SingleInstance::~SingleInstance()
{
    release();
    m_memory.detach();
    m_lock.unlock();
}

bool SingleInstance::start()
{
    using platform::InstanceLock;
    m_semaphoreHeld = m_semaphore.acquire();
    const InstanceLock::Result lock = m_lock.tryLock(lockPath());
    if (lock == InstanceLock::Busy)
        return false; // its owner is alive, with or without its segment
    if (m_memory.attach(QSharedMemory::ReadWrite)) {
        // Without a usable lock file the segment alone decides, as it always did.
        if (lock != InstanceLock::Locked)
            return false;
        // The owner died without removing its marker; the last detach removes it.
        m_memory.detach();
        m_clearedStale = true;
    }
    if (!createMarker()) {
        m_lock.unlock();
        return false;
    }
    release();
    return true;
}

bool SingleInstance::createMarker()
{
    // Other failures than an existing segment leave the instance without a
    // marker, as before.
    const auto created = [this] {
        return m_memory.create(1, QSharedMemory::ReadWrite) || m_memory.error() != QSharedMemory::AlreadyExists;
    };
    if (created())
        return true;
    if (!m_lock.isLocked())
        return false;
    // We hold the lock, so no live instance owns the segment: it is a dead
    // one's, met under the same system key. A killed instance's attachment
    // may outlive the report of its death for a moment, and the segment is
    // removed only with the last one: clear it until it goes, for a while.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (m_memory.attach(QSharedMemory::ReadWrite)) {
            m_memory.detach();
            m_clearedStale = true;
        }
        if (created())
            return true;
        if (waited.elapsed() >= kStaleMarkerWaitMs)
            return false;
        QThread::msleep(10);
    }
}

void SingleInstance::release()
{
    if (m_semaphoreHeld) {
        m_semaphore.release();
        m_semaphoreHeld = false;
    }
}

QString SingleInstance::lockPath() const
{
    return QDir(QDir::tempPath()).absoluteFilePath(m_memory.key() + QStringLiteral(".lock"));
}
