/*
 * Talks to the payment service over HTTPS, one request at a time. An operation builds a
 * RestRequest and passes it to start(), which connects the operation's reply slot to
 * signalFinished and sends. When the exchange finishes, times out or is aborted, that slot runs:
 * readReply() frees the client and settles the error, then a reader stores the parsed JSON in a
 * member before the operation's own signal goes out. Payment operations also record whether the
 * service answered, because a failed state alone does not show it. Log records have the customer
 * code masked.
 */
#include "arifmetika/client.h"

#include "arifmetika/jsonfields.h"
#include "core/filehelpers.h"
#include "core/json.h"
#include "core/logexcerpt.h"
#include "core/logwriter.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslKey>
#include <QUrlQuery>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#ifndef VENDRA_SOURCE_COMMIT
// Fallbacks for a build that defines neither macro. Both must be string literals, since
// userAgent() joins them at compile time.
#define VENDRA_SOURCE_COMMIT "0000000000000000000000000000000000000000"
#endif
#ifndef VENDRA_BUILD_DATE
#define VENDRA_BUILD_DATE "00000000"
#endif

// Q_INIT_RESOURCE may not stand inside a namespace.
static void registerArifmetikaResources()
{
    Q_INIT_RESOURCE(arifmetika);
}

namespace arifmetika {

namespace {

const char *const kCategory = "ArifmetikaModule";

QString timeoutText()
{
    return QStringLiteral("Превышено время подключения.");
}

QString badJsonText()
{
    return QStringLiteral("Получен некорректный JSON-ответ от сервера.");
}

QString emptyErrorsText()
{
    return QStringLiteral("Список ошибок в ответе сервера пуст.");
}

QString noStateText()
{
    return QStringLiteral("Ответ не содержит данных о состоянии платежа.");
}

// Older PKCS#12 files (RC2, 3DES) need the legacy provider; loading any
// provider by name stops the default one loading by itself.
void loadOpenSslProviders()
{
    // The static initialiser runs the lambda once, on the first call, so later certificates do not
    // load the providers again.
    static const bool loaded = [] {
        OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_CIPHERS
                                | OPENSSL_INIT_ADD_ALL_DIGESTS,
                            nullptr);
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return true;
    }();
    Q_UNUSED(loaded)
}

QByteArray derOf(X509 *certificate)
{
    // The first call, given no buffer, just returns the size. The second writes and moves its
    // pointer to the end, which is why it gets the separate variable out.
    const int size = i2d_X509(certificate, nullptr);
    if (size <= 0)
        return QByteArray();
    QByteArray der(size, Qt::Uninitialized);
    unsigned char *out = reinterpret_cast<unsigned char *>(der.data());
    i2d_X509(certificate, &out);
    return der;
}

} // namespace

Client::Client(const QString &logFolder, QObject *parent)
    : QObject(parent)
    , m_http(kMaxReplyBytes)
{
    // Results may cross threads and are recorded by tests' signal spies.
    qRegisterMetaType<arifmetika::Client::ErrorType>("arifmetika::Client::ErrorType");
    // Certificates added later by addCaCertificates() or from a PKCS#12 chain come on top of the
    // system roots.
    m_http.trustSystemRoots();
    connect(&m_http, &HttpExchange::sslErrors, this, &Client::slotSslErrors);

    // The folder has to exist before the first record, because opening a QFile for writing does
    // not create directories.
    misc::makePath(logFolder);
    m_logPath = QDir::cleanPath(misc::rotateFile(logFolder, QStringLiteral("arifmetika"), QStringLiteral("log")));
}

// A pending request goes with the exchanges, without a result.
Client::~Client() = default;

void Client::setServer(const QString &host, int port)
{
    m_baseUrl = QUrl();
    m_baseUrl.setScheme(QStringLiteral("https"));
    m_baseUrl.setHost(host);
    m_baseUrl.setPort(port);
}

void Client::setTimeout(int milliseconds)
{
    m_http.setTimeout(milliseconds);
}

void Client::setTerminalId(qint32 id)
{
    // Sent as X-AMS-Cashier-Id with each request and also used to build several of them, so it
    // must be set before the first operation.
    m_terminalId = id;
}

void Client::addCaCertificates(const QString &path)
{
    m_http.addCaCertificates(path);
}

