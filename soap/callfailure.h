#pragma once

#include <QString>

struct soap;

namespace soapservices {

// Why a call of an outside SOAP service failed, in the words the cashier
// reads; the runtime's own fault dump is for the log.
class CallFailure
{
public:
    enum Kind {
        NoFailure,
        TimedOut,       // a wait or the whole call's deadline ran out
        TooLarge,       // the answer passed the size cap
        Unreachable,    // no connection was made
        ConnectionLost, // the peer closed the connection before the answer
        Authorization,  // the login was refused (NTLM, HTTP 401, 403, 407)
        HttpStatus,     // an HTTP status without a SOAP answer
        ServiceFault,   // the service answered with a SOAP fault
        SecureChannel,  // TLS failed
        BadAnswer       // an answer that is no answer of the service
    };

    // The context after a call that returned code (not SOAP_OK); timedOut
    // tells whether a wait of the call ran out.
    static CallFailure of(struct soap *soap, int code, bool timedOut);

    Kind kind() const { return m_kind; }
    // An answer too large counts with the transport failures, however gSOAP
    // ended its reading.
    bool isTooLarge() const { return m_kind == TooLarge; }
    int httpStatus() const { return m_httpStatus; }
    // The cashier's text: the service named in its genitive form ("Manzana",
    // "лояльности"), the service's own reason cut to one short line.
    QString message(const QString &service) const;
    // gSOAP's fault description, bounded, for the log.
    QString detail() const { return m_detail; }

private:
    Kind m_kind = NoFailure;
    int m_httpStatus = 0;
    QString m_reason;
    QString m_detail;
};

} // namespace soapservices
