// The service-payments client against an HTTPS peer on loopback: headers,
// the exchange log, how replies are classified, TLS and the client
// certificate.

#include "arifmetika/client.h"
#include "servicepeer.h"
#include "support/httpmisbehaviour.h"
#include "support/logcapture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace arifmetika;
using namespace servicepeer;
using testsupport::HttpAnswer;

namespace {

// Gives each test a TLS peer and a client already configured for it. Members are destroyed in
// reverse order, so the client goes before the peer it talks to and before the folder that holds
// its log.
class ClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The system roots are emptied before the client is made, so the only authority it can
        // trust is the one configure() adds.
        useNoSystemRoots();
        peer = startPeer();
        client = std::make_unique<Client>(logs.path());
        configure(*client, *peer);
    }
    // Reads the file anew at each call, so a test sees what has been written up to that moment.
    QString exchangeLog() const { return QString::fromUtf8(testsupport::readAll(client->logPath())); }

    LogCapture log;
    testsupport::ScratchDir logs;
    std::unique_ptr<testsupport::HttpPeer> peer;
    std::unique_ptr<Client> client;
};

TEST_F(ClientTest, HeadersOnTheWire)
{
    peer->answer("GET", "/terminals/17", jsonReply(R"({"id": 17, "city": "Тула"})"));
    // The spy is attached before the request starts, so the result signal cannot slip past it.
    QSignalSpy done(client.get(), &Client::signalGetTerminalInfoFinished);
    ASSERT_TRUE(client->getTerminalInfo());
    // Starting a request only sets it going. The client stays busy until the result signal, and
    // the next check finds it idle.
    EXPECT_TRUE(client->isBusy());
    ASSERT_EQ(waitResult(done), Client::CET_NO_ERROR) << client->errorMessage().toStdString();
    EXPECT_FALSE(client->isBusy());
    EXPECT_EQ(client->terminalInfo().city, QStringLiteral("Тула"));

    ASSERT_EQ(peer->requests.size(), 1);
    const testsupport::HttpRequest &get = peer->requests.at(0);
    EXPECT_EQ(get.header("Host"), "127.0.0.1") << "the port is left out";
    EXPECT_EQ(get.header("Accept"), "*/*");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}/\\d{8}$"))
                    .match(QString::fromLatin1(get.header("User-Agent")))
                    .hasMatch())
        << get.header("User-Agent").toStdString();
    EXPECT_EQ(get.header("Connection").toLower(), "close");
    EXPECT_EQ(get.header("X-AMS-Cashier-Id"), "17");
    // A GET has no body, so neither of the headers describing one may be sent.
    EXPECT_FALSE(get.hasHeader("Content-Type"));
    EXPECT_FALSE(get.hasHeader("Content-Length"));
    // This is the certificate the peer received in the handshake, so it proves that the client
    // really presented the till's.
    EXPECT_EQ(get.clientCertificate.subjectInfo(QSslCertificate::CommonName), QStringList{QStringLiteral("till")});

    peer->answer("POST", "/clientSpaces", jsonReply("{}"));
    QSignalSpy space(client.get(), &Client::signalCreateCustomerSpaceFinished);
    ASSERT_TRUE(client->createCustomerSpace(CustomerAuth{QStringLiteral("Иван"), CustomerAuth::Barcode}));
    ASSERT_EQ(waitResult(space), Client::CET_NO_ERROR);
    const testsupport::HttpRequest &post = peer->requests.at(1);
    EXPECT_EQ(post.body, QByteArray("{ \"barcode\" : \"Иван\" }"));
    EXPECT_EQ(post.header("Content-Type"), "application/json;charset=UTF-8");
    // The four Cyrillic letters take two bytes each, so this body is 22 characters long but 26
    // bytes.
    EXPECT_EQ(post.header("Content-Length").toInt(), post.body.size()) << "bytes of UTF-8, not characters";
}