bool Client::setClientCertificate(const QString &path, const QString &password)
{
    loadOpenSslProviders();
    const QByteArray pass = password.toLocal8Bit();

    BIO *file = BIO_new_file(QFile::encodeName(path).constData(), "rb");
    if (!file) {
        // OpenSSL keeps a per-thread error queue. Entries left here could be taken by later TLS
        // calls on this thread as errors of their own.
        ERR_clear_error();
        m_errorText = QStringLiteral("Error reading PKCS#12 file to BIO");
        return false;
    }
    PKCS12 *p12 = d2i_PKCS12_bio(file, nullptr);
    // Released before the result is checked, so the failure path needs no clean-up of its own.
    BIO_free(file);
    if (!p12) {
        ERR_clear_error();
        m_errorText = QStringLiteral("Error reading PKCS#12 file");
        return false;
    }
    EVP_PKEY *key = nullptr;
    X509 *certificate = nullptr;
    STACK_OF(X509) *chain = nullptr;
    // On success the key, the certificate and the chain belong to this function, which frees them
    // at its end.
    const bool parsed = PKCS12_parse(p12, pass.constData(), &key, &certificate, &chain) == 1;
    PKCS12_free(p12);
    if (!parsed) {
        ERR_clear_error();
        m_errorText = QStringLiteral("Error parsing PKCS#12 file");
        return false;
    }

    QList<QSslCertificate> ca;
    for (int i = 0; chain && i < sk_X509_num(chain); ++i)
        ca.append(QSslCertificate(derOf(sk_X509_value(chain, i)), QSsl::Der));
    // The chain is added before the certificate and key are examined, so it stays with the
    // exchange even if this method then returns false.
    m_http.addCaCertificates(ca);

    bool ok = false;
    const QSslCertificate local = certificate ? QSslCertificate(derOf(certificate), QSsl::Der) : QSslCertificate();
    if (local.isNull()) {
        m_errorText = QStringLiteral("Error extracting certificate from PKCS#12 file");
    } else {
        m_http.setLocalCertificate(local);
        QSslKey privateKey;
        // Just RSA keys are converted. Another kind, such as an elliptic curve key, leaves
        // privateKey null and ends in the extraction error below.
        if (key && EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA) {
            const int size = i2d_PrivateKey(key, nullptr);
            if (size > 0) {
                QByteArray der(size, Qt::Uninitialized);
                unsigned char *out = reinterpret_cast<unsigned char *>(der.data());
                i2d_PrivateKey(key, &out);
                privateKey = QSslKey(der, QSsl::Rsa, QSsl::Der, QSsl::PrivateKey, pass);
                // Overwrites the plain key bytes so that this buffer does not leave them behind in
                // freed memory.
                der.fill('\0');
            }
        }
        if (privateKey.isNull()) {
            m_errorText = QStringLiteral("Error extracting private key from PKCS#12 file");
        } else {
            m_http.setPrivateKey(privateKey);
            ok = true;
        }
    }
    // Success and failure after parsing both arrive here. The three free functions accept null, so
    // a file without a key, certificate or chain needs no special case.
    EVP_PKEY_free(key);
    X509_free(certificate);
    sk_X509_pop_free(chain, X509_free);
    ERR_clear_error();
    return ok;
}

