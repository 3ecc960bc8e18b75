#include "core/httpexchange.h"

#include <QPointer>
#include <QSslSocket>
#include <QTimer>

namespace {

// Qt reads no further ahead of what the exchange has taken, so the cap
// bounds what an answer holds in memory as well.
constexpr qint64 kReadBufferBytes = 64 * 1024;

} // namespace

QByteArray HttpExchange::Result::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

HttpExchange::HttpExchange(qint64 maxAnswerBytes, QObject *parent)
    : QObject(parent)
    , m_maxAnswerBytes(maxAnswerBytes)
{
    m_tls = QSslConfiguration::defaultConfiguration();
    m_tls.setCaCertificates({});
    m_tls.setProtocol(QSsl::TlsV1_2OrLater);
    m_tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    renewNetwork();
}

HttpExchange::~HttpExchange()
{
    // Nothing is reported into an owner that is going.
    m_network->disconnect(this);
    const QList<QNetworkReply *> replies = m_running.keys();
    m_running.clear();
    for (QNetworkReply *reply : replies) {
        reply->disconnect(this);
        reply->abort();
    }
}

void HttpExchange::setTimeout(int milliseconds)
{
    m_timeout = qMax(0, milliseconds);
    // A running exchange takes the new figure from now, as a timer whose
    // interval is set while it runs.
    for (const Running &running : qAsConst(m_running)) {
        if (running.deadline && running.deadline->isActive())
            running.deadline->setInterval(m_timeout);
    }
}

void HttpExchange::trustSystemRoots()
{
    // Authorities added later go behind the roots as well: the list comes
    // out the same as if the roots were put in now.
    m_systemRoots = true;
}

void HttpExchange::takeSystemRoots() const
{
    if (m_systemRoots)
        m_roots.trustIn(m_tls);
}

QSslConfiguration HttpExchange::tlsConfiguration() const
{
    takeSystemRoots();
    return m_tls;
}

void HttpExchange::addCaCertificates(const QList<QSslCertificate> &certificates)
{
    m_tls.setCaCertificates(m_tls.caCertificates() + certificates);
}

