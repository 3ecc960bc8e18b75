#pragma once

#include "manzana/balancerequest.h"
#include "manzana/balanceresponse.h"
#include "manzana/cardmanagementrequest.h"
#include "manzana/cardmanagementresponse.h"
#include "manzana/chequerequest.h"
#include "manzana/chequeresponse.h"

#include "soap/calldeadline.h"
#include "soap/clienttls.h"
#include "soap/connectionabort.h"

#include <QByteArray>
#include <QString>

#include <memory>

struct soap;

namespace manzana {

class SoapProxy;

// The blocking client of the POSProcessing service. Each call fills the
// request's header, authenticates by NTLM on one kept-alive connection and
// answers an outcome: 0 done, 1 connection lost or silent, 2 transport,
// HTTP, NTLM or SOAP failure, 3 refused, 4 repeat with the allowed amount,
// 5 refused for good. One call at a time; abort() may come from any thread.
class Client
{
public:
    enum Outcome { Done = 0, ConnectionError = 1, TransportError = 2, Refused = 3, NeedRepeat = 4, RefusedFinal = 5 };

    Client();
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    void setUrl(const QString &url);
    void setOrgName(const QString &text);
    void setOrganization(const QString &text);
    void setBusinessUnit(const QString &text);
    void setPos(const QString &text);
    void setUsername(const QString &text);
    void setPassword(const QString &text);
    void setRealm(const QString &text);
    void setRequestPrefix(const QString &prefix);
    void setConnectTimeout(int ms);
    void setSendTimeout(int ms);
    void setReceiveTimeout(int ms);

    QString organization() const { return QString::fromUtf8(m_organization); }
    QString businessUnit() const { return QString::fromUtf8(m_businessUnit); }
    QString pos() const { return QString::fromUtf8(m_pos); }
    QString orgName() const { return QString::fromUtf8(m_orgName); }

    int processBalance(BalanceResponse<> &out, BalanceRequest<> &in);
    int processCheque(ChequeResponse<> &out, ChequeRequest<> &in);
    int processCardManagement(CardManagementResponse<> &out, CardManagementRequest<> &in);
    // Sends a queued cheque with its own DateTime; only the outcome counts.
    int processStoredCheque(ChequeRequest<> &in);

    QString lastError() const { return m_lastError; }
    // The longest a call may take, whatever the peer does.
    int callDeadlineMs() const { return m_deadline.wholeMs(); }
    // Ends the running call: its socket is shut down, never closed here.
    void abort();

    ChequeReference<> makeChequeReference(const QString &number, const QDateTime &dateTime) const;
    QString nextRequestId() const;

private:
    enum class Kind { Balance, Cheque, CardManagement, StoredCheque };

    QByteArray m_url;
    QByteArray m_orgName;
    QByteArray m_organization;
    QByteArray m_businessUnit;
    QByteArray m_pos;
    QByteArray m_username;
    QByteArray m_password;
    QByteArray m_realm;
    const QByteArray m_emptyChallenge;
    // Outlive the proxy, whose context they hook.
    soapservices::ConnectionAbort m_abort;
    soapservices::CallDeadline m_deadline;
    soapservices::ClientTls m_tls;
    soapservices::CallDeadline::Limits m_limits;
    std::unique_ptr<SoapProxy> m_proxy;
    QString m_requestPrefix = QStringLiteral("_");
    qint32 m_counter = 0;
    QString m_lastError;

    bool m_negotiating = false;
    int (*m_fpost)(struct soap *, const char *, const char *, int, const char *, const char *, ULONG64) = nullptr;
    int (*m_fparse)(struct soap *) = nullptr;

    void applyAuthentication();
    void applyLimits();
    template <typename Request>
    void fillHeader(Request &in, bool setDateTime);
    int call(Kind kind, void *out, void *in);
    int transportOutcome(int soapResult);
    int returnCodeOutcome(Kind kind, qint64 returnCode, const QString &message);
    void installHooks();

    static int hookPost(struct soap *soap, const char *endpoint, const char *host, int port, const char *path,
                        const char *action, ULONG64 count);
    static int hookParse(struct soap *soap);
};

} // namespace manzana