QList<QPair<QString, int>> Client::parseServers(const QString &setting)
{
    static const QRegularExpression separators(QStringLiteral("[,; ]+"));
    static const QRegularExpression entry(QStringLiteral("([\\.\\w-]+):(\\d+)"));
    QList<QPair<QString, int>> out;
    for (const QString &part : setting.split(separators, Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = entry.match(part);
        if (m.hasMatch())
            out.append({m.captured(1), m.captured(2).toInt()});
    }
    return out;
}

bool Client::isBusy() const
{
    return m_reply && m_reply->isRunning();
}

void Client::cancel()
{
    // m_reply is not cleared here. The aborted exchange comes back through the relay, and the
    // operation's slot then ends the request with an error in the usual way.
    if (m_reply)
        m_http.abort(m_reply);
}

QString Client::serviceCaResource()
{
    // Registers the resource file once, on the first call; resources linked from a static library
    // are not registered by themselves.
    static const bool registered = (registerArifmetikaResources(), true);
    Q_UNUSED(registered)
    return QStringLiteral(":/resources/sub.class1.server.ca.pem");
}

QByteArray Client::userAgent()
{
    return QByteArrayLiteral(VENDRA_SOURCE_COMMIT "/" VENDRA_BUILD_DATE);
}

bool Client::refusedAsBusy() const
{
    // Stricter than isBusy(): a reply that has finished but has not been read still counts,
    // because a new request would replace m_reply and lose that answer.
    if (!m_reply)
        return false;
    logMessage(QLatin1String(kCategory), LOG_DEBG, QStringLiteral("client is busy"),
               QStringLiteral("arifmetika::Client::start"));
    return true;
}

bool Client::start(const RestRequest &request, ReplySlot slot)
{
    // Checked before anything is changed, so a refused call leaves the running request's URL,
    // masking and slot alone.
    if (refusedAsBusy())
        return false;
    QUrl url = m_baseUrl;
    url.setPath(request.path);
    if (!request.query.isEmpty()) {
        // Values are encoded whole, so a code holding "&" or "=" stays one value.
        QStringList items;
        for (const auto &item : request.query)
            items << QString::fromLatin1(QUrl::toPercentEncoding(item.first) + '='
                                         + QUrl::toPercentEncoding(item.second));
        // StrictMode takes the text as already encoded. A value "a&b" stands here as "a%26b" and
        // is sent like that.
        url.setQuery(items.join(QLatin1Char('&')), QUrl::StrictMode);
    }
    // Must be set before sendRequest(), which logs the request through masked(). It stays until
    // the next request so that the incoming record is masked too.
    m_customerCode = request.customerCode;
    // The connection serves this one request and readReply() removes it, so each reply slot has to
    // call readReply(), directly or through a helper.
    connect(this, &Client::signalFinished, this, slot);
    sendRequest(request.method, url, request.body);
    return true;
}

void Client::sendRequest(RestRequest::Method method, const QUrl &url, const QByteArray &body)
{
    QNetworkRequest request(url);
    // The headers below are written for HTTP/1.1; HTTP/2 does not allow a Connection header.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    using Header = QPair<QByteArray, QByteArray>;
    QList<Header> headers;
    headers.append(Header("Host", url.host().toUtf8()));
    headers.append(Header("Accept", "*/*"));
    headers.append(Header("User-Agent", userAgent()));
    headers.append(Header("Connection", "Close"));
    // A request without a body carries neither a content type nor a length. The length counts
    // bytes of the encoded body, not characters.
    if (!body.isEmpty()) {
        headers.append(Header("Content-Type", "application/json;charset=UTF-8"));
        headers.append(Header("Content-Length", QByteArray::number(body.size())));
    }
    headers.append(Header("X-AMS-Cashier-Id", QByteArray::number(m_terminalId)));

    QString record = QStringLiteral("<< OUTGOING <<\n");
    record += QStringLiteral("%1 %2").arg(RestRequest::methodText(method), url.path());
    if (url.hasQuery())
        record += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    record += QStringLiteral(" HTTP/1.1\n");
    for (const auto &h : headers) {
        request.setRawHeader(h.first, h.second);
        if (h.first != "User-Agent")
            record += QStringLiteral("%1: %2\n").arg(QString::fromUtf8(h.first), QString::fromUtf8(h.second));
    }
    if (method == RestRequest::Post)
        record += QLatin1Char('\n') + QString::fromUtf8(body) + QLatin1Char('\n');

    QNetworkAccessManager::Operation operation = QNetworkAccessManager::GetOperation;
    switch (method) {
    case RestRequest::Post: operation = QNetworkAccessManager::PostOperation; break;
    case RestRequest::Delete: operation = QNetworkAccessManager::DeleteOperation; break;
    case RestRequest::Get: break;
    }
    m_reply = m_http.send(request, operation, body);
    // The time-out and cancel tell of no reply.
    m_relay = connect(&m_http, &HttpExchange::finished, this, [this](QNetworkReply *reply) {
        // Each branch leads to signalFinished, so the waiting slot runs even after a time-out or
        // an abort and the client becomes free again. The slots ignore the signal's argument and
        // work from m_reply.
        switch (m_http.result(reply).outcome) {
        case HttpExchange::TimedOut: slotTimeout(); break;
        case HttpExchange::Aborted: emit signalFinished(); break;
        default: emit signalFinished(reply); break;
        }
    });

    record += QStringLiteral("\n<< OUTGOING END <<\n");
    writeLog(record);
}

void Client::detachRelay()
{
    // Without this, each request would add one more relay to m_http, and a single finished
    // exchange would emit signalFinished several times.
    if (m_relay)
        disconnect(m_relay);
    m_relay = QMetaObject::Connection();
}

Client::ErrorType Client::readReply(QByteArray &body)
{
    // The slot and the relay are detached before the caller emits the operation's result, because
    // a receiver may start the next request at once and connect its own slot.
    disconnect(this, &Client::signalFinished, nullptr, nullptr);
    detachRelay();
    body.clear();
    if (!m_reply) {
        m_errorText = QStringLiteral("no reply");
        return CET_NETWORK;
    }
    // The exchange releases the reply once its result is taken.
    const HttpExchange::Result answer = m_http.result(m_reply);
    // Cleared after the result has been copied. From here on start() accepts a new request.
    m_reply = nullptr;
    // Returns before the error text is cleared, so the message set by slotTimeout() survives.
    if (answer.outcome == HttpExchange::TimedOut)
        return CET_TIMEOUT;
    m_errorText.clear();
    QString record = QStringLiteral(">> INCOMING >>\n");
    const int status = answer.status;
    const QString &reason = answer.reason;
    // The body was given up, so there is nothing to parse; the log gets the number of bytes
    // received instead.
    if (answer.outcome == HttpExchange::TooLarge) {
        m_errorText = QStringLiteral("Ответ сервера больше %1 байт.").arg(kMaxReplyBytes);
        record += QStringLiteral("HTTP/1.1 %1: %2\n[answer of %3 bytes or more given up]\n\n>> INCOMING END >>\n")
                      .arg(status)
                      .arg(reason)
                      .arg(answer.received);
        writeLog(record);
        return CET_HTTP;
    }
    // No HTTP status means no response at all, as after a refused connection, a TLS failure or an
    // abort. The text joins Qt's message with its error number.
    if (status == 0) {
        m_errorText = QStringLiteral("%1 (%2)").arg(answer.errorString).arg(int(answer.error));
        return CET_NETWORK;
    }
    record += QStringLiteral("HTTP/1.1 %1: %2\n").arg(status).arg(reason);
    for (const auto &h : answer.headers)
        record += QStringLiteral("%1: %2\n").arg(QString::fromUtf8(h.first), QString::fromUtf8(h.second));

    ErrorType outcome = CET_NO_ERROR;
    // For status 500 the body is neither parsed nor logged and stays empty for the caller. Other
    // error statuses go on to the check of the service's own error code.
    if (status == 500) {
        m_errorText = QStringLiteral("%1: %2").arg(status).arg(reason);
        outcome = CET_HTTP;
    } else {
        body = answer.body;
        if (!body.isEmpty())
            record += QLatin1Char('\n') + QString::fromUtf8(misc::logExcerpt(body)) + QLatin1Char('\n');
        const QString code = QString::fromUtf8(answer.header("X-AMS-ErrorCode"));
        // The service's error code goes before the HTTP status: a 404 with clientSpaceNotFound and
        // a readable body becomes CET_CUSTOMER_NOT_FOUND, while a 404 without a code becomes
        // CET_HTTP with "404: Not Found".
        outcome = parseErrorBody(code, parseJson(body));
        if (outcome == CET_NO_ERROR) {
            if (status >= 400) {
                m_errorText = QStringLiteral("%1: %2").arg(status).arg(reason);
                outcome = CET_HTTP;
            } else if (answer.error != QNetworkReply::NoError) {
                m_errorText = answer.errorString;
                outcome = CET_HTTP;
            }
        }
    }
    record += QStringLiteral("\n>> INCOMING END >>\n");
    writeLog(record);
    return outcome;
}

QVariant Client::parseJson(const QByteArray &body)
{
    bool ok = true;
    const QVariant value = jsonParse(QString::fromUtf8(body), ok);
    if (!ok) {
        // readReply() also parses bodies of replies that count as successful, so this text may be
        // set beside CET_NO_ERROR. The outcome, not the text, tells whether a request failed.
        m_errorText = badJsonText();
        return QVariant();
    }
    return value;
}

Client::ErrorType Client::parseErrorBody(const QString &errorCode, const QVariant &value)
{
    // The error header alone decides whether the service reports an error; without it the body is
    // not searched for messages.
    if (errorCode.isEmpty())
        return CET_NO_ERROR;
    if (!value.isValid()) {
        m_errorText = emptyErrorsText();
        return CET_SERVER;
    }
    const JsonFields f(value);
    // This code means that the body holds a list: two errors give two lines of text. With other
    // codes the message stands at the top level of the body.
    if (errorCode == QLatin1String("seeErrorsInResponse")) {
        const QVariantList errors = f.list("errors");
        if (errors.isEmpty()) {
            m_errorText = emptyErrorsText();
        } else {
            QStringList texts;
            for (const QVariant &e : errors)
                texts << JsonFields(e).text("errorMessage");
            m_errorText = texts.join(QLatin1Char('\n'));
        }
        return CET_SERVER;
    }
    m_errorText = f.text("errorMessage");
    // These two codes get their own result, so a caller can tell an unknown customer from other
    // refusals.
    if (errorCode == QLatin1String("clientSpaceNotFound") || errorCode == QLatin1String("identityCardNotFound"))
        return CET_CUSTOMER_NOT_FOUND;
    return CET_SERVER;
}

void Client::slotTimeout()
{
    // The text is set first because the emit runs the reply slot, which reports the time-out with
    // it.
    m_errorText = timeoutText();
    emit signalFinished();
}

void Client::slotSslErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    // No TLS error is ever ignored: the reply then fails without a status.
    Q_UNUSED(reply)
    Q_UNUSED(errors)
}

