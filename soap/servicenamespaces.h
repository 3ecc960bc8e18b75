#pragma once

// Namespace URIs of the desk's own SOAP services. The back office uses the
// same texts; the PosService's also forms every SOAP action
// ("<namespace>/IPosService/<operation>"). The build copies them into the
// service definitions for soapcpp2, so they are written here only.
namespace soapservices {

constexpr const char kPosServiceNamespace[] = "http://tessaro.example/PosService";
constexpr const char kLocalServiceNamespace[] = "http://tessaro.example/VendraLocalService";

} // namespace soapservices
