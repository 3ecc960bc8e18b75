/*
 * Gives the generated proxy a destructor that clears its call data and a copy() whose new object
 * belongs to the caller.
 */
#include "loyalty/soapproxy.h"

namespace loyalty {

SoapProxy::SoapProxy(const char *endpoint, soap_mode mode)
    : BasicHttpBinding_USCOREILoyalProxyServiceProxy(endpoint, mode)
{
}

SoapProxy::~SoapProxy()
{
    destroy();
}

SoapProxy *SoapProxy::copy()
{
    auto *dup = new SoapProxy(soap_endpoint, soap->imode);
    // The constructor has already set up a context, which must be released before the copy
    // overwrites it.
    soap_done(dup->soap);
    soap_copy_context(dup->soap, soap);
    return dup;
}

} // namespace loyalty
