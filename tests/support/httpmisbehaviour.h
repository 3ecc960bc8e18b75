#pragma once

// Answers of the shared HTTP(S) peer (httppeer.h) that a client of an
// outside service must survive: a body dripping a byte at a time, a huge or
// endless body, half a body and then silence, a redirect, an empty body.
// Each is an HttpAnswer to route like any other; over TLS they go through
// the same encrypted socket.

#include "support/httppeer.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace testsupport {
namespace misbehaving {

inline QByteArray headOf(int status, const HttpHeaders &headers, qint64 contentLength)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + HttpPeer::reasonOf(status) + "\r\n";
    for (const auto &h : headers)
        head += h.first + ": " + h.second + "\r\n";
    if (contentLength >= 0)
        head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    return head + "Connection: close\r\n\r\n";
}

// The head at once, then the body one byte every intervalMs; the connection
// closes after the last byte (never, while the body lasts).
inline HttpAnswer drip(const QByteArray &body, int intervalMs, int status = 200, const HttpHeaders &headers = {})
{
    HttpAnswer a;
    a.misbehave = [=](QTcpSocket *socket) {
        socket->write(headOf(status, headers, body.size()));
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
            if (*sent >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(intervalMs);
    };
    return a;
}

// A body of size bytes (a filler), written as fast as the client takes it;
// size < 0 is an endless body without a length.
inline HttpAnswer huge(qint64 size, int status = 200, const HttpHeaders &headers = {})
{
    HttpAnswer a;
    a.misbehave = [=](QTcpSocket *socket) {
        socket->write(headOf(status, headers, size));
        const QByteArray piece(64 * 1024, 'x');
        auto left = std::make_shared<qint64>(size);
        auto *timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, piece, left] {
            // A few pieces ahead of what the client took, never the whole body.
            auto *ssl = qobject_cast<QSslSocket *>(socket);
            const qint64 pending = socket->bytesToWrite() + (ssl ? ssl->encryptedBytesToWrite() : 0);
            if (pending > 4 * piece.size())
                return;
            if (*left == 0) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            const qint64 n = *left < 0 ? piece.size() : qMin<qint64>(*left, piece.size());
            socket->write(piece.constData(), n);
            if (*left > 0)
                *left -= n;
        });
        timer->start(0);
    };
    return a;
}

// The head announcing the whole body, its first cut bytes, then nothing: the
// connection stays open.
inline HttpAnswer cutThenSilent(const QByteArray &body, int cut, int status = 200, const HttpHeaders &headers = {})
{
    HttpAnswer a;
    a.misbehave = [=](QTcpSocket *socket) { socket->write(headOf(status, headers, body.size()) + body.left(cut)); };
    return a;
}

// A redirect to location with an empty body.
inline HttpAnswer redirect(const QByteArray &location, int status = 302)
{
    HttpAnswer a;
    a.status = status;
    a.headers.append({QByteArrayLiteral("Location"), location});
    return a;
}

// The status with no body at all.
inline HttpAnswer emptyBody(int status = 200, const HttpHeaders &headers = {})
{
    HttpAnswer a;
    a.status = status;
    a.headers = headers;
    return a;
}

} // namespace misbehaving
} // namespace testsupport
