#pragma once

// The service-payments system on loopback: the shared HTTPS peer with a
// test CA, demanding the till's client certificate, and the certificate
// files a till may be given.

#include "arifmetika/client.h"
#include "platform/rootcertificates.h"
#include "support/httppeer.h"
#include "support/testpki.h"
#include "support/testsupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace servicepeer {

const QString kPassword = QStringLiteral("secret");

// The client's deadline for a request the peer answers: far beyond what a
// loaded machine takes for the handshake and the answer.
constexpr int kAnsweredMs = 20000;
// The deadline a test waits out on purpose, for a request the peer leaves
// unanswered.
constexpr int kSilentMs = 1000;

// Made once per test program: RSA keys take their time. Its folder goes
// when the program ends.
inline testsupport::TestPki &pki()
{
    static testsupport::TestPki made;
    static const bool ready = [] {
        testsupport::TestPki *p = &made;
        const bool ok = p->makeCa(QStringLiteral("ca")) && p->makeCa(QStringLiteral("stranger"))
            && p->makeServer(QStringLiteral("server"), QStringLiteral("ca"), QStringLiteral("IP:127.0.0.1"))
            && p->makeServer(QStringLiteral("otherhost"), QStringLiteral("ca"), QStringLiteral("DNS:pay.example"))
            && p->makeServer(QStringLiteral("unknownca"), QStringLiteral("stranger"), QStringLiteral("IP:127.0.0.1"))
            && p->makeClient(QStringLiteral("till"), QStringLiteral("ca"), testsupport::TestPki::KeyKind::Rsa)
            && p->makeClient(QStringLiteral("ectill"), QStringLiteral("ca"))
            && p->makePkcs12(QStringLiteral("till"), QStringLiteral("till"), kPassword, QStringLiteral("ca"))
            && p->makePkcs12(QStringLiteral("legacy"), QStringLiteral("till"), kPassword, QStringLiteral("ca"),
                             {QStringLiteral("-legacy")})
            && p->makePkcs12(QStringLiteral("open"), QStringLiteral("till"), QString(), QStringLiteral("ca"))
            && p->makePkcs12(QStringLiteral("ec"), QStringLiteral("ectill"), kPassword)
            && p->makePkcs12(QStringLiteral("nocerts"), QStringLiteral("till"), kPassword, QString(),
                             {QStringLiteral("-nocerts")});
        EXPECT_TRUE(ok) << "openssl could not make the test certificates";
        return ok;
    }();
    static_cast<void>(ready);
    return made;
}

inline QString p12(const char *name)
{
    return pki().file(QString::fromLatin1(name) + QStringLiteral(".p12"));
}

// Tests trust only their own CA.
inline void useNoSystemRoots()
{
    platform::setRootCertificateStore([] { return QList<QSslCertificate>(); });
}

// A peer serving with the server certificate of that name.
inline std::unique_ptr<testsupport::HttpPeer> startPeer(const char *server = "server")
{
    auto peer = std::make_unique<testsupport::HttpPeer>();
    const QString name = QString::fromLatin1(server);
    EXPECT_TRUE(peer->useTls(pki().certificate(name), pki().key(name), pki().certificate(QStringLiteral("ca")), true));
    return peer;
}

template <typename Target>
void configure(Target &target, const testsupport::HttpPeer &peer, const char *certificate = "till",
               int timeoutMs = kAnsweredMs)
{
    target.setServer(QStringLiteral("127.0.0.1"), peer.port());
    target.addCaCertificates(pki().certificate(QStringLiteral("ca")));
    EXPECT_TRUE(target.setClientCertificate(p12(certificate), kPassword));
    target.setTimeout(timeoutMs);
    target.setTerminalId(17);
}

inline testsupport::HttpAnswer jsonReply(const QByteArray &body, int status = 200, const testsupport::HttpHeaders &headers = {})
{
    testsupport::HttpAnswer a;
    a.status = status;
    a.headers = headers;
    a.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    a.body = body;
    return a;
}

// Waits for the one result signal of an operation.
inline arifmetika::Client::ErrorType waitResult(QSignalSpy &spy, int ms = kAnsweredMs + 5000)
{
    if (spy.isEmpty() && !spy.wait(ms))
        return arifmetika::Client::ErrorType(-1);
    return spy.takeFirst().at(0).value<arifmetika::Client::ErrorType>();
}

} // namespace servicepeer
