/*
 * Builds three kinds of POST to one web service and turns their answers into state and signals.
 * The send methods go through one helper, which marks the reply with its kind and records it as
 * awaited; when the HTTP layer reports the reply finished, one handler reads that mark and picks
 * the branch. The token answer has to arrive before the card and document requests are built,
 * because they copy the stored token into their Bearer header. Token and card requests wait for an
 * idle client, while documents may overlap whatever is still running.
 */
#include "velmora/velmoraclient.h"

#include "core/customeraddress.h"
#include "core/json.h"
#include "core/logexcerpt.h"
#include "core/logwriter.h"
#include "receipt/receipt.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextCodec>

namespace {

const QString kCategory = QStringLiteral("VelmoraClient");
// Ties a reply to its kind from sending to handling. It sits on the reply itself, so it outlives a
// clearing of m_awaited.
const char *const kKindProperty = "velmoraExchange";

// Keeps the first and last four characters for the log: 1234567890 becomes 1234**7890.
QString maskedNumber(const QString &number)
{
    // With eight characters or fewer the two visible ends would cover the whole number, so all of
    // it is starred.
    if (number.size() <= 8)
        return QString(number.size(), QLatin1Char('*'));
    return number.left(4) + QString(number.size() - 8, QLatin1Char('*')) + number.right(4);
}

// "{"cards": ["1234","5678"]}" with each number a JSON string.
QByteArray cardsBody(const QStringList &cards, bool masked)
{
    // The list must not be empty: the chop below removes the last comma unconditionally and would
    // otherwise take the opening bracket.
    QByteArray body("{\"cards\": [");
    for (const QString &card : cards)
        body += jsonSerializeBytes(QVariant(masked ? maskedNumber(card) : card)) + ',';
    body.chop(1);
    return body + "]}";
}

} // namespace

VelmoraClient::VelmoraClient(QObject *parent)
    : IntegrationModule(kCategory, QStringLiteral("VelmoraClient"), parent, QStringLiteral("client"))
    , m_url(QStringLiteral("localhost"))
    , m_http(kMaxAnswerBytes)
{
    setAvailable();
    m_http.trustSystemRoots();
    connect(&m_http, &HttpExchange::finished, this, &VelmoraClient::replyFinish);
}

VelmoraClient::~VelmoraClient() = default;

// m_lastKind is not reset when a reply finishes, so it counts only while something is awaited. If
// a document is sent during a card request, this gives 2 until both replies are done, even if the
// document's comes first.
int VelmoraClient::exchangeStatus() const
{
    return m_awaited.isEmpty() ? NoExchange : m_lastKind;
}

// Lets the next token or card request pass its idle check at once. A late reply is still
// recognised by its property, and removing it from the empty hash does nothing.
void VelmoraClient::resetExchangeStatus()
{
    m_awaited.clear();
}

QNetworkReply *VelmoraClient::post(const QString &path, const QByteArray &authorization, const QByteArray &body,
                                   Exchange kind)
{
    // Works on a copy of the configured URL and replaces its path, so a path given in the settings
    // has no effect.
    QUrl url = m_url;
    url.setPath(path);
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", authorization);
    // A custom POST: Qt adds no Content-Type of its own.
    QNetworkReply *reply = m_http.send(request, QNetworkAccessManager::CustomOperation, body, "POST");
    reply->setProperty(kKindProperty, int(kind));
    m_awaited.insert(reply, kind);
    m_lastKind = kind;
    return reply;
}

// Fills why only when it returns false.
bool VelmoraClient::tokenMayGo(QString *why) const
{
    if (m_url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return true;
    const QString host = m_url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Only a numeric address parses here; a host name gives a null address, which is not loopback.
    // No name lookup takes place.
    const QHostAddress address(host);
    if (address.isLoopback())
        return true;
    *why = QStringLiteral("the credentials go only over https or to this machine, not to %1")
               .arg(m_url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath));
    return false;
}

