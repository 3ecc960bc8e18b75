#pragma once

#include <QtGlobal>

struct soap;

namespace soapservices {

// The largest message a SOAP context reads. gSOAP alone stops only once it
// has read past the bound; a head announcing a longer body is refused here
// on its Content-Length (HTTP 413), before any of the body is read; a
// client's call then fails with the code 413.
struct SoapSizeLimit
{
    static void apply(struct soap *soap, quint64 maxBytes);
};

} // namespace soapservices
