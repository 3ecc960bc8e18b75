/*
 * Sends requests to the service through a gSOAP proxy and boils each result down to one Outcome. A
 * process method fills the header and hands over to call(), which copies the body into the
 * context, runs the exchange and lets transportOutcome() or returnCodeOutcome() choose the
 * outcome. setUrl() must come first, since it builds the proxy, and the waits are set after it
 * because it resets them. Two hooks in the proxy's context watch the NTLM handshake and find their
 * Client through soap->user.
 */
#include "manzana/client.h"

#include "manzana/soapproxy.h"

#include "soap/callfailure.h"
#include "soap/soapsizelimit.h"

#include "platform/rootcertificates.h"

#include "core/logexcerpt.h"
#include "core/logwriter.h"
#include "core/thismachine.h"

#include <QUrl>

namespace manzana {

namespace {

const QString kCategory = QStringLiteral("ManzanaModule");

// The waits of a new proxy, until the settings' setters run.
const soapservices::CallDeadline::Limits kProxyLimits{30000, 10000, 10000};
// The settings' defaults; a wait set to 0 counts with these in the deadline.
const soapservices::CallDeadline::Limits kSettingDefaults{5000, 5000, 8000};

// The NTLM handshake's own request is the one sent as GET.
bool isNegotiate(const struct soap *soap)
{
    return soap->status == SOAP_GET;
}

// False for null, for an empty string and for one of spaces and tabs alone; the first other
// character makes it true.
bool hasChallenge(const char *challenge)
{
    if (!challenge)
        return false;
    for (const char *c = challenge; *c; ++c)
        if (*c != ' ' && *c != '\t')
            return true;
    return false;
}

} // namespace

Client::Client() = default;

// Defined here, where SoapProxy is a complete type: the header only declares it, and unique_ptr
// needs the full class to delete it.
Client::~Client() = default;

void Client::setUrl(const QString &url)
{
    // The proxy gets a pointer to these bytes, so they are kept in a member and not in a
    // temporary.
    m_url = url.toUtf8();
    m_proxy.reset(new SoapProxy(m_url.constData(), SOAP_C_UTFSTRING));
    struct soap *soap = m_proxy->soap;
    // In this mode gSOAP takes char strings as UTF-8, which is why the text setters store UTF-8
    // bytes.
    soap_set_mode(soap, SOAP_C_UTFSTRING);
    // The static hooks have no other way to reach this object, so it must be set before the first
    // call.
    soap->user = this;
    installHooks();
    soapservices::SoapSizeLimit::apply(soap, soapservices::kMaxAnswerBytes);
    // A new URL discards waits set earlier, so setConnectTimeout() and its siblings have to be
    // called again after setUrl().
    m_limits = kProxyLimits;
    applyLimits();
    const QUrl parsed(url);
    if (url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive)) {
        // The process's roots, taken when the first call sets up TLS.
        m_tls.attach(soap, &platform::systemRootCertificates);
    } else if (!url.isEmpty() && !misc::isThisMachine(parsed)) {
        logMessage(kCategory, 4,
                   QStringLiteral("NTLM over plain http to %1: anyone on the way can record the login's NTLMv1 "
                                  "responses and crack them offline to get the password; the messages and the "
                                  "customers' data travel unencrypted. Use https.")
                       .arg(parsed.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemovePath)),
                   QStringLiteral("manzana::Client::setUrl"));
    }
}

void Client::installHooks()
{
    // The context's own callbacks are saved before they are replaced, because the hooks pass on to
    // them. Running this twice on one context would save the hooks themselves and make them call
    // themselves without end; setUrl() runs it once for each new proxy.
    struct soap *soap = m_proxy->soap;
    m_fpost = soap->fpost;
    m_fparse = soap->fparse;
    soap->fpost = &Client::hookPost;
    soap->fparse = &Client::hookParse;
    m_abort.attach(soap);
    m_deadline.attach(soap);
}

void Client::setOrgName(const QString &text) { m_orgName = text.toUtf8(); }
void Client::setOrganization(const QString &text) { m_organization = text.toUtf8(); }
void Client::setBusinessUnit(const QString &text) { m_businessUnit = text.toUtf8(); }
void Client::setPos(const QString &text) { m_pos = text.toUtf8(); }
void Client::setUsername(const QString &text) { m_username = text.toUtf8(); }
void Client::setPassword(const QString &text) { m_password = text.toUtf8(); }
void Client::setRealm(const QString &text) { m_realm = text.toUtf8(); }

void Client::setRequestPrefix(const QString &prefix)
{
    // Numbering starts over at 1 with a new prefix.
    m_requestPrefix = prefix;
    m_counter = 1;
}

