// The HTTPS client against a loopback service: every outcome once, the
// credentials only where they are safe, the log copies.

#include "loymax/client.h"

#include "platform/rootcertificates.h"

#include "support/httppeer.h"
#include "support/logcapture.h"
#include "support/misbehavingpeer.h"
#include "support/testpki.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace loymax;
using testsupport::HttpAnswer;
using testsupport::HttpPeer;

namespace {

const QByteArray kOk = "<?xml version=\"1.0\"?><XMLResponse><Version>2.2</Version><ErrorCode>0</ErrorCode>"
                       "<Confirms><ConfirmResponse OperationID=\"C1\" ErrorCode=\"0\"/></Confirms></XMLResponse>";

struct Outcome
{
    ErrorType error;
    RootResponse response;
    QString errorString;
};

// Records every outcome a client reports.
struct Outcomes
{
    explicit Outcomes(Client &client)
    {
        QObject::connect(&client, &Client::requestFinished, [this, &client](const RootResponse &r, ErrorType e) {
            list.append(Outcome{e, r, client.errorString()});
        });
    }
    bool wait(int ms = testsupport::kPeerMs) const
    {
        return testsupport::waitFor([this] { return !list.isEmpty(); }, ms);
    }
    QList<Outcome> list;
};

RootRequest confirmRequest()
{
    RootRequest r;
    r.version = QStringLiteral("2.2");
    ConfirmRequest c;
    c.operationId = QStringLiteral("C1");
    r.confirms.append(c);
    return r;
}

// Each test in a folder of its own, so "./log" is fresh; the system's roots
// are left out, so only the test authority is trusted.
class LoymaxClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        platform::setRootCertificateStore([] { return QList<QSslCertificate>(); });
    }
    void TearDown() override
    {
        platform::setRootCertificateStore({});
        QDir::setCurrent(m_previous);
    }
    QString logFile(const char *name) const { return m_dir.file(QStringLiteral("log/") + QLatin1String(name)); }

    testsupport::ScratchDir m_dir;
    QString m_previous;
};

// The test authority with certificates for this machine, for another host
// name and from an authority the client does not know.
struct Pki
{
    Pki()
    {
        ready = pki.makeCa(QStringLiteral("ca")) && pki.makeCa(QStringLiteral("foreign"))
            && pki.makeServer(QStringLiteral("local"), QStringLiteral("ca"), QStringLiteral("IP:127.0.0.1"))
            && pki.makeServer(QStringLiteral("otherhost"), QStringLiteral("ca"), QStringLiteral("DNS:otherhost"))
            && pki.makeServer(QStringLiteral("stranger"), QStringLiteral("foreign"), QStringLiteral("IP:127.0.0.1"));
    }
    testsupport::TestPki pki;
    bool ready = false;
};

struct OutcomeCase
{
    const char *name;
    const char *certificate; // the server's; nullptr: plain http; "": no server at all
    const char *password;    // the service's; nullptr: no challenge
    HttpAnswer answer;
    int timeoutMs;
    ErrorType error;
    const char *errorText; // a part of the error text
    int requests;          // that reached the service
};

