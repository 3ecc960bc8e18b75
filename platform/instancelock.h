#pragma once

#include <QString>

// An exclusive lock on a file that the kernel drops when the holder dies,
// however it dies: the proof that a running instance is really alive.
namespace platform {

class InstanceLock
{
public:
    InstanceLock() = default;
    ~InstanceLock();

    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    enum Result {
        Locked,     // ours now (or already)
        Busy,       // another holder has it
        Unavailable // the file cannot be opened or locked at all
    };
    Result tryLock(const QString &path);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace platform