TEST_F(ClientTest, BothLogRecordsGoldenWithTheCustomerCodeMasked)
{
    // The reply repeats the customer's phone, so the code has to be masked in the incoming record
    // as well as in the outgoing one.
    peer->answer("POST", "/clientSpaces", jsonReply(R"({"phone": "9001234567"})", 200, {{"X-Trace", "t1"}}));
    QSignalSpy space(client.get(), &Client::signalCreateCustomerSpaceFinished);
    ASSERT_TRUE(client->createCustomerSpace(CustomerAuth{QStringLiteral("9001234567"), CustomerAuth::Phone}));
    ASSERT_EQ(waitResult(space), Client::CET_NO_ERROR);

    // Both lengths are those of the real bodies, 26 and 23 bytes. They also fit the masked text,
    // because the mask puts one character for each hidden one. The ten-digit phone keeps its last
    // three.
    EXPECT_EQ(exchangeLog().toStdString(),
              QStringLiteral("<< OUTGOING <<\n"
                             "POST /clientSpaces HTTP/1.1\n"
                             "Host: 127.0.0.1\n"
                             "Accept: */*\n"
                             "Connection: Close\n"
                             "Content-Type: application/json;charset=UTF-8\n"
                             "Content-Length: 26\n"
                             "X-AMS-Cashier-Id: 17\n"
                             "\n"
                             "{ \"phone\" : \"*******567\" }\n"
                             "\n"
                             "<< OUTGOING END <<\n"
                             "\n"
                             ">> INCOMING >>\n"
                             "HTTP/1.1 200: OK\n"
                             "X-Trace: t1\n"
                             "Content-Type: application/json\n"
                             "Content-Length: 23\n"
                             "Connection: close\n"
                             "\n"
                             "{\"phone\": \"*******567\"}\n"
                             "\n"
                             ">> INCOMING END >>\n"
                             "\n")
                  .toStdString());
    // The log holds customer exchanges, so neither the group nor others may read it.
    EXPECT_EQ(QFile(client->logPath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_EQ(QFileInfo(client->logPath()).fileName(), QStringLiteral("arifmetika.log"));

    QSignalSpy templates(client.get(), &Client::signalGetPaymentTemplatesFinished);
    peer->answer("GET", "/paymentTemplatesAndSets", jsonReply(R"({"paymentTemplates": []})"));
    ASSERT_TRUE(client->getPaymentTemplates(CustomerAuth{QStringLiteral("+79001234567"), CustomerAuth::Phone}));
    ASSERT_EQ(waitResult(templates), Client::CET_NO_ERROR);
    // The code has twelve characters with its plus sign, so a third of it, 4567, stays visible
    // behind eight stars.
    EXPECT_TRUE(exchangeLog().contains(QStringLiteral("GET /paymentTemplatesAndSets?phone=********4567 HTTP/1.1\n")))
        << exchangeLog().toStdString();
    EXPECT_FALSE(exchangeLog().contains(QStringLiteral("9001234567")));
    // The wire carries the full code, and only the log is masked. The plus goes out as %2B because
    // a bare plus in a query can be read as a space.
    EXPECT_EQ(peer->requests.last().target, "/paymentTemplatesAndSets?phone=%2B79001234567");
}

// One reply and what the client must make of it. The error text is compared only where the outcome
// is a failure.
struct OutcomeCase
{
    const char *description;
    HttpAnswer answer;
    Client::ErrorType outcome;
    const char *errorText;
};

// The status defaults to 200 because an error code in the header makes the reply a refusal even
// when HTTP reports success.
HttpAnswer withCode(const QByteArray &code, const QByteArray &body, int status = 200)
{
    return jsonReply(body, status, {{"X-AMS-ErrorCode", code}});
}

// A reply with neither a content type nor an error code, so that the status and the body alone
// decide.
HttpAnswer plain(int status, const QByteArray &body = QByteArray())
{
    HttpAnswer a;
    a.status = status;
    a.body = body;
    return a;
}

// The rows fix which sign wins. A 500 is an HTTP error even with a code. Otherwise a code decides,
// at 200, 400 or 404 alike, and the message comes from the body or, if that gives none, from a
// fixed text. Without a code a 403 or 404 is an HTTP error, and a 200 whose body is not usable
// JSON is a server error.
const OutcomeCase kOutcomes[] = {
    {"understood", jsonReply(R"({"id": 5})"), Client::CET_NO_ERROR, ""},
    {"500 with a code is an http error", withCode("clientSpaceNotFound", R"({"errorMessage": "x"})", 500),
     Client::CET_HTTP, "500: Internal Server Error"},
    {"customer space not found", withCode("clientSpaceNotFound", R"({"errorMessage": "Нет пространства"})"),
     Client::CET_CUSTOMER_NOT_FOUND, "Нет пространства"},
    {"identity card not found at 404", withCode("identityCardNotFound", R"({"errorMessage": "Нет карты"})", 404),
     Client::CET_CUSTOMER_NOT_FOUND, "Нет карты"},
    {"see errors in response",
     withCode("seeErrorsInResponse", R"({"errors": [{"errorMessage": "первая"}, {"errorMessage": "вторая"}]})", 400),
     Client::CET_SERVER, "первая\nвторая"},
    {"see errors with an empty list", withCode("seeErrorsInResponse", R"({"errors": []})"), Client::CET_SERVER,
     "Список ошибок в ответе сервера пуст."},
    {"a code with a body that is not json", withCode("limitExceeded", "<html>"), Client::CET_SERVER,
     "Список ошибок в ответе сервера пуст."},
    {"a code with an empty body", withCode("limitExceeded", ""), Client::CET_SERVER,
     "Список ошибок в ответе сервера пуст."},
    {"codes compare case sensitively", withCode("ClientSpaceNotFound", R"({"errorMessage": "m"})"),
     Client::CET_SERVER, "m"},
    {"any other code", withCode("limitExceeded", R"({"errorMessage": "Превышен лимит"})"), Client::CET_SERVER,
     "Превышен лимит"},
    {"404 without a body", plain(404), Client::CET_HTTP, "404: Not Found"},
    {"403 with json but no code", jsonReply(R"({"errorMessage": "x"})", 403), Client::CET_HTTP, "403: Forbidden"},
    {"not json", plain(200, "<html>oops</html>"), Client::CET_SERVER, "Получен некорректный JSON-ответ от сервера."},
    {"json null", jsonReply("null"), Client::CET_SERVER, ""},
    {"empty body", plain(200), Client::CET_SERVER, ""},
};

// ClientTest already brings the gtest base class, so the parameter comes from the bare interface.
// TestWithParam would add a second Test base.
class Outcome : public ClientTest, public ::testing::WithParamInterface<OutcomeCase>
{
};

TEST_P(Outcome, OfTheTerminalRequest)
{
    peer->answer("GET", "/terminals/17", GetParam().answer);
    QSignalSpy done(client.get(), &Client::signalGetTerminalInfoFinished);
    ASSERT_TRUE(client->getTerminalInfo());
    EXPECT_EQ(waitResult(done), GetParam().outcome);
    if (GetParam().outcome != Client::CET_NO_ERROR) {
        EXPECT_EQ(client->errorMessage(), QString::fromUtf8(GetParam().errorText));
    }
    EXPECT_FALSE(client->isBusy());
    // The incoming record must be complete for each outcome in the table, since a refused or
    // unreadable reply is logged too.
    EXPECT_TRUE(exchangeLog().contains(QStringLiteral(">> INCOMING END >>")));
}

INSTANTIATE_TEST_SUITE_P(Cases, Outcome, ::testing::ValuesIn(kOutcomes),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

TEST_F(ClientTest, ABodyCutShortIsAnHttpErrorWithTheTransportsText)
{
    HttpAnswer cut = jsonReply(R"({"id": 17, "city": "Тула"})");
    // The reply breaks off after five bytes, so the status has arrived in order and only the
    // transport can tell that the body is incomplete.
    cut.cutAfter = 5;
    peer->answer("GET", "/terminals/17", cut);
    QSignalSpy done(client.get(), &Client::signalGetTerminalInfoFinished);
    ASSERT_TRUE(client->getTerminalInfo());
    EXPECT_EQ(waitResult(done), Client::CET_HTTP);
    EXPECT_FALSE(client->errorMessage().isEmpty());
    EXPECT_EQ(client->terminalInfo().id, -1) << "nothing of a broken reply is taken";
}

TEST_F(ClientTest, ATimeOutWritesOnlyTheOutgoingRecord)
{
    // Replaces the 20 second deadline from configure(), because this test has to wait the time-out
    // through.
    client->setTimeout(300);
    HttpAnswer silent;
    silent.silent = true;
    peer->answer("GET", "/terminals/17", silent);
    QSignalSpy done(client.get(), &Client::signalGetTerminalInfoFinished);
    ASSERT_TRUE(client->getTerminalInfo());
    EXPECT_EQ(waitResult(done), Client::CET_TIMEOUT);
    EXPECT_EQ(client->errorMessage(), QStringLiteral("Превышено время подключения."));
    EXPECT_FALSE(client->isBusy());
    EXPECT_TRUE(exchangeLog().contains(QStringLiteral("<< OUTGOING END <<")));
    EXPECT_FALSE(exchangeLog().contains(QStringLiteral(">> INCOMING >>")));
    // waitResult() has already taken the first signal out of the spy. The pause gives a late
    // second one the chance to arrive, so the count expected afterwards is zero.
    testsupport::idleFor(100);
    EXPECT_EQ(done.size(), 0) << "one result per request";
}

// The answer is a function and not a value, so the reply is built when the test runs and can be
// built afresh for its second request. Lambdas without captures convert to this pointer type.
struct BoundCase
{
    const char *description;
    HttpAnswer (*answer)();
    Client::ErrorType outcome;
};

namespace bad = testsupport::misbehaving;

// The first row exceeds the bound by a single byte. The dripping row keeps data arriving and still
// has to time out, so progress must not restart the deadline.
const BoundCase kBounds[] = {
    {"an answer over the bound", [] { return bad::huge(Client::kMaxReplyBytes + 1); }, Client::CET_HTTP},
    {"an endless answer", [] { return bad::huge(-1); }, Client::CET_HTTP},
    {"an answer dripping a byte at a time", [] { return bad::drip(R"({"id": 17, "city": "Тула"})", 60); },
     Client::CET_TIMEOUT},
    {"half an answer, then silence", [] { return bad::cutThenSilent(R"({"id": 17, "city": "Тула"})", 9); },
     Client::CET_TIMEOUT},
    // Not followed: no answer of the service's.
    {"a redirect", [] { return bad::redirect("https://127.0.0.1:1/terminals/17"); }, Client::CET_SERVER},
    {"an empty body", [] { return bad::emptyBody(); }, Client::CET_SERVER},
};

class Bound : public ClientTest, public ::testing::WithParamInterface<BoundCase>
{
};

// Whatever the peer does, a request ends within its one time-out, having
// taken at most the bound, and tells nothing of the payment it was about.
TEST_P(Bound, EndsARequestWithinItsTimeOut)
{
    // The deadline is one second. The check below allows three, which leaves room for a slow
    // machine, and the wait of fifteen seconds lets a request that overruns fail on its outcome.
    client->setTimeout(1000);
    peer->answer("GET", "/terminals/17", GetParam().answer());
    QSignalSpy done(client.get(), &Client::signalGetTerminalInfoFinished);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(client->getTerminalInfo());
    EXPECT_EQ(waitResult(done, 15000), GetParam().outcome) << client->errorMessage().toStdString();
    EXPECT_LT(clock.elapsed(), 3000);
    // The terminal's id is still -1, so nothing from a bad reply has been stored.
    EXPECT_EQ(client->terminalInfo().id, -1);
    EXPECT_LT(QFileInfo(client->logPath()).size(), 16 * 1024) << "the exchange log takes no more than a prefix";

    // The same misbehaviour again, now on a payment commit, where it matters that the client does
    // not claim to know the payment's fate.
    peer->answer("POST", "/committedPayments", GetParam().answer());
    QSignalSpy committed(client.get(), &Client::signalCommitPaymentFinished);
    ASSERT_TRUE(client->commitPayment(900));
    // The operation ends without an error although no usable answer came. A caller therefore has
    // to look at paymentAnswer() as well to learn whether the payment was answered.
    EXPECT_EQ(waitResult(committed, 15000), Client::CET_NO_ERROR);
    EXPECT_EQ(client->paymentAnswer(), Client::NotAnswered);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bound, ::testing::ValuesIn(kBounds),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

TEST_F(ClientTest, TheLogTakesAPrefixOfALongAnswer)
{
    // 100 KiB is far more than the log may take but is still accepted as an answer, so the two
    // limits are seen to be separate.
    const QByteArray city(100 * 1024, 'z');
    peer->answer("GET", "/terminals/17", jsonReply(R"({"id": 17, "city": ")" + city + R"("})"));
    QSignalSpy done(client.get(), &Client::signalGetTerminalInfoFinished);
    ASSERT_TRUE(client->getTerminalInfo());
    ASSERT_EQ(waitResult(done), Client::CET_NO_ERROR);
    EXPECT_EQ(client->terminalInfo().city.size(), city.size()) << "the answer itself is taken whole";
    const QString written = exchangeLog();
    // The limit covers both records with their headers, at 5120 characters, while the city alone
    // has 102400.
    EXPECT_LT(written.size(), 4096 + 1024);
    // A shortened record says so, with a note that ends in these words.
    EXPECT_TRUE(written.contains(QStringLiteral(" bytes]")));
}

TEST_F(ClientTest, ARequestWhileBusyIsRefusedAndCancelEndsThePendingOne)
{
    HttpAnswer silent;
    silent.silent = true;
    // Holds back the answer for whatever path is asked, so both the first request and the later
    // digest request stay pending.
    peer->answerOthers(silent);
    QSignalSpy info(client.get(), &Client::signalGetTerminalInfoFinished);
    QSignalSpy digest(client.get(), &Client::signalGetProvidersDigestFinished);
    ASSERT_TRUE(client->getTerminalInfo());
    // A second request is turned away at once with false and a log line. It is not queued, which
    // the empty digest spy confirms further down.
    EXPECT_FALSE(client->getProvidersDigest());
    EXPECT_EQ(log.matching({QStringLiteral("client is busy")}).size(), 1);
    // Waits until the peer has the request, so the cancel hits one that is under way and not one
    // still connecting.
    ASSERT_TRUE(testsupport::waitFor([&] { return !peer->requests.isEmpty(); }, 5000));
    client->cancel();
    // Cancelling still delivers the result signal, reported as a network error, so whoever waits
    // for the operation is released.
    EXPECT_EQ(waitResult(info), Client::CET_NETWORK);
    // The message ends with Qt's numeric network error in brackets, which identifies the cause
    // whatever the wording before it.
    EXPECT_TRUE(client->errorMessage().endsWith(QStringLiteral(" (%1)").arg(int(QNetworkReply::OperationCanceledError))))
        << client->errorMessage().toStdString();
    testsupport::idleFor(50);
    EXPECT_EQ(digest.size(), 0);
    EXPECT_TRUE(client->getProvidersDigest()) << "idle again";
    client->cancel();
}

TEST_F(ClientTest, DestroyedWhileBusyItAbortsWithoutASignal)
{
    HttpAnswer silent;
    silent.silent = true;
    peer->answerOthers(silent);
    // The counter is a local of the test, so it can still be read after the client is gone.
    int results = 0;
    QObject::connect(client.get(), &Client::signalGetTerminalInfoFinished, [&results] { ++results; });
    ASSERT_TRUE(client->getTerminalInfo());
    // The client must be destroyed with a request in flight, so the test first makes sure that the
    // peer has received it.
    ASSERT_TRUE(testsupport::waitFor([&] { return !peer->requests.isEmpty(); }, 5000));
    client.reset();
    // Lets the event loop run on, so that a signal left over from the aborted request would be
    // counted.
    testsupport::idleFor(100);
    EXPECT_EQ(results, 0);
}

TEST_F(ClientTest, AServerListSetsTheLastHostWithAPort)
{
    // Commas, semicolons and spaces all separate entries. The empty entry between the two
    // semicolons and "noport", which has no port, are dropped, and three remain.
    const auto servers = Client::parseServers(QStringLiteral("alpha:1, beta:443;;pay-gw:8443 noport"));
    ASSERT_EQ(servers.size(), 3);
    EXPECT_EQ(servers.at(1), qMakePair(QStringLiteral("beta"), 443));
    EXPECT_EQ(servers.at(2), qMakePair(QStringLiteral("pay-gw"), 8443)) << "a host may hold a hyphen";
    EXPECT_TRUE(Client::parseServers(QStringLiteral("alpha beta")).isEmpty());
    Client fresh(logs.path());
    // Each call replaces the server set before it, so the last entry of the list is the one in
    // use.
    for (const auto &s : servers)
        fresh.setServer(s.first, s.second);
    EXPECT_EQ(fresh.baseUrl(), QUrl(QStringLiteral("https://pay-gw:8443")));
}

TEST_F(ClientTest, WithoutAServerEveryRequestFailsAsNetwork)
{
    Client unset(logs.path());
    QSignalSpy done(&unset, &Client::signalGetTerminalInfoFinished);
    // The request is accepted even without a server, and the failure comes through the signal like
    // any other, so callers need no separate path for it.
    ASSERT_TRUE(unset.getTerminalInfo());
    EXPECT_EQ(waitResult(done), Client::CET_NETWORK);
}

// One client per case: a network access manager keeps a host's first TLS
// settings.
struct TlsCase
{
    const char *description;
    const char *server;
    const char *certificate; // empty: none shown
    Client::ErrorType outcome;
};

// The "unknownca" certificate names the right address but is signed by an authority the client was
// not given. The "otherhost" one has the right authority but names pay.example, while the client
// connects to 127.0.0.1. Each row thus breaks a single condition.
const TlsCase kTlsCases[] = {
    {"trusted server and certificate", "server", "till", Client::CET_NO_ERROR},
    {"legacy pkcs12 file", "server", "legacy", Client::CET_NO_ERROR},
    {"server of an unknown ca", "unknownca", "till", Client::CET_NETWORK},
    {"server certificate of another host", "otherhost", "till", Client::CET_NETWORK},
    {"no client certificate", "server", "", Client::CET_NETWORK},
};

class Tls : public ::testing::TestWithParam<TlsCase>
{
};

TEST_P(Tls, Request)
{
    // This test sets up its own client and does not use configure(), because that helper installs
    // a client certificate and one row needs none.
    useNoSystemRoots();
    testsupport::ScratchDir logs;
    auto peer = startPeer(GetParam().server);
    peer->answer("GET", "/terminals/17", jsonReply(R"({"id": 17})"));
    Client client(logs.path());
    client.setServer(QStringLiteral("127.0.0.1"), peer->port());
    client.addCaCertificates(pki().certificate(QStringLiteral("ca")));
    if (*GetParam().certificate) {
        ASSERT_TRUE(client.setClientCertificate(p12(GetParam().certificate), kPassword))
            << client.errorMessage().toStdString();
    }
    client.setTimeout(5000);
    client.setTerminalId(17);
    QSignalSpy done(&client, &Client::signalGetTerminalInfoFinished);
    ASSERT_TRUE(client.getTerminalInfo());
    EXPECT_EQ(waitResult(done), GetParam().outcome) << client.errorMessage().toStdString();
    if (GetParam().outcome == Client::CET_NETWORK) {
        // A failed handshake ends the exchange before any HTTP, so the peer must have seen no
        // request.
        EXPECT_TRUE(peer->requests.isEmpty());
        // The bracket belongs to the error number that network failures carry in their message.
        EXPECT_TRUE(client.errorMessage().contains(QLatin1Char('('))) << client.errorMessage().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Tls, ::testing::ValuesIn(kTlsCases),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

struct CertificateCase
{
    const char *description;
    QString path;
    QString password;
    bool ok;
    const char *errorText;
};

TEST(ClientCertificate, Pkcs12Files)
{
    useNoSystemRoots();
    testsupport::ScratchDir logs;
    // The table is local to the test because its paths come from pki(), which makes the
    // certificates on first use and reports a failure through a gtest expectation.
    const CertificateCase cases[] = {
        {"rsa file", p12("till"), kPassword, true, ""},
        {"legacy file", p12("legacy"), kPassword, true, ""},
        {"empty pass phrase", p12("open"), QString(), true, ""},
        {"wrong pass phrase", p12("till"), QStringLiteral("wrong"), false, "Error parsing PKCS#12 file"},
        {"ec key", p12("ec"), kPassword, false, "Error extracting private key from PKCS#12 file"},
        {"no certificate", p12("nocerts"), kPassword, false, "Error extracting certificate from PKCS#12 file"},
        {"pem file", pki().certificate(QStringLiteral("till")), kPassword, false, "Error reading PKCS#12 file"},
        {"missing file", logs.file(QStringLiteral("none.p12")), kPassword, false,
         "Error reading PKCS#12 file to BIO"},
    };
    for (const CertificateCase &c : cases) {
        Client client(logs.path());
        // Counted before the file is loaded, so the later comparison shows what the file itself
        // added.
        const int before = client.tlsConfiguration().caCertificates().size();
        EXPECT_EQ(client.setClientCertificate(c.path, c.password), c.ok) << c.description;
        if (!c.ok) {
            EXPECT_EQ(client.errorMessage(), QString::fromUtf8(c.errorText)) << c.description;
        }
        if (c.ok) {
            EXPECT_FALSE(client.tlsConfiguration().localCertificate().isNull()) << c.description;
            EXPECT_FALSE(client.tlsConfiguration().privateKey().isNull()) << c.description;
            // The three files that load were each made with the CA inside, which accounts for the
            // one extra certificate.
            EXPECT_EQ(client.tlsConfiguration().caCertificates().size(), before + 1) << "the file's chain is trusted";
        }
    }
}

TEST(ClientCertificate, ThePassPhraseIsNeverLogged)
{
    useNoSystemRoots();
    LogCapture log;
    testsupport::ScratchDir logs;
    Client client(logs.path());
    // The wrong phrase goes first because the failing path writes an error and could take the
    // phrase along. The right one then covers the path that succeeds.
    client.setClientCertificate(p12("till"), QStringLiteral("wrong-phrase"));
    client.setClientCertificate(p12("till"), kPassword);
    EXPECT_FALSE(log.text().contains(QStringLiteral("wrong-phrase")));
    EXPECT_FALSE(log.text().contains(kPassword));
    // The exchange log is a file of its own, apart from the captured program log, so it is
    // searched separately.
    EXPECT_FALSE(QString::fromUtf8(testsupport::readAll(client.logPath())).contains(kPassword));
}

TEST(ClientCertificate, TheCompiledInAuthorityAddsNoTrustUntilItIsFilledIn)
{
    useNoSystemRoots();
    testsupport::ScratchDir logs;
    Client client(logs.path());
    // The resource has to exist, so that the empty list below comes from its content and not from
    // a wrong path.
    ASSERT_TRUE(QFileInfo::exists(Client::serviceCaResource()));
    client.addCaCertificates(Client::serviceCaResource());
    // With the system roots emptied the list starts out empty, so a single certificate read from
    // the resource would show here.
    EXPECT_TRUE(client.tlsConfiguration().caCertificates().isEmpty());
}

TEST(ClientLog, APreviousRunsLogIsMovedAside)
{
    useNoSystemRoots();
    testsupport::ScratchDir logs;
    // The earlier log has to be there before the client is constructed, since it is the
    // constructor that moves it.
    ASSERT_TRUE(testsupport::writeAll(logs.file(QStringLiteral("arifmetika.log")), "old run"));
    Client client(logs.path());
    // The old file has left its name, and no new one takes its place until something is logged.
    // The old run is kept under a longer name that the pattern below finds.
    EXPECT_FALSE(QFileInfo::exists(client.logPath()));
    EXPECT_EQ(QDir(logs.path()).entryList({QStringLiteral("arifmetika_*.log")}).size(), 1);
}

} // namespace
