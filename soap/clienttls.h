#pragma once

#include <QList>
#include <QSslCertificate>

#include <functional>

struct soap;

namespace soapservices {

// TLS of a client context: TLS 1.2 or later, the server's certificate and
// host name checked against the roots the process has read already (never
// OpenSSL's default folders, which would parse the system's bundle again
// for every context). Nothing is read or set up on attach: the roots are
// taken, and the TLS context made, when the first call sets up TLS, on that
// call's thread.
class ClientTls
{
public:
    using Roots = std::function<QList<QSslCertificate>()>;

    ClientTls() = default;
    ClientTls(const ClientTls &) = delete;
    ClientTls &operator=(const ClientTls &) = delete;

    // Hooks the context's TLS set-up; this object must outlive the
    // context's calls.
    void attach(struct soap *soap, Roots roots);

private:
    Roots m_roots;
    bool m_attaching = false;
    int (*m_fsslauth)(struct soap *) = nullptr;

    static ClientTls *of(struct soap *soap);
    static int hookTlsSetUp(struct soap *soap);
};

} // namespace soapservices
