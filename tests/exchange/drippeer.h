#pragma once

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

// A peer that opens a request on 127.0.0.1:port announcing a long body and
// then sends it one byte every intervalMs, never whole: each read of the
// service is short, the request never ends. It stops when the service
// closes the connection, when the peer goes, or after lastsMs (then it
// closes its end: a service that does not bound it is held that long, never
// for good).
class DripPeer
{
public:
    // source: the loopback address the peer connects from (another one than
    // 127.0.0.1 makes it a peer of its own).
    DripPeer(quint16 port, int intervalMs, int lastsMs = 8000, const char *source = nullptr)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (source) {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            ::inet_pton(AF_INET, source, &from.sin_addr);
            if (::bind(m_socket, reinterpret_cast<sockaddr *>(&from), sizeof from) != 0)
                return;
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_socket < 0 || ::connect(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            return;
        const QByteArray head = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml\r\n"
                                "Content-Length: 100000\r\n\r\n";
        if (::send(m_socket, head.constData(), size_t(head.size()), MSG_NOSIGNAL) != head.size())
            return;
        m_connected = true;
        m_thread = std::thread([this, intervalMs, lastsMs] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(lastsMs);
            while (!m_stop && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
                if (::send(m_socket, "<", 1, MSG_NOSIGNAL) != 1)
                    break;
                ++m_sent;
            }
            m_closed = true;
            ::shutdown(m_socket, SHUT_RDWR);
        });
    }
    ~DripPeer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_socket >= 0)
            ::close(m_socket);
    }
    DripPeer(const DripPeer &) = delete;
    DripPeer &operator=(const DripPeer &) = delete;

    bool connected() const { return m_connected; }
    int sent() const { return m_sent; }
    // The dripping ended: the service closed the connection, or the
    // peer's time ran out.
    bool closed() const { return m_closed; }

private:
    int m_socket = -1;
    bool m_connected = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_closed{false};
    std::atomic<int> m_sent{0};
    std::thread m_thread;
};
