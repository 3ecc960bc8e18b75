// The loopback HTTP(S) peer the web-service clients are tested against, and
// the system root store those clients trust.

#include "support/heldrootstore.h"
#include "support/httppeer.h"
#include "support/testpki.h"
#include "support/testsupport.h"

#include "platform/rootcertificates.h"

#include <QAuthenticator>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QSslKey>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

namespace {

using testsupport::HttpAnswer;
using testsupport::HttpPeer;

// What one request brought back. The status stays 0 when no HTTP answer arrived, as after a
// timeout or a refused handshake.
struct Result
{
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QByteArray body;
    qint64 ms = 0;
};

// Makes Qt's asynchronous post look like a blocking call. The reply advances through the event
// loop, so the wait goes through waitFor instead of a plain sleep.
Result post(QNetworkAccessManager &manager, const QNetworkRequest &request, const QByteArray &body, int waitMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = manager.post(request, body);
    Result r;
    if (!testsupport::waitFor([reply] { return reply->isFinished(); }, waitMs)) {
        reply->abort();
        // Set by hand, because aborting a reply makes Qt report a cancelled operation, which would
        // not tell a test that time ran out.
        r.error = QNetworkReply::TimeoutError;
    } else {
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.error = reply->error();
        r.errorText = reply->errorString();
        // Read whatever the error is: the tests need the body of a 500 answer and the first part
        // of one that was cut.
        r.body = reply->readAll();
    }
    r.ms = clock.elapsed();
    reply->deleteLater();
    return r;
}

QNetworkRequest to(const QString &url)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml"));
    return request;
}

TEST(HttpPeerTest, AnswersByMethodAndPathAndRecordsTheRequestWhole)
{
    HttpPeer peer;
    peer.answer("POST", "/api/cheque", HttpAnswer{200, {}, {{"X-Trace", "7"}}, "<ok/>"});
    peer.answer("POST", "/api/fail", HttpAnswer{500, {}, {}, "<error/>"});
    QNetworkAccessManager manager;

    // The answer was registered without the query, so it is chosen by path alone, while the
    // recorded target below keeps ?x=1.
    const Result ok = post(manager, to(peer.url("/api/cheque?x=1")), "<request/>");
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "<ok/>");
    const Result failed = post(manager, to(peer.url("/api/fail")), "a");
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.body, "<error/>");
    const Result unknown = post(manager, to(peer.url("/elsewhere")), "b");
    // A path with no answer registered gets a 404, yet the request is still recorded and makes the
    // third one below.
    EXPECT_EQ(unknown.status, 404);

    ASSERT_EQ(peer.requests.size(), 3);
    const testsupport::HttpRequest &first = peer.requests.at(0);
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.target, "/api/cheque?x=1");
    EXPECT_EQ(first.path(), "/api/cheque");
    EXPECT_EQ(first.header("content-type"), "text/xml");
    EXPECT_EQ(first.body, "<request/>");
    // The raw bytes run from the request line to the end of the body, so a test can check exactly
    // what went over the wire.
    EXPECT_TRUE(first.raw.startsWith("POST /api/cheque?x=1 HTTP/1.1\r\n"));
    EXPECT_TRUE(first.raw.endsWith("\r\n\r\n<request/>"));
}