TEST_F(LoymaxClientTest, EveryExchangeEndsInExactlyOneOutcome)
{
    Pki pki;
    ASSERT_TRUE(pki.ready);
    // The time-out of the exchanges that run into it: long enough for the
    // request to reach the peer, the TLS handshake included, on a loaded machine.
    constexpr int kGivenUpMs = 3000;
    const QByteArray cut = "<XMLResponse><ErrorCode>0</ErrorCode><Confirms><ConfirmResponse";
    const QByteArray logical = "<XMLResponse><ErrorCode>0</ErrorCode><Confirms><ConfirmResponse ErrorCode=\"12\" "
                               "ErrorMessage=\"уже подтверждено\"/></Confirms></XMLResponse>";
    const OutcomeCase cases[] = {
        {"answered", "local", nullptr, HttpAnswer{200, {}, {}, kOk}, 5000, SUCCESS, "", 1},
        {"challenge answered once", "local", "secret", HttpAnswer{200, {}, {}, kOk}, 5000, SUCCESS, "", 2},
        {"refused login", "local", "another", HttpAnswer{200, {}, {}, kOk}, 5000, TRANSPORT_ERROR,
         "401: Unauthorized", 2},
        {"plain http on this machine", nullptr, "secret", HttpAnswer{200, {}, {}, kOk}, 5000, SUCCESS, "", 2},
        {"server error", "local", nullptr, HttpAnswer{500, {}, {}, kOk}, 5000, TRANSPORT_ERROR,
         "500: Internal Server Error", 1},
        {"empty answer", "local", nullptr, HttpAnswer{200, {}, {}, {}}, 5000, SUCCESS, "", 1},
        {"no final status", "local", nullptr, HttpAnswer{99, {}, {}, {}}, 5000, CONNECTION_ERROR,
         "status 99 is no final HTTP status", 1},
        {"redirect", "local", nullptr, HttpAnswer{302, {}, {{"Location", "https://127.0.0.1:9/xml"}}, {}}, 5000,
         TRANSPORT_ERROR, "302: Found", 1},
        {"answer over the size cap", "local", nullptr,
         HttpAnswer{200, {}, {}, QByteArray(Client::kMaxAnswerBytes, ' ') + kOk}, 5000, TRANSPORT_ERROR,
         "Слишком большой ответ сервера Loymax", 1},
        {"refused by the service", "local", nullptr, HttpAnswer{200, {}, {}, logical}, 5000, LOGICAL_ERROR,
         "\nConfirms: уже подтверждено", 1},
        {"cut after the code", "local", nullptr, HttpAnswer{200, {}, {}, cut}, 5000, TRANSPORT_ERROR,
         "Parsing error: ", 1},
        {"foreign root", "local", nullptr, HttpAnswer{200, {}, {}, "<html><body>proxy</body></html>"}, 5000,
         TRANSPORT_ERROR, "\"html\"", 1},
        {"not xml", "local", nullptr, HttpAnswer{200, {}, {}, "OK"}, 5000, TRANSPORT_ERROR, "Parsing error: ", 1},
        {"connection dropped inside the body", "local", nullptr, HttpAnswer{200, {}, {}, kOk, 20}, 5000,
         CONNECTION_ERROR, "", 1},
        {"certificate for another host", "otherhost", nullptr, HttpAnswer{200, {}, {}, kOk}, 5000,
         CONNECTION_ERROR, "", 0},
        {"foreign authority", "stranger", nullptr, HttpAnswer{200, {}, {}, kOk}, 5000, CONNECTION_ERROR, "", 0},
        {"connection refused", "", nullptr, HttpAnswer{}, 5000, CONNECTION_ERROR, "refused", 0},
        {"silence", "local", nullptr, HttpAnswer{200, {}, {}, {}, -1, 0, true}, kGivenUpMs, TIMEOUT_ERROR,
         "Превышено время подключения.", 1},
        // Held until the client has given up, then sent.
        {"late answer", "local", nullptr, HttpAnswer{200, {}, {}, kOk, -1, 0, false, true}, kGivenUpMs,
         TIMEOUT_ERROR, "Превышено время подключения.", 1},
    };
    const testsupport::RefusingPort closed;
    ASSERT_NE(closed.port(), 0);
    const quint16 closedPort = closed.port();
    for (const OutcomeCase &c : cases) {
        HttpPeer peer;
        const bool absent = c.certificate && !*c.certificate;
        if (c.certificate && !absent)
            ASSERT_TRUE(peer.useTls(pki.pki.certificate(QLatin1String(c.certificate)),
                                    pki.pki.key(QLatin1String(c.certificate))));
        if (c.password)
            peer.requireBasicAuth("till-7", c.password);
        peer.answerOthers(c.answer);
        Client client;
        client.setUrl(absent ? QStringLiteral("http://127.0.0.1:%1/").arg(closedPort) : peer.url(QStringLiteral("/loymax/xml")));
        client.setSslCertificate(pki.pki.certificate(QStringLiteral("ca")));
        client.setUsername(QStringLiteral("till-7"));
        client.setPassword(QStringLiteral("secret"));
        client.setTimeout(c.timeoutMs);
        Outcomes outcomes(client);
        testing::internal::CaptureStdout();
        client.request(confirmRequest());
        EXPECT_TRUE(client.isRunning()) << c.name;
        outcomes.wait();
        peer.releaseHeld();
        // Whatever else the network or the timer does later stays unheard.
        testsupport::idleFor(900);
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_EQ(outcomes.list.size(), 1) << c.name;
        const Outcome &o = outcomes.list.first();
        EXPECT_EQ(o.error, c.error) << c.name << ": " << o.errorString.toStdString();
        EXPECT_TRUE(o.errorString.contains(QString::fromUtf8(c.errorText))) << c.name << ": " << o.errorString.toStdString();
        EXPECT_EQ(o.errorString.isEmpty(), c.error == SUCCESS) << c.name;
        // Only an answer of the service comes with its lists.
        const bool answered = (c.error == SUCCESS || c.error == LOGICAL_ERROR) && !c.answer.body.isEmpty();
        EXPECT_EQ(o.response.confirms.items.size(), answered ? 1 : 0) << c.name;
        EXPECT_FALSE(client.isRunning()) << c.name;
        EXPECT_EQ(peer.requests.size(), c.requests) << c.name;
        if (QByteArray(c.name) == "certificate for another host" || QByteArray(c.name) == "foreign authority")
            EXPECT_NE(printed.find(") "), std::string::npos) << c.name << ": the TLS errors are printed";
    }
}

