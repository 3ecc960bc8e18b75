#include "soap/soapsizelimit.h"

#include <stdsoap2.h>

#include <QByteArray>

#include <mutex>

namespace soapservices {

namespace {

using HeaderParser = int (*)(struct soap *, const char *, const char *);

constexpr int kPayloadTooLarge = 413;

std::mutex g_mutex;
// gSOAP's own header parser, which every context starts with.
HeaderParser g_plainParser = nullptr;

int parseBoundedHeader(struct soap *soap, const char *key, const char *value)
{
    if (key && value && soap_tag_cmp(key, "Content-Length") == 0 && soap->recv_maxlength > 0) {
        bool ok = false;
        const quint64 length = QByteArray(value).trimmed().toULongLong(&ok);
        if (ok && length > soap->recv_maxlength) {
            // A client's answer then reads as HTTP 413, not as the status its
            // head announced (a server's status is its request method).
            if (soap->status >= 100 && soap->status < 600)
                soap->status = kPayloadTooLarge;
            return soap->error = kPayloadTooLarge;
        }
    }
    return g_plainParser(soap, key, value);
}

} // namespace

void SoapSizeLimit::apply(struct soap *soap, quint64 maxBytes)
{
    soap->recv_maxlength = maxBytes;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (soap->fparsehdr == parseBoundedHeader)
        return; // a copy of a bounded context
    if (!g_plainParser)
        g_plainParser = soap->fparsehdr;
    soap->fparsehdr = parseBoundedHeader;
}

} // namespace soapservices
