// The one global namespace table of the gSOAP runtime, shared by every
// generated proxy and service.
#include "VendraMainService.nsmap"