TEST_F(LoymaxClientTest, AnsweredCredentialsServeTheLaterRequestsAndRefusedOnesAreNotRetried)
{
    struct Case
    {
        const char *password;
        int status;
    };
    for (const Case &c : {Case{"secret", 200}, Case{"another", 401}}) {
        HttpPeer peer;
        peer.requireBasicAuth("till-7", c.password);
        peer.answerOthers(HttpAnswer{200, {}, {}, kOk});
        Client client;
        client.setUrl(peer.url());
        client.setUsername(QStringLiteral("till-7"));
        client.setPassword(QStringLiteral("secret"));
        Outcomes outcomes(client);
        for (int i = 0; i < 2; ++i) {
            client.request(confirmRequest());
            ASSERT_TRUE(testsupport::waitFor([&] { return outcomes.list.size() == i + 1; }, 5000)) << c.password;
        }
        EXPECT_EQ(outcomes.list.at(1).error, c.status == 200 ? SUCCESS : TRANSPORT_ERROR) << c.password;
        // The first request met the challenge; the second one goes out with
        // what was accepted, or, refused, with nothing new to offer.
        ASSERT_GE(peer.requests.size(), 3) << c.password;
        if (c.status == 200) {
            EXPECT_EQ(peer.requests.size(), 3);
            EXPECT_EQ(peer.requests.at(2).header("Authorization"), "Basic " + QByteArray("till-7:secret").toBase64());
        } else {
            EXPECT_LE(peer.requests.size(), 4); // no second answer to a challenge
        }
    }
}

TEST_F(LoymaxClientTest, TheRequestGoesOutAsTheDeviceAndIsLoggedBeforeItsAnswer)
{
    HttpPeer peer;
    peer.answer("POST", "/loymax/xml", HttpAnswer{200, {}, {}, kOk});
    Client client;
    client.setUrl(peer.url(QStringLiteral("/loymax/xml")));
    client.setUsername(QStringLiteral("till-7"));
    Outcomes outcomes(client);
    RootRequest request = confirmRequest();
    PaymentRequest payment;
    payment.card.number = QStringLiteral("2775001234567890");
    payment.card.pin = QStringLiteral("4321");
    request.payments.append(payment);
    client.request(request);
    ASSERT_TRUE(outcomes.wait());

    EXPECT_TRUE(request.confirms.items.first().deviceLogicalId.isEmpty()); // the caller's copy stays
    ASSERT_EQ(peer.requests.size(), 1);
    const testsupport::HttpRequest &sent = peer.requests.first();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/loymax/xml");
    EXPECT_EQ(sent.header("Content-Type"), "text/xml");
    EXPECT_FALSE(sent.hasHeader("Authorization")); // nobody asked
    EXPECT_EQ(sent.body.count("DeviceLogicalID=\"till-7\""), 2);
    EXPECT_TRUE(sent.body.contains("PIN=\"4321\""));

    EXPECT_EQ(client.requestLogPath(), QStringLiteral("./log/loymax_request.xml"));
    EXPECT_EQ(client.responseLogPath(), QStringLiteral("./log/loymax_response.xml"));
    const QByteArray requestLog = testsupport::readAll(logFile("loymax_request.xml"));
    EXPECT_TRUE(requestLog.contains("DeviceLogicalID=\"till-7\""));
    EXPECT_TRUE(requestLog.contains("Number=\"277500******7890\""));
    EXPECT_FALSE(requestLog.contains("4321"));
    EXPECT_TRUE(testsupport::readAll(logFile("loymax_response.xml")).contains(kOk));
}

