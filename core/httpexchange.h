#pragma once

#include "platform/rootcertificates.h"

#include <QAuthenticator>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslKey>
#include <QString>

#include <optional>

class QTimer;

// The HTTP(S) exchanges of one client of an outside web service. Every
// request goes out over TLS 1.2 or later with the peer's certificate checked
// against the system's roots and the authorities the client adds, the host
// name checked, and the client's own certificate where one is set. Each
// exchange is bounded by one deadline for the whole of it and by a cap on
// the size of its answer as it comes on the wire (the answer is asked for
// uncompressed, and never inflated here), and ends in exactly one outcome:
// finished(reply) once, while result(reply) tells how it went. Redirects
// are not followed.
// What a request holds and what an outcome means stay with the client.
class HttpExchange : public QObject
{
    Q_OBJECT

public:
    enum Outcome {
        Answered,       // a whole answer with a status of 200 to 299
        Redirected,     // a whole answer with a status of 300 to 399
        HttpError,      // an answer with a status of 400 to 599
        TransportError, // no whole answer: refused, unresolved, dropped midway, not HTTP, no final status
        TlsError,       // the handshake failed: an unknown authority, another host, an old protocol
        TimedOut,       // the deadline passed first
        TooLarge,       // the answer came, or was announced, larger than the cap
        Aborted,        // the client gave it up
    };
    Q_ENUM(Outcome)

    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Result
    {
        Outcome outcome = Aborted;
        int status = 0; // 0: no status came
        QString reason;
        Headers headers; // in the order they came
        // The whole answer; of an exchange cut short, what came, within the cap.
        QByteArray body;
        // The bytes that came, or the length announced where it was larger.
        qint64 received = 0;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        // The network layer's text, or why a status is no answer; empty
        // without an error.
        QString errorString;

        QByteArray header(const QByteArray &name) const;
    };

    static constexpr int kDefaultTimeout = 10000;

    explicit HttpExchange(qint64 maxAnswerBytes, QObject *parent = nullptr);
    ~HttpExchange() override;

    qint64 maxAnswerBytes() const { return m_maxAnswerBytes; }
    // The limit of an exchange as a whole, from its start to its last byte;
    // 0 ends it at the next turn of the event loop.
    void setTimeout(int milliseconds);
    int timeout() const { return m_timeout; }

    // Puts the system's roots (read once per process) in front of the
    // authorities trusted so far; later calls leave the list as it is. The
    // first request takes them where the client has not. The read runs on a
    // thread of its own from this object's construction on, and the list is
    // taken where a request or the configuration first needs it, so the
    // client's construction never waits for the parse.
    void trustSystemRoots();
    // Trusted besides the system's roots.
    void addCaCertificates(const QList<QSslCertificate> &certificates);
    // The PEM certificates of the file (its path taken literally); how many.
    int addCaCertificates(const QString &pemFile);
    void setLocalCertificate(const QSslCertificate &certificate);
    void setPrivateKey(const QSslKey &key);
    QSslConfiguration tlsConfiguration() const;

    // A new network object in place of the old one, whose exchanges end
    // without a word: the credentials and connections it kept go with it.
    void renewNetwork();

    // Starts one exchange: a GET, POST or DELETE, or the custom verb.
    QNetworkReply *send(QNetworkRequest request, QNetworkAccessManager::Operation operation,
                        const QByteArray &body = QByteArray(), const QByteArray &verb = QByteArray());
    // Ends a running exchange as Aborted: finished comes within the call.
    void abort(QNetworkReply *reply);
    // Ends a running exchange without a word.
    void drop(QNetworkReply *reply);
    // How the exchange ended, for the receivers of finished.
    Result result(QNetworkReply *reply) const;

signals:
    // Once per exchange but those dropped; the reply is released after it.
    void finished(QNetworkReply *reply);
    // The network object's notices, passed on. No TLS error is ignored: the
    // exchange then ends as TlsError.
    void sslErrors(QNetworkReply *reply, const QList<QSslError> &errors);
    void authenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);

private:
    struct Running
    {
        QByteArray body;
        qint64 received = 0;
        QTimer *deadline = nullptr;
        std::optional<Outcome> endedBy; // set where the exchange is cut short
        bool ended = false;
        Result result;
    };

    void take(QNetworkReply *reply);
    // Keeps the chunk while the answer stays within the cap.
    bool keep(Running &running, const QByteArray &chunk) const;
    void end(QNetworkReply *reply, Outcome outcome);
    void conclude(QNetworkReply *reply);
    static Outcome classify(int status, QNetworkReply::NetworkError error);

    // The system's roots in front, once they are asked for; waits for their
    // read when it still runs.
    void takeSystemRoots() const;

    qint64 m_maxAnswerBytes;
    int m_timeout = kDefaultTimeout;
    // Completed with the system's roots when first used (takeSystemRoots).
    mutable platform::RootCertificates m_roots;
    mutable QSslConfiguration m_tls;
    bool m_systemRoots = false;
    QNetworkAccessManager *m_network = nullptr;
    QHash<QNetworkReply *, Running> m_running;
};
