#pragma once

#include "soapBasicHttpBinding_USCOREILoyalProxyServiceProxy.h"

namespace loyalty {

// The generated loyalty-proxy proxy with a copy of its own class.
class SoapProxy : public BasicHttpBinding_USCOREILoyalProxyServiceProxy
{
public:
    SoapProxy(const char *endpoint, soap_mode mode);
    ~SoapProxy() override;

    // A new proxy whose SOAP context is a copy of this one's.
    SoapProxy *copy() override;
};

} // namespace loyalty