TEST(HttpPeerTest, ACutBodyADelayAndSilenceReachTheClientAsScripted)
{
    HttpPeer peer;
    // The 7 sends just the first 7 of the body's 21 bytes, which is "<whole>". In the two answers
    // below, -1 leaves the body uncut.
    peer.answer("POST", "/cut", HttpAnswer{200, {}, {}, "<whole>answer</whole>", 7});
    peer.answer("POST", "/slow", HttpAnswer{200, {}, {}, "<late/>", -1, 400});
    peer.answer("POST", "/mute", HttpAnswer{200, {}, {}, {}, -1, 0, true});
    QNetworkAccessManager manager;

    const Result cut = post(manager, to(peer.url("/cut")), "x");
    EXPECT_NE(cut.error, QNetworkReply::NoError);
    // The bytes that arrived can still be read, so a body that is not empty does not prove a whole
    // answer; the error does.
    EXPECT_EQ(cut.body, "<whole>");

    const Result slow = post(manager, to(peer.url("/slow")), "x");
    EXPECT_EQ(slow.body, "<late/>");
    // The clock starts before the request is sent, so the measured time includes the full delay of
    // 400 ms.
    EXPECT_GE(slow.ms, 400);

    // The peer stays silent, so this wait runs to its end; 700 ms keeps the test short.
    const Result mute = post(manager, to(peer.url("/mute")), "x", 700);
    EXPECT_EQ(mute.error, QNetworkReply::TimeoutError);
    EXPECT_EQ(peer.requests.size(), 3);
}

TEST(HttpPeerTest, BasicAuthenticationChallengesUntilTheRightCredentialsCome)
{
    HttpPeer peer;
    peer.requireBasicAuth("till", "secret");
    peer.answerOthers(HttpAnswer{200, {}, {}, "<in/>"});
    for (const char *password : {"secret", "wrong"}) {
        // A new manager for each password. Qt remembers credentials per manager and would send the
        // first ones unasked in the second round.
        QNetworkAccessManager manager;
        int challenges = 0;
        QObject::connect(&manager, &QNetworkAccessManager::authenticationRequired,
                         [&](QNetworkReply *, QAuthenticator *authenticator) {
                             // Like a client that answers one challenge only.
                             if (challenges++ == 0) {
                                 authenticator->setUser(QStringLiteral("till"));
                                 authenticator->setPassword(QString::fromLatin1(password));
                             }
                         });
        // Starts each round at index 0; otherwise the second round would look at the first one's
        // requests.
        peer.requests.clear();
        const Result r = post(manager, to(peer.url()), "x");
        const bool right = QByteArray(password) == "secret";
        EXPECT_EQ(r.status, right ? 200 : 401) << password;
        // Two requests with either password: one without credentials, then the repeat with them.
        // After the wrong password the second challenge stays unanswered, so Qt gives up and hands
        // over the 401.
        ASSERT_EQ(peer.requests.size(), 2) << password;
        EXPECT_FALSE(peer.requests.at(0).hasHeader("Authorization"));
        EXPECT_EQ(peer.requests.at(1).header("Authorization"),
                  "Basic " + (QByteArray("till:") + password).toBase64());
    }
}

