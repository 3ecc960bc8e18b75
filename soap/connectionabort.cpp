/*
 * Chains gSOAP's connect and close callbacks so that m_socket follows the connection now open and
 * another thread can shut it down. The mutex guards m_socket and m_aborted together: whichever of
 * abort() and hookOpen locks second sees what the other did, so an abort during a connect still
 * takes effect.
 */
#include "soap/connectionabort.h"

#include "soap/ownerplugin.h"

#include <sys/socket.h>

namespace soapservices {

namespace {

const char kPluginId[] = "vendra-connection-abort";

using Plugin = OwnerPlugin<kPluginId>;

} // namespace

void ConnectionAbort::attach(struct soap *soap)
{
    Plugin::attach(soap, this);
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
    return Plugin::of<ConnectionAbort>(soap);
}

SOAP_SOCKET ConnectionAbort::hookOpen(struct soap *soap, const char *endpoint, const char *host, int port)
{
    ConnectionAbort *self = of(soap);
    const SOAP_SOCKET socket = self->m_fopen(soap, endpoint, host, port);
    // Locked only once the connect has returned, so abort() never waits out a slow connect.
    std::lock_guard<std::mutex> lock(self->m_mutex);
    self->m_socket = socket;
    if (self->m_aborted && soap_valid_socket(socket))
        ::shutdown(socket, SHUT_RDWR);
    return socket;
}

int ConnectionAbort::hookClose(struct soap *soap, SOAP_SOCKET socket)
{
    ConnectionAbort *self = of(soap);
    // Held across the real close, so abort() cannot shut down a descriptor number that was already
    // closed and reused.
    std::lock_guard<std::mutex> lock(self->m_mutex);
    if (socket == self->m_socket)
        self->m_socket = SOAP_INVALID_SOCKET;
    return self->m_fclosesocket(soap, socket);
}

} // namespace soapservices
