#pragma once

#include "soapPOSProcessingSoapProxy.h"

namespace manzana {

// The generated POSProcessing proxy with a copy of its own class.
class SoapProxy : public POSProcessingSoapProxy
{
public:
    SoapProxy(const char *endpoint, soap_mode mode);
    ~SoapProxy() override;

    // A new proxy whose SOAP context is a copy of this one's.
    SoapProxy *copy() override;
};

} // namespace manzana
