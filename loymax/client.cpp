/*
 * Carries one request document at a time to the service over an HttpExchange and turns whatever
 * comes back into one ErrorType with an error text. setUrl comes first, since it makes the network
 * object and arms the answer to a login challenge. request() then writes the XML and remembers the
 * reply in m_current, and slotReply sorts the result and emits requestFinished. m_current is the
 * key to the whole flow: a reply that no longer matches it is ignored, which is how replaced
 * requests end silently.
 */
#include "loymax/client.h"

#include "core/filehelpers.h"
#include "core/logexcerpt.h"
#include "core/logwriter.h"
#include "core/thismachine.h"

#include <QCoreApplication>
#include <QNetworkRequest>

#include <cstdio>

namespace loymax {

namespace {

const QString kCategory = QStringLiteral("LoymaxModule");
const QString kLogFolder = QStringLiteral("./log");

} // namespace

Client::Client(QObject *parent)
    : QObject(parent)
    , m_http(kMaxAnswerBytes)
{
    // Registered by name so that the type can pass through queued signal connections.
    qRegisterMetaType<loymax::ErrorType>("loymax::ErrorType");
    connect(&m_http, &HttpExchange::finished, this, &Client::slotReply);
    connect(&m_http, &HttpExchange::sslErrors, this, &Client::slotSslErrors);
    loadSystemRootCertificates();
    misc::makePath(kLogFolder);
    m_requestLog = misc::rotateFile(kLogFolder, QStringLiteral("loymax_request"), QStringLiteral("xml"));
    m_responseLog = misc::rotateFile(kLogFolder, QStringLiteral("loymax_response"), QStringLiteral("xml"));
}

Client::~Client() = default;

void Client::loadSystemRootCertificates()
{
    m_http.trustSystemRoots();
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
    // Taken before the user info is stripped and without it, so neither the name nor the password
    // reaches the log.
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
    // A late reply from the old network object no longer matches and slotReply drops it.
    m_current.clear();
    m_http.renewNetwork();
    // From here on request() really sends. The connection below is unique because setUrl may run
    // twice with no challenge between, which would otherwise connect the slot twice.
    m_hasNetwork = true;
    // The new network object answers one challenge, as the old one did.
    connect(&m_http, &HttpExchange::authenticationRequired, this, &Client::slotAuthentication,
            Qt::UniqueConnection);
    // An empty address also fails allowsCredentials, but it is no address to warn about.
    if (!url.isEmpty() && !allowsCredentials(m_url))
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("The service address %1 is neither https nor this machine: the user name and "
                                  "password are never sent to it, so a server that asks for them refuses the requests.")
                       .arg(shown),
                   QStringLiteral("loymax::Client::setUrl"));
}

void Client::setSslCertificate(const QString &path)
{
    if (!path.isEmpty())
        m_http.addCaCertificates(path);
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
    m_http.setTimeout(milliseconds);
}

int Client::request(const RootRequest &request)
{
    // The caller's document stays untouched; the user name is put into the copy as the device's
    // logical id.
    RootRequest copy = request;
    copy.setDeviceLogicalId(m_username);
    QNetworkRequest http(m_url);
    http.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml"));
    QByteArray bytes;
    copy.writeXml(bytes, m_requestLog);
    m_operations = copy.operationNames().join(QStringLiteral(", "));
    // A reply still running is replaced: it ends without a word.
    QNetworkReply *replaced = isRunning() ? m_current.data() : nullptr;
    if (!m_hasNetwork) {
        // No network object before setUrl: the exchange fails at once.
        m_current.clear();
        m_errorString = QStringLiteral("No service address");
        // Queued, so the caller gets its return value before the outcome arrives, just as with a
        // real exchange.
        QMetaObject::invokeMethod(
            this, [this] { emit requestFinished(RootResponse(), CONNECTION_ERROR); }, Qt::QueuedConnection);
    } else {
        m_current = m_http.send(http, QNetworkAccessManager::PostOperation, bytes);
    }
    // Dropped only after m_current has changed: should the old reply still report its end,
    // slotReply no longer recognises it.
    if (replaced)
        m_http.drop(replaced);
    return 0;
}

bool Client::isRunning() const
{
    // The QPointer turns null when the reply is deleted, so both parts of the test are needed.
    return m_current && m_current->isRunning();
}

void Client::abort()
{
    // m_current is kept, so the aborted reply still matches in slotReply and is reported there as
    // CONNECTION_ERROR.
    if (isRunning())
        m_http.abort(m_current);
}

