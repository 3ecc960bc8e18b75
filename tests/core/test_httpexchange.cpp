// The one HTTP(S) exchange of the web-service clients against peers on
// loopback that answer well, badly or not at all: one outcome each, within
// the deadline and the cap; TLS with the trusted roots, the host name and
// the client's certificate checked, and no protocol below TLS 1.2.

#include "core/httpexchange.h"

#include "platform/rootcertificates.h"

#include "support/compressionbomb.h"
#include "support/httpmisbehaviour.h"
#include "support/httppeer.h"
#include "support/testpki.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

using testsupport::HttpAnswer;
using testsupport::HttpPeer;
namespace bad = testsupport::misbehaving;

namespace {

// Each exchange here is built with this cap. It is large enough that the compressed bomb below
// fits under it, and small enough to exceed quickly.
constexpr qint64 kCap = 256 * 1024;
// Kept short because the silent peers use it up in full, and the table of peers idles for it once
// more per case.
constexpr int kDeadlineMs = 700;
// However a peer behaves, this is past any exchange's end.
constexpr int kGraceMs = 3000;

// Every finished an exchange gives, with its result as it was then.
struct Ends
{
    // The result is taken inside the signal, since the reply is released soon afterwards; the
    // QPointer then shows when that has happened. The slot captures this, so an Ends must stay in
    // place while its exchange can still finish.
    explicit Ends(HttpExchange &http)
    {
        QObject::connect(&http, &HttpExchange::finished, [this, &http](QNetworkReply *reply) {
            results.append(http.result(reply));
            replies.append(reply);
        });
    }
    // Returns at the first result. That there is no second one has to be checked separately, after
    // some idling.
    bool wait(int ms = kDeadlineMs + kGraceMs) const
    {
        return testsupport::waitFor([this] { return !results.isEmpty(); }, ms);
    }
    QList<HttpExchange::Result> results;
    QList<QPointer<QNetworkReply>> replies;
};

QNetworkReply *get(HttpExchange &http, const QString &url)
{
    return http.send(QNetworkRequest(QUrl(url)), QNetworkAccessManager::GetOperation);
}

// Only what a test puts in place is trusted.
class HttpExchangeTest : public ::testing::Test
{
protected:
    // With an empty store the roots installed on the machine cannot make a TLS case pass by
    // accident.
    void SetUp() override { platform::setRootCertificateStore([] { return QList<QSslCertificate>(); }); }
    // Takes the test's store out again, so that it does not reach later tests in the same process.
    void TearDown() override { platform::setRootCertificateStore({}); }
};

struct PeerCase
{
    const char *name;
    HttpAnswer answer; // over HttpPeer; unused where the port is closed
    bool closed;
    HttpExchange::Outcome outcome;
    int status;
    // Not compared exactly for TooLarge and drip, where the amount that has arrived depends on
    // timing.
    QByteArray body; // what the result holds of the body
};

TEST_F(HttpExchangeTest, EveryPeerBehaviourEndsInOneOutcomeWithinTheDeadline)
{
    const QByteArray text = "{\"answer\": \"a whole one, forty bytes\"}";
    // The last figure ends the body after 5 bytes, so the result must hold text.left(5) beside the
    // transport error.
    HttpAnswer dropped{200, {}, {}, text, 5};
    HttpAnswer silent;
    silent.silent = true;
    // The cap is inclusive: kCap bytes are Answered, one more is TooLarge. A status of 0 means
    // that no status line came. The drip and cut cases show 200 with TimedOut, because their
    // headers arrived before the deadline did.
    const PeerCase cases[] = {
        {"answered", HttpAnswer{200, {}, {}, text}, false, HttpExchange::Answered, 200, text},
        {"empty body", bad::emptyBody(), false, HttpExchange::Answered, 200, {}},
        {"exactly the cap", bad::huge(kCap), false, HttpExchange::Answered, 200, QByteArray(kCap, 'x')},
        {"redirect", bad::redirect("http://127.0.0.1:9/elsewhere"), false, HttpExchange::Redirected, 302, {}},
        {"server error", HttpAnswer{500, {}, {}, text}, false, HttpExchange::HttpError, 500, text},
        {"dropped inside the body", dropped, false, HttpExchange::TransportError, 200, text.left(5)},
        {"connection refused", HttpAnswer{}, true, HttpExchange::TransportError, 0, {}},
        {"silent", silent, false, HttpExchange::TimedOut, 0, {}},
        {"drip", bad::drip(text, 60), false, HttpExchange::TimedOut, 200, {}},
        {"cut, then silent", bad::cutThenSilent(text, 7), false, HttpExchange::TimedOut, 200, text.left(7)},
        {"announced over the cap", bad::huge(kCap + 1), false, HttpExchange::TooLarge, 200, {}},
        {"endless", bad::huge(-1), false, HttpExchange::TooLarge, 200, {}},
    };
    // Lives outside the loop so that the port goes on refusing while the cases run.
    const testsupport::RefusingPort refusing;
    for (const PeerCase &c : cases) {
        // Peer and exchange are new for each case, so requests and results cannot carry over from
        // the one before.
        HttpPeer peer;
        peer.answerOthers(c.answer);
        HttpExchange http(kCap);
        http.setTimeout(kDeadlineMs);
        Ends ends(http);
        QElapsedTimer clock;
        clock.start();
        get(http, c.closed ? QStringLiteral("http://127.0.0.1:%1/").arg(refusing.port()) : peer.url());
        // An ASSERT leaves the whole test, so the cases after a silent failure are not run; the
        // EXPECT lines below let the table go on.
        ASSERT_TRUE(ends.wait()) << c.name;
        EXPECT_LT(clock.elapsed(), kDeadlineMs + kGraceMs) << c.name;
        // Nothing more comes of it, the deadline passing included.
        testsupport::idleFor(kDeadlineMs + 100);
        ASSERT_EQ(ends.results.size(), 1) << c.name;
        const HttpExchange::Result &r = ends.results.first();
        EXPECT_EQ(r.outcome, c.outcome) << c.name << ": " << r.errorString.toStdString();
        EXPECT_EQ(r.status, c.status) << c.name;
        if (c.outcome == HttpExchange::TooLarge) {
            // received has to show that the cap was passed, while the body kept in memory may not
            // exceed it.
            EXPECT_GT(r.received, kCap) << c.name;
            EXPECT_LE(r.body.size(), kCap) << c.name;
        } else if (QByteArray(c.name) == "drip") {
            // How far a dripped body gets by the deadline varies, so any beginning of the text
            // will do as long as it is not the whole.
            EXPECT_TRUE(text.startsWith(r.body)) << c.name << ": what came, no more";
            EXPECT_LT(r.body.size(), text.size()) << c.name;
        } else {
            EXPECT_EQ(r.body, c.body) << c.name;
        }
        // Compared as two booleans, this holds in both directions: an error comes with a text, and
        // no error comes without one.
        EXPECT_EQ(r.errorString.isEmpty(), r.error == QNetworkReply::NoError) << c.name;
        // The reply may be deleted only on a later turn of the event loop, hence the wait instead
        // of a direct check.
        EXPECT_TRUE(testsupport::waitFor([&] { return ends.replies.first().isNull(); }, kGraceMs))
            << c.name << ": the reply is released";
        // Zero is allowed as well, because in the refused case the request goes to another port
        // and this peer hears nothing.
        EXPECT_LE(peer.requests.size(), 1) << c.name << ": nothing is followed or repeated";
    }
}

TEST_F(HttpExchangeTest, TheAnswerComesWithItsStatusAndHeadersInOrder)
{
    HttpPeer peer;
    peer.answerOthers(HttpAnswer{404, "Nowhere", {{"X-Code", "gone"}, {"X-Trace", "t1"}}, "{}"});
    HttpExchange http(kCap);
    Ends ends(http);
    QNetworkRequest request(QUrl(peer.url(QStringLiteral("/path?q=1"))));
    request.setRawHeader("X-Till", "7");
    // PATCH has no operation of its own in this call, so it goes out as a custom one with the verb
    // passed after the body.
    http.send(request, QNetworkAccessManager::CustomOperation, "body", "PATCH");
    ASSERT_TRUE(ends.wait());
    const HttpExchange::Result &r = ends.results.first();
    EXPECT_EQ(r.outcome, HttpExchange::HttpError);
    EXPECT_EQ(r.reason, QStringLiteral("Nowhere"));
    // Sent as X-Code and asked for as x-code: the lookup does not depend on case.
    EXPECT_EQ(r.header("x-code"), "gone");
    // At least two, as further headers may follow those the test gave.
    ASSERT_GE(r.headers.size(), 2);
    EXPECT_EQ(r.headers.at(0).first, "X-Code");
    EXPECT_EQ(r.headers.at(1).first, "X-Trace");
    ASSERT_EQ(peer.requests.size(), 1);
    EXPECT_EQ(peer.requests.first().method, "PATCH");
    EXPECT_EQ(peer.requests.first().target, "/path?q=1");
    EXPECT_EQ(peer.requests.first().header("X-Till"), "7");
    EXPECT_EQ(peer.requests.first().body, "body");
}

// An exchange can be ended early in three ways, and they differ in what the caller hears. abort()
// gives one Aborted result before it returns, while drop() and renewNetwork() end their exchanges
// silently. One silent peer serves all three, so that no answer can get in between.
TEST_F(HttpExchangeTest, AnAbortEndsWithinTheCallADropAndARenewalWithoutAWord)
{
    HttpPeer peer;
    HttpAnswer silent;
    silent.silent = true;
    peer.answerOthers(silent);
    HttpExchange http(kCap);
    http.setTimeout(kDeadlineMs);
    Ends ends(http);

    QNetworkReply *aborted = get(http, peer.url());
    // Waits until the peer has the request, so the abort meets an exchange that is really under
    // way.
    ASSERT_TRUE(testsupport::waitFor([&] { return peer.requests.size() == 1; }, kGraceMs));
    http.abort(aborted);
    // No event loop has run since the abort, so the result must have come from within the call.
    ASSERT_EQ(ends.results.size(), 1);
    EXPECT_EQ(ends.results.first().outcome, HttpExchange::Aborted);
    EXPECT_EQ(ends.results.first().error, QNetworkReply::OperationCanceledError);
    http.abort(aborted); // ended: nothing more

    QNetworkReply *dropped = get(http, peer.url());
    get(http, peer.url());
    // Three requests: the aborted one and the two just sent, of which one is dropped and the other
    // goes down with the renewal.
    ASSERT_TRUE(testsupport::waitFor([&] { return peer.requests.size() == 3; }, kGraceMs));
    http.drop(dropped);
    http.renewNetwork();
    // Longer than the deadline, so a timer left running for either exchange would have reported by
    // now.
    testsupport::idleFor(kDeadlineMs + 200);
    EXPECT_EQ(ends.results.size(), 1) << "neither the deadline nor the network says more";

    // The new network object serves as the old one did.
    peer.answerOthers(HttpAnswer{200, {}, {}, "ok"});
    get(http, peer.url());
    // The second result belongs to this request; the first is still the Aborted one.
    ASSERT_TRUE(testsupport::waitFor([&] { return ends.results.size() == 2; }, kGraceMs));
    EXPECT_EQ(ends.results.last().outcome, HttpExchange::Answered);
}

TEST_F(HttpExchangeTest, ADeadlineOfZeroEndsTheExchangeAtTheNextTurn)
{
    HttpPeer peer;
    peer.answerOthers(HttpAnswer{200, {}, {}, "late", -1, 300});
    HttpExchange http(kCap);
    // A negative figure is taken as 0, not refused.
    http.setTimeout(-5);
    EXPECT_EQ(http.timeout(), 0);
    Ends ends(http);
    get(http, peer.url());
    // The caller must have its reply pointer in hand before finished can arrive, even when the
    // deadline is already over.
    EXPECT_TRUE(ends.results.isEmpty()) << "not within the call";
    ASSERT_TRUE(ends.wait(kGraceMs));
    // Outlasts the peer's delayed answer, which must not produce a second result.
    testsupport::idleFor(500);
    ASSERT_EQ(ends.results.size(), 1);
    EXPECT_EQ(ends.results.first().outcome, HttpExchange::TimedOut);
}

// A deadline set while an exchange runs counts from then: a silent peer's
// request is given up at the new figure, not the one it was sent with.
TEST_F(HttpExchangeTest, ADeadlineSetWhileAnExchangeRunsCountsFromThen)
{
    HttpPeer peer;
    HttpAnswer silent;
    silent.silent = true;
    peer.answerOthers(silent);
    HttpExchange http(kCap);
    // A minute is far beyond what the test waits, so only the new deadline can end the exchange in
    // time.
    http.setTimeout(60000);
    Ends ends(http);
    get(http, peer.url());
    // The exchange is known to be running before the deadline is changed; otherwise the request
    // might simply start out with the new one.
    ASSERT_TRUE(testsupport::waitFor([&] { return !peer.requests.isEmpty(); }, kGraceMs));
    QElapsedTimer clock;
    clock.start();
    http.setTimeout(kDeadlineMs);
    ASSERT_TRUE(ends.wait(kDeadlineMs + kGraceMs));
    // Qt's coarse timers may fire up to 5 percent early, which is 35 ms of 700; the margin of 50
    // covers that.
    EXPECT_GE(clock.elapsed(), kDeadlineMs - 50);
    EXPECT_EQ(ends.results.first().outcome, HttpExchange::TimedOut);
}

// The test authority and the certificates a peer may show.
struct Pki
{
    // The order matters, as each authority has to exist before it signs, and the chain stops at
    // the first failure with ready left false. The certificates differ in one point each: foreign
    // has the right address but an unknown signer, otherhost the right signer but another name,
    // and self signs itself.
    Pki()
    {
        ready = pki.makeCa(QStringLiteral("ca")) && pki.makeCa(QStringLiteral("stranger"))
            && pki.makeServer(QStringLiteral("local"), QStringLiteral("ca"), QStringLiteral("IP:127.0.0.1"))
            && pki.makeServer(QStringLiteral("otherhost"), QStringLiteral("ca"), QStringLiteral("DNS:otherhost"))
            && pki.makeServer(QStringLiteral("foreign"), QStringLiteral("stranger"), QStringLiteral("IP:127.0.0.1"))
            && pki.makeSelfSigned(QStringLiteral("self"), QStringLiteral("IP:127.0.0.1"))
            && pki.makeClient(QStringLiteral("till"), QStringLiteral("ca"));
    }
    QList<QSslCertificate> certificates(const char *name) const
    {
        return QSslCertificate::fromPath(pki.certificate(QLatin1String(name)));
    }
    testsupport::TestPki pki;
    // Constructors cannot use ASSERT, so tests have to check this before they use a certificate.
    bool ready = false;
};

// One combination of what the peer shows, whom the client trusts and whether the peer wants a
// certificate in return. The strings name entries made by Pki.
struct TlsCase
{
    const char *name;
    const char *server;
    const char *store;   // the system's store: that authority, or none
    const char *added;   // an authority the client adds, or none
    bool demandsClient;  // the peer wants the till's certificate
    bool showsClient;    // the till has one
    bool answered;
};

// Runs each combination as a full exchange over loopback. The accepted ones must deliver the body
// and show the peer the right client certificate; the others must fail before any HTTP request
// gets through.
TEST_F(HttpExchangeTest, TlsTrustsTheStoreAndTheAddedAuthoritiesChecksTheHostAndShowsTheClientCertificate)
{
    Pki pki;
    ASSERT_TRUE(pki.ready);
    const TlsCase cases[] = {
        {"authority in the system's store", "local", "ca", nullptr, false, false, true},
        {"authority added by the client", "local", nullptr, "ca", false, false, true},
        {"no authority known", "local", nullptr, nullptr, false, false, false},
        {"a foreign authority", "foreign", "ca", nullptr, false, false, false},
        {"self-signed", "self", "ca", nullptr, false, false, false},
        {"certificate of another host", "otherhost", "ca", nullptr, false, false, false},
        {"client certificate shown", "local", "ca", nullptr, true, true, true},
        {"client certificate missing", "local", "ca", nullptr, true, false, false},
    };
    for (const TlsCase &c : cases) {
        const QList<QSslCertificate> store = c.store ? pki.certificates(c.store) : QList<QSslCertificate>();
        // The list is captured by value, because the store is asked later, during the exchange.
        platform::setRootCertificateStore([store] { return store; });
        HttpPeer peer;
        // When a client certificate is demanded, the peer gets the authority to check it against;
        // otherwise that path is empty.
        ASSERT_TRUE(peer.useTls(pki.pki.certificate(QLatin1String(c.server)), pki.pki.key(QLatin1String(c.server)),
                                c.demandsClient ? pki.pki.certificate(QStringLiteral("ca")) : QString(),
                                c.demandsClient));
        peer.answerOthers(HttpAnswer{200, {}, {}, "ok"});
        HttpExchange http(kCap);
        // Longer than kDeadlineMs to leave room for the handshakes. The wait of 8000 below is
        // longer still, so a stuck handshake ends as TimedOut and is reported as a wrong outcome.
        http.setTimeout(5000);
        if (c.added)
            EXPECT_EQ(http.addCaCertificates(pki.pki.certificate(QLatin1String(c.added))), 1);
        if (c.showsClient) {
            QFile key(pki.pki.key(QStringLiteral("till")));
            ASSERT_TRUE(key.open(QIODevice::ReadOnly));
            http.setLocalCertificate(pki.certificates("till").value(0));
            // QSslKey has to be told the algorithm; the till's key is an elliptic curve one.
            http.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
        }
        Ends ends(http);
        int tlsErrors = 0;
        QObject::connect(&http, &HttpExchange::sslErrors, [&tlsErrors] { ++tlsErrors; });
        get(http, peer.url());
        ASSERT_TRUE(ends.wait(8000)) << c.name;
        const HttpExchange::Result &r = ends.results.first();
        if (c.answered) {
            EXPECT_EQ(r.outcome, HttpExchange::Answered) << c.name << ": " << r.errorString.toStdString();
            EXPECT_EQ(r.body, "ok") << c.name;
            ASSERT_EQ(peer.requests.size(), 1) << c.name;
            // The peer sees a certificate exactly when the till has one to show.
            EXPECT_EQ(peer.requests.first().clientCertificate.isNull(), !c.showsClient) << c.name;
        } else {
            if (c.demandsClient) {
                // The peer refuses the till; under TLS 1.3 it says so once
                // the till's side of the handshake is done.
                EXPECT_TRUE(r.outcome == HttpExchange::TlsError || r.outcome == HttpExchange::TransportError)
                    << c.name << ": " << r.outcome;
            } else {
                EXPECT_EQ(r.outcome, HttpExchange::TlsError) << c.name << ": " << r.errorString.toStdString();
                EXPECT_GT(tlsErrors, 0) << c.name << ": the errors are told";
            }
            EXPECT_EQ(r.status, 0) << c.name;
            // A request may carry confidential data, so it must not go out before the peer has
            // been accepted.
            EXPECT_TRUE(peer.requests.isEmpty()) << c.name << ": nothing reached the peer";
        }
    }
}

// A peer that speaks TLS 1.1 at most: openssl's own server, with the
// security level that still allows it and a key exchange without the
// signatures OpenSSL's clients refuse by themselves.
class OldTlsPeer
{
public:
    // Starts the server and waits until it has named its port. If openssl cannot be started or no
    // port shows up within ten seconds, ready() stays false and port() is not to be used.
    OldTlsPeer(const QString &certificate, const QString &key)
    {
        // With both channels merged, the ACCEPT line is found whichever one it is printed to.
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        // Port 0: the server takes a free one and names it in its ACCEPT line.
        m_server.start(QStringLiteral("openssl"),
                       {QStringLiteral("s_server"), QStringLiteral("-accept"), QStringLiteral("127.0.0.1:0"),
                        QStringLiteral("-tls1_1"),
                        QStringLiteral("-cipher"), QStringLiteral("AES128-SHA:@SECLEVEL=0"), QStringLiteral("-cert"),
                        certificate, QStringLiteral("-key"), key, QStringLiteral("-www")});
        m_ready = m_server.waitForStarted(5000) && testsupport::waitFor([this] {
            // Output arrives in pieces, so it is gathered and searched again from the start on
            // every try.
            m_output.append(m_server.readAll());
            const int at = m_output.indexOf("ACCEPT 127.0.0.1:");
            // The line has to be complete: a piece ending in the middle of 40123 could otherwise
            // be read as port 401.
            const int end = at < 0 ? -1 : m_output.indexOf('\n', at);
            if (end < 0)
                return false;
            m_port = m_output.mid(at + 17, end - at - 17).trimmed().toUShort();
            return true;
        }, 10000) && m_port != 0;
    }
    ~OldTlsPeer()
    {
        // The server runs until it is killed, and the wait keeps QProcess from being destroyed
        // with its child still running.
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    bool ready() const { return m_ready; }
    quint16 port() const { return m_port; }
    // The protocol openssl's client agrees on with its own defaults.
    QByteArray protocolOfADefaultClient() const
    {
        QProcess client;
        client.setProcessChannelMode(QProcess::MergedChannels);
        client.start(QStringLiteral("openssl"),
                     {QStringLiteral("s_client"), QStringLiteral("-connect"),
                      QStringLiteral("127.0.0.1:%1").arg(m_port)});
        // End of input makes the client quit once it has connected, instead of waiting for
        // something to send.
        client.closeWriteChannel();
        if (!client.waitForFinished(10000))
            client.kill();
        const QByteArray out = client.readAll();
        const int at = out.indexOf("Protocol  : ");
        // The label is 12 characters long and the rest of its line is the answer, such as TLSv1.1.
        // Without that line the result is empty.
        return at < 0 ? QByteArray() : out.mid(at + 12, out.indexOf('\n', at) - at - 12).trimmed();
    }

private:
    QProcess m_server;
    QByteArray m_output;
    quint16 m_port = 0;
    bool m_ready = false;
};

TEST_F(HttpExchangeTest, APeerBelowTls12IsRefused)
{
    Pki pki;
    ASSERT_TRUE(pki.ready);
    // The AES128-SHA suite exchanges keys with RSA, so the server needs an RSA certificate here
    // and not the default kind.
    ASSERT_TRUE(pki.pki.makeServer(QStringLiteral("rsa"), QStringLiteral("ca"), QStringLiteral("IP:127.0.0.1"),
                                   testsupport::TestPki::KeyKind::Rsa));
    OldTlsPeer old(pki.pki.certificate(QStringLiteral("rsa")), pki.pki.key(QStringLiteral("rsa")));
    ASSERT_TRUE(old.ready());
    // A control: without it, the TlsError below could as well come from a server that fails every
    // handshake.
    ASSERT_EQ(old.protocolOfADefaultClient(), "TLSv1.1") << "a client without a minimum of its own takes it";
    const QList<QSslCertificate> store = pki.certificates("ca");
    // The server's authority is trusted and its address matches, which leaves the protocol as the
    // reason for the refusal.
    platform::setRootCertificateStore([store] { return store; });
    HttpExchange http(kCap);
    http.setTimeout(5000);
    Ends ends(http);
    get(http, QStringLiteral("https://127.0.0.1:%1/").arg(old.port()));
    ASSERT_TRUE(ends.wait(8000));
    EXPECT_EQ(ends.results.first().outcome, HttpExchange::TlsError) << ends.results.first().errorString.toStdString();
    EXPECT_EQ(ends.results.first().status, 0);
}

// A status line whose code is no final HTTP status is no answer, whatever
// the body says.
TEST_F(HttpExchangeTest, AStatusOutsideTwoHundredToFiveNinetyNineIsATransportError)
{
    // The limits are tested from both sides: 200 and 599 are taken as final statuses, 150 and 600
    // are not. The figures 3, 99 and -5 are not even of the usual three digits.
    const struct
    {
        int status;
        HttpExchange::Outcome outcome;
    } cases[] = {{3, HttpExchange::TransportError},   {99, HttpExchange::TransportError},
                 {-5, HttpExchange::TransportError},  {150, HttpExchange::TransportError},
                 {600, HttpExchange::TransportError}, {200, HttpExchange::Answered},
                 {599, HttpExchange::HttpError}};
    for (const auto &c : cases) {
        HttpPeer peer;
        // The body is the same in every case, so the outcome can hang on the status alone.
        peer.answerOthers(HttpAnswer{c.status, "Odd", {}, "{}"});
        HttpExchange http(kCap);
        http.setTimeout(5000);
        Ends ends(http);
        get(http, peer.url());
        ASSERT_TRUE(ends.wait(8000)) << c.status;
        EXPECT_EQ(ends.results.first().outcome, c.outcome) << c.status;
    }
}

// 32 MiB of text in some 100 KiB of gzip, sent compressed whatever was
// asked: the cap counts what came on the wire, and nothing inflates it.
TEST_F(HttpExchangeTest, ACompressionBombIsNeverInflatedPastTheCapOverHttpAndHttps)
{
    const QByteArray bomb = testsupport::gzipBomb(32ll * 1024 * 1024);
    // The bomb has to fit under the cap as sent, or the exchange would end as TooLarge without
    // showing anything about inflating. Inflated, it would be 128 times the cap.
    ASSERT_LT(bomb.size(), kCap);
    Pki pki;
    ASSERT_TRUE(pki.ready);
    const QList<QSslCertificate> store = pki.certificates("ca");
    platform::setRootCertificateStore([store] { return store; });
    // Both ways are tried with the same bomb, since an HTTPS reply passes through the TLS layer
    // first.
    for (const bool tls : {false, true}) {
        HttpPeer peer;
        if (tls)
            ASSERT_TRUE(peer.useTls(pki.pki.certificate(QStringLiteral("local")), pki.pki.key(QStringLiteral("local"))));
        peer.answerOthers(HttpAnswer{200, {}, {{"Content-Encoding", "gzip"}, {"Content-Type", "text/xml"}}, bomb});
        HttpExchange http(kCap);
        http.setTimeout(5000);
        Ends ends(http);
        get(http, peer.url());
        ASSERT_TRUE(ends.wait(8000)) << tls;
        const HttpExchange::Result &r = ends.results.first();
        // Inflating even a part would make more bytes than were sent, so the compressed size is
        // the limit here, not the cap.
        EXPECT_LE(r.received, bomb.size()) << tls << ": the answer was inflated";
        EXPECT_LE(r.body.size(), kCap) << tls;
        EXPECT_EQ(r.body, bomb) << tls << ": handed over as it came";
        ASSERT_EQ(peer.requests.size(), 1);
        // Qt inflates gzip by itself unless the request sets Accept-Encoding. Sending identity
        // therefore asks for plain text and also keeps Qt from unpacking what comes compressed
        // anyway.
        EXPECT_EQ(peer.requests.first().header("Accept-Encoding"), "identity") << tls;
    }
}

} // namespace