TEST_F(LoymaxClientTest, OnlyAnAnswerReadAsABodyReachesTheResponseLog)
{
    HttpPeer peer;
    peer.answer("POST", "/fail", HttpAnswer{500, {}, {}, "<XMLResponse/>"});
    peer.answer("POST", "/empty", HttpAnswer{200, {}, {}, {}});
    Client client;
    Outcomes outcomes(client);
    for (const char *path : {"/fail", "/empty"}) {
        client.setUrl(peer.url(QLatin1String(path)));
        client.request(confirmRequest());
        ASSERT_TRUE(testsupport::waitFor([&] { return !client.isRunning(); }, 5000));
    }
    testsupport::idleFor(50);
    ASSERT_EQ(outcomes.list.size(), 2);
    EXPECT_EQ(testsupport::readAll(logFile("loymax_request.xml")).count("<XMLRequest>"), 2);
    EXPECT_TRUE(testsupport::readAll(logFile("loymax_response.xml")).isEmpty());
}

TEST_F(LoymaxClientTest, ANewRequestReplacesTheRunningOneWhichEndsSilently)
{
    // The first answer comes while the second request waits; the second is
    // never answered, so only its timer can end it.
    HttpPeer peer;
    int received = 0;
    peer.setResponder([&received](const testsupport::HttpRequest &) {
        return ++received == 1 ? HttpAnswer{200, {}, {}, kOk, -1, 200} : HttpAnswer{200, {}, {}, {}, -1, 0, true};
    });
    Client client;
    client.setUrl(peer.url());
    client.setTimeout(1500);
    Outcomes outcomes(client);
    client.request(confirmRequest());
    ASSERT_TRUE(testsupport::waitFor([&] { return peer.requests.size() == 1; }, 5000));
    client.request(confirmRequest());
    ASSERT_TRUE(testsupport::waitFor([&] { return peer.requests.size() == 2; }, 5000));
    testsupport::idleFor(400); // the first answer is in by now
    EXPECT_TRUE(outcomes.list.isEmpty());
    EXPECT_TRUE(client.isRunning());
    ASSERT_TRUE(outcomes.wait());
    testsupport::idleFor(300);
    ASSERT_EQ(outcomes.list.size(), 1);
    EXPECT_EQ(outcomes.list.first().error, TIMEOUT_ERROR);
}

TEST_F(LoymaxClientTest, AbortEndsTheExchangeAtOnceWithOneConnectionError)
{
    HttpPeer peer;
    peer.answerOthers(HttpAnswer{200, {}, {}, {}, -1, 0, true});
    Client client;
    client.setUrl(peer.url());
    Outcomes outcomes(client);

    client.abort(); // nothing runs: nothing to say
    EXPECT_TRUE(outcomes.list.isEmpty());

    client.request(confirmRequest());
    ASSERT_TRUE(testsupport::waitFor([&] { return peer.requests.size() == 1; }, 5000));
    client.abort();
    ASSERT_EQ(outcomes.list.size(), 1); // inside the call
    EXPECT_EQ(outcomes.list.first().error, CONNECTION_ERROR);
    EXPECT_FALSE(outcomes.list.first().errorString.isEmpty());
    EXPECT_FALSE(client.isRunning());
    testsupport::idleFor(client.timeout() > 1000 ? 300 : client.timeout() + 300);
    EXPECT_EQ(outcomes.list.size(), 1);
}

TEST_F(LoymaxClientTest, ATimeoutOfZeroEndsEveryExchangeAtTheNextTurn)
{
    HttpPeer peer;
    peer.answerOthers(HttpAnswer{200, {}, {}, kOk, -1, 200});
    Client client;
    client.setUrl(peer.url());
    client.setTimeout(0);
    Outcomes outcomes(client);
    client.request(confirmRequest());
    EXPECT_TRUE(outcomes.list.isEmpty());
    ASSERT_TRUE(outcomes.wait());
    testsupport::idleFor(500);
    ASSERT_EQ(outcomes.list.size(), 1);
    EXPECT_EQ(outcomes.list.first().error, TIMEOUT_ERROR);
}

