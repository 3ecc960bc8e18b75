#pragma once

#include "soapVendraMainServiceProxy.h"

namespace exchange {

// The generated PosService proxy with a copy of its own class.
class SoapProxy : public VendraMainServiceProxy
{
public:
    SoapProxy(const char *endpoint, soap_mode mode);
    ~SoapProxy() override;

    // A new proxy whose SOAP context is a copy of this one's.
    SoapProxy *copy() override;
};

} // namespace exchange
