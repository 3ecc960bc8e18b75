#pragma once

// The loopback Manzana service's answers and the reading of the desk's
// requests, shared by the Manzana tests.
#include "soap/servicenamespaces.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace manzanatest {

inline const QByteArray kNs = soapservices::kManzanaNamespace;

inline QByteArray envelope(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:mz=\""
        + kNs + "\"><SOAP-ENV:Body>" + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

inline QByteArray http(const QByteArray &status, const QByteArray &headers, const QByteArray &body)
{
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Type: application/soap+xml; charset=utf-8\r\n"
        + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

inline QByteArray answer(const QByteArray &result, bool close = true)
{
    return http("200 OK", close ? "Connection: close\r\n" : "",
                envelope("<mz:ProcessRequestResponse><mz:ProcessRequestResult>" + result
                         + "</mz:ProcessRequestResult></mz:ProcessRequestResponse>"));
}

// The type-2 message of the NTLM protocol description's examples: the
// challenge 0123456789abcdef and the target "Domain" in UTF-16LE.
inline QByteArray challengeMessage()
{
    QByteArray target;
    for (char c : QByteArray("Domain"))
        target.append(c).append('\0');
    QByteArray m("NTLMSSP\0", 8);
    auto u32 = [&m](quint32 v) { char b[4]; qToLittleEndian(v, b); m.append(b, 4); };
    auto u16 = [&m](quint16 v) { char b[2]; qToLittleEndian(v, b); m.append(b, 2); };
    u32(2);
    u16(quint16(target.size()));
    u16(quint16(target.size()));
    u32(48);
    u32(0x00000201); // Unicode, NTLM
    m.append(QByteArray::fromHex("0123456789abcdef"));
    m.append(QByteArray(8, '\0'));
    m.append(QByteArray(8, '\0'));
    m.append(target);
    return m;
}

inline QByteArray unauthorized(bool withChallenge = true)
{
    const QByteArray header = withChallenge ? "WWW-Authenticate: NTLM " + challengeMessage().toBase64() + "\r\n"
                                            : QByteArray("WWW-Authenticate: Basic realm=\"x\"\r\n");
    return "HTTP/1.1 401 Unauthorized\r\n" + header + "Content-Length: 0\r\n\r\n";
}

inline QByteArray ntlmMessage(const QByteArray &request)
{
    for (const QByteArray &line : request.split('\n')) {
        if (line.toLower().startsWith("authorization: ntlm "))
            return QByteArray::fromBase64(line.mid(20).trimmed());
    }
    return QByteArray();
}

inline quint32 u32At(const QByteArray &m, int at) { return qFromLittleEndian<quint32>(m.constData() + at); }

// A security buffer (length, space, offset) of a message.
inline QByteArray field(const QByteArray &m, int at)
{
    const quint16 length = qFromLittleEndian<quint16>(m.constData() + at);
    const quint32 offset = u32At(m, at + 4);
    return m.mid(int(offset), length);
}

inline QByteArray utf16(const char *text)
{
    QByteArray out;
    for (const char *c = text; *c; ++c)
        out.append(*c).append('\0');
    return out;
}

inline QByteArray body(const QByteArray &request)
{
    const int from = request.indexOf("<SOAP-ENV:Body>");
    const int to = request.indexOf("</SOAP-ENV:Body>");
    return from < 0 || to < 0 ? QByteArray() : request.mid(from + 15, to - from - 15);
}


// The body with the request's DateTime (the time of the call) as "NOW".
inline QByteArray golden(const QByteArray &request)
{
    QByteArray b = body(request);
    const int from = b.indexOf("<mz:DateTime>");
    const int to = b.indexOf("</mz:DateTime>");
    if (from >= 0 && to > from)
        b.replace(from + 13, to - from - 13, "NOW");
    return b;
}

// A connection's script for one call: the NTLM challenge, then the answer.
inline QList<QByteArray> call(const QByteArray &result)
{
    return {unauthorized(), answer(result)};
}

} // namespace manzanatest
