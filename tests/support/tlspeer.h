#pragma once

// A TLS server on 127.0.0.1 for the blocking clients (gSOAP's), which hold
// the test's thread while they call: OpenSSL on a thread of its own per
// connection, with a certificate and key of TestPki. Each connection plays
// the script: it reads a whole request (head and Content-Length body),
// writes answer i to request i, and closes after the last one. A
// DripRelay in front of it hands its bytes on one at a time.

#include "support/loopbackacceptor.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <openssl/ssl.h>

#include <chrono>

namespace testsupport {

class TlsScriptPeer
{
public:
    TlsScriptPeer(const QString &certificateFile, const QString &keyFile)
    {
        m_ctx = SSL_CTX_new(TLS_server_method());
        SSL_CTX_set_min_proto_version(m_ctx, TLS1_2_VERSION);
        m_ready = SSL_CTX_use_certificate_chain_file(m_ctx, certificateFile.toLocal8Bit().constData()) == 1
            && SSL_CTX_use_PrivateKey_file(m_ctx, keyFile.toLocal8Bit().constData(), SSL_FILETYPE_PEM) == 1;
        const int listener = listenOnLoopback(&m_port);
        m_ready = m_ready && listener >= 0;
        if (listener >= 0)
            m_acceptor.start(listener, [this](int s) { serve(s); });
    }
    ~TlsScriptPeer()
    {
        m_acceptor.stop();
        SSL_CTX_free(m_ctx);
    }
    TlsScriptPeer(const TlsScriptPeer &) = delete;
    TlsScriptPeer &operator=(const TlsScriptPeer &) = delete;

    bool ready() const { return m_ready; }
    quint16 port() const { return m_port; }
    // Set before the client connects.
    void setScript(const QList<QByteArray> &answers)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_script = answers;
    }
    QList<QByteArray> requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    int handshakes() const { return m_handshakes; }

private:
    void serve(int s)
    {
        SSL *ssl = SSL_new(m_ctx);
        SSL_set_fd(ssl, s);
        if (SSL_accept(ssl) == 1) {
            ++m_handshakes;
            QList<QByteArray> script;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                script = m_script;
            }
            QByteArray pending;
            for (const QByteArray &answer : script) {
                if (!readRequest(ssl, &pending) || SSL_write(ssl, answer.constData(), answer.size()) <= 0)
                    break;
            }
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
    }

    bool readRequest(SSL *ssl, QByteArray *pending)
    {
        for (;;) {
            const int end = pending->indexOf("\r\n\r\n");
            if (end >= 0) {
                const QByteArray head = pending->left(end).toLower();
                const int at = head.indexOf("content-length:");
                const int lineEnd = at < 0 ? -1 : head.indexOf("\r\n", at);
                const int length = at < 0 ? 0 : head.mid(at + 15, lineEnd < 0 ? -1 : lineEnd - at - 15).trimmed().toInt();
                if (pending->size() >= end + 4 + length) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_requests.append(pending->left(end + 4 + length));
                    pending->remove(0, end + 4 + length);
                    return true;
                }
            }
            char buffer[4096];
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0 || m_acceptor.stopping())
                return false;
            pending->append(buffer, n);
        }
    }

    SSL_CTX *m_ctx = nullptr;
    bool m_ready = false;
    quint16 m_port = 0;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_script;
    QList<QByteArray> m_requests;
    std::atomic<int> m_handshakes{0};
    Acceptor m_acceptor;
};

// A loopback relay to the target port: what the client sends goes on at
// once, what the target sends back comes one byte every intervalMs, so no
// wait of the client ever runs out while the target's first words (a TLS
// handshake) take as long as their length times the interval.
class DripRelay
{
public:
    DripRelay(quint16 target, int intervalMs)
        : m_target(target)
        , m_intervalMs(intervalMs)
    {
        const int listener = listenOnLoopback(&m_port);
        if (listener >= 0)
            m_acceptor.start(listener, [this](int s) { relay(s); });
    }
    ~DripRelay() { m_acceptor.stop(); }
    DripRelay(const DripRelay &) = delete;
    DripRelay &operator=(const DripRelay &) = delete;

    quint16 port() const { return m_port; }
    // Bytes handed back to the client.
    qint64 dripped() const { return m_dripped; }
    // A relayed connection ended because its client closed it.
    bool clientClosed() const { return m_clientClosed; }

private:
    void relay(int client)
    {
        const int target = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_target);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(target, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
            ::close(target);
            return;
        }
        QByteArray back;
        bool targetOpen = true;
        auto next = std::chrono::steady_clock::now();
        while (!m_acceptor.stopping() && (targetOpen || !back.isEmpty())) {
            pollfd fds[2] = {{client, POLLIN, 0}, {target, short(targetOpen ? POLLIN : 0), 0}};
            if (::poll(fds, 2, 5) < 0)
                break;
            char buffer[4096];
            if (fds[0].revents) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    m_clientClosed = true;
                    break;
                }
                ::send(target, buffer, size_t(n), MSG_NOSIGNAL);
            }
            if (fds[1].revents) {
                const ssize_t n = ::recv(target, buffer, sizeof buffer, 0);
                if (n > 0)
                    back.append(buffer, int(n));
                else
                    targetOpen = false;
            }
            if (!back.isEmpty() && std::chrono::steady_clock::now() >= next) {
                if (::send(client, back.constData(), 1, MSG_NOSIGNAL) != 1)
                    break;
                back.remove(0, 1);
                ++m_dripped;
                next = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_intervalMs);
            }
        }
        ::close(target);
    }

    const quint16 m_target;
    const int m_intervalMs;
    quint16 m_port = 0;
    std::atomic<qint64> m_dripped{0};
    std::atomic<bool> m_clientClosed{false};
    Acceptor m_acceptor;
};

} // namespace testsupport
