// The Supra dialogue in the real main window, its screen attached as the
// program entry does: the payment typed on the pages and a card swiped on
// the card page.

#include "ui/windowfixture.h"

#include "supra/amountwidget.h"
#include "supra/authwidget.h"
#include "supra/cardwidget.h"
#include "supra/mainwidget.h"
#include "supra/supramodule.h"

#include "support/suprapeer.h"
#include "ui/widgets/flattextlabel.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

namespace {

using testsupport::SupraPeer;

// Drives the dialogue with key events on the real pages instead of calling the module's slots,
// with the peer answering as the host.
class SupraDeskTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        startDesk("[SUPRA]\nEnabled=1\nAddress=127.0.0.1\nPort=" + QByteArray::number(peer.port())
                  + "\nTimeout=3000\nPosCode=7\n");
        // Needs both the desk and its window, so it follows startDesk. The milk added last gives
        // the dialogue a sum of 89.90 to pay.
        cash->attachSupraWidget(window->supraWidget());
        login();
        addMilk();
    }
    supra::MainWidget *screen() const { return window->supraWidget(); }
    supra::Module &supra() { return cash->supraModule(); }
    // Asked anew each time, since the dialogue changes pages by itself when a reply arrives.
    QWidget *page() const { return screen()->pages()->currentWidget(); }
    void openDialogue()
    {
        emit window->signalSupra();
        settle();
        ASSERT_EQ(state(), FSM_SUPRA);
        ASSERT_EQ(page(), static_cast<QWidget *>(screen()->cardPage()));
    }

    SupraPeer peer;
};

TEST_F(SupraDeskTest, APaymentTypedOnThePagesReachesTheReceipt)
{
    openDialogue();
    // Queued before the digits are typed, because confirming them leads to the balance request.
    peer.pushReply(SupraPeer::reply(0, 0, 50000));
    QTest::keyClicks(screen()->cardLine(), QStringLiteral("1234567890123456"));
    QTest::keyClick(screen()->cardLine(), Qt::Key_Return);
    settle();
    ASSERT_EQ(page(), static_cast<QWidget *>(screen()->authPage()));
    QTest::keyClicks(page(), QStringLiteral("3456"));
    QTest::keyClick(page(), Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            settle();
            return page() == screen()->amountPage();
        },
        5000));
    // The host reports 500.00, but the page offers no more than the receipt's 89.90.
    EXPECT_EQ(screen()->amountPage()->availableLabel()->property("text").toString(), QStringLiteral("89.90"));
    QTest::keyClick(page(), Qt::Key_Up); // the whole sum
    peer.pushReply(SupraPeer::reply(1, 0, 8990, QStringLiteral("AUTH12345678")));
    QTest::keyClick(page(), Qt::Key_Return);
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            settle();
            return cash->receipt()->supraPayment() == CashCurrency(8990);
        },
        5000));
    EXPECT_EQ(peer.requests.value(1),
              QByteArray("TransType=1\rCardNo=1234567890123456\rAmount=8990\rLastFour=3456\rPosCode=7\r"));
    // Once paid, the amount page is locked; cancelling then only leads back to the receipt.
    EXPECT_TRUE(screen()->amountPage()->isLocked());
    window->cancelActionSlot();
    settle();
    EXPECT_EQ(state(), FSM_CHEQUE);
}

TEST_F(SupraDeskTest, ACardSwipedOnTheCardPageIsTheDialoguesCard)
{
    openDialogue();
    // A swipe arrives as typed characters. The card number is what stands between the semicolon
    // and the equals sign, here 4000123456789, and the rest is left out. No Return is sent: the
    // page moves on by itself and the line is emptied.
    QTest::keyClicks(screen()->cardLine(), QStringLiteral(";4000123456789=2512101?"));
    settle();
    EXPECT_EQ(supra().dataSource().cardNumber(), QStringLiteral("4000123456789"));
    EXPECT_EQ(page(), static_cast<QWidget *>(screen()->authPage()));
    EXPECT_TRUE(screen()->cardLine()->text().isEmpty());
}

} // namespace
