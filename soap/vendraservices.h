// The top gSOAP service definition: every SOAP service of the desk joins it
// here, so soapcpp2 makes one set of serializers and one namespace table.
// Read by soapcpp2 after CMake has filled in the namespaces of
// servicenamespaces.h; it is not a C++ header of its own.

//gsoap ns1 schema namespace: http://schemas.microsoft.com/2003/10/Serialization/Arrays
//gsoap ns1 schema elementForm: qualified
//gsoap srl schema namespace: http://schemas.microsoft.com/2003/10/Serialization/
//gsoap srl schema elementForm: qualified

//gsoap ps service name: VendraMainService
//gsoap ps service type: IPosService
//gsoap ps service style: document
//gsoap ps service encoding: literal
//gsoap ps schema namespace: @POS_SERVICE_NAMESPACE@
//gsoap ps schema elementForm: qualified
//gsoap ps schema attributeForm: unqualified

//gsoap vls service name: VendraLocalServiceBinding
//gsoap vls service style: rpc
//gsoap vls service encoding: http://www.w3.org/2003/05/soap-encoding
//gsoap vls schema namespace: @LOCAL_SERVICE_NAMESPACE@
//gsoap vls schema elementForm: unqualified

//gsoap mz service name: POSProcessingSoap
//gsoap mz service style: document
//gsoap mz service encoding: literal
//gsoap mz service location: http://127.0.0.1/posprocessing.asmx
//gsoap mz schema namespace: @MANZANA_NAMESPACE@
//gsoap mz schema elementForm: qualified
//gsoap mz schema attributeForm: unqualified

//gsoap lx service name: BasicHttpBinding_USCOREILoyalProxyService
//gsoap lx service type: ILoyalProxyService
//gsoap lx service style: document
//gsoap lx service encoding: literal
//gsoap lx service location: http://loyaltyproxy-dev.tessaro.example/LoyaltyProxy/Service.svc
//gsoap lx schema namespace: @LOYALTY_PROXY_NAMESPACE@
//gsoap lx schema elementForm: qualified
//gsoap lx schema attributeForm: unqualified

#import "posservice.h"
#import "notifyservice.h"
#import "manzanaservice.h"
#import "loyaltyproxyservice.h"