void Client::slotAuthentication(QNetworkReply *reply, QAuthenticator *authenticator)
{
    // One answer per network object: a challenge repeated after it means the
    // credentials were refused, and the request ends with the server's 401.
    disconnect(&m_http, &HttpExchange::authenticationRequired, this, &Client::slotAuthentication);
    // Judged by the address of the reply that asks, not by m_url. Leaving the authenticator empty
    // gives Qt nothing to send, and the one answer is used up all the same.
    if (!allowsCredentials(reply->url()))
        return;
    authenticator->setUser(m_username);
    authenticator->setPassword(m_password);
}

// Only prints the errors; nothing here tells Qt to ignore them.
void Client::slotSslErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    Q_UNUSED(reply)
    for (const QSslError &e : errors)
        std::fprintf(stdout, "(%d) %s\n", int(e.error()), e.errorString().toLocal8Bit().constData());
    std::fflush(stdout);
}

void Client::slotTimeout()
{
    m_errorString = QCoreApplication::translate("loymax::Client", "Превышено время подключения.");
    emit requestFinished(RootResponse(), TIMEOUT_ERROR);
}

void Client::slotReply(QNetworkReply *reply)
{
    if (reply != m_current)
        return;
    // Cleared before any signal goes out, so isRunning() is already false for the receiver, which
    // may start the next request from its slot.
    m_current.clear();
    const HttpExchange::Result answer = m_http.result(reply);
    if (answer.outcome == HttpExchange::TimedOut) {
        slotTimeout();
        return;
    }
    RootResponse response;
    ErrorType outcome = SUCCESS;
    m_errorString.clear();
    const QString source = QStringLiteral("loymax::Client::slotReply");
    // The order of the tests matters. An oversized or aborted exchange may already carry a status,
    // so both come before the status test. That test precedes the general failure, so a 401 is
    // reported as "401: " with its reason and as TRANSPORT_ERROR, not as CONNECTION_ERROR.
    if (answer.outcome == HttpExchange::TooLarge) {
        m_errorString = QCoreApplication::translate("loymax::Client", "Слишком большой ответ сервера Loymax");
        outcome = TRANSPORT_ERROR;
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("The answer to %1 passed %2 bytes (%3 came or were announced) and was refused")
                       .arg(m_operations)
                       .arg(kMaxAnswerBytes)
                       .arg(answer.received),
                   source);
        appendLogCopy(m_responseLog, misc::logExcerpt(answer.body), "\n\n");
    } else if (answer.outcome == HttpExchange::Aborted) {
        m_errorString = answer.errorString;
        outcome = CONNECTION_ERROR;
    } else if (answer.status >= 300) {
        // A redirection is not followed: nothing reached the service.
        m_errorString = QStringLiteral("%1: %2").arg(answer.status).arg(answer.reason);
        outcome = TRANSPORT_ERROR;
    } else if (answer.outcome != HttpExchange::Answered) {
        m_errorString = answer.errorString;
        outcome = CONNECTION_ERROR;
    } else if (answer.body.isEmpty()) {
        // The outcome stays SUCCESS and the receiver gets a default RootResponse without values.
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("The service answered %1 with an empty body; taken as done").arg(m_operations),
                   source);
    } else {
        const bool parsed = response.readXml(answer.body, QString());
        if (!parsed || response.rootElement() != QLatin1String("XMLResponse")) {
            // Not the service's answer: kept for a retry, never taken as done;
            // only its start goes to the log, however often it is retried.
            m_errorString = parsed ? QStringLiteral("The answer's root element is \"%1\", not \"XMLResponse\"")
                                         .arg(response.rootElement())
                                   : response.errorMessage;
            // Discards what a broken document may have filled in, so no half-read values go out
            // with the error.
            response = RootResponse();
            outcome = TRANSPORT_ERROR;
            appendLogCopy(m_responseLog, misc::logExcerpt(answer.body), "\n\n");
        } else {
            appendLogCopy(m_responseLog, answer.body, "\n\n");
            // A well-formed answer that carries an error text is a refusal by the service:
            // LOGICAL_ERROR, with the parsed response still passed on.
            m_errorString = response.errorText();
            if (!m_errorString.isEmpty())
                outcome = LOGICAL_ERROR;
        }
    }
    emit requestFinished(response, outcome);
}

} // namespace loymax