QString Client::masked(const QString &text) const
{
    // Replacing an empty string would insert the mask between all characters, so requests without
    // a customer code are returned unchanged.
    if (m_customerCode.isEmpty())
        return text;
    QString out = text;
    const QString mask = maskCustomerCode(m_customerCode);
    out.replace(m_customerCode, mask);
    // The query is logged percent-encoded, so a code such as "+7" also appears as "%2B7" and needs
    // a second replacement.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(m_customerCode));
    if (encoded != m_customerCode)
        out.replace(encoded, mask);
    return out;
}

void Client::writeLog(const QString &record) const
{
    QFile file(m_logPath);
    // A log that cannot be opened loses the record but does not disturb the request.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // Customer codes and the service's answers are the customer's business.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write((masked(record) + QLatin1Char('\n')).toUtf8());
}

// Operations.

bool Client::getProviders()
{
    // False means that the client was busy; nothing was sent, and no finished signal will follow
    // for this call. The other operations behave the same way.
    return start(RestRequest::getProviders(m_terminalId), &Client::slotReplyGetProviders);
}

bool Client::getProvidersDigest()
{
    return start(RestRequest::getProvidersDigest(m_terminalId), &Client::slotReplyGetProvidersDigest);
}

bool Client::getProviderCategories()
{
    return start(RestRequest::getProviderCategories(m_terminalId), &Client::slotReplyGetProviderCategories);
}

