// The Velmora card request in the real main window's subtotal: the waiting
// screen, one request per close, and the customer's address from the answer.

#include "ui/windowfixture.h"

#include "carddiscount.h"

#include "velmora/velmoraclient.h"

#include "support/httppeer.h"

namespace {

using testsupport::HttpAnswer;
using testsupport::HttpPeer;

// Takes the window from a receipt with a discount card to the subtotal and checks when it goes on
// to the close. SetUp waits for the token exchange to end before it logs in and enters the card,
// so the tests can look at the card request by itself. A held answer keeps the first test on the
// waiting screen; a failing one shows that the close needs no successful answer.
HttpAnswer json(const QByteArray &body)
{
    HttpAnswer a;
    a.body = body;
    return a;
}

class VelmoraDeskTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Set before startDesk, since the desk asks for the token as it starts.
        peer.answer("POST", "/web/authentication/token.php", json("{\"token\": \"T-9\"}"));
        startDesk("[VELMORA]\nEnabled=1\nURL=" + peer.url().toUtf8() + "\n");
        ASSERT_TRUE(testsupport::waitFor([&] { return cash->velmoraClient().exchangeStatus() == 0; }, testsupport::kPeerMs));
        login();
        ASSERT_TRUE(installCardDiscount(*cash->receipt(), QStringLiteral("4000123456789")));
        addMilk();
        ASSERT_TRUE(cash->enterDiscountCard(QStringLiteral("4000123456789")));
        settle();
    }
    int cardRequests() const
    {
        int n = 0;
        // The token request lands in the same list, so the path picks out the card requests.
        for (const auto &r : peer.requests)
            n += r.path() == "/web/getInfo.php" ? 1 : 0;
        return n;
    }

    HttpPeer peer;
};

TEST_F(VelmoraDeskTest, TheSubtotalAsksOnceAndTakesTheAddress)
{
    HttpAnswer info = json("{\"email\": \"anna@example.ru\"}");
    // The peer keeps this answer back until releaseHeld, which lets the test see the waiting
    // screen.
    info.held = true;
    peer.answer("POST", "/web/getInfo.php", info);
    window->subtotalActionSlot();
    ASSERT_TRUE(testsupport::waitFor([&] { return peer.heldCount() == 1; }, testsupport::kPeerMs));
    settle();
    EXPECT_EQ(state(), FSM_VELMORA) << "the waiting screen";
    peer.releaseHeld();
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            settle();
            return state() == FSM_CLOSECHEQUE;
        },
        testsupport::kPeerMs));
    // A second request could still follow the close screen, so the count is taken after a pause.
    testsupport::idleFor(200);
    settle();
    EXPECT_EQ(cardRequests(), 1);
    EXPECT_EQ(cash->receipt()->customerAddress(), QStringLiteral("anna@example.ru"));
    EXPECT_EQ(peer.requests.last().body, QByteArray("{\"cards\": [\"4000123456789\"]}"));
    EXPECT_EQ(peer.requests.last().header("Authorization"), QByteArray("Bearer T-9"));
}

TEST_F(VelmoraDeskTest, AServiceThatFailsStillLetsTheCloseGoOn)
{
    HttpAnswer failed = json("{}");
    failed.status = 500;
    peer.answer("POST", "/web/getInfo.php", failed);
    window->subtotalActionSlot();
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            settle();
            return state() == FSM_CLOSECHEQUE;
        },
        testsupport::kPeerMs));
    EXPECT_EQ(cardRequests(), 1);
    EXPECT_TRUE(cash->receipt()->customerAddress().isEmpty());
}

} // namespace
