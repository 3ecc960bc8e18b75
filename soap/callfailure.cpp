#include "soap/callfailure.h"

#include <stdsoap2.h>

#include <QCoreApplication>

namespace soapservices {

namespace {

// The service's reason as one line of the cashier's message.
constexpr int kReasonLength = 200;
// soap_sprint_fault's own bound is the buffer.
constexpr int kDetailBytes = 1024;

QString text(const char *source)
{
    return QCoreApplication::translate("soapservices::CallFailure", source);
}

QString firstLine(const char *value)
{
    if (!value)
        return QString();
    const QString all = QString::fromUtf8(value);
    return all.section(QLatin1Char('\n'), 0, 0).trimmed().left(kReasonLength);
}

bool isHttpStatus(int code)
{
    return code >= 100 && code < 600;
}

} // namespace

CallFailure CallFailure::of(struct soap *soap, int code, bool timedOut)
{
    CallFailure f;
    if (code == SOAP_OK && !timedOut)
        return f;
    char buffer[kDetailBytes] = {};
    soap_sprint_fault(soap, buffer, sizeof buffer);
    f.m_detail = QString::fromUtf8(buffer).trimmed();
    if (f.m_detail.isEmpty())
        f.m_detail = QStringLiteral("gSOAP error %1").arg(code);
    if (timedOut) {
        f.m_kind = TimedOut;
    } else if (code == SOAP_EOM || code == 413
               || (soap->recv_maxlength && soap->count > soap->recv_maxlength)) {
        // gSOAP ends a message read past the cap as the end of its input; 413
        // is the size check of the answer's head (our requests are small).
        f.m_kind = TooLarge;
    } else if (code == SOAP_NTLM_ERROR || code == 401 || code == 403 || code == 407) {
        f.m_kind = Authorization;
    } else if (code == SOAP_SSL_ERROR) {
        f.m_kind = SecureChannel;
    } else if (code == SOAP_TCP_ERROR || code == SOAP_UDP_ERROR) {
        f.m_kind = Unreachable;
    } else if (code < 0) {
        f.m_kind = ConnectionLost;
    } else if (code == SOAP_FAULT || code == SOAP_CLI_FAULT || code == SOAP_SVR_FAULT) {
        // A fault the service sent: its code says Sender or Receiver.
        f.m_kind = ServiceFault;
        f.m_reason = firstLine(soap_fault_string(soap));
    } else if (isHttpStatus(code) && (code < 200 || code >= 300)) {
        f.m_kind = HttpStatus;
        f.m_httpStatus = code;
    } else {
        // A 2xx that carries no SOAP answer, a broken or foreign document.
        f.m_kind = BadAnswer;
    }
    return f;
}

QString CallFailure::message(const QString &service) const
{
    switch (m_kind) {
    case NoFailure:
        return QString();
    case TimedOut:
        return text("Сервер не ответил вовремя");
    case TooLarge:
        return text("Слишком большой ответ сервера %1").arg(service);
    case Unreachable:
        return text("Нет связи с сервером %1").arg(service);
    case ConnectionLost:
        return text("Сервер %1 прервал соединение").arg(service);
    case Authorization:
        return text("Ошибка авторизации на сервере %1").arg(service);
    case HttpStatus:
        return text("Сервер %1 ответил ошибкой HTTP %2").arg(service).arg(m_httpStatus);
    case ServiceFault:
        return m_reason.isEmpty() ? text("Сервер %1 вернул ошибку").arg(service)
                                  : text("Сервер %1 вернул ошибку: %2").arg(service, m_reason);
    case SecureChannel:
        return text("Ошибка защищённого соединения с сервером %1").arg(service);
    case BadAnswer:
        return text("Неверный ответ сервера %1").arg(service);
    }
    return QString();
}

} // namespace soapservices
