#pragma once

#include <QtGlobal>

#include <atomic>
#include <thread>

namespace backoffice {

// A TCP listener on 127.0.0.1 with a port of the system's choice that hands
// each accepted connection, one at a time on its own thread, to serve().
class LoopbackListener
{
public:
    virtual ~LoopbackListener();

    bool start();
    void stop();
    quint16 port() const { return m_port; }

protected:
    // The connection is closed after it returns.
    virtual void serve(int connection) = 0;
    bool stopping() const { return m_stopping; }

private:
    std::atomic<bool> m_stopping{false};
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

} // namespace backoffice
