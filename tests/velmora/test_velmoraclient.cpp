/*
 * Runs a VelmoraClient over real HTTP against a peer inside the test and checks what it sends,
 * what it takes from the replies and what it logs. The fixture's receipt is both source and
 * destination: its card numbers go out with the card request, and the e-mail in the reply becomes
 * its customer address. A typical test sets the peer's answer for a path, sends, waits until the
 * exchange status is back at 0, then reads the peer's requests, the signal spies and the captured
 * log. A token, once received, is carried by later requests. The TLS test does without the fixture
 * and changes the root certificates instead.
 */
#include "velmora/velmoraclient.h"

#include "platform/rootcertificates.h"
#include "receipt/nodiscountengine.h"
#include "receipt/receipt.h"

#include "support/httpmisbehaviour.h"
#include "support/httppeer.h"
#include "support/logcapture.h"
#include "support/testpki.h"
#include "support/testsupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTextCodec>

#include <gtest/gtest.h>

using testsupport::HttpAnswer;
using testsupport::HttpPeer;

namespace {

// Takes every card offered, so a test receipt can carry card numbers.
class CardEngine : public NoDiscountEngine
{
public:
    using NoDiscountEngine::NoDiscountEngine;
    // Accepting any text lets a test use a "card number" with quotes and brackets in it, to see
    // how it is written into the request.
    bool offerCode(const QString &, const QDateTime &) override { return true; }
};

// The status is left at its default, so a test that wants a failed reply changes it on the
// returned answer. A delay keeps the client waiting long enough to try a second call meanwhile.
HttpAnswer json(const QByteArray &body, int delayMs = 0)
{
    HttpAnswer a;
    a.body = body;
    a.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    a.delayMs = delayMs;
    return a;
}

class Velmora : public ::testing::Test
{
protected:
    Velmora()
    {
        receipt.setDiscountEngine(std::make_unique<CardEngine>(&receipt));
        client.setEnabled(true);
        client.setUrl(peer.url(QStringLiteral("/")));
        client.setCardSource(&receipt);
        // Shorter than the 5000 that settle() waits, so a request without a reply ends by the
        // client's own deadline before the test gives up on it.
        client.setTimeout(3000);
    }
    void addCards(const QStringList &cards)
    {
        // A failed ASSERT_ leaves only this helper; the calling test goes on with the cards added
        // so far.
        for (const QString &c : cards)
            ASSERT_TRUE(receipt.addDiscountCode(c));
    }
    // Waits until n requests reached the peer and every reply was handled.
    bool settle(int n)
    {
        // The peer's list is not emptied between exchanges, so n counts from the start of the
        // test: the second exchange is awaited with settle(2). The status is needed too, since a
        // request reaches the peer before its reply is handled.
        return testsupport::waitFor([&] { return peer.requests.size() >= n && client.exchangeStatus() == 0; }, 5000);
    }

    // The order matters: the client is given the receipt's address and the spies watch the client,
    // so each is declared after what it uses and destroyed before it.
    LogCapture log;
    HttpPeer peer;
    Receipt receipt{nullptr, 0, nullptr};
    VelmoraClient client;
    QSignalSpy cards{&client, &VelmoraClient::requestCardsFinished};
    QSignalSpy documents{&client, &VelmoraClient::sendDocumentFinished};
};

} // namespace