bool Client::getProviderCategoriesDigest()
{
    return start(RestRequest::getProviderCategoriesDigest(m_terminalId),
                 &Client::slotReplyGetProviderCategoriesDigest);
}

bool Client::getTerminalInfo()
{
    return start(RestRequest::getTerminalInfo(m_terminalId), &Client::slotReplyGetTerminalInfo);
}

bool Client::getPaymentTemplates(const CustomerAuth &customer)
{
    return start(RestRequest::getPaymentTemplates(customer), &Client::slotReplyGetPaymentTemplates);
}

bool Client::createPaymentTemplate(const CustomerAuth &customer, const PaymentTemplate &paymentTemplate)
{
    return start(RestRequest::createPaymentTemplate(customer, paymentTemplate),
                 &Client::slotReplyCreatePaymentTemplate);
}

bool Client::deletePaymentTemplate(const CustomerAuth &customer, qint64 templateId)
{
    return start(RestRequest::deletePaymentTemplate(customer, templateId), &Client::slotReplyDeletePaymentTemplate);
}

bool Client::createPayment(const CustomerAuth &customer, const Payment &payment)
{
    return start(RestRequest::createPayment(customer, payment), &Client::slotReplyCreatePayment);
}

bool Client::commitPayment(qint64 paymentId)
{
    // start() checks this as well, but only after m_requestedPaymentId would have been
    // overwritten. A failure of the running request would then be reported under the wrong
    // payment's id.
    if (refusedAsBusy())
        return false;
    m_requestedPaymentId = paymentId;
    return start(RestRequest::commitPayment(paymentId), &Client::slotReplyCommitPayment);
}

