// The report-server client over TLS: socat's openssl-listen in front of the
// wire-protocol peer, with certificates made for the test.

#include "mongopeer.h"
#include "support/testpki.h"

#include "reportsystem/mongoclient.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

using testsupport::TestPki;

// socat terminating TLS with the server certificate and passing the bytes on.
class TlsFront
{
public:
    // The server's name picks the certificate and key files, so one PKI can serve a front for each
    // case. Any wrong certificate is left for the client under test to refuse.
    TlsFront(const TestPki &pki, const QString &server, quint16 target)
    {
        // Port 0 lets the system choose a free port. The probe has to be closed before socat
        // starts, or socat could not bind the same port.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        // With fork socat goes on listening after the readiness check below has used up a
        // connection; verify=0 asks no certificate of the client.
        m_process.start(QStringLiteral("socat"),
                        {QStringLiteral("OPENSSL-LISTEN:%1,bind=127.0.0.1,reuseaddr,fork,cert=%2,key=%3,verify=0")
                             .arg(m_port)
                             .arg(pki.file(server + ".pem"), pki.file(server + ".key")),
                         QStringLiteral("TCP:127.0.0.1:%1").arg(target)});
        m_process.waitForStarted(5000);
        // A started process is not yet a listening one. A bare TCP connection is enough to see the
        // port open; no handshake is made.
        testsupport::waitFor(
            [this] {
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, m_port);
                return socket.waitForConnected(100);
            },
            5000);
    }
    ~TlsFront()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

TEST(MongoTlsTest, OnlyTheServersRightCertificateFromTheConfiguredAuthorityConnects)
{
    TestPki pki;
    ASSERT_TRUE(pki.makeCa(QStringLiteral("ca")));
    ASSERT_TRUE(pki.makeCa(QStringLiteral("otherca")));
    ASSERT_TRUE(pki.makeServer(QStringLiteral("right"), QStringLiteral("ca"), QStringLiteral("IP:127.0.0.1")));
    ASSERT_TRUE(pki.makeServer(QStringLiteral("otherhost"), QStringLiteral("ca"), QStringLiteral("DNS:otherhost")));
    MongoPeer peer;
    ASSERT_TRUE(peer.started());

    struct Case
    {
        const char *name;
        const char *server;
        const char *ca;
        bool connects;
    };
    // Each refused case changes one thing: the first trusts a different authority, the second
    // presents a certificate for DNS:otherhost while the client dials 127.0.0.1.
    for (const Case &c : {Case{"right", "right", "ca", true}, Case{"another authority", "right", "otherca", false},
                          Case{"another host", "otherhost", "ca", false}}) {
        TlsFront front(pki, QString::fromLatin1(c.server), peer.port());
        MongoClient client(true, front.host(), QStringLiteral("vendra"), QStringLiteral("rep"));
        client.setSocketTimeout(2000);
        MongoCredentials credentials;
        credentials.tls = true;
        credentials.tlsCaFile = pki.file(QString::fromLatin1(c.ca) + ".pem");
        client.setCredentials(credentials);
        // The peer outlives the cases, so pings are counted as a difference: one more after a
        // connection, none after a refusal, which shows that no command got through.
        const int before = peer.commands(QStringLiteral("ping")).size();
        QString error;
        EXPECT_EQ(client.connect(&error), c.connects) << c.name << ": " << error.toStdString();
        EXPECT_EQ(peer.commands(QStringLiteral("ping")).size(), before + (c.connects ? 1 : 0)) << c.name;
    }
    // Without TLS the same front is no server.
    TlsFront front(pki, QStringLiteral("right"), peer.port());
    MongoClient plain(true, front.host(), QStringLiteral("vendra"), QStringLiteral("rep"));
    plain.setSocketTimeout(1000);
    EXPECT_FALSE(plain.connect());
}

} // namespace