TEST_F(Velmora, TheTokenComesWithBasicCredentialsAndServesTheLaterRequests)
{
    peer.answer("POST", "/web/authentication/token.php", json("{\"token\": \"T-42\"}"));
    peer.answer("POST", "/web/getInfo.php", json("{\"email\": \"anna@example.ru\"}"));
    client.setUserName(QString::fromUtf8("кассир"));
    client.setPassword(QStringLiteral("p:ss"));
    ASSERT_TRUE(client.sendTokenRequest());
    EXPECT_EQ(client.exchangeStatus(), VelmoraClient::TokenExchange);
    EXPECT_FALSE(client.sendTokenRequest()) << "a reply is awaited";
    ASSERT_TRUE(settle(1));
    const testsupport::HttpRequest &token = peer.requests.first();
    EXPECT_EQ(token.method, QByteArray("POST"));
    EXPECT_EQ(token.path(), QByteArray("/web/authentication/token.php"));
    // Name and password are joined by a colon and turned into Windows-1251 before Base64; UTF-8
    // would give other bytes for the Cyrillic name. The colon inside the password is left as it
    // is.
    EXPECT_EQ(token.header("Authorization"),
              "Basic " + QTextCodec::codecForName("Windows-1251")->fromUnicode(QString::fromUtf8("кассир:p:ss")).toBase64());
    EXPECT_FALSE(token.hasHeader("Content-Type"));
    EXPECT_TRUE(token.body.isEmpty());
    EXPECT_EQ(client.token(), QStringLiteral("T-42"));
    // The token opens the later requests, so its value must stay out of the log.
    EXPECT_FALSE(log.text().contains(QLatin1String("T-42")));

    addCards({QStringLiteral("1234567890"), QStringLiteral("5678")});
    ASSERT_TRUE(client.sendCardsRequest());
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(peer.requests.at(1).header("Authorization"), QByteArray("Bearer T-42"));
}

TEST_F(Velmora, TheCardReplySetsTheCustomerAddressOncePerClose)
{
    peer.answer("POST", "/web/getInfo.php", json("{\"email\": \"anna@example.ru\"}", 100));
    addCards({QStringLiteral("1234567890123"), QStringLiteral("5678")});
    // The close step runs again on the signal: the client is still busy then.
    QList<bool> again;
    // The slot runs while the signal is being emitted. If the client already counted as free
    // there, each reply would start another request; the single false in the list and the single
    // request at the peer show that it does not.
    QObject::connect(&client, &VelmoraClient::requestCardsFinished, [&] { again << client.sendCardsRequest(); });
    ASSERT_TRUE(client.sendCardsRequest());
    EXPECT_FALSE(client.sendCardsRequest());
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(cards.count(), 1);
    EXPECT_EQ(again, QList<bool>{false});
    EXPECT_EQ(peer.requests.size(), 1);
    EXPECT_EQ(peer.requests.first().path(), QByteArray("/web/getInfo.php"));
    EXPECT_EQ(peer.requests.first().body, QByteArray("{\"cards\": [\"1234567890123\",\"5678\"]}"));
    EXPECT_FALSE(peer.requests.first().hasHeader("Content-Type"));
    EXPECT_EQ(receipt.customerAddress(), QStringLiteral("anna@example.ru"));
    // Masking keeps the first and last four characters of a long number: 13 digits become 4 shown,
    // 5 stars, 4 shown. A number of only four would be shown whole that way, so it becomes four
    // stars.
    EXPECT_EQ(log.matching({"jsonData", "1234*****0123", "****"}).size(), 1);
    EXPECT_FALSE(log.text().contains(QLatin1String("1234567890123")));
    EXPECT_FALSE(log.text().contains(QLatin1String("anna@example.ru")));
}

TEST_F(Velmora, ACardNumberIsSentAsAJsonString)
{
    peer.answer("POST", "/web/getInfo.php", json("{}"));
    // Pasted in unescaped, the quote would end the string and the bracket would close the array.
    // Escaped, the whole text stays a single element.
    addCards({QStringLiteral("12\"]}, \"x")});
    ASSERT_TRUE(client.sendCardsRequest());
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(peer.requests.first().body, QByteArray("{\"cards\": [\"12\\\"]}, \\\"x\"]}"));
}