void Client::setConnectTimeout(int ms)
{
    m_limits.connectMs = ms;
    applyLimits();
}

void Client::setSendTimeout(int ms)
{
    m_limits.sendMs = ms;
    applyLimits();
}

void Client::setReceiveTimeout(int ms)
{
    m_limits.receiveMs = ms;
    applyLimits();
}

void Client::applyLimits()
{
    // Without a proxy the wait is only noted in m_limits, and the next setUrl() overwrites it.
    if (m_proxy)
        m_deadline.setLimits(m_limits, kSettingDefaults);
}

QString Client::nextRequestId() const
{
    // The counter is padded to at least six digits: prefix "_" and counter 7 give "_000007", while
    // 1234567 keeps its seven digits. The counter moves on in call(), so until then this is the id
    // that the next request will carry.
    return QStringLiteral("%1%2").arg(m_requestPrefix).arg(m_counter, 6, 10, QLatin1Char('0'));
}

ChequeReference<> Client::makeChequeReference(const QString &number, const QDateTime &dateTime) const
{
    ChequeReference<> reference;
    reference.setOrganization(organization());
    reference.setBusinessUnit(businessUnit());
    reference.setPos(pos());
    reference.setNumber(number);
    reference.setDateTime(dateTime);
    return reference;
}

void Client::applyAuthentication()
{
    // The context gets pointers into the members' bytes, not copies, so the login setters must not
    // run during a call.
    struct soap *soap = m_proxy->soap;
    soap->userid = m_username.constData();
    soap->passwd = m_password.constData();
    soap->authrealm = m_realm.constData();
    soap->ntlm_challenge = m_emptyChallenge.constData();
}

template <typename Request>
void Client::fillHeader(Request &in, bool setDateTime)
{
    // Whatever id, organization, unit and pos the request had is overwritten; only the time can be
    // kept.
    in.setRequestId(nextRequestId());
    if (setDateTime)
        in.setDateTime(QDateTime::currentDateTime());
    in.setOrganization(organization());
    in.setBusinessUnit(businessUnit());
    in.setPos(pos());
}

int Client::processBalance(BalanceResponse<> &out, BalanceRequest<> &in)
{
    fillHeader(in, true);
    return call(Kind::Balance, &out, &in);
}

int Client::processCheque(ChequeResponse<> &out, ChequeRequest<> &in)
{
    fillHeader(in, true);
    return call(Kind::Cheque, &out, &in);
}

int Client::processCardManagement(CardManagementResponse<> &out, CardManagementRequest<> &in)
{
    fillHeader(in, true);
    return call(Kind::CardManagement, &out, &in);
}

int Client::processStoredCheque(ChequeRequest<> &in)
{
    // A queued cheque keeps the time it was made but gets a new request id. There is no response
    // object to fill, so call() takes null for it and reads the answer into a local.
    fillHeader(in, false);
    return call(Kind::StoredCheque, nullptr, &in);
}

void Client::abort()
{
    m_abort.abort();
}

