#pragma once

// An HTTP(S) server on loopback for the clients of outside web services. It
// records every request as it came and answers by method and path as the test
// scripts it: a status with headers and body, a body cut short, a delay or
// silence. With TLS it serves through QSslSocket and may demand a client
// certificate.

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QString>
#include <QTcpServer>
#include <QTimer>

#include <functional>

namespace testsupport {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpRequest
{
    QByteArray raw; // head and body, byte for byte
    QByteArray method;
    QByteArray target; // path with its query, as in the request line
    HttpHeaders headers;
    QByteArray body;
    // Over TLS: the certificate the client showed (null when none).
    QSslCertificate clientCertificate;

    QByteArray path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
    // The first header of that name (names compared case-insensitively).
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return {};
    }
    bool hasHeader(const QByteArray &name) const
    {
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
};

struct HttpAnswer
{
    int status = 200;
    QByteArray reason; // empty: the usual phrase of the status
    HttpHeaders headers;
    QByteArray body;
    // 0 or more: the head announces the whole body, only this many bytes of
    // it follow, and the connection closes.
    int cutAfter = -1;
    int delayMs = 0;
    // No answer at all; the connection stays open.
    bool silent = false;
    // When set, the answer is this: it gets the connection and writes what
    // it likes, when it likes (httpmisbehaviour.h has the usual ones).
    std::function<void(QTcpSocket *)> misbehave;
};

class HttpPeer : public QTcpServer
{
public:
    HttpPeer() { listen(QHostAddress::LocalHost); }

    quint16 port() const { return serverPort(); }
    // "http://127.0.0.1:<port><path>" ("https" once TLS is on).
    QString url(const QString &path = QStringLiteral("/")) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_tls ? "https" : "http").arg(port()).arg(path);
    }

    // The answer to a method and path (the query is not compared).
    void answer(const QByteArray &method, const QByteArray &path, const HttpAnswer &a)
    {
        m_routes.insert(method.toUpper() + ' ' + path, a);
    }
    // The answer to everything no route names; 404 until set.
    void answerOthers(const HttpAnswer &a) { m_fallback = a; }
    // Chooses every answer itself (routes are then not looked at).
    void setResponder(std::function<HttpAnswer(const HttpRequest &)> responder) { m_responder = std::move(responder); }

    // Requests without "Authorization: Basic" of these credentials get 401
    // with a Basic challenge; they are recorded all the same.
    void requireBasicAuth(const QByteArray &user, const QByteArray &password)
    {
        m_authorization = "Basic " + (user + ':' + password).toBase64();
    }

    // Serves TLS 1.2 and later with the certificate and key (PEM files). With
    // clientCa the client's certificate is checked against it; required makes
    // a handshake without one fail.
    bool useTls(const QString &certificateFile, const QString &keyFile, const QString &clientCaFile = QString(),
                bool clientCertificateRequired = false)
    {
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificateFile, QSsl::Pem,
                                                                              QSslCertificate::PatternSyntax::FixedString);
        QFile keyIn(keyFile);
        if (certificates.isEmpty() || !keyIn.open(QIODevice::ReadOnly))
            return false;
        const QByteArray keyBytes = keyIn.readAll();
        QSslKey key(keyBytes, QSsl::Ec);
        if (key.isNull())
            key = QSslKey(keyBytes, QSsl::Rsa);
        if (key.isNull())
            return false;
        m_ssl = QSslConfiguration::defaultConfiguration();
        m_ssl.setLocalCertificate(certificates.first());
        m_ssl.setPrivateKey(key);
        m_ssl.setProtocol(QSsl::TlsV1_2OrLater);
        if (!clientCaFile.isEmpty()) {
            m_ssl.setCaCertificates(QSslCertificate::fromPath(clientCaFile, QSsl::Pem,
                                                              QSslCertificate::PatternSyntax::FixedString));
            m_ssl.setPeerVerifyMode(clientCertificateRequired ? QSslSocket::VerifyPeer : QSslSocket::QueryPeer);
        } else {
            m_ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
        }
        m_tls = true;
        return true;
    }

    static QByteArray reasonOf(int status)
    {
        static const QHash<int, QByteArray> phrases{
            {200, "OK"}, {201, "Created"}, {204, "No Content"}, {301, "Moved Permanently"}, {302, "Found"},
            {400, "Bad Request"}, {401, "Unauthorized"}, {403, "Forbidden"}, {404, "Not Found"},
            {500, "Internal Server Error"}, {502, "Bad Gateway"}, {503, "Service Unavailable"}};
        return phrases.value(status, "Status");
    }

    QList<HttpRequest> requests;
    int connections = 0;
    // TLS connections whose handshake failed (no or a foreign certificate).
    int failedHandshakes = 0;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        ++connections;
        QTcpSocket *socket = nullptr;
        if (m_tls) {
            auto *ssl = new QSslSocket(this);
            if (!ssl->setSocketDescriptor(descriptor)) {
                delete ssl;
                return;
            }
            ssl->setSslConfiguration(m_ssl);
            // One count per connection, however many ways the handshake reports its end.
            auto failed = [this, ssl] {
                if (!ssl->property("handshakeFailed").toBool()) {
                    ssl->setProperty("handshakeFailed", true);
                    ++failedHandshakes;
                }
            };
            QObject::connect(ssl, QOverload<const QList<QSslError> &>::of(&QSslSocket::sslErrors), ssl, failed);
            QObject::connect(ssl, &QAbstractSocket::errorOccurred, ssl, [ssl, failed](QAbstractSocket::SocketError e) {
                if (e == QAbstractSocket::SslHandshakeFailedError && !ssl->isEncrypted())
                    failed();
            });
            ssl->startServerEncryption();
            socket = ssl;
        } else {
            socket = new QTcpSocket(this);
            if (!socket->setSocketDescriptor(descriptor)) {
                delete socket;
                return;
            }
        }
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        auto *buffer = new QByteArray;
        QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
        QObject::connect(socket, &QIODevice::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            takeRequests(socket, buffer);
        });
    }