TEST(HttpPeerTest, TlsWithARequiredClientCertificateServesOnlyAClientThatShowsOne)
{
    testsupport::TestPki pki;
    ASSERT_TRUE(pki.makeCa(QStringLiteral("ca")));
    // The certificate has to name the address the client connects to, or the client itself would
    // reject the peer before its own certificate mattered.
    ASSERT_TRUE(pki.makeServer(QStringLiteral("server"), QStringLiteral("ca"), QStringLiteral("IP:127.0.0.1")));
    ASSERT_TRUE(pki.makeClient(QStringLiteral("till"), QStringLiteral("ca")));
    HttpPeer peer;
    // The last argument makes the client certificate compulsory; the CA before it is the one that
    // has to have signed it.
    ASSERT_TRUE(peer.useTls(pki.certificate(QStringLiteral("server")), pki.key(QStringLiteral("server")),
                            pki.certificate(QStringLiteral("ca")), true));
    peer.answerOthers(HttpAnswer{200, {}, {}, "<secure/>"});
    EXPECT_TRUE(peer.url().startsWith(QStringLiteral("https://127.0.0.1:")));

    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // Replaces the default roots, so the test CA is the single root this client trusts.
    ssl.setCaCertificates(QSslCertificate::fromPath(pki.certificate(QStringLiteral("ca"))));
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    QNetworkAccessManager manager;

    QNetworkRequest anonymous = to(peer.url());
    anonymous.setSslConfiguration(ssl);
    const Result refused = post(manager, anonymous, "x");
    EXPECT_NE(refused.error, QNetworkReply::NoError);
    // The refusal comes during the handshake, before any HTTP is spoken, so no request is
    // recorded.
    EXPECT_TRUE(peer.requests.isEmpty());
    EXPECT_GE(peer.failedHandshakes, 1); // the client may try more than once

    // value(0) yields a null certificate when the file holds none, where indexing an empty list
    // would be undefined.
    ssl.setLocalCertificate(QSslCertificate::fromPath(pki.certificate(QStringLiteral("till"))).value(0));
    QFile key(pki.key(QStringLiteral("till")));
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    // The algorithm must be named, since QSslKey does not work it out from the file; it has to
    // match the kind of key that was made.
    ssl.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec));
    QNetworkRequest shown = to(peer.url());
    shown.setSslConfiguration(ssl);
    QNetworkAccessManager another; // no connection of the refused attempt left to reuse
    const Result served = post(another, shown, "x");
    EXPECT_EQ(served.status, 200) << served.errorText.toStdString();
    EXPECT_EQ(served.body, "<secure/>");
    ASSERT_EQ(peer.requests.size(), 1);
    EXPECT_EQ(peer.requests.at(0).clientCertificate.subjectInfo(QSslCertificate::CommonName),
              QStringList{QStringLiteral("till")});
}

TEST(RootCertificatesTest, TheStoreInUseIsReturnedAndAnEmptyOneIsReportedOnStandardError)
{
    testsupport::TestPki pki;
    ASSERT_TRUE(pki.makeCa(QStringLiteral("root")));
    const QList<QSslCertificate> mine = QSslCertificate::fromPath(pki.certificate(QStringLiteral("root")));
    ASSERT_EQ(mine.size(), 1);

    platform::setRootCertificateStore([mine] { return mine; });
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::systemRootCertificates(), mine);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    platform::setRootCertificateStore([] { return QList<QSslCertificate>(); });
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::systemRootCertificates().isEmpty());
    // This text is printed for an empty list whatever the cause, here a store that simply holds
    // nothing.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "could not load crypt32 library\n");

    // An empty function brings back the system's own store.
    platform::setRootCertificateStore({});
    testing::internal::CaptureStderr();
    const QList<QSslCertificate> system = platform::systemRootCertificates();
    const std::string said = testing::internal::GetCapturedStderr();
    // Every root the system's certificate folders hold, each once.
    const QList<QSslCertificate> scanned = QSslConfiguration::systemCaCertificates();
    // Comparing sets ignores order and repeats, so the sizes are compared as well: a root listed
    // twice would make the list longer than the set.
    const QSet<QSslCertificate> distinct(system.begin(), system.end());
    EXPECT_EQ(distinct, QSet<QSslCertificate>(scanned.begin(), scanned.end()));
    EXPECT_EQ(distinct.size(), system.size());
    // Holds on a machine without any roots too: the message appears exactly when the list is
    // empty.
    EXPECT_EQ(said.empty(), !system.isEmpty());
}

