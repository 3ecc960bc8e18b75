// The one global namespace table of the gSOAP runtime, shared by every
// generated proxy and service.
#include "VendraMainService.nsmap"

#include <stdsoap2.h>

// The runtime writes and reads numbers through its own C locale only when
// built with it; without it a desk under ru_RU would send 89,9.
#ifndef WITH_C_LOCALE
#error "gSOAP must be built WITH_C_LOCALE: numbers on the wire follow the C locale"
#endif
