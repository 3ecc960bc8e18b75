// The Velmora card web service at the desk: the token asked for at start-up
// and every stored receipt document sent, with the service's text shown.

#include "shtrihenginefixture.h"

#include "velmora/velmoraclient.h"

#include "support/httppeer.h"

namespace {

using testsupport::HttpAnswer;
using testsupport::HttpPeer;

// Runs the desk against a local HTTP peer with canned answers and checks what the client sends and
// keeps. The fixture's constructor sets the answers, extraConfig points the client at the peer's
// address, and settled() waits until the wanted number of requests has come in and the exchange is
// at rest. The token from the first request then has to appear as the bearer of the next.
HttpAnswer json(const QByteArray &body)
{
    HttpAnswer a;
    a.body = body;
    return a;
}

class VelmoraTest : public ShtrihEngineFixture
{
protected:
    VelmoraTest()
    {
        peer.answer("POST", "/web/authentication/token.php", json("{\"token\": \"T-1\"}"));
        peer.answer("POST", "/web/tg.php", json(QString::fromUtf8("{\"additionalText\": \"Спасибо\"}").toUtf8()));
    }
    QByteArray extraConfig() const override
    {
        // Called after construction is complete, so the value a derived constructor gives to
        // enabled is the one written.
        return "[VELMORA]\nEnabled=" + QByteArray(enabled ? "1" : "0") + "\nURL=" + peer.url().toUtf8()
               + "\nUsername=desk\nPassword=secret\n";
    }
    bool settled(int requests)
    {
        return testsupport::waitFor(
            [&] {
                settle();
                // The peer can have a request before the client has handled the answer, so the
                // status has to be back at 0 as well.
                return peer.requests.size() >= requests && cash->velmoraClient().exchangeStatus() == 0;
            },
            5000);
    }

    bool enabled = true;
    HttpPeer peer;
};

TEST_F(VelmoraTest, TheTokenAtStartUpServesTheReceiptDocument)
{
    ASSERT_TRUE(settled(1));
    EXPECT_EQ(peer.requests.first().path(), QByteArray("/web/authentication/token.php"));
    EXPECT_EQ(peer.requests.first().header("Authorization"), "Basic " + QByteArray("desk:secret").toBase64());
    EXPECT_EQ(cash->velmoraClient().token(), QStringLiteral("T-1"));

    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    payInCashAndBook(8990);
    ASSERT_TRUE(settled(2));
    const testsupport::HttpRequest &document = peer.requests.at(1);
    EXPECT_EQ(document.path(), QByteArray("/web/tg.php"));
    EXPECT_EQ(document.header("Authorization"), QByteArray("Bearer T-1"));
    EXPECT_TRUE(document.body.startsWith("<")) << document.body.left(200).toStdString();
    EXPECT_EQ(cash->velmoraClient().additionalText(), QString::fromUtf8("Спасибо"));
    EXPECT_TRUE(window->calls.contains(QStringLiteral("velmoraDocument")));
    EXPECT_FALSE(logText().contains(QLatin1String("secret")));
}

class VelmoraOffTest : public VelmoraTest
{
protected:
    VelmoraOffTest() { enabled = false; }
};

TEST_F(VelmoraOffTest, ADisabledClientSendsNothing)
{
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    payInCashAndBook(8990);
    // There is nothing to wait for when no request is due, so the test gives a stray one 200 ms to
    // show up.
    testsupport::idleFor(200);
    EXPECT_EQ(peer.connections, 0);
    EXPECT_FALSE(cash->velmoraClient().isEnabled());
}

} // namespace