private:
    void takeRequests(QTcpSocket *socket, QByteArray *buffer)
    {
        for (;;) {
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            HttpRequest request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines.at(i).indexOf(':');
                if (colon > 0)
                    request.headers.append({lines.at(i).left(colon).trimmed(), lines.at(i).mid(colon + 1).trimmed()});
            }
            const int length = request.header("Content-Length").toInt();
            if (buffer->size() < end + 4 + length)
                return;
            request.raw = buffer->left(end + 4 + length);
            request.body = buffer->mid(end + 4, length);
            buffer->remove(0, end + 4 + length);
            if (auto *ssl = qobject_cast<QSslSocket *>(socket))
                request.clientCertificate = ssl->peerCertificate();
            requests.append(request);
            respond(socket, request);
        }
    }

    void respond(QTcpSocket *socket, const HttpRequest &request)
    {
        HttpAnswer a;
        if (!m_authorization.isEmpty() && request.header("Authorization") != m_authorization) {
            a.status = 401;
            a.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"peer\"")));
        } else if (m_responder) {
            a = m_responder(request);
        } else {
            a = m_routes.value(request.method.toUpper() + ' ' + request.path(), m_fallback);
        }
        if (a.silent)
            return;
        if (a.misbehave) {
            a.misbehave(socket);
            return;
        }
        QByteArray bytes = "HTTP/1.1 " + QByteArray::number(a.status) + ' '
            + (a.reason.isEmpty() ? reasonOf(a.status) : a.reason) + "\r\n";
        bool typed = false;
        for (const auto &h : a.headers) {
            bytes += h.first + ": " + h.second + "\r\n";
            typed = typed || h.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
        }
        if (!typed && !a.body.isEmpty())
            bytes += "Content-Type: text/xml; charset=utf-8\r\n";
        bytes += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\nConnection: close\r\n\r\n";
        bytes += a.cutAfter >= 0 ? a.body.left(a.cutAfter) : a.body;
        const QPointer<QTcpSocket> guard(socket);
        auto send = [guard, bytes] {
            if (!guard)
                return;
            guard->write(bytes);
            guard->disconnectFromHost();
        };
        if (a.delayMs > 0)
            QTimer::singleShot(a.delayMs, socket, send);
        else
            send();
    }

    QHash<QByteArray, HttpAnswer> m_routes;
    HttpAnswer m_fallback{404, {}, {}, {}, -1, 0, false};
    std::function<HttpAnswer(const HttpRequest &)> m_responder;
    QByteArray m_authorization;
    QSslConfiguration m_ssl;
    bool m_tls = false;
};

} // namespace testsupport