// The clients of every service ask for the store; it is read once and
// shared, also by clients made or asking on other threads meanwhile.
TEST(RootCertificatesTest, TheStoreIsReadOnceAndSharedByEveryLaterCall)
{
    testsupport::TestPki pki;
    ASSERT_TRUE(pki.makeCa(QStringLiteral("root")));
    const QList<QSslCertificate> mine = QSslCertificate::fromPath(pki.certificate(QStringLiteral("root")));
    ASSERT_EQ(mine.size(), 1);

    constexpr int kThreads = 8;
    // Bounds the wait, so a thread that fails to ask makes the test go on instead of hanging.
    constexpr int kAllAskingMs = 5000;
    std::atomic<int> reads{0};
    std::atomic<int> asking{0};
    platform::setRootCertificateStore([&reads, &asking, mine] {
        ++reads;
        // The read lasts until every thread has asked.
        QElapsedTimer waited;
        waited.start();
        while (asking.load() < kThreads && waited.elapsed() < kAllAskingMs)
            std::this_thread::yield();
        return mine;
    });
    // Half ask as a request does, half as a client's construction and then
    // its first request do.
    std::vector<QList<QSslCertificate>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&seen, &asking, i] {
            // Counted before asking, because the call may block until the read ends, and the read
            // waits for this count to reach eight.
            ++asking;
            if (i % 2 == 0) {
                seen[i] = platform::systemRootCertificates();
                return;
            }
            platform::RootCertificates roots;
            QSslConfiguration configuration;
            roots.trustIn(configuration);
            seen[i] = configuration.caCertificates();
        });
    }
    // Joined before anything is checked: the threads write to seen and hold references to locals
    // of this test.
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(platform::systemRootCertificates(), mine);
    // Nine calls or clients, eight on threads and one here, have shared a single read.
    EXPECT_EQ(reads.load(), 1);
    for (const QList<QSslCertificate> &list : seen)
        EXPECT_EQ(list, mine);

    // A store put in place is read anew, once.
    platform::setRootCertificateStore([&reads] {
        ++reads;
        return QList<QSslCertificate>();
    });
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::systemRootCertificates().isEmpty());
    EXPECT_TRUE(platform::systemRootCertificates().isEmpty());
    // Each client that is left with no roots still says so.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "could not load crypt32 library\ncould not load crypt32 library\n");
    // One more read for two calls: an empty list is remembered like any other, though its message
    // is repeated.
    EXPECT_EQ(reads.load(), 2);
    // The store outlives the test, and the one set above refers to the local counter. It has to be
    // replaced before that counter goes out of scope.
    platform::setRootCertificateStore({});
}

// A client's construction only starts the read; its first request waits for
// it and trusts the whole list, before what the client added itself.
TEST(RootCertificatesTest, AConstructionStartsTheReadAndTheFirstRequestWaitsForTheWholeList)
{
    testsupport::TestPki pki;
    ASSERT_TRUE(pki.makeCa(QStringLiteral("root")));
    ASSERT_TRUE(pki.makeCa(QStringLiteral("second")));
    ASSERT_TRUE(pki.makeCa(QStringLiteral("added")));
    const QList<QSslCertificate> store = QSslCertificate::fromPath(pki.certificate(QStringLiteral("root")))
        + QSslCertificate::fromPath(pki.certificate(QStringLiteral("second")));
    const QList<QSslCertificate> added = QSslCertificate::fromPath(pki.certificate(QStringLiteral("added")));
    ASSERT_EQ(store.size(), 2);
    ASSERT_EQ(added.size(), 1);

    // A store whose read does not end until release() is called; begun and ended count how far its
    // reads have come.
    testsupport::HeldRootStore held(store);
    platform::setRootCertificateStore(held.source());
    platform::RootCertificates roots;
    EXPECT_EQ(held.ended.load(), 0) << "the construction waited for the read";
    // The read starts on another thread, so its beginning is waited for and not expected at once.
    EXPECT_TRUE(testsupport::waitFor([&held] { return held.begun.load() == 1; }, 5000)) << "no read started";

    QSslConfiguration configuration;
    configuration.setCaCertificates(added);
    std::atomic<bool> taken{false};
    // trustIn blocks until the read is over, so it runs on its own thread and leaves this one free
    // to release the store.
    std::thread request([&] {
        roots.trustIn(configuration);
        taken = true;
    });
    EXPECT_FALSE(taken.load()) << "the request did not wait for the read";
    // Must come before the join: the request waits for the read and the read waits for this call,
    // so joining first would hang.
    held.release();
    request.join();
    // The thread has been joined, so the configuration can be read here. The store's roots come
    // first, then the client's own.
    EXPECT_EQ(configuration.caCertificates(), store + added);

    // Taken once: a later request leaves the list as the client made it.
    configuration.setCaCertificates(added);
    roots.trustIn(configuration);
    EXPECT_EQ(configuration.caCertificates(), added);
    // Another client shares the read.
    platform::RootCertificates other;
    QSslConfiguration second;
    other.trustIn(second);
    EXPECT_EQ(second.caCertificates(), store);
    // Two clients and still one read: the second took the list the first had waited for.
    EXPECT_EQ(held.begun.load(), 1);
    platform::setRootCertificateStore({});
}

