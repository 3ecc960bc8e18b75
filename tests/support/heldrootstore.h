#pragma once

#include "platform/rootcertificates.h"

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testsupport {

// A root store whose read lasts until the test lets it end, so a test can
// see who waits for it. It counts the reads begun and ended; a read held
// longer than kHeldMs ends by itself, so a fault shows as a failure, not a
// hang.
class HeldRootStore
{
public:
    static constexpr int kHeldMs = 10000;

    explicit HeldRootStore(QList<QSslCertificate> certificates) : m_certificates(std::move(certificates)) {}
    HeldRootStore(const HeldRootStore &) = delete;
    HeldRootStore &operator=(const HeldRootStore &) = delete;
    // A read still running refers to this object: it is let go and awaited.
    ~HeldRootStore()
    {
        release();
        QElapsedTimer waited;
        waited.start();
        while (ended.load() < begun.load() && waited.elapsed() < 2 * kHeldMs)
            std::this_thread::yield();
    }

    platform::RootCertificateStore source()
    {
        return [this] {
            ++begun;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_released.wait_for(lock, std::chrono::milliseconds(kHeldMs), [this] { return m_open; });
            }
            const QList<QSslCertificate> certificates = m_certificates;
            ++ended;
            return certificates;
        };
    }

    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_released.notify_all();
    }

    std::atomic<int> begun{0};
    std::atomic<int> ended{0};

private:
    const QList<QSslCertificate> m_certificates;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_open = false;
};

} // namespace testsupport
