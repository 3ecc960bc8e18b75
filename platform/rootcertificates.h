#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <functional>

// The system's trusted root certificates for the TLS clients of outside
// services. Tests put their own store in place of the system's.
namespace platform {

using RootCertificateStore = std::function<QList<QSslCertificate>()>;

// Starts reading the store in use on a thread of its own, unless a read of
// it has started already, and returns at once. The read runs behind the
// threads of the process that are busy meanwhile (a lower priority).
void startReadingRootCertificates();

// The certificates of the store in use, read once and shared by every later
// call (from any thread); waits for the read (starting it when nobody has).
// An empty store is reported on standard error ("could not load crypt32
// library") at each call, so a client that then trusts only its configured
// certificates is explained in the console.
QList<QSslCertificate> systemRootCertificates();

// Replaces the store (an empty function puts the system's back); the next
// read reads the new one, and a read of the old one still running is not
// taken.
void setRootCertificateStore(RootCertificateStore store);

// A client's share of the store. Made with the client, it starts the read;
// the client takes the list only when it sets up TLS for a request, so its
// construction never waits for the parse.
class RootCertificates
{
public:
    RootCertificates();

    // The first call puts the store's certificates in front of those the
    // configuration trusts already (the ones the client added); later calls
    // leave it as it is.
    void trustIn(QSslConfiguration &configuration);

private:
    bool m_taken = false;
};

} // namespace platform
