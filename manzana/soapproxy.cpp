#include "manzana/soapproxy.h"

namespace manzana {

SoapProxy::SoapProxy(const char *endpoint, soap_mode mode)
    : POSProcessingSoapProxy(endpoint, mode)
{
}

SoapProxy::~SoapProxy() = default;

SoapProxy *SoapProxy::copy()
{
    auto *dup = new SoapProxy(soap_endpoint, soap->imode);
    soap_done(dup->soap);
    soap_copy_context(dup->soap, soap);
    return dup;
}

} // namespace manzana
