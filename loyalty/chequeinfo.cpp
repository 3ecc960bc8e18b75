/*
 * Puts a receipt's identity into the service's form. Strings and object come from the soap
 * context, so soap_destroy() and soap_end() free them and the caller must not delete them.
 */
#include "loyalty/chequeinfo.h"

#include "loyalty/wireforms.h"

#include "soapH.h"

namespace loyalty {

std::string *wire::text(struct soap *soap, const QString &value)
{
    std::string *p = soap_new_std__string(soap);
    *p = value.toStdString();
    return p;
}

lx__ChequeInfoDto *ChequeInfo::toDto(struct soap *soap) const
{
    auto *dto = soap_new_lx__ChequeInfoDto(soap);
    dto->ChequeGuid = wire::text(soap, chequeGuid);
    dto->ChequeIdd = wire::text(soap, chequeIdd);
    dto->Date = wire::text(soap, wire::dateText(date));
    dto->DeviceGuid = wire::text(soap, deviceGuid);
    return dto;
}

} // namespace loyalty