bool Client::getPaymentState(qint64 paymentId)
{
    if (refusedAsBusy())
        return false;
    m_requestedPaymentId = paymentId;
    return start(RestRequest::getPaymentState(paymentId), &Client::slotReplyGetPaymentState);
}

bool Client::getMobileOperator(const QString &phoneNumber)
{
    return start(RestRequest::getMobileOperator(m_terminalId, phoneNumber), &Client::slotReplyGetMobileOperator);
}

bool Client::getPaymentFee(const FeeQuery &query)
{
    return start(RestRequest::getPaymentFee(m_terminalId, query), &Client::slotReplyGetPaymentFee);
}

bool Client::createCustomerSpace(const CustomerAuth &customer)
{
    return start(RestRequest::createCustomerSpace(customer), &Client::slotReplyCreateCustomerSpace);
}

// Replies.

Client::ErrorType Client::readData(Reader reader)
{
    QByteArray body;
    const ErrorType outcome = readReply(body);
    // A transport or service error ends here, and the member the reader would fill keeps its
    // earlier value.
    if (outcome != CET_NO_ERROR)
        return outcome;
    const QVariant value = parseJson(body);
    if (!value.isValid())
        return CET_SERVER;
    return (this->*reader)(value);
}

void Client::slotReplyGetProviders()
{
    // readData() runs before the signal goes out, so the client is already free and a receiver may
    // start another request from its slot.
    emit signalGetProvidersFinished(readData(&Client::readProviders));
}

void Client::slotReplyGetProvidersDigest()
{
    emit signalGetProvidersDigestFinished(readData(&Client::readProvidersDigest));
}

void Client::slotReplyGetProviderCategories()
{
    emit signalGetProviderCategoriesFinished(readData(&Client::readProviderCategories));
}

void Client::slotReplyGetProviderCategoriesDigest()
{
    emit signalGetProviderCategoriesDigestFinished(readData(&Client::readProviderCategoriesDigest));
}

void Client::slotReplyGetTerminalInfo()
{
    emit signalGetTerminalInfoFinished(readData(&Client::readTerminalInfo));
}

void Client::slotReplyGetPaymentTemplates()
{
    emit signalGetPaymentTemplatesFinished(readData(&Client::readPaymentTemplates));
}

void Client::slotReplyCreatePaymentTemplate()
{
    // Uses the same reader as fetching templates, so the list in the answer replaces
    // m_paymentTemplates.
    emit signalCreatePaymentTemplateFinished(readData(&Client::readPaymentTemplates));
}

void Client::slotReplyDeletePaymentTemplate()
{
    // Nothing is read from the body, so an empty answer without an error counts as success.
    QByteArray body;
    emit signalDeletePaymentTemplateFinished(readReply(body));
}

void Client::slotReplyCreateCustomerSpace()
{
    QByteArray body;
    emit signalCreateCustomerSpaceFinished(readReply(body));
}

void Client::slotReplyGetMobileOperator()
{
    emit signalGetMobileOperatorFinished(readData(&Client::readMobileOperator));
}

void Client::slotReplyGetPaymentFee()
{
    emit signalGetPaymentFeeFinished(readData(&Client::readFee));
}

void Client::readPaymentReply(ErrorType &outcome, ErrorType &reader)
{
    QByteArray body;
    outcome = readReply(body);
    // Reset first, so that the state of an earlier payment cannot be taken for this one's.
    m_paymentState = PaymentState();
    reader = CET_SERVER;
    // In these two outcomes the service itself reported an error. After a time-out, a network
    // failure or a bare HTTP error it stays unknown what became of the payment, hence NotAnswered.
    m_paymentAnswer = (outcome == CET_SERVER || outcome == CET_CUSTOMER_NOT_FOUND) ? AnsweredWithoutState
                                                                                      : NotAnswered;
    if (outcome != CET_NO_ERROR)
        return;
    const QVariant value = parseJson(body);
    if (!value.isValid()) {
        m_errorText = noStateText();
        // m_paymentAnswer stays NotAnswered here: a reply that cannot be parsed tells nothing
        // about the payment, although the outcome is an error.
        outcome = CET_SERVER;
        return;
    }
    reader = readPaymentState(value);
    m_paymentAnswer = reader == CET_NO_ERROR ? AnsweredWithState : AnsweredWithoutState;
}

