#include "loymax/client.h"

#include "core/filehelpers.h"
#include "core/logwriter.h"

#include "platform/rootcertificates.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkRequest>

#include <cstdio>

namespace loymax {

namespace {

const QString kCategory = QStringLiteral("LoymaxModule");
const QString kLogFolder = QStringLiteral("./log");

} // namespace

Client::Client(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<loymax::ErrorType>("loymax::ErrorType");
    m_timer.setInterval(kDefaultTimeout);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Client::slotTimeout);
    m_ssl = QSslConfiguration::defaultConfiguration();
    m_ssl.setCaCertificates(loadSystemRootCertificates());
    m_ssl.setProtocol(QSsl::TlsV1_2OrLater);
    m_ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    misc::makePath(kLogFolder);
    m_requestLog = misc::rotateFile(kLogFolder, QStringLiteral("loymax_request"), QStringLiteral("xml"));
    m_responseLog = misc::rotateFile(kLogFolder, QStringLiteral("loymax_response"), QStringLiteral("xml"));
}

Client::~Client()
{
    // The replies go with the network object; none may report into a
    // half-destroyed client.
    if (m_network)
        m_network->disconnect(this);
}

QList<QSslCertificate> Client::loadSystemRootCertificates()
{
    return platform::systemRootCertificates();
}

bool Client::allowsCredentials(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress address(host);
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        return address.isInSubnet(QHostAddress(QStringLiteral("127.0.0.0")), 8);
    return address == QHostAddress::LocalHostIPv6;
}

void Client::setUrl(const QString &url)
{
    m_url = QUrl(url);
    if (m_network)
        m_network->disconnect(this);
    m_current.clear();
    m_network.reset(new QNetworkAccessManager);
    connect(m_network.get(), &QNetworkAccessManager::authenticationRequired, this, &Client::slotAuthentication);
    connect(m_network.get(), &QNetworkAccessManager::finished, this, &Client::slotReply);
    connect(m_network.get(), &QNetworkAccessManager::sslErrors, this, &Client::slotSslErrors);
    if (!url.isEmpty() && !allowsCredentials(m_url))
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("The service address %1 is neither https nor this machine: the user name and "
                                  "password are never sent to it, so a server that asks for them refuses the requests.")
                       .arg(m_url.toDisplayString(QUrl::RemoveUserInfo)),
                   QStringLiteral("loymax::Client::setUrl"));
}

void Client::setSslCertificate(const QString &path)
{
    if (path.isEmpty())
        return;
    const QList<QSslCertificate> added =
        QSslCertificate::fromPath(path, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    if (added.isEmpty())
        return;
    m_ssl.setCaCertificates(m_ssl.caCertificates() + added);
}

void Client::setUsername(const QString &username)
{
    m_username = username;
}

void Client::setPassword(const QString &password)
{
    m_password = password;
}

void Client::setTimeout(int milliseconds)
{
    m_timer.setInterval(qMax(0, milliseconds));
}

int Client::request(const RootRequest &request)
{
    RootRequest copy = request;
    copy.setDeviceLogicalId(m_username);
    QNetworkRequest http(m_url);
    http.setSslConfiguration(m_ssl);
    http.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml"));
    m_timer.start();
    QByteArray bytes;
    copy.writeXml(bytes, m_requestLog);
    // A reply still running goes on, but only the newest one reports.
    m_current = m_network ? m_network->post(http, bytes) : nullptr;
    if (!m_current) {
        // No network object before setUrl: the exchange fails at once.
        m_timer.stop();
        m_errorString = QStringLiteral("No service address");
        QMetaObject::invokeMethod(
            this, [this] { emit requestFinished(RootResponse(), CONNECTION_ERROR); }, Qt::QueuedConnection);
    }
    return 0;
}

bool Client::isRunning() const
{
    return m_current && m_current->isRunning();
}

void Client::abort()
{
    m_timer.stop();
    if (!isRunning())
        return;
    QNetworkReply *reply = m_current;
    m_current.clear();
    reply->abort();
    m_errorString = reply->errorString();
    emit requestFinished(RootResponse(), CONNECTION_ERROR);
}

void Client::slotAuthentication(QNetworkReply *reply, QAuthenticator *authenticator)
{
    // One answer per network object: a challenge repeated after it means the
    // credentials were refused, and the request ends with the server's 401.
    disconnect(m_network.get(), &QNetworkAccessManager::authenticationRequired, this, &Client::slotAuthentication);
    if (!allowsCredentials(reply->url()))
        return;
    authenticator->setUser(m_username);
    authenticator->setPassword(m_password);
}

void Client::slotSslErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    if (reply == m_current)
        m_timer.stop();
    for (const QSslError &e : errors)
        std::fprintf(stdout, "(%d) %s\n", int(e.error()), e.errorString().toLocal8Bit().constData());
    std::fflush(stdout);
}

void Client::slotTimeout()
{
    m_errorString = QCoreApplication::translate("loymax::Client", "Превышено время подключения.");
    QNetworkReply *reply = m_current;
    m_current.clear();
    emit requestFinished(RootResponse(), TIMEOUT_ERROR);
    if (reply)
        reply->abort();
}

void Client::slotReply(QNetworkReply *reply)
{
    reply->deleteLater();
    // A reply that was replaced, timed out or aborted has reported already.
    if (reply != m_current)
        return;
    m_current.clear();
    m_timer.stop();
    RootResponse response;
    ErrorType outcome = SUCCESS;
    m_errorString.clear();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) {
        m_errorString = QStringLiteral("%1: %2").arg(status).arg(
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        outcome = TRANSPORT_ERROR;
    } else if (reply->error() != QNetworkReply::NoError) {
        m_errorString = reply->errorString();
        outcome = CONNECTION_ERROR;
    } else {
        const QByteArray body = reply->readAll();
        if (!body.isEmpty()) {
            const bool parsed = response.readXml(body, m_responseLog);
            if (!parsed) {
                // Not the service's answer: kept for a retry, never taken as done.
                m_errorString = response.errorMessage;
                response = RootResponse();
                outcome = TRANSPORT_ERROR;
            } else if (response.rootElement() != QLatin1String("XMLResponse")) {
                m_errorString = QStringLiteral("The answer's root element is \"%1\", not \"XMLResponse\"")
                                    .arg(response.rootElement());
                response = RootResponse();
                outcome = TRANSPORT_ERROR;
            } else {
                m_errorString = response.errorText();
                if (!m_errorString.isEmpty())
                    outcome = LOGICAL_ERROR;
            }
        }
    }
    emit requestFinished(response, outcome);
}

} // namespace loymax