TEST_F(LoymaxClientTest, AnEmptyOrUnusableAddressIsAConnectionError)
{
    for (const QString &url : {QString(), QStringLiteral("127.0.0.1"), QStringLiteral("loymax://127.0.0.1/")}) {
        Client client;
        client.setUrl(url);
        Outcomes outcomes(client);
        client.request(confirmRequest());
        ASSERT_TRUE(outcomes.wait()) << url.toStdString();
        testsupport::idleFor(100);
        ASSERT_EQ(outcomes.list.size(), 1) << url.toStdString();
        EXPECT_EQ(outcomes.list.first().error, CONNECTION_ERROR) << url.toStdString();
        EXPECT_FALSE(outcomes.list.first().errorString.isEmpty());
    }
}

TEST(LoymaxCredentialsTest, AreOnlyForHttpsAndThisMachine)
{
    struct Case
    {
        const char *url;
        bool allowed;
    };
    for (const Case &c : {Case{"https://loymax.example/xml", true}, Case{"HTTPS://192.0.2.1/", true},
                          Case{"http://localhost:8080/", true}, Case{"http://LOCALHOST/", true},
                          Case{"http://127.0.0.1/", true}, Case{"http://127.255.3.4:81/", true},
                          Case{"http://[::1]:8080/", true}, Case{"http://192.0.2.1/", false},
                          Case{"http://128.0.0.1/", false}, Case{"http://localhost.example/", false},
                          Case{"http://127.0.0.1.example/", false}, Case{"http://[::2]/", false},
                          Case{"http://[::ffff:192.0.2.1]/", false}, Case{"ftp://127.0.0.1/", false},
                          Case{"", false}}) {
        EXPECT_EQ(Client::allowsCredentials(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
    }
}

// However the bytes come, the exchange ends within its timeout, and an
// endless answer is cut at the size cap with only its start in the log.
TEST_F(LoymaxClientTest, ABadPeerEndsTheExchangeByTheTimeoutOrTheSizeCap)
{
    using testsupport::MisbehavingPeer;
    const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
                              + QByteArray::number(kOk.size()) + "\r\nConnection: close\r\n\r\n" + kOk;
    const struct
    {
        const char *name;
        MisbehavingPeer::Behaviour behaviour;
        QByteArray floodHead;
        int timeoutMs;
        ErrorType error;
    } cases[] = {
        {"drip", MisbehavingPeer::Drip, {}, 1000, TIMEOUT_ERROR},
        {"half then nothing", MisbehavingPeer::CutThenSilent, {}, 1000, TIMEOUT_ERROR},
        // A timeout the cap comes well before.
        {"flood", MisbehavingPeer::Flood,
         "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n<XMLResponse><ErrorMessage>",
         10000, TRANSPORT_ERROR},
        {"flood announced", MisbehavingPeer::Flood,
         "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 104857600\r\n\r\n<XMLResponse>",
         10000, TRANSPORT_ERROR},
    };
    for (const auto &c : cases) {
        LogCapture log;
        MisbehavingPeer bad(c.behaviour);
        bad.answer = answer;
        bad.dripIntervalMs = 100;
        if (!c.floodHead.isEmpty())
            bad.floodHead = c.floodHead;
        Client client;
        client.setUrl(bad.url(QStringLiteral("/loymax/xml")));
        client.setTimeout(c.timeoutMs);
        Outcomes outcomes(client);
        const qint64 logged = QFileInfo(logFile("loymax_response.xml")).size();
        QElapsedTimer clock;
        clock.start();
        client.request(confirmRequest());
        ASSERT_TRUE(outcomes.wait(c.timeoutMs + 8000)) << c.name;
        EXPECT_LT(clock.elapsed(), c.timeoutMs + 4000) << c.name;
        testsupport::idleFor(200);
        ASSERT_EQ(outcomes.list.size(), 1) << c.name;
        EXPECT_EQ(outcomes.list.first().error, c.error) << c.name << outcomes.list.first().errorString.toStdString();
        if (c.error == TRANSPORT_ERROR) {
            EXPECT_EQ(outcomes.list.first().errorString.toStdString(), "Слишком большой ответ сервера Loymax");
            // Qt's network thread may have read some way ahead of the abort,
            // never on to the end of the flood.
            EXPECT_LT(bad.bytesSent(), bad.floodLimit) << c.name;
            EXPECT_TRUE(testsupport::waitFor([&] { return bad.clientClosed(); }, 3000)) << c.name;
            // Only the start of it, the time line before it.
            EXPECT_LE(QFileInfo(logFile("loymax_response.xml")).size() - logged, 4096 + 64) << c.name;
            EXPECT_EQ(log.matching({QStringLiteral("ConfirmRequest"), QStringLiteral("refused")}).size(), 1)
                << c.name << log.text().toStdString();
        }
    }
}

TEST_F(LoymaxClientTest, AnEmptyAnswerIsTakenAsDoneWithAWarningNamingTheOperation)
{
    HttpPeer peer;
    peer.answerOthers(HttpAnswer{200, {}, {}, {}});
    LogCapture log;
    Client client;
    client.setUrl(peer.url());
    Outcomes outcomes(client);
    client.request(confirmRequest());
    ASSERT_TRUE(outcomes.wait());
    EXPECT_EQ(outcomes.list.first().error, SUCCESS);
    const QStringList lines = log.matching({QStringLiteral("WARN"), QStringLiteral("ConfirmRequest"),
                                            QStringLiteral("empty")});
    EXPECT_EQ(lines.size(), 1) << log.text().toStdString();
}

TEST_F(LoymaxClientTest, CredentialsInTheAddressAreDroppedWhereTheyMayNotGo)
{
    LogCapture log;
    Client client;
    client.setUrl(QStringLiteral("http://till:s3cret@192.0.2.1/loymax"));
    EXPECT_TRUE(client.url().userInfo().isEmpty());
    EXPECT_EQ(client.url().host(), QStringLiteral("192.0.2.1"));
    EXPECT_FALSE(log.text().contains(QStringLiteral("s3cret")));
    EXPECT_EQ(log.matching({QStringLiteral("loymax::Client::setUrl"), QStringLiteral("dropped")}).size(), 1)
        << log.text().toStdString();
    EXPECT_EQ(log.matching({QStringLiteral("loymax::Client::setUrl"), QStringLiteral("never sent")}).size(), 1);
    for (const char *url : {"https://till:s3cret@192.0.2.1/loymax", "http://till:s3cret@127.0.0.1/loymax"}) {
        client.setUrl(QString::fromLatin1(url));
        EXPECT_EQ(client.url().userName(), QStringLiteral("till")) << url;
    }
    EXPECT_FALSE(log.text().contains(QStringLiteral("s3cret")));
}

TEST_F(LoymaxClientTest, AnAddressWhereCredentialsMayNotGoIsNamedAtStartUp)
{
    LogCapture log;
    Client client;
    client.setUrl(QStringLiteral("http://192.0.2.1/loymax"));
    const QStringList lines = log.matching({QStringLiteral("loymax::Client::setUrl"), QStringLiteral("192.0.2.1")});
    ASSERT_EQ(lines.size(), 1) << log.text().toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("never sent")));
    client.setUrl(QStringLiteral("https://192.0.2.1/loymax"));
    client.setUrl(QStringLiteral("http://127.0.0.1/loymax"));
    EXPECT_EQ(log.matching({QStringLiteral("loymax::Client::setUrl")}).size(), 1);
}

