/*
 * Sells vodka through the real window while a loopback peer plays the EGAIS transport module, and
 * checks how the subtotal and the void react to its answers. The peer's port goes into the desk's
 * configuration, so the peer has to exist before the desk starts. A test scripts the peer before
 * the action that sends the request. A held answer freezes the exchange while the waiting page is
 * checked, and release() lets it finish.
 */
#include "windowfixture.h"

#include "exchange/egaismodule.h"
#include "support/utmpeer.h"

namespace {

using testsupport::Script;
using testsupport::UtmPeer;

QByteArray approval()
{
    return "<A><url>https://check.egais.ru?id=1</url><sign>" + QByteArray(128, 'A') + "</sign><ver>2</ver></A>";
}

class WindowEgais : public WindowFixture
{
protected:
    void startWithUtm()
    {
        startDesk("[EGAIS]\nHost=127.0.0.1\nPort=" + QByteArray::number(peer.port()) + "\n");
        login();
        addMilk();
        GoodsRecord vodka;
        vodka.code = QStringLiteral("6006");
        vodka.name = QStringLiteral("Водка");
        // Prices are in kopecks, so 45000 is 450.00.
        vodka.price = CashCurrency(45000);
        cash->receipt()->appendItem(ReceiptItem(vodka, QStringLiteral("4601112223334"), QStringLiteral("22N00001"),
                                                CashQuantity(1000), 0, 1, QDateTime::currentDateTime(), QString()));
    }
    // Waits until the transport module has had its answer handled.
    void waitForAnswer()
    {
        testsupport::waitFor([this] { return !cash->egaisModule().isWaitingForAnswer(); }, testsupport::kPeerMs);
        settle();
    }
    // The peer holds the answer to the count-th request.
    bool answerAsked(int count)
    {
        // The count covers every request since the test began: the void test passes 2, because the
        // registration was the first.
        const bool asked = testsupport::waitFor([&] { return peer.held.size() == 1 && peer.requests.size() == count; },
                                                testsupport::kPeerMs);
        settle();
        return asked;
    }

    UtmPeer peer;
};

TEST_F(WindowEgais, SubtotalWaitsOnTheEgaisPageAndAnApprovalGoesOnToPayment)
{
    startWithUtm();
    // The register's number comes with the printer's first status.
    ASSERT_TRUE(testsupport::waitFor([this] { return !cash->egaisModule().kassa().isEmpty(); }, testsupport::kDeviceMs));
    peer.script = Script{200, approval()};
    // Set after the assignment above, which replaces the whole script together with its held flag.
    peer.script.held = true;
    window->subtotalActionSlot();
    ASSERT_TRUE(answerAsked(1));
    EXPECT_EQ(state(), FSM_EGAIS);
    peer.release();
    waitForAnswer();
    ASSERT_EQ(peer.requests.size(), 1);
    EXPECT_NE(state(), FSM_EGAIS);
    EXPECT_TRUE(cash->egaisModule().isDocumentRegistered());
    EXPECT_FALSE(cash->receipt()->egaisSlipText().isEmpty());
}

TEST_F(WindowEgais, VoidOfARegisteredReceiptPostsTheCancelFirst)
{
    startWithUtm();
    // The register's number comes with the printer's first status.
    ASSERT_TRUE(testsupport::waitFor([this] { return !cash->egaisModule().kassa().isEmpty(); }, testsupport::kDeviceMs));
    peer.script = Script{200, approval()};
    window->subtotalActionSlot();
    waitForAnswer();
    ASSERT_TRUE(cash->egaisModule().isDocumentRegistered());
    ASSERT_EQ(state(), FSM_CLOSECHEQUE);
    // The void is tested from the receipt screen, with the registration still in place.
    window->cancelActionSlot(); // back from the payment screen to the receipt
    settle();
    ASSERT_EQ(state(), FSM_CHEQUE);

    // From here on the peer refuses; the approval above has already been used up by the
    // registration.
    peer.script = Script{500, "<A><error>Чек не найден</error></A>"};
    peer.script.held = true;
    window->recVoidActionSlot();
    ASSERT_TRUE(answerAsked(2));
    EXPECT_EQ(state(), FSM_EGAIS);
    peer.release();
    waitForAnswer();
    ASSERT_EQ(peer.requests.size(), 2);
    // Indexes count from zero, so body(1) is the second request, the cancel.
    EXPECT_NE(peer.body(1).indexOf("<ck:Type>Возврат</ck:Type>"), -1);
    EXPECT_EQ(state(), FSM_MESSAGE) << "the refusal is shown";
    EXPECT_EQ(cash->egaisModule().storage().status(), 1) << "the void may be tried again";
}

} // namespace
