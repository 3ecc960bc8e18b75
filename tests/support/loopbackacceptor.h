#pragma once

// The listening half of the loopback peers that serve on threads of their
// own: a socket on 127.0.0.1 with an ephemeral port, and an acceptor that
// serves each connection on a thread of its own until stopped.

#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

namespace testsupport {

// A listening socket on 127.0.0.1 with an ephemeral port, or -1.
inline int listenOnLoopback(quint16 *port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(s, 16) != 0
        || ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(s);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return s;
}

// Accepts until stop(), each connection served on a thread of its own; stop()
// shuts the connections still served down and waits for their threads.
class Acceptor
{
public:
    template <typename Serve>
    void start(int listener, Serve serve)
    {
        m_listener = listener;
        m_thread = std::thread([this, serve] {
            while (!m_stop) {
                pollfd in{m_listener, POLLIN, 0};
                if (::poll(&in, 1, 50) <= 0)
                    continue;
                const int s = ::accept(m_listener, nullptr, nullptr);
                if (s < 0)
                    continue;
                std::lock_guard<std::mutex> lock(m_mutex);
                m_sockets.push_back(s);
                m_serving.emplace_back([this, s, serve] {
                    serve(s);
                    std::lock_guard<std::mutex> again(m_mutex);
                    m_sockets.remove(s);
                    ::close(s);
                });
            }
        });
    }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (int s : m_sockets)
                ::shutdown(s, SHUT_RDWR);
        }
        for (std::thread &t : m_serving)
            t.join();
        m_serving.clear();
        if (m_listener >= 0)
            ::close(m_listener);
        m_listener = -1;
    }
    bool stopping() const { return m_stop; }

private:
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::list<int> m_sockets;
    std::list<std::thread> m_serving;
    std::thread m_thread;
};


} // namespace testsupport