TEST_F(LoymaxClientTest, TrustsTheSystemStoreAndTheConfiguredCertificates)
{
    Pki pki;
    ASSERT_TRUE(pki.ready);
    const QList<QSslCertificate> system = QSslCertificate::fromPath(pki.pki.certificate(QStringLiteral("foreign")));
    platform::setRootCertificateStore([system] { return system; });
    Client client;
    EXPECT_EQ(client.sslConfiguration().caCertificates(), system);
    EXPECT_EQ(client.sslConfiguration().protocol(), QSsl::TlsV1_2OrLater);
    client.setSslCertificate(QString());
    client.setSslCertificate(m_dir.file(QStringLiteral("missing.pem")));
    client.setSslCertificate(pki.pki.file(QStringLiteral("*.pem"))); // taken literally: no such file
    EXPECT_EQ(client.sslConfiguration().caCertificates().size(), 1);
    client.setSslCertificate(pki.pki.certificate(QStringLiteral("ca")));
    ASSERT_EQ(client.sslConfiguration().caCertificates().size(), 2);

    // The store's authority alone is enough for its servers.
    HttpPeer peer;
    ASSERT_TRUE(peer.useTls(pki.pki.certificate(QStringLiteral("stranger")), pki.pki.key(QStringLiteral("stranger"))));
    peer.answerOthers(HttpAnswer{200, {}, {}, kOk});
    client.setUrl(peer.url());
    Outcomes outcomes(client);
    client.request(confirmRequest());
    ASSERT_TRUE(outcomes.wait());
    EXPECT_EQ(outcomes.list.first().error, SUCCESS) << outcomes.list.first().errorString.toStdString();
}

} // namespace