void Client::slotReplyCreatePayment()
{
    ErrorType outcome;
    ErrorType reader;
    readPaymentReply(outcome, reader);
    // For a new payment, an answer without a state is as much a failure as an error reply, so both
    // end in one outcome.
    if (outcome == CET_NO_ERROR)
        outcome = reader;
    if (outcome != CET_NO_ERROR) {
        // There is no id to report, so -1 marks a payment that the caller cannot commit or ask
        // about.
        m_paymentState.paymentId = -1;
        m_paymentState.state = PaymentState::kFailed;
        m_paymentState.resultText = m_errorText;
    }
    emit signalCreatePaymentFinished(outcome);
}

void Client::slotReplyCommitPayment()
{
    ErrorType outcome;
    ErrorType reader;
    readPaymentReply(outcome, reader);
    // Only a state from the service says the payment is committed; every
    // other answer leaves it failed for the caller to refund.
    if (m_paymentAnswer != AnsweredWithState) {
        m_paymentState = PaymentState();
        m_paymentState.paymentId = m_requestedPaymentId;
        m_paymentState.resultText = m_errorText;
        m_paymentState.state = PaymentState::kFailed;
        m_paymentState.committed = false;
    }
    // The outcome is told by m_paymentState and m_paymentAnswer, not by this argument, so the
    // receiver has to look at both.
    emit signalCommitPaymentFinished(CET_NO_ERROR);
}

void Client::slotReplyGetPaymentState()
{
    ErrorType outcome;
    ErrorType reader;
    readPaymentReply(outcome, reader);
    // An answer with an empty paymentStates list does not enter this branch: the state keeps its
    // defaults and m_paymentAnswer is AnsweredWithoutState.
    if (outcome != CET_NO_ERROR) {
        m_paymentState.paymentId = m_requestedPaymentId;
        m_paymentState.state = PaymentState::kFailed;
        m_paymentState.resultText = m_errorText;
    }
    emit signalGetPaymentStateFinished(CET_NO_ERROR);
}

// Readers.

Client::ErrorType Client::readProviders(const QVariant &value)
{
    // The list is replaced, not merged, so a provider missing from the new answer disappears.
    m_providers.clear();
    for (const QVariant &e : JsonFields::asList(value))
        m_providers.append(Provider(e));
    return CET_NO_ERROR;
}

Client::ErrorType Client::readProviderCategories(const QVariant &value)
{
    m_providerCategories.clear();
    for (const QVariant &e : JsonFields::asList(value))
        m_providerCategories.append(ProviderCategory(e));
    return CET_NO_ERROR;
}

Client::ErrorType Client::readProvidersDigest(const QVariant &value)
{
    m_providersDigest = JsonFields(value).text("digest");
    return CET_NO_ERROR;
}

Client::ErrorType Client::readProviderCategoriesDigest(const QVariant &value)
{
    m_providerCategoriesDigest = JsonFields(value).text("digest");
    return CET_NO_ERROR;
}

Client::ErrorType Client::readTerminalInfo(const QVariant &value)
{
    m_terminalInfo = TerminalInfo(value);
    return CET_NO_ERROR;
}

Client::ErrorType Client::readPaymentTemplates(const QVariant &value)
{
    m_paymentTemplates = JsonFields(value).records<PaymentTemplate>("paymentTemplates");
    return CET_NO_ERROR;
}

Client::ErrorType Client::readMobileOperator(const QVariant &value)
{
    m_mobileOperatorProviderId = JsonFields(value).text("providerId");
    return CET_NO_ERROR;
}

Client::ErrorType Client::readFee(const QVariant &value)
{
    const QVariantList fees = JsonFields(value).list("fees");
    if (fees.isEmpty()) {
        m_errorText = QStringLiteral("Ответ не содержит данных о комиссии.");
        return CET_SERVER;
    }
    // The first entry alone is used: fees of 12.5 and 3 give 12.5. An entry that is not a number
    // becomes 0.
    m_fee = fees.first().toDouble();
    return CET_NO_ERROR;
}

Client::ErrorType Client::readPaymentState(const QVariant &value)
{
    const QVariantList states = JsonFields(value).list("paymentStates");
    if (states.isEmpty()) {
        m_errorText = noStateText();
        return CET_SERVER;
    }
    // A request names one payment, so the first state is taken and further entries are ignored.
    m_paymentState = PaymentState(states.first());
    return CET_NO_ERROR;
}

} // namespace arifmetika
