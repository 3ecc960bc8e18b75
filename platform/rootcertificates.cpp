#include "platform/rootcertificates.h"

#include <QSslConfiguration>

#include <cstdio>

namespace platform {

namespace {

RootCertificateStore &store()
{
    static RootCertificateStore s;
    return s;
}

} // namespace

QList<QSslCertificate> systemRootCertificates()
{
    const QList<QSslCertificate> certificates =
        store() ? store()() : QSslConfiguration::systemCaCertificates();
    if (certificates.isEmpty()) {
        // The wording the clients have always written when the store could not be read.
        std::fputs("could not load crypt32 library\n", stderr);
        std::fflush(stderr);
    }
    return certificates;
}

void setRootCertificateStore(RootCertificateStore s)
{
    store() = std::move(s);
}

} // namespace platform
