#pragma once

#include "platform/instancelock.h"

#include <QSharedMemory>
#include <QString>
#include <QSystemSemaphore>

// The machine-wide "one cash desk at a time" check: a system semaphore
// serialises starts, a shared memory segment marks the running instance.
// On Linux a crashed instance leaves its segment behind; a file lock held for
// the life of the instance tells a live marker from a stale one.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &semaphoreKey = QStringLiteral("Vendra_Semaphore"),
                            const QString &memoryKey = QStringLiteral("Vendra_SharedMemory"));
    ~SingleInstance();

    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Takes the semaphore and tests the marker. True: this process is now
    // the running instance and the semaphore is released again. False:
    // another instance runs; the semaphore stays held (a third start waits)
    // until release().
    bool start();
    void release();

    // How long start() goes on clearing a dead instance's marker that the
    // system has not let go of yet.
    static constexpr int kStaleMarkerWaitMs = 2000;

    // Whether a stale marker of a dead instance was cleared by start().
    bool clearedStaleMarker() const { return m_clearedStale; }

private:
    QString lockPath() const;
    bool createMarker();

    QSystemSemaphore m_semaphore;
    QSharedMemory m_memory;
    platform::InstanceLock m_lock;
    bool m_semaphoreHeld = false;
    bool m_clearedStale = false;
};
