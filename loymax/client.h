#pragma once

#include "core/httpexchange.h"
#include "loymax/rootrequest.h"
#include "loymax/rootresponse.h"

#include <QAuthenticator>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>
#include <QUrl>

namespace loymax {

// The outcome of one exchange with the service.
enum ErrorType {
    SUCCESS = 0,
    TIMEOUT_ERROR = 1,
    CONNECTION_ERROR = 2,
    TRANSPORT_ERROR = 3,
    LOGICAL_ERROR = 4,
    UNKNOWN_ERROR = 5
};

// Sends one request document by HTTPS POST and reports its outcome once,
// through requestFinished, on the GUI thread. A new request replaces the
// running one, which then ends without a word.
class Client : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultTimeout = HttpExchange::kDefaultTimeout;
    // The largest answer taken; a longer one fails as a transport error.
    static constexpr qint64 kMaxAnswerBytes = 4 * 1024 * 1024;

    explicit Client(QObject *parent = nullptr);
    ~Client() override;

    // Before the first request; a new URL gets a new network object.
    void setUrl(const QString &url);
    // Adds the PEM certificates of the file to the trusted list.
    void setSslCertificate(const QString &path);
    void setUsername(const QString &username);
    void setPassword(const QString &password);
    void setTimeout(int milliseconds);

    // Starts one exchange; always 0, the outcome comes by requestFinished.
    int request(const RootRequest &request);
    bool isRunning() const;
    // Ends the running exchange at once with CONNECTION_ERROR (nothing when
    // none runs).
    void abort();
    QString errorString() const { return m_errorString; }

    QUrl url() const { return m_url; }
    int timeout() const { return m_http.timeout(); }
    QString username() const { return m_username; }
    QSslConfiguration sslConfiguration() const { return m_http.tlsConfiguration(); }
    QString requestLogPath() const { return m_requestLog; }
    QString responseLogPath() const { return m_responseLog; }

    // Credentials go out only over https, or over plain http to this
    // machine ("localhost", 127.0.0.0/8, ::1). A user name and password
    // written into the URL itself are dropped where they may not go.
    static bool allowsCredentials(const QUrl &url);

signals:
    void requestFinished(const loymax::RootResponse &response, loymax::ErrorType error);

private slots:
    void slotAuthentication(QNetworkReply *reply, QAuthenticator *authenticator);
    void slotReply(QNetworkReply *reply);
    void slotTimeout();
    void slotSslErrors(QNetworkReply *reply, const QList<QSslError> &errors);

private:
    // The system's trusted roots (the platform's store) in front of the
    // configured certificates.
    void loadSystemRootCertificates();

    QString m_requestLog;
    QString m_responseLog;
    HttpExchange m_http;
    // None before setUrl: a request then fails at once.
    bool m_hasNetwork = false;
    QPointer<QNetworkReply> m_current;
    // The kinds of request of the current reply, for its log lines.
    QString m_operations;
    QUrl m_url;
    QString m_username;
    QString m_password;
    QString m_errorString;
};

} // namespace loymax

Q_DECLARE_METATYPE(loymax::ErrorType)
