#pragma once

#include <stdsoap2.h>

#include <mutex>

namespace soapservices {

// Lets another thread end a call that blocks on its connection: abort()
// shuts the socket down and never closes it, so the call's own thread still
// owns and closes it. A connection opened after abort() is shut down at
// once, until arm() starts the next call.
class ConnectionAbort
{
public:
    ConnectionAbort() = default;
    ConnectionAbort(const ConnectionAbort &) = delete;
    ConnectionAbort &operator=(const ConnectionAbort &) = delete;

    // Hooks the context's connect and close; this object must outlive the
    // context's calls.
    void attach(struct soap *soap);
    // At the start of a call: forgets an earlier abort.
    void arm();
    // From any thread.
    void abort();

private:
    std::mutex m_mutex;
    SOAP_SOCKET m_socket = SOAP_INVALID_SOCKET;
    bool m_aborted = false;
    SOAP_SOCKET (*m_fopen)(struct soap *, const char *, const char *, int) = nullptr;
    int (*m_fclosesocket)(struct soap *, SOAP_SOCKET) = nullptr;

    static ConnectionAbort *of(struct soap *soap);
    static SOAP_SOCKET hookOpen(struct soap *soap, const char *endpoint, const char *host, int port);
    static int hookClose(struct soap *soap, SOAP_SOCKET socket);
};

} // namespace soapservices
