#pragma once

// An HTTP peer on 127.0.0.1 that answers badly on purpose, for the bounds of
// the clients of outside services: it drips its answer a byte at a time,
// floods an endless or oversized one, goes silent, sends half an answer and
// then nothing, redirects, or answers 200 with an empty body. Each
// connection is served on a thread of its own, so a client that blocks the
// test's thread meets it as well as one on the event loop. Requests before
// the misbehaviour can get scripted answers first (an NTLM challenge, say).

#include "support/loopbackacceptor.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>

namespace testsupport {

class MisbehavingPeer
{
public:
    enum Behaviour {
        Drip,          // the answer, one byte every dripIntervalMs
        Flood,         // floodHead, then floodFiller without end (or up to floodLimit)
        Silent,        // nothing, the connection left open
        CutThenSilent, // the first half of the answer, then nothing, the connection open
        Redirect,      // 302 to redirectTarget, empty body
        EmptyBody      // 200 with Content-Length 0
    };

    explicit MisbehavingPeer(Behaviour behaviour)
        : m_behaviour(behaviour)
    {
        const int listener = listenOnLoopback(&m_port);
        if (listener >= 0)
            m_acceptor.start(listener, [this](int s) {
                ++m_connections;
                serve(s);
            });
    }

    ~MisbehavingPeer() { m_acceptor.stop(); }
    MisbehavingPeer(const MisbehavingPeer &) = delete;
    MisbehavingPeer &operator=(const MisbehavingPeer &) = delete;

    quint16 port() const { return m_port; }
    QString url(const QString &path = QStringLiteral("/")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

    // Set before the client connects.
    // The answers to a connection's first requests, one each, before it
    // misbehaves.
    QList<QByteArray> prelude;
    // The answer that drips or is cut (a whole HTTP answer).
    QByteArray answer;
    int dripIntervalMs = 1000;
    QByteArray floodHead = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n";
    QByteArray floodFiller = QByteArray(64 * 1024, 'a');
    // The flood stops after this many bytes even when nobody stops reading.
    qint64 floodLimit = 256ll * 1024 * 1024;
    QByteArray redirectTarget = "http://127.0.0.1:9/elsewhere";

    QList<QByteArray> requests() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_requests;
    }
    int connections() const { return m_connections; }
    // Bytes the misbehaviour wrote (prelude answers not counted).
    qint64 bytesSent() const { return m_sent; }
    // A served connection ended because its client closed it.
    bool clientClosed() const { return m_clientClosed; }

private:
    static bool complete(const QByteArray &request)
    {
        const int end = request.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        const QByteArray head = request.left(end).toLower();
        const int at = head.indexOf("content-length:");
        if (at < 0)
            return true;
        const int lineEnd = head.indexOf("\r\n", at);
        const int length = head.mid(at + 15, lineEnd < 0 ? -1 : lineEnd - at - 15).trimmed().toInt();
        return request.size() - (end + 4) >= length;
    }

    // One request, or false once the client has gone.
    bool readRequest(int s, QByteArray *pending)
    {
        while (!m_acceptor.stopping() && !complete(*pending)) {
            pollfd in{s, POLLIN, 0};
            const int ready = ::poll(&in, 1, 50);
            if (ready == 0)
                continue;
            char buffer[4096];
            const ssize_t n = ready > 0 ? ::read(s, buffer, sizeof buffer) : -1;
            if (n <= 0) {
                m_clientClosed = true;
                return false;
            }
            pending->append(buffer, int(n));
        }
        if (m_acceptor.stopping())
            return false;
        const int end = pending->indexOf("\r\n\r\n");
        const QByteArray head = pending->left(end).toLower();
        int length = 0;
        const int at = head.indexOf("content-length:");
        if (at >= 0) {
            const int lineEnd = head.indexOf("\r\n", at);
            length = head.mid(at + 15, lineEnd < 0 ? -1 : lineEnd - at - 15).trimmed().toInt();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.append(pending->left(end + 4 + length));
        pending->remove(0, end + 4 + length);
        return true;
    }

    bool write(int s, const char *data, qint64 size)
    {
        for (qint64 done = 0; done < size;) {
            pollfd out{s, POLLOUT, 0};
            const int ready = ::poll(&out, 1, 50);
            if (m_acceptor.stopping())
                return false;
            if (ready == 0)
                continue;
            const ssize_t n = ::send(s, data + done, size_t(size - done), MSG_NOSIGNAL);
            if (n <= 0) {
                m_clientClosed = true;
                return false;
            }
            done += n;
        }
        return true;
    }

    // Until the client closes its end or the peer goes.
    void holdOpen(int s)
    {
        while (!m_acceptor.stopping()) {
            pollfd in{s, POLLIN, 0};
            if (::poll(&in, 1, 50) <= 0)
                continue;
            char buffer[4096];
            if (::read(s, buffer, sizeof buffer) <= 0) {
                m_clientClosed = true;
                return;
            }
        }
    }

    void serve(int s)
    {
        QByteArray pending;
        for (const QByteArray &a : prelude)
            if (!readRequest(s, &pending) || !write(s, a.constData(), a.size()))
                return;
        if (!readRequest(s, &pending))
            return;
        switch (m_behaviour) {
        case Drip:
            for (int i = 0; i < answer.size() && !m_acceptor.stopping(); ++i) {
                if (!write(s, answer.constData() + i, 1))
                    return;
                ++m_sent;
                for (int waited = 0; waited < dripIntervalMs && !m_acceptor.stopping(); waited += 10) {
                    pollfd in{s, POLLIN, 0};
                    if (::poll(&in, 1, 10) > 0) {
                        char c;
                        if (::recv(s, &c, 1, MSG_PEEK) <= 0) {
                            m_clientClosed = true;
                            return;
                        }
                    }
                }
            }
            holdOpen(s);
            return;
        case Flood:
            if (!write(s, floodHead.constData(), floodHead.size()))
                return;
            while (!m_acceptor.stopping() && m_sent < floodLimit) {
                if (!write(s, floodFiller.constData(), floodFiller.size()))
                    return;
                m_sent += floodFiller.size();
            }
            return;
        case Silent:
            holdOpen(s);
            return;
        case CutThenSilent: {
            const qint64 half = answer.size() / 2;
            if (!write(s, answer.constData(), half))
                return;
            m_sent += half;
            holdOpen(s);
            return;
        }
        case Redirect: {
            const QByteArray a = "HTTP/1.1 302 Found\r\nLocation: " + redirectTarget
                                 + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            write(s, a.constData(), a.size());
            return;
        }
        case EmptyBody: {
            const QByteArray a = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 0\r\n"
                                 "Connection: close\r\n\r\n";
            write(s, a.constData(), a.size());
            return;
        }
        }
    }

    const Behaviour m_behaviour;
    quint16 m_port = 0;
    std::atomic<int> m_connections{0};
    std::atomic<qint64> m_sent{0};
    std::atomic<bool> m_clientClosed{false};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_requests;
    Acceptor m_acceptor;
};

} // namespace testsupport
