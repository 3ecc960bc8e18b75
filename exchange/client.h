#pragma once

#include "exchange/posserviceresponses.h"
#include "exchange/requestbase.h"

#include "soap/calldeadline.h"
#include "soap/clienttls.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <memory>

class VendraMainServiceProxy;

namespace exchange {

class SoapProxy;

// The desk's only client of the back office's PosService: one blocking SOAP
// call per operation, the last good answer of the operations that keep one,
// and the text of the last failure. Calls from the notify thread and the
// engine's thread are serialized under one lock. It writes no log lines.
//
// Every operation returns 0, the SOAP runtime's error code, SOAP_NO_DATA when
// an answer that is read has no result element (a nil lock answer must never
// read as BlockResult 0), or -1 when Register finds an incompatible service.
class Client
{
public:
    // Limit of connecting, of sending and of receiving, each; the whole
    // call has the three together.
    static constexpr int kDefaultTimeoutMs = 10000;
    // The largest answer read, head included.
    static constexpr int kMaxReplyBytes = int(soapservices::kMaxAnswerBytes);

    Client();
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    // A new proxy on that address; it is not checked.
    void resetEndpoint(const QString &connectionString);
    bool hasProxy() const;
    QString lastError() const;
    // The time limits of the next calls (tests shorten them).
    void setTimeout(int milliseconds);
    // The longest a call may take, whatever the peer does.
    int callDeadlineMs() const;

    int Register(const RegisterRequest &request);
    int Configure(const RequestBase &request);
    int CurrentDateTime(const RequestBase &request);
    int DeleteFile(const FileRequest &request);
    int AlcoMarkCleanup(const RequestBase &request);
    int AlcoMarkLock(const AlcoMarkLockRequest &request);
    int AlcoMarkFix(const AlcoMarkFixRequest &request);
    int AlcoMarkReset(const AlcoMarkResetRequest &request);
    int ProductMarkLock(const ProductMarkLockRequest &request);
    int ProductMarkUnlock(const ProductMarkUnlockRequest &request);
    int ProductMarkReceiptEnd(const ProductMarkReceiptEndRequest &request);
    int MAXAgeVerification(const AgeVerificationRequest &request);

    ConfigureResponse configureResponse() const;
    DateTimeResponse dateTimeResponse() const;
    AlcoMarkLockResponse alcoMarkLockResponse() const;
    ProductMarkLockResponse productMarkLockResponse() const;
    ProductMarkResponse productMarkUnlockResponse() const;
    AgeVerificationResponse ageVerificationResponse() const;

    // The service version Register accepts: major and minor must match.
    static constexpr qint64 kExpectedMajor = 1;
    static constexpr qint64 kExpectedMinor = 1;

    static QString noResultText();

private:
    mutable QMutex m_mutex;
    // Outlives every proxy, whose context it hooks.
    soapservices::CallDeadline m_deadline;
    soapservices::ClientTls m_tls;
    std::unique_ptr<SoapProxy> m_proxy;
    QByteArray m_endpoint;
    int m_timeoutMs = kDefaultTimeoutMs;

    ConfigureResponse m_configureResponse;
    DateTimeResponse m_dateTimeResponse;
    AlcoMarkLockResponse m_alcoMarkLockResponse;
    ProductMarkLockResponse m_productMarkLockResponse;
    ProductMarkResponse m_productMarkUnlockResponse;
    AgeVerificationResponse m_ageVerificationResponse;

    QString m_lastError;

    void applyTimeouts();
    // Keeps the runtime's fault text as lastError and returns the code.
    int fail(int code);
    int noResult();

    template<class Call>
    int call(Call &&body);
    // Sends the request element around dto and reads the answer.
    template<class Dto, class Element, class Response>
    int send(int (VendraMainServiceProxy::*operation)(Element *, Response &), Dto *dto, Response &answer);
};

} // namespace exchange
