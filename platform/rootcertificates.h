#pragma once

#include <QList>
#include <QSslCertificate>

#include <functional>

// The system's trusted root certificates for the TLS clients of outside
// services. Tests put their own store in place of the system's.
namespace platform {

using RootCertificateStore = std::function<QList<QSslCertificate>()>;

// The certificates of the store in use, read on the first call and shared
// by every later one (from any thread). An empty store is reported on
// standard error ("could not load crypt32 library") at each call, so a
// client that then trusts only its configured certificates is explained in
// the console.
QList<QSslCertificate> systemRootCertificates();

// Replaces the store (an empty function puts the system's back); the next
// call reads the new one.
void setRootCertificateStore(RootCertificateStore store);

} // namespace platform