TEST_F(Velmora, ACardReplyWithoutAnAddressKeepsTheTypedOne)
{
    struct Case
    {
        const char *name;
        HttpAnswer answer;
    };
    // The body holds a usable address on purpose, so only the status can be the reason for not
    // taking it.
    HttpAnswer failed = json("{\"email\": \"other@example.ru\"}");
    failed.status = 500;
    const Case cases[] = {
        {"no e-mail", json("{\"name\": \"Anna\"}")},
        {"empty e-mail", json("{\"email\": \"\"}")},
        {"not JSON", json("<html>busy</html>")},
        {"failed", failed},
        // One the cashier could not have typed is not used either.
        {"not an address", json("{\"email\": \"nobody\"}")},
        {"beginning with @", json("{\"email\": \"@example.ru\"}")},
        {"longer than the printer takes",
         json("{\"email\": \"a@" + QByteArray(5000, 'b') + "\"}")},
    };
    addCards({QStringLiteral("5678")});
    int sent = 0;
    for (const Case &c : cases) {
        // Set again for each case, so that an address taken wrongly in one case cannot affect the
        // next.
        receipt.setCustomerAddress(QStringLiteral("typed@example.ru"));
        peer.answer("POST", "/web/getInfo.php", c.answer);
        cards.clear();
        ASSERT_TRUE(client.sendCardsRequest()) << c.name;
        ASSERT_TRUE(settle(++sent)) << c.name;
        // The signal comes for a useless or failed reply as well, so a caller waiting for it is
        // not left hanging.
        EXPECT_EQ(cards.count(), 1) << c.name;
        EXPECT_EQ(receipt.customerAddress(), QStringLiteral("typed@example.ru")) << c.name;
    }
    // Only the last three cases offer an address that is refused. A missing or empty e-mail, a
    // body that is not JSON and a failed reply do not write this warning.
    EXPECT_EQ(log.matching({QStringLiteral("WARN"), QStringLiteral("no valid address")}).size(), 3)
        << log.text().toStdString();
    EXPECT_FALSE(log.text().contains(QStringLiteral("nobody"))) << "the address stays out of the log";
}

TEST_F(Velmora, AnAddressOfTheLongestKindIsTaken)
{
    // Two characters and 62 more make 64, which is accepted, against the 5002 refused in the test
    // above.
    const QByteArray address = "a@" + QByteArray(62, 'b');
    peer.answer("POST", "/web/getInfo.php", json("{\"email\": \"" + address + "\"}"));
    addCards({QStringLiteral("5678")});
    ASSERT_TRUE(client.sendCardsRequest());
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(receipt.customerAddress(), QString::fromLatin1(address));
}

// A huge or endless answer, and one dripping a byte at a time, are given up
// within the request's one deadline like a failed reply.
TEST_F(Velmora, AnAnswerIsBoundedInSizeAndTime)
{
    namespace bad = testsupport::misbehaving;
    struct Case
    {
        const char *name;
        HttpAnswer answer;
        const char *logged;
    };
    // The first answer is one byte over the limit of 4 * 1024 * 1024 = 4194304, and -1 asks for
    // one without end. The last two stay small and run into the deadline instead, so they have no
    // log line to look for. A timeout restarted by each arriving byte would not stop the dripping
    // one.
    const Case cases[] = {
        {"over 4 MiB", bad::huge(VelmoraClient::kMaxAnswerBytes + 1), "answer over 4194304 bytes given up"},
        {"endless", bad::huge(-1), "answer over 4194304 bytes given up"},
        {"dripping", bad::drip("{\"email\": \"drip@example.ru\"}", 100), nullptr},
        {"half, then silence", bad::cutThenSilent("{\"email\": \"cut@example.ru\"}", 10), nullptr},
    };
    addCards({QStringLiteral("5678")});
    client.setTimeout(1000);
    int sent = 0;
    for (const Case &c : cases) {
        receipt.setCustomerAddress(QStringLiteral("typed@example.ru"));
        peer.answer("POST", "/web/getInfo.php", c.answer);
        cards.clear();
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(client.sendCardsRequest()) << c.name;
        // The wait is far longer than the deadline of 1000, so an exchange that overruns it fails
        // on the measured time below, with the case named.
        ASSERT_TRUE(testsupport::waitFor([&] { return cards.count() == 1; }, 10000)) << c.name;
        ++sent;
        EXPECT_LT(clock.elapsed(), 3000) << c.name << ": the deadline is the whole exchange's";
        EXPECT_EQ(client.exchangeStatus(), 0) << c.name;
        EXPECT_EQ(receipt.customerAddress(), QStringLiteral("typed@example.ru")) << c.name;
        if (c.logged)
            EXPECT_FALSE(log.matching({QStringLiteral("ERRR"), QString::fromLatin1(c.logged)}).isEmpty()) << c.name;
    }
    // One request per case: an answer given up is not asked for again.
    EXPECT_EQ(peer.requests.size(), sent);
}

