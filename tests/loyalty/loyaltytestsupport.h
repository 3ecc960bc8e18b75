#pragma once

// The loopback loyalty-proxy service's raw answers and the reading of the
// desk's requests, shared by the loyalty tests.
#include "soap/servicenamespaces.h"

#include <QByteArray>

namespace loyaltytest {

inline const QByteArray kNs = soapservices::kLoyaltyProxyNamespace;

inline QByteArray envelope(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:lx=\""
        + kNs + "\"><SOAP-ENV:Body>" + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

inline QByteArray http(const QByteArray &body, const QByteArray &status = "200 OK")
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The operation's response element around a result element's content.
inline QByteArray answer(const QByteArray &operation, const QByteArray &result)
{
    return http(envelope("<lx:" + operation + "Response><lx:" + operation + "Result>" + result + "</lx:"
                         + operation + "Result></lx:" + operation + "Response>"));
}

// A service block of the given version with a nil ExceptionMessage.
inline QByteArray service(const QByteArray &version = "<lx:Build>3</lx:Build><lx:Major>2</lx:Major>"
                                                      "<lx:Minor>1</lx:Minor><lx:Revision>0</lx:Revision>")
{
    return "<lx:Service><lx:ExceptionMessage xsi:nil=\"true\"/><lx:Version>" + version
        + "</lx:Version></lx:Service>";
}

inline QByteArray body(const QByteArray &request)
{
    const int from = request.indexOf("<SOAP-ENV:Body>");
    const int to = request.indexOf("</SOAP-ENV:Body>");
    return from < 0 || to < 0 ? QByteArray() : request.mid(from + 15, to - from - 15);
}

} // namespace loyaltytest
