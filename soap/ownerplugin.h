#pragma once

#include <stdsoap2.h>

namespace soapservices {

// A gSOAP plugin that only carries a pointer to the object hooking the
// context, found again by its id; it owns nothing, so it has no copy or
// delete work.
template <const char *Id>
class OwnerPlugin
{
public:
    static void attach(struct soap *soap, void *owner) { soap_register_plugin_arg(soap, &create, owner); }
    template <typename Owner>
    static Owner *of(struct soap *soap)
    {
        return static_cast<Owner *>(soap_lookup_plugin(soap, Id));
    }

private:
    static void release(struct soap *, struct soap_plugin *) {}
    static int create(struct soap *, struct soap_plugin *plugin, void *owner)
    {
        plugin->id = Id;
        plugin->data = owner;
        plugin->fcopy = nullptr;
        plugin->fdelete = &release;
        return SOAP_OK;
    }
};

} // namespace soapservices
