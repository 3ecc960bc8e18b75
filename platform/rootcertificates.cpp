#include "platform/rootcertificates.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSslConfiguration>

#include <cstdio>

namespace platform {

namespace {

// Reading the system's store costs a parse of every certificate in it (a
// good part of the till's start-up), so it is read once per process and the
// clients share the list.
struct SharedStore
{
    QMutex mutex;
    RootCertificateStore source;
    bool loaded = false;
    QList<QSslCertificate> certificates;
};

SharedStore &shared()
{
    static SharedStore s;
    return s;
}

// The bundle the system's CA package writes of every root it trusts. Qt's
// scan of the certificate folders reads the bundle and each root's own file
// as well, so every certificate would be parsed twice; the scan remains for
// a system without the bundle.
const char kSystemBundle[] = "/etc/ssl/certs/ca-certificates.crt";

QList<QSslCertificate> readSystemStore()
{
    QFile bundle(QString::fromLatin1(kSystemBundle));
    if (bundle.open(QIODevice::ReadOnly)) {
        const QList<QSslCertificate> certificates = QSslCertificate::fromData(bundle.readAll(), QSsl::Pem);
        if (!certificates.isEmpty())
            return certificates;
    }
    return QSslConfiguration::systemCaCertificates();
}

} // namespace

QList<QSslCertificate> systemRootCertificates()
{
    SharedStore &s = shared();
    QList<QSslCertificate> certificates;
    {
        // Held while the store is read: a client constructed meanwhile on
        // another thread waits for the list instead of reading it again.
        QMutexLocker lock(&s.mutex);
        if (!s.loaded) {
            s.certificates = s.source ? s.source() : readSystemStore();
            s.loaded = true;
        }
        certificates = s.certificates;
    }
    if (certificates.isEmpty()) {
        // The wording the clients have always written when the store could not be read.
        std::fputs("could not load crypt32 library\n", stderr);
        std::fflush(stderr);
    }
    return certificates;
}

void setRootCertificateStore(RootCertificateStore source)
{
    SharedStore &s = shared();
    QMutexLocker lock(&s.mutex);
    s.source = std::move(source);
    s.loaded = false;
    s.certificates.clear();
}

} // namespace platform
