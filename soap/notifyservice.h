// The desk's own notify service, called by the back office: one RPC
// operation with SOAP 1.2 encoding and unqualified children. A gSOAP service
// definition read by soapcpp2.

//gsoap vls service method-style: notify rpc
//gsoap vls service method-encoding: notify http://www.w3.org/2003/05/soap-encoding
//gsoap vls service method-response-encoding: notify http://www.w3.org/2003/05/soap-encoding
int vls__notify(std::string message, struct vls__notifyResponse { int errCode; std::string message; } &response);
