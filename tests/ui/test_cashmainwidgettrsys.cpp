// The card page of the real window in front of a TrSys terminal (the
// library's stand-in): the cashier answers the terminal's question by key.

#include "windowfixture.h"

#include "cardpayment/extpaywidget.h"
#include "support/trposxstandin.h"

#include <QTest>

namespace {

// The test sells milk, opens the payment screen and gives the engine a card amount directly, then
// waits until the question of the scripted terminal stands as the title of the card page. One
// digit key sent to the focused widget must reach the script's journal and end the card payment.
class TrSysWindowTest : public WindowFixture
{
};

TEST_F(TrSysWindowTest, ADigitOnTheCardPageAnswersTheTerminalsQuestion)
{
    // Key48 is the digit 0, whose character code is 48, and it alone leads to the approving
    // answer. Key* sends other keys to the refusal.
    ASSERT_TRUE(testsupport::installTrposx("[PUR]\nScreen=3\nTitle=Оплата картой\nLines=Сумма 89.90|Списать?\n"
                                           "Answer1=Да\nAnswer2=Нет\nKey48=YES\nKey*=NO\n"
                                           "[YES]\nResponse=Approve=Y|VisualHostResponse=ОДОБРЕНО\n"
                                           "[NO]\nResponse=Approve=N|ResponseCode=05|VisualHostResponse=ОТКАЗ\n"));
    startDesk("[PAYMENT]\nPayment0=Наличными, EMPTY\nPayment1=Банковская карта, EMPTY, 1\nSinglePayType=0\n"
              "[CARDPAYMENT]\nType=TRSYS\n");
    login();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    addMilk();
    window->subtotalActionSlot();
    settle();
    ASSERT_EQ(state(), FSM_CLOSECHEQUE);
    PaymentSet payments;
    // Index 1 is Payment1, the bank card, and 8990 covers the whole 89.90 receipt.
    payments.setAmount(1, CashCurrency(8990));
    cash->prepareReceiptProcessing(payments);
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return state() == FSM_CARDPAYMENT && window->extPayScreen()->titleText() == QStringLiteral("Оплата картой");
    }, 10000)) << state() << logText().right(5000).toStdString();
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QTest::keyClick(target, Qt::Key_0);
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return !testsupport::trposxJournal(QStringLiteral("KEY")).isEmpty();
    }, 10000));
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("KEY")), QStringList{QStringLiteral("KEY 48")});
    // A fast close may already have emptied the receipt, so an empty one counts as well as one
    // holding the card payment.
    EXPECT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return cash->receipt()->hasNonCashPayment() || cash->receipt()->items().isEmpty();
    }, 20000));
    EXPECT_NE(state(), FSM_CARDPAYMENT);
}

} // namespace
