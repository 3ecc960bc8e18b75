// The loopback HTTP(S) peer the web-service clients are tested against, and
// the system root store those clients trust.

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

#include <atomic>
#include <thread>
#include <vector>

namespace {

using testsupport::HttpAnswer;
using testsupport::HttpPeer;

struct Result
{
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QByteArray body;
    qint64 ms = 0;
};

Result post(QNetworkAccessManager &manager, const QNetworkRequest &request, const QByteArray &body, int waitMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    QNetworkReply *reply = manager.post(request, body);
    Result r;
    if (!testsupport::waitFor([reply] { return reply->isFinished(); }, waitMs)) {
        reply->abort();
        r.error = QNetworkReply::TimeoutError;
    } else {
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.error = reply->error();
        r.errorText = reply->errorString();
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

    const Result ok = post(manager, to(peer.url("/api/cheque?x=1")), "<request/>");
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "<ok/>");
    const Result failed = post(manager, to(peer.url("/api/fail")), "a");
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.body, "<error/>");
    const Result unknown = post(manager, to(peer.url("/elsewhere")), "b");
    EXPECT_EQ(unknown.status, 404);

    ASSERT_EQ(peer.requests.size(), 3);
    const testsupport::HttpRequest &first = peer.requests.at(0);
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.target, "/api/cheque?x=1");
    EXPECT_EQ(first.path(), "/api/cheque");
    EXPECT_EQ(first.header("content-type"), "text/xml");
    EXPECT_EQ(first.body, "<request/>");
    EXPECT_TRUE(first.raw.startsWith("POST /api/cheque?x=1 HTTP/1.1\r\n"));
    EXPECT_TRUE(first.raw.endsWith("\r\n\r\n<request/>"));
}

TEST(HttpPeerTest, ACutBodyADelayAndSilenceReachTheClientAsScripted)
{
    HttpPeer peer;
    peer.answer("POST", "/cut", HttpAnswer{200, {}, {}, "<whole>answer</whole>", 7});
    peer.answer("POST", "/slow", HttpAnswer{200, {}, {}, "<late/>", -1, 400});
    peer.answer("POST", "/mute", HttpAnswer{200, {}, {}, {}, -1, 0, true});
    QNetworkAccessManager manager;

    const Result cut = post(manager, to(peer.url("/cut")), "x");
    EXPECT_NE(cut.error, QNetworkReply::NoError);
    EXPECT_EQ(cut.body, "<whole>");

    const Result slow = post(manager, to(peer.url("/slow")), "x");
    EXPECT_EQ(slow.body, "<late/>");
    EXPECT_GE(slow.ms, 400);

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
        peer.requests.clear();
        const Result r = post(manager, to(peer.url()), "x");
        const bool right = QByteArray(password) == "secret";
        EXPECT_EQ(r.status, right ? 200 : 401) << password;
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
    ASSERT_TRUE(pki.makeServer(QStringLiteral("server"), QStringLiteral("ca"), QStringLiteral("IP:127.0.0.1")));
    ASSERT_TRUE(pki.makeClient(QStringLiteral("till"), QStringLiteral("ca")));
    HttpPeer peer;
    ASSERT_TRUE(peer.useTls(pki.certificate(QStringLiteral("server")), pki.key(QStringLiteral("server")),
                            pki.certificate(QStringLiteral("ca")), true));
    peer.answerOthers(HttpAnswer{200, {}, {}, "<secure/>"});
    EXPECT_TRUE(peer.url().startsWith(QStringLiteral("https://127.0.0.1:")));

    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setCaCertificates(QSslCertificate::fromPath(pki.certificate(QStringLiteral("ca"))));
    ssl.setProtocol(QSsl::TlsV1_2OrLater);
    QNetworkAccessManager manager;

    QNetworkRequest anonymous = to(peer.url());
    anonymous.setSslConfiguration(ssl);
    const Result refused = post(manager, anonymous, "x");
    EXPECT_NE(refused.error, QNetworkReply::NoError);
    EXPECT_TRUE(peer.requests.isEmpty());
    EXPECT_GE(peer.failedHandshakes, 1); // the client may try more than once

    ssl.setLocalCertificate(QSslCertificate::fromPath(pki.certificate(QStringLiteral("till"))).value(0));
    QFile key(pki.key(QStringLiteral("till")));
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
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
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "could not load crypt32 library\n");

    platform::setRootCertificateStore({});
    testing::internal::CaptureStderr();
    const QList<QSslCertificate> system = platform::systemRootCertificates();
    const std::string said = testing::internal::GetCapturedStderr();
    // Every root the system's certificate folders hold, each once.
    const QList<QSslCertificate> scanned = QSslConfiguration::systemCaCertificates();
    const QSet<QSslCertificate> distinct(system.begin(), system.end());
    EXPECT_EQ(distinct, QSet<QSslCertificate>(scanned.begin(), scanned.end()));
    EXPECT_EQ(distinct.size(), system.size());
    EXPECT_EQ(said.empty(), !system.isEmpty());
}

// The clients of every service take the store at their construction; it is
// read once and shared, also by clients made on other threads meanwhile.
TEST(RootCertificatesTest, TheStoreIsReadOnceAndSharedByEveryLaterCall)
{
    testsupport::TestPki pki;
    ASSERT_TRUE(pki.makeCa(QStringLiteral("root")));
    const QList<QSslCertificate> mine = QSslCertificate::fromPath(pki.certificate(QStringLiteral("root")));
    ASSERT_EQ(mine.size(), 1);

    constexpr int kThreads = 8;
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
    std::vector<QList<QSslCertificate>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&seen, &asking, i] {
            ++asking;
            seen[i] = platform::systemRootCertificates();
        });
    }
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(platform::systemRootCertificates(), mine);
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
    EXPECT_EQ(reads.load(), 2);
    platform::setRootCertificateStore({});
}

} // namespace
