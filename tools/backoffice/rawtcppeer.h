#pragma once

#include <QByteArray>

#include <atomic>
#include <mutex>
#include <thread>

namespace backoffice {

// A TCP peer for what a well-behaved server would never send: it accepts
// connections on 127.0.0.1, reads until a whole HTTP request (headers and
// Content-Length body) or a pause, records it, writes the scripted bytes
// and closes. Serves on its own thread.
class RawTcpPeer
{
public:
    RawTcpPeer();
    ~RawTcpPeer();

    bool start();
    void stop();
    quint16 port() const { return m_port; }
    QByteArray endpoint() const;

    // Bytes written back; empty closes the connection without a word.
    void setAnswer(const QByteArray &bytes);
    QByteArray received() const;

    // An HTTP 200 answer with a SOAP 1.2 envelope around body.
    static QByteArray soapAnswer(const QByteArray &body);

private:
    mutable std::mutex m_mutex;
    QByteArray m_answer;
    QByteArray m_received;
    std::atomic<bool> m_stopping{false};
    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;

    void serveLoop();
};

} // namespace backoffice