// kind alone says what the untyped pointers are: in must point to that kind's request and out to
// its response, since both are cast without a check. out may be null for StoredCheque only.
int Client::call(Kind kind, void *out, void *in)
{
    if (m_url.isEmpty() || !m_proxy) {
        // The id was already put into the request by fillHeader(), so it is used up even though
        // nothing is sent.
        ++m_counter;
        m_lastError = QStringLiteral("No service URL");
        return TransportError;
    }
    m_abort.arm();
    m_deadline.arm();
    struct soap *soap = m_proxy->soap;
    applyAuthentication();

    // The request structures live on the stack and point at each other; that holds because
    // ProcessRequest() blocks until the exchange is over.
    _mz__ProcessRequest request;
    mz__Request choice;
    request.request = &choice;
    std::string orgName = m_orgName.toStdString();
    request.orgName = &orgName;
    switch (kind) {
    case Kind::Balance:
        // The body is duplicated into memory the context manages, so the caller's request stays
        // its own and the copy goes with soap_destroy() below.
        choice.BalanceRequest = static_cast<BalanceRequest<> *>(in)->body().soap_dup(soap);
        break;
    case Kind::Cheque:
    case Kind::StoredCheque:
        choice.ChequeRequest = static_cast<ChequeRequest<> *>(in)->body().soap_dup(soap);
        break;
    case Kind::CardManagement:
        choice.CardManagementRequest = static_cast<CardManagementRequest<> *>(in)->body().soap_dup(soap);
        break;
    }

    _mz__ProcessRequestResponse response;
    const int result = m_proxy->ProcessRequest(&request, response);
    // Counted for failures too, so a repeated request goes out under a new id.
    ++m_counter;

    int outcome = Done;
    if (result != SOAP_OK) {
        outcome = transportOutcome(result);
    } else {
        // A successful exchange may still bring no result, or one of another kind. found stays
        // false then, and the call ends as TransportError.
        mz__Response *answer = response.ProcessRequestResult;
        qint64 returnCode = 0;
        QString message;
        bool found = false;
        switch (kind) {
        case Kind::Balance:
            if (answer && answer->BalanceResponse) {
                auto *o = static_cast<BalanceResponse<> *>(out);
                o->assignBody(*answer->BalanceResponse);
                returnCode = o->returnCode();
                message = o->message();
                found = true;
            }
            break;
        case Kind::Cheque:
            if (answer && answer->ChequeResponse) {
                auto *o = static_cast<ChequeResponse<> *>(out);
                o->assignBody(*answer->ChequeResponse);
                returnCode = o->returnCode();
                message = o->message();
                found = true;
            }
            break;
        case Kind::StoredCheque:
            if (answer && answer->ChequeResponse) {
                const ChequeResponse<> o(*answer->ChequeResponse);
                returnCode = o.returnCode();
                message = o.message();
                found = true;
            }
            break;
        case Kind::CardManagement:
            if (answer && answer->CardManagementResponse) {
                auto *o = static_cast<CardManagementResponse<> *>(out);
                o->assignBody(*answer->CardManagementResponse);
                returnCode = o->returnCode();
                message = o->message();
                found = true;
            }
            break;
        }
        if (!found) {
            m_lastError = QStringLiteral("The answer carries no response of the kind asked for");
            outcome = TransportError;
        } else {
            outcome = returnCodeOutcome(kind, returnCode, message);
        }
    }
    // Frees the request copy and the answer, so everything wanted from them, and the failure
    // details in the context, must have been taken by now. gSOAP wants soap_destroy() before
    // soap_end().
    soap_destroy(soap);
    soap_end(soap);
    return outcome;
}

int Client::transportOutcome(int soapResult)
{
    const auto failure = soapservices::CallFailure::of(m_proxy->soap, soapResult, m_deadline.timedOut());
    m_lastError = failure.message(QStringLiteral("Manzana"));
    logMessage(kCategory, LOG_WARN,
               QStringLiteral("%1 (%2)").arg(m_lastError, misc::logExcerpt(failure.detail())),
               QStringLiteral("manzana::Client::call"));
    // A deadline that ran out is a silent peer, wherever in the call (a TLS
    // handshake's ends as a TLS failure).
    const bool silent = soapResult < 0 || failure.kind() == soapservices::CallFailure::TimedOut;
    // SOAP_EOF is -1 and so counts as a lost connection; a positive result such as an HTTP status
    // is a TransportError unless the deadline ran out. An answer over the size limit is a
    // TransportError even when the result is negative.
    return silent && !failure.isTooLarge() ? ConnectionError : TransportError;
}

int Client::returnCodeOutcome(Kind kind, qint64 returnCode, const QString &message)
{
    // Success leaves m_lastError as it was, so lastError() speaks of the last failed call.
    if (returnCode == 0)
        return Done;
    m_lastError = QStringLiteral("(%1) %2").arg(returnCode).arg(message);
    // The same code can end differently by kind: 80111 is NeedRepeat for a cheque but Refused for
    // a balance, and 80000 is RefusedFinal for a cheque but Refused for a stored one.
    if (kind == Kind::Cheque || kind == Kind::CardManagement) {
        if (returnCode == 80111 || returnCode == 81400)
            return NeedRepeat;
    }
    if (kind == Kind::Cheque && (returnCode == 80000 || returnCode == 81161))
        return RefusedFinal;
    return Refused;
}

int Client::hookPost(struct soap *soap, const char *endpoint, const char *host, int port, const char *path,
                     const char *action, ULONG64 count)
{
    auto *self = static_cast<Client *>(soap->user);
    // Noted before sending, so that hookParse() knows whether the answer it reads belongs to the
    // handshake.
    self->m_negotiating = isNegotiate(soap);
    return self->m_fpost(soap, endpoint, host, port, path, action, count);
}

int Client::hookParse(struct soap *soap)
{
    auto *self = static_cast<Client *>(soap->user);
    const int result = self->m_fparse(soap);
    if (self->m_negotiating) {
        // Cleared at once, so the flag covers one answer only.
        self->m_negotiating = false;
        // An authentication demand without a challenge to answer: the
        // handshake ends here rather than on an uninitialised challenge.
        if ((soap->status == 401 || soap->status == 407) && !hasChallenge(soap->ntlm_challenge))
            soap->status = 0;
    }
    return result;
}

} // namespace manzana