TEST_F(Velmora, OnlyAPrefixOfALongDocumentReplyIsLogged)
{
    const QByteArray text(100 * 1024, 'z');
    peer.answer("POST", "/web/tg.php", json("{\"additionalText\": \"" + text + "\"}"));
    client.sendDocument(QStringLiteral("<doc/>"));
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(client.additionalText().size(), text.size()) << "the reply itself is used whole";
    const QStringList lines = log.matching({QStringLiteral("answer: ")});
    ASSERT_EQ(lines.size(), 1);
    // The reply has 102400 characters of text, so a line this short cannot hold it. The 200 leave
    // room for what the log puts around the prefix, including the note ending in "bytes]".
    EXPECT_LT(lines.first().size(), 4096 + 200);
    EXPECT_TRUE(lines.first().contains(QStringLiteral(" bytes]"))) << lines.first().left(200).toStdString();
}

TEST_F(Velmora, NoCardsNoRequest)
{
    EXPECT_FALSE(client.sendCardsRequest());
    // No receipt is set on this client, and it must refuse in the same way as one whose receipt
    // has no cards.
    VelmoraClient withoutReceipt;
    withoutReceipt.setUrl(peer.url());
    EXPECT_FALSE(withoutReceipt.sendCardsRequest());
    // Gives a connection opened by mistake time to arrive; checking at once would pass even then.
    // Connections are counted, not requests, so even one that sent nothing would show.
    testsupport::idleFor(50);
    EXPECT_EQ(peer.connections, 0);
}

TEST_F(Velmora, TheDocumentReplyGivesTheAdditionalText)
{
    peer.answer("POST", "/web/tg.php", json(QString::fromUtf8("{\"additionalText\": \"Спасибо за покупку\"}").toUtf8()));
    const QString xml = QString::fromUtf8("<cheque sum=\"10.00\">Хлеб</cheque>");
    EXPECT_TRUE(client.sendDocument(xml));
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(peer.requests.first().path(), QByteArray("/web/tg.php"));
    // The document travels as UTF-8, unlike the credentials, which are sent in Windows-1251.
    EXPECT_EQ(peer.requests.first().body, xml.toUtf8());
    EXPECT_EQ(documents.count(), 1);
    EXPECT_EQ(client.additionalText(), QString::fromUtf8("Спасибо за покупку"));

    // The failed reply has a text too, and the text of the first document is still held. Neither
    // may remain, or one customer's text could end up with another's purchase; the signal is still
    // emitted.
    HttpAnswer failed = json("{\"additionalText\": \"x\"}");
    failed.status = 503;
    peer.answer("POST", "/web/tg.php", failed);
    client.sendDocument(xml);
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(documents.count(), 2);
    EXPECT_TRUE(client.additionalText().isEmpty());
}

TEST_F(Velmora, ADocumentWhileTheTokenIsAwaitedLosesNeither)
{
    // The delay keeps the token awaited while the other two calls are made: a document may go out
    // beside it, a card request is refused.
    peer.answer("POST", "/web/authentication/token.php", json("{\"token\": \"T-7\"}", 300));
    peer.answer("POST", "/web/tg.php", json("{\"additionalText\": \"ok\"}"));
    ASSERT_TRUE(client.sendTokenRequest());
    EXPECT_TRUE(client.sendDocument(QStringLiteral("<doc/>")));
    EXPECT_FALSE(client.sendCardsRequest()) << "still awaited";
    // The status has to stay set until both replies are handled. If the quicker document reply
    // cleared the token's wait as well, the token could still be empty at the next check.
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(client.token(), QStringLiteral("T-7"));
    EXPECT_EQ(client.additionalText(), QStringLiteral("ok"));
    EXPECT_EQ(documents.count(), 1);
    EXPECT_EQ(cards.count(), 0);
}

TEST_F(Velmora, ASilentServiceIsGivenUpLikeAFailedReply)
{
    HttpAnswer silent;
    silent.silent = true;
    peer.answer("POST", "/web/getInfo.php", silent);
    addCards({QStringLiteral("5678")});
    receipt.setCustomerAddress(QStringLiteral("typed@example.ru"));
    // Replaces the fixture's 3000, so the client gives up well before the wait below does.
    client.setTimeout(200);
    ASSERT_TRUE(client.sendCardsRequest());
    ASSERT_TRUE(testsupport::waitFor([&] { return cards.count() == 1; }, 3000));
    EXPECT_EQ(client.exchangeStatus(), 0);
    EXPECT_EQ(receipt.customerAddress(), QStringLiteral("typed@example.ru"));
}

