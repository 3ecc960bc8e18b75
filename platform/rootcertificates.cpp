#include "platform/rootcertificates.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSslSocket>
#include <QWaitCondition>

#include <cerrno>
#include <cstdio>
#include <sys/resource.h>
#include <thread>

namespace platform {

namespace {

// Reading the system's store costs a parse of every certificate in it (most
// of the till's start-up if it were done there), so it is read once per
// process, on a thread of its own, and the clients share the list.
struct SharedStore
{
    SharedStore()
    {
        // OpenSSL is set up, with its clean-up at exit, before this store
        // exists, so the store goes first at exit and waits for a read still
        // running before OpenSSL is torn down under it.
        QSslSocket::supportsSsl();
    }
    ~SharedStore()
    {
        if (worker.joinable())
            worker.join();
    }

    QMutex mutex;
    QWaitCondition readEnded;
    RootCertificateStore source;
    // Counts the stores put in place, so a read of a replaced one is dropped.
    quint64 generation = 0;
    bool reading = false;
    bool loaded = false;
    QList<QSslCertificate> certificates;
    std::thread worker;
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

// How much further back the read stands than the thread that started it
// (nice steps): it is started by the desk's start-up, and the start-up's own
// work (the activation of the stored goods above all) goes first.
constexpr int kReadNiceness = 10;

void readOnWorker(quint64 generation, const RootCertificateStore &source)
{
#ifdef Q_OS_LINUX
    // On Linux the nice value belongs to the thread; the system keeps it
    // within its bounds.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    if (errno == 0)
        setpriority(PRIO_PROCESS, 0, nice + kReadNiceness);
#endif
    const QList<QSslCertificate> read = source ? source() : readSystemStore();
    SharedStore &s = shared();
    QMutexLocker lock(&s.mutex);
    if (generation == s.generation) {
        s.certificates = read;
        s.loaded = true;
    }
    s.reading = false;
    s.readEnded.wakeAll();
}

// With the mutex held. One worker at a time: a read of a replaced store
// ends before the next one starts.
void startLocked(SharedStore &s)
{
    if (s.loaded || s.reading)
        return;
    // A worker that is not reading has let go of the mutex and only returns.
    if (s.worker.joinable())
        s.worker.join();
    s.reading = true;
    s.worker = std::thread(readOnWorker, s.generation, s.source);
}

} // namespace

void startReadingRootCertificates()
{
    SharedStore &s = shared();
    QMutexLocker lock(&s.mutex);
    startLocked(s);
}

QList<QSslCertificate> systemRootCertificates()
{
    SharedStore &s = shared();
    QList<QSslCertificate> certificates;
    {
        QMutexLocker lock(&s.mutex);
        while (!s.loaded) {
            if (s.reading)
                s.readEnded.wait(&s.mutex);
            else
                startLocked(s);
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
    ++s.generation;
    s.loaded = false;
    s.certificates.clear();
}

RootCertificates::RootCertificates()
{
    startReadingRootCertificates();
}

void RootCertificates::trustIn(QSslConfiguration &configuration)
{
    if (m_taken)
        return;
    m_taken = true;
    configuration.setCaCertificates(systemRootCertificates() + configuration.caCertificates());
}

} // namespace platform
