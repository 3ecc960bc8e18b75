#pragma once

// Namespace URIs of the SOAP services the desk serves and calls. The back office uses the
// same texts; the PosService's also forms every SOAP action
// ("<namespace>/IPosService/<operation>"). The build copies them into the
// service definitions for soapcpp2, so they are written here only.
namespace soapservices {

constexpr const char kPosServiceNamespace[] = "http://tessaro.example/PosService";
constexpr const char kLocalServiceNamespace[] = "http://tessaro.example/VendraLocalService";
// The loyalty service's POSProcessing target namespace; it also forms the
// SOAP action ("<namespace>/ProcessRequest"). It must match the service's.
constexpr const char kManzanaNamespace[] = "http://loyalty.tessaro.example/loyalty.xsd";

// The loyalty-proxy service's namespace; every SOAP action is it followed by
// "ILoyalProxyService/<operation>". It must match the service's.
constexpr const char kLoyaltyProxyNamespace[] = "http://loyaltyproxy.tessaro.example/";

} // namespace soapservices