TEST_F(Velmora, CredentialsGoOnlyOverHttpsOrToThisMachine)
{
    // A plain http address on another host, from a range reserved for documentation. The request
    // is refused before anything is sent, so the status stays 0 and no reply is awaited.
    client.setUrl(QStringLiteral("http://192.0.2.1:8080"));
    EXPECT_FALSE(client.sendTokenRequest());
    EXPECT_EQ(client.exchangeStatus(), 0);
    EXPECT_EQ(log.matching({"ERRR", "Token request not sent", "192.0.2.1"}).size(), 1);
    // The default "localhost" has no scheme and reaches nothing.
    client.setUrl(QStringLiteral("localhost"));
    EXPECT_FALSE(client.sendTokenRequest());
    // This machine is recognised by name and by the whole 127 range, not only by its usual
    // address. Just the decision to send is checked, not a reply.
    for (const char *local : {"http://localhost:%1", "http://127.0.0.1:%1", "http://127.8.9.10:%1"}) {
        client.setUrl(QString::fromLatin1(local).arg(peer.port()));
        EXPECT_TRUE(client.sendTokenRequest()) << local;
        // Drops the wait for the token. Otherwise the next pass would be refused as still awaiting
        // a reply, whatever its address.
        client.resetExchangeStatus();
    }
}

TEST_F(Velmora, AUrlWithAPathOfItsOwnKeepsItsHostAndPort)
{
    peer.answer("POST", "/web/getInfo.php", json("{}"));
    // The client puts its own path in place of the configured path and query. That the request
    // reaches this peer at all shows the host and port were kept.
    client.setUrl(peer.url(QStringLiteral("/api/v2/index.php?x=1")));
    addCards({QStringLiteral("5678")});
    ASSERT_TRUE(client.sendCardsRequest());
    ASSERT_TRUE(settle(1));
    EXPECT_EQ(peer.requests.first().path(), QByteArray("/web/getInfo.php"));
}

TEST(VelmoraTls, TheServiceIsVerifiedAgainstTheTrustedRoots)
{
    testsupport::TestPki pki;
    ASSERT_TRUE(pki.makeCa(QStringLiteral("ca")));
    ASSERT_TRUE(pki.makeCa(QStringLiteral("stranger")));
    // The certificate names the address the client connects to. Without that the name check would
    // fail under either root, and the two cases would not differ.
    ASSERT_TRUE(pki.makeServer(QStringLiteral("server"), QStringLiteral("ca"), QStringLiteral("IP:127.0.0.1")));
    HttpPeer peer;
    ASSERT_TRUE(peer.useTls(pki.certificate(QStringLiteral("server")), pki.key(QStringLiteral("server"))));
    peer.answer("POST", "/web/authentication/token.php", json("{\"token\": \"T-S\"}"));
    struct Case
    {
        const char *root;
        const char *token;
    };
    // The server's certificate is the same in both passes and only the trusted root changes: with
    // "ca" the chain verifies and the token arrives, with "stranger" the connection fails and the
    // token stays empty.
    for (const Case &c : {Case{"ca", "T-S"}, Case{"stranger", ""}}) {
        const QList<QSslCertificate> roots = QSslCertificate::fromPath(pki.certificate(QLatin1String(c.root)));
        platform::setRootCertificateStore([roots] { return roots; });
        // Made anew in each pass, after the store is set, so the second pass cannot show the token
        // received in the first.
        VelmoraClient client;
        client.setUrl(peer.url());
        ASSERT_TRUE(client.sendTokenRequest());
        ASSERT_TRUE(testsupport::waitFor([&] { return client.exchangeStatus() == 0; }, 5000)) << c.root;
        EXPECT_EQ(client.token(), QLatin1String(c.token)) << c.root;
    }
    // The store belongs to the whole process, so the test's root is taken out again for the tests
    // that follow.
    platform::setRootCertificateStore({});
}