// A store put in place while the read of the one before still runs: that
// read is not taken, the new store is read and shared.
TEST(RootCertificatesTest, AStorePutInPlaceDuringAReadIsTheOneTaken)
{
    testsupport::TestPki pki;
    ASSERT_TRUE(pki.makeCa(QStringLiteral("old")));
    ASSERT_TRUE(pki.makeCa(QStringLiteral("new")));
    const QList<QSslCertificate> before = QSslCertificate::fromPath(pki.certificate(QStringLiteral("old")));
    const QList<QSslCertificate> after = QSslCertificate::fromPath(pki.certificate(QStringLiteral("new")));
    ASSERT_EQ(before.size(), 1);
    ASSERT_EQ(after.size(), 1);

    testsupport::HeldRootStore old(before);
    platform::setRootCertificateStore(old.source());
    // Starts the read and returns without waiting; the old store is held, so its read is still
    // running when the store is replaced.
    platform::startReadingRootCertificates();
    // Without this wait the new store might be set before the old read had begun, and the case
    // under test would not arise.
    ASSERT_TRUE(testsupport::waitFor([&old] { return old.begun.load() == 1; }, 5000));
    std::atomic<int> newReads{0};
    platform::setRootCertificateStore([&newReads, after] {
        ++newReads;
        return after;
    });
    QList<QSslCertificate> seen;
    std::thread request([&seen] { seen = platform::systemRootCertificates(); });
    // Released before the join, so the test also ends if the request waits for the old read to
    // finish.
    old.release();
    request.join();
    EXPECT_EQ(seen, after);
    EXPECT_EQ(platform::systemRootCertificates(), after);
    // The thread's call and the one above shared one read of the new store.
    EXPECT_EQ(newReads.load(), 1);
    EXPECT_EQ(old.begun.load(), 1);
    platform::setRootCertificateStore({});
}

} // namespace

#ifdef Q_OS_LINUX
// The read is started by the desk's start-up and must not take the processor
// from it: it runs at a lower priority than the thread that started it,
// which keeps its own.
TEST(RootCertificatesTest, TheReadStandsBehindTheThreadThatStartedIt)
{
    // getpriority may return -1 as a real value, so an error shows in errno alone, which has to be
    // cleared beforehand.
    errno = 0;
    const int mine = getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    // Starts at this thread's own value, so a read that did not happen fails the comparison below
    // instead of passing by chance.
    std::atomic<int> reading{mine};
    platform::setRootCertificateStore([&reading] {
        // On Linux a process id of 0 means the calling thread, so this gives the value of the
        // thread doing the read.
        reading = getpriority(PRIO_PROCESS, 0);
        return QList<QSslCertificate>();
    });
    // The store is empty, which prints a message; it is captured to keep it out of the test
    // output.
    testing::internal::CaptureStderr();
    platform::startReadingRootCertificates();
    // Waits for the read that was started above, so the value has been stored before it is
    // compared.
    platform::systemRootCertificates();
    testing::internal::GetCapturedStderr();
    // A higher nice value means lower priority, and 19 is the highest there is. From there the
    // reader cannot go lower, so equality is expected.
    if (mine < 19)
        EXPECT_GT(reading.load(), mine);
    else
        EXPECT_EQ(reading.load(), mine);
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), mine);
    platform::setRootCertificateStore({});
}
#endif
