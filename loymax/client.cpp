#include "loymax/client.h"

#include "core/filehelpers.h"
#include "core/logexcerpt.h"
#include "core/logwriter.h"
#include "core/thismachine.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkRequest>

#include <cstdio>

namespace loymax {

namespace {

const QString kCategory = QStringLiteral("LoymaxModule");
const QString kLogFolder = QStringLiteral("./log");
// Qt reads no further ahead of what the client has taken.
constexpr qint64 kReadBufferBytes = 64 * 1024;

} // namespace

Client::Client(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<loymax::ErrorType>("loymax::ErrorType");
    m_timer.setInterval(kDefaultTimeout);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Client::slotTimeout);
    // The roots are read meanwhile (m_roots) and join the trusted list at
    // the first request.
    m_ssl = QSslConfiguration::defaultConfiguration();
    m_ssl.setCaCertificates({});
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

void Client::loadSystemRootCertificates()
{
    m_roots.trustIn(m_ssl);
}

QSslConfiguration Client::sslConfiguration()
{
    loadSystemRootCertificates();
    return m_ssl;
}

bool Client::allowsCredentials(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && misc::isThisMachine(url);
}

void Client::setUrl(const QString &url)
{
    m_url = QUrl(url);
    const QString shown = m_url.toDisplayString(QUrl::RemoveUserInfo);
    if (!m_url.userInfo().isEmpty() && !allowsCredentials(m_url)) {
        // Qt would hand them to any host that asks, in the clear.
        m_url.setUserInfo(QString());
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("The user name and password written into the service address %1 are dropped: "
                                  "it is neither https nor this machine.")
                       .arg(shown),
                   QStringLiteral("loymax::Client::setUrl"));
    }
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
                       .arg(shown),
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
    loadSystemRootCertificates();
    http.setSslConfiguration(m_ssl);
    http.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml"));
    m_timer.start();
    QByteArray bytes;
    copy.writeXml(bytes, m_requestLog);
    m_operations = copy.operationNames().join(QStringLiteral(", "));
    // A reply still running is replaced: it ends without a word.
    QNetworkReply *replaced = isRunning() ? m_current.data() : nullptr;
    m_current = m_network ? m_network->post(http, bytes) : nullptr;
    if (!m_current) {
        // No network object before setUrl: the exchange fails at once.
        m_timer.stop();
        m_errorString = QStringLiteral("No service address");
        QMetaObject::invokeMethod(
            this, [this] { emit requestFinished(RootResponse(), CONNECTION_ERROR); }, Qt::QueuedConnection);
    } else {
        QNetworkReply *reply = m_current;
        reply->setReadBufferSize(kReadBufferBytes);
        m_received.insert(reply, Received());
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
            const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (announced > kMaxAnswerBytes)
                refuseTooLarge(reply, announced);
        });
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] { take(reply); });
    }
    if (replaced)
        replaced->abort();
    return 0;
}

void Client::take(QNetworkReply *reply)
{
    const QByteArray chunk = reply->readAll();
    auto it = m_received.find(reply);
    if (it == m_received.end() || it->tooLarge)
        return;
    it->total += chunk.size();
    if (it->total > kMaxAnswerBytes) {
        refuseTooLarge(reply, it->total);
        return;
    }
    it->body += chunk;
}

void Client::refuseTooLarge(QNetworkReply *reply, qint64 announced)
{
    auto it = m_received.find(reply);
    if (it == m_received.end() || it->tooLarge)
        return;
    it->tooLarge = true;
    it->total = qMax(it->total, announced);
    // Its finish reports it; nothing more of it is read.
    reply->abort();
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
    Received received = m_received.take(reply);
    if (!received.tooLarge && reply->isOpen()) {
        const QByteArray rest = reply->readAll();
        received.total += rest.size();
        received.tooLarge = received.total > kMaxAnswerBytes;
        if (!received.tooLarge)
            received.body += rest;
    }
    // A reply that was replaced, timed out or aborted has reported already.
    if (reply != m_current)
        return;
    m_current.clear();
    m_timer.stop();
    RootResponse response;
    ErrorType outcome = SUCCESS;
    m_errorString.clear();
    const QString source = QStringLiteral("loymax::Client::slotReply");
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (received.tooLarge) {
        m_errorString = QCoreApplication::translate("loymax::Client", "Слишком большой ответ сервера Loymax");
        outcome = TRANSPORT_ERROR;
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("The answer to %1 passed %2 bytes (%3 came or were announced) and was refused")
                       .arg(m_operations)
                       .arg(kMaxAnswerBytes)
                       .arg(received.total),
                   source);
        appendLogCopy(m_responseLog, misc::logExcerpt(received.body), "\n\n");
    } else if (status >= 300) {
        // A redirection is not followed: nothing reached the service.
        m_errorString = QStringLiteral("%1: %2").arg(status).arg(
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        outcome = TRANSPORT_ERROR;
    } else if (reply->error() != QNetworkReply::NoError) {
        m_errorString = reply->errorString();
        outcome = CONNECTION_ERROR;
    } else if (received.body.isEmpty()) {
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("The service answered %1 with an empty body; taken as done").arg(m_operations),
                   source);
    } else {
        const bool parsed = response.readXml(received.body, QString());
        if (!parsed || response.rootElement() != QLatin1String("XMLResponse")) {
            // Not the service's answer: kept for a retry, never taken as done;
            // only its start goes to the log, however often it is retried.
            m_errorString = parsed ? QStringLiteral("The answer's root element is \"%1\", not \"XMLResponse\"")
                                         .arg(response.rootElement())
                                   : response.errorMessage;
            response = RootResponse();
            outcome = TRANSPORT_ERROR;
            appendLogCopy(m_responseLog, misc::logExcerpt(received.body), "\n\n");
        } else {
            appendLogCopy(m_responseLog, received.body, "\n\n");
            m_errorString = response.errorText();
            if (!m_errorString.isEmpty())
                outcome = LOGICAL_ERROR;
        }
    }
    emit requestFinished(response, outcome);
}

} // namespace loymax