int HttpExchange::addCaCertificates(const QString &pemFile)
{
    const QList<QSslCertificate> added =
        QSslCertificate::fromPath(pemFile, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
    addCaCertificates(added);
    return added.size();
}

void HttpExchange::setLocalCertificate(const QSslCertificate &certificate)
{
    m_tls.setLocalCertificate(certificate);
}

void HttpExchange::setPrivateKey(const QSslKey &key)
{
    m_tls.setPrivateKey(key);
}

void HttpExchange::renewNetwork()
{
    if (m_network) {
        m_network->disconnect(this);
        for (QNetworkReply *reply : m_running.keys())
            drop(reply);
        // Later: a receiver of finished may be renewing it.
        m_network->deleteLater();
    }
    m_network = new QNetworkAccessManager(this);
    connect(m_network, &QNetworkAccessManager::finished, this, &HttpExchange::conclude);
    connect(m_network, &QNetworkAccessManager::sslErrors, this, &HttpExchange::sslErrors);
    connect(m_network, &QNetworkAccessManager::authenticationRequired, this, &HttpExchange::authenticationRequired);
}

QNetworkReply *HttpExchange::send(QNetworkRequest request, QNetworkAccessManager::Operation operation,
                                  const QByteArray &body, const QByteArray &verb)
{
    trustSystemRoots();
    takeSystemRoots();
    request.setSslConfiguration(m_tls);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Qt would ask for gzip and inflate what it read before the cap saw it
    // (a few MB of a bomb make GBs): the answer is asked for uncompressed,
    // and one compressed all the same is handed over as it came, so the cap
    // counts the bytes on the wire.
    if (!request.hasRawHeader("Accept-Encoding"))
        request.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply *reply = nullptr;
    switch (operation) {
    case QNetworkAccessManager::GetOperation: reply = m_network->get(request); break;
    case QNetworkAccessManager::PostOperation: reply = m_network->post(request, body); break;
    case QNetworkAccessManager::DeleteOperation: reply = m_network->deleteResource(request); break;
    default: reply = m_network->sendCustomRequest(request, verb, body); break;
    }
    reply->setReadBufferSize(kReadBufferBytes);
    Running &running = m_running[reply];
    running.deadline = new QTimer(reply);
    running.deadline->setSingleShot(true);
    connect(running.deadline, &QTimer::timeout, this, [this, reply] { end(reply, TimedOut); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        auto it = m_running.find(reply);
        if (announced > m_maxAnswerBytes && it != m_running.end()) {
            it->received = qMax(it->received, announced);
            end(reply, TooLarge);
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { take(reply); });
    connect(reply, &QObject::destroyed, this, [this, reply] { m_running.remove(reply); });
    running.deadline->start(m_timeout);
    if (reply->isFinished()) {
        // It ended before it was known here; its one notice comes from here.
        const QPointer<QNetworkReply> guard(reply);
        QMetaObject::invokeMethod(
            this, [this, guard] { if (guard) conclude(guard); }, Qt::QueuedConnection);
    }
    return reply;
}

void HttpExchange::take(QNetworkReply *reply)
{
    const QByteArray chunk = reply->readAll();
    auto it = m_running.find(reply);
    if (it == m_running.end() || it->endedBy)
        return;
    if (!keep(*it, chunk))
        end(reply, TooLarge);
}

bool HttpExchange::keep(Running &running, const QByteArray &chunk) const
{
    running.received += chunk.size();
    if (running.received > m_maxAnswerBytes)
        return false;
    running.body += chunk;
    return true;
}

void HttpExchange::end(QNetworkReply *reply, Outcome outcome)
{
    auto it = m_running.find(reply);
    if (it == m_running.end() || it->endedBy || it->ended)
        return;
    it->endedBy = outcome;
    const QPointer<HttpExchange> self(this);
    // Its finish reports the outcome.
    reply->abort();
    // A reply that had finished unnoticed says nothing more.
    if (self && m_running.contains(reply))
        conclude(reply);
}

void HttpExchange::abort(QNetworkReply *reply)
{
    end(reply, Aborted);
}

void HttpExchange::drop(QNetworkReply *reply)
{
    if (!m_running.remove(reply))
        return;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

HttpExchange::Result HttpExchange::result(QNetworkReply *reply) const
{
    return m_running.value(reply).result;
}

HttpExchange::Outcome HttpExchange::classify(int status, QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::SslHandshakeFailedError)
        return TlsError;
    // A status line with no final status of HTTP is no answer.
    if (status < 200 || status > 599)
        return TransportError;
    // Qt makes an error of a status of 400 or more; the connection's own
    // errors are those below 100 and a broken protocol.
    const bool broken = (error > QNetworkReply::NoError && error <= QNetworkReply::UnknownNetworkError)
        || error == QNetworkReply::ProtocolFailure;
    if (status < 400 ? error != QNetworkReply::NoError : broken)
        return TransportError;
    if (status >= 400)
        return HttpError;
    if (status >= 300)
        return Redirected;
    return Answered;
}

void HttpExchange::conclude(QNetworkReply *reply)
{
    auto it = m_running.find(reply);
    if (it == m_running.end() || it->ended)
        return;
    it->ended = true;
    it->deadline->stop();
    if (!it->endedBy && reply->isOpen() && !keep(*it, reply->readAll()))
        it->endedBy = TooLarge;
    Result &r = it->result;
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    r.headers = reply->rawHeaderPairs();
    r.error = reply->error();
    if (r.error != QNetworkReply::NoError)
        r.errorString = reply->errorString();
    r.outcome = it->endedBy ? *it->endedBy : classify(r.status, r.error);
    if (r.outcome == TransportError && r.errorString.isEmpty())
        r.errorString = QStringLiteral("The answer's status %1 is no final HTTP status").arg(r.status);
    r.body = it->body;
    it->body.clear();
    r.received = it->received;
    const QPointer<HttpExchange> self(this);
    emit finished(reply);
    if (!self)
        return;
    m_running.remove(reply);
    reply->disconnect(this);
    reply->deleteLater();
}
