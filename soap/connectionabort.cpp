#include "soap/connectionabort.h"

#include <sys/socket.h>

namespace soapservices {

namespace {

const char kPluginId[] = "vendra-connection-abort";

void deletePlugin(struct soap *, struct soap_plugin *)
{
}

int createPlugin(struct soap *, struct soap_plugin *plugin, void *arg)
{
    plugin->id = kPluginId;
    plugin->data = arg;
    plugin->fcopy = nullptr;
    plugin->fdelete = &deletePlugin;
    return SOAP_OK;
}

} // namespace

void ConnectionAbort::attach(struct soap *soap)
{
    soap_register_plugin_arg(soap, &createPlugin, this);
    m_fopen = soap->fopen;
    m_fclosesocket = soap->fclosesocket;
    soap->fopen = &ConnectionAbort::hookOpen;
    soap->fclosesocket = &ConnectionAbort::hookClose;
}

void ConnectionAbort::arm()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aborted = false;
}

void ConnectionAbort::abort()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_aborted = true;
    if (soap_valid_socket(m_socket))
        ::shutdown(m_socket, SHUT_RDWR);
}

ConnectionAbort *ConnectionAbort::of(struct soap *soap)
{
    return static_cast<ConnectionAbort *>(soap_lookup_plugin(soap, kPluginId));
}

SOAP_SOCKET ConnectionAbort::hookOpen(struct soap *soap, const char *endpoint, const char *host, int port)
{
    ConnectionAbort *self = of(soap);
    const SOAP_SOCKET socket = self->m_fopen(soap, endpoint, host, port);
    std::lock_guard<std::mutex> lock(self->m_mutex);
    self->m_socket = socket;
    if (self->m_aborted && soap_valid_socket(socket))
        ::shutdown(socket, SHUT_RDWR);
    return socket;
}

int ConnectionAbort::hookClose(struct soap *soap, SOAP_SOCKET socket)
{
    ConnectionAbort *self = of(soap);
    std::lock_guard<std::mutex> lock(self->m_mutex);
    if (socket == self->m_socket)
        self->m_socket = SOAP_INVALID_SOCKET;
    return self->m_fclosesocket(soap, socket);
}

} // namespace soapservices