// True means the request went out, not that a token came back; no signal announces the token.
bool VelmoraClient::sendTokenRequest()
{
    const QString function = QStringLiteral("VelmoraClient::sendTokenRequest");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter exchangeStatus_: %1").arg(exchangeStatus()), function);
    if (!m_awaited.isEmpty())
        return false;
    QString why;
    if (!tokenMayGo(&why)) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Token request not sent: %1").arg(why), function);
        return false;
    }
    // Both values go into one arg() call, so a %2 inside the user name stays as typed; chained
    // calls would replace it with the password.
    const QByteArray credentials =
        QTextCodec::codecForName("Windows-1251")->fromUnicode(QStringLiteral("%1:%2").arg(m_userName, m_password));
    post(QStringLiteral("/web/authentication/token.php"), "Basic " + credentials.toBase64(), QByteArray(),
         TokenExchange);
    return true;
}

bool VelmoraClient::sendCardsRequest()
{
    const QString function = QStringLiteral("VelmoraClient::sendCardsRequest");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter exchangeStatus_: %1").arg(exchangeStatus()), function);
    if (!m_cardSource || !m_awaited.isEmpty())
        return false;
    const QStringList cards = m_cardSource->discountCodes();
    if (cards.isEmpty())
        return false;
    // The log gets the masked numbers, the request below the full ones.
    logMessage(kCategory, LOG_DEBG, QStringLiteral("jsonData: %1").arg(QString::fromUtf8(cardsBody(cards, true))),
               function);
    post(QStringLiteral("/web/getInfo.php"), "Bearer " + m_token.toUtf8(), cardsBody(cards, false), CardsExchange);
    return true;
}

bool VelmoraClient::sendDocument(const QString &xml)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter exchangeStatus_: %1").arg(exchangeStatus()),
               QStringLiteral("VelmoraClient::sendDocument"));
    // Cleared before sending, so that a failed exchange does not leave the previous document's
    // text to be read as this one's.
    m_additionalText.clear();
    post(QStringLiteral("/web/tg.php"), "Bearer " + m_token.toUtf8(), xml.toUtf8(), DocumentExchange);
    return true;
}

void VelmoraClient::replyFinish(QNetworkReply *reply)
{
    const QString function = QStringLiteral("VelmoraClient::replyFinish");
    // A reply without the property reads as 0 and falls to the default branch.
    const int kind = reply->property(kKindProperty).toInt();
    const HttpExchange::Result exchange = m_http.result(reply);
    const bool capped = exchange.outcome == HttpExchange::TooLarge;
    // A redirect counts as answered here, so its body is still used.
    const bool failed = exchange.outcome != HttpExchange::Answered && exchange.outcome != HttpExchange::Redirected;
    logMessage(kCategory, LOG_DEBG,
               QStringLiteral("ReplyError %1: %2 exchangeStatus_: %3")
                   .arg(int(exchange.error))
                   .arg(exchange.errorString)
                   .arg(kind),
               function);
    if (capped)
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("answer over %1 bytes given up").arg(kMaxAnswerBytes), function);
    const QByteArray bytes = capped ? QByteArray() : exchange.body;
    const QString body = QString::fromUtf8(bytes);
    // The token and the customer's e-mail stay out of the log.
    if (kind == DocumentExchange)
        logMessage(kCategory, LOG_DEBG, QStringLiteral("answer: %1").arg(QString::fromUtf8(misc::logExcerpt(bytes))), function);
    // Anything but a JSON object becomes an empty map, and the lookups below then give empty
    // strings.
    const QVariantMap answer = jsonParse(body).toMap();
    switch (kind) {
    case CardsExchange: {
        const QString email = answer.value(QStringLiteral("email")).toString();
        // A reply without an address keeps the one the cashier may have typed;
        // one the cashier could not have typed is not used either.
        if (!failed && !email.isEmpty() && m_cardSource) {
            if (CustomerAddress::isValid(email))
                m_cardSource->setCustomerAddress(email);
            else
                logMessage(kCategory, LOG_WARN,
                           QStringLiteral("the e-mail of the card reply is no valid address (%1 characters); not used")
                               .arg(email.size()),
                           function);
        }
        // Emitted after a failure too, so whoever waits for the cards can go on.
        emit requestCardsFinished();
        break;
    }
    case DocumentExchange:
        if (!failed)
            m_additionalText = answer.value(QStringLiteral("additionalText")).toString();
        // Comes after the text is stored, so a slot can already read additionalText(); after a
        // failure it finds it empty.
        emit sendDocumentFinished();
        break;
    case TokenExchange:
        m_token = answer.value(QStringLiteral("token")).toString();
        break;
    default:
        break;
    }
    // Idle only after the signal: a close step it re-runs sends no second
    // card request.
    m_awaited.remove(reply);
}
