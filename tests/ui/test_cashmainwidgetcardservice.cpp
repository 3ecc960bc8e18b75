// The card terminal's service menu in the real window, on a desk with two
// terminals: the gateway (payment type 1) and the bank's program (type 2),
// both on their stand-ins.

#include "windowfixture.h"

#include "cardpayment/cardpayment.h"
#include "cardpayment/extpaywidget.h"
#include "fiscal/fiscalprinter.h"
#include "reportsystem/documentstorage.h"
#include "support/cardstandins.h"
#include "support/deskkeys.h"
#include "support/emvgatestandin.h"
#include "ui/messagewidget.h"

#include <QFileInfo>
#include <QTest>

namespace {

class CardServiceWindowTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(testsupport::installEmvgate("Response.4=\"0\"\"СВЕРКА\"\nSlip.4=ИТОГИ ДНЯ\n"));
        ASSERT_TRUE(testsupport::installCardStandIn(QStringLiteral("sb_pilot"), QStringLiteral("pilot"),
                                                    QStringLiteral("sb_pilot"),
                                                    "o1.response=0,ОДОБРЕНО\no1.slip=ОПЛАТА КАРТОЙ\\1КОПИЯ КАССИРА\n"));
        startDesk("[PAYMENT]\nPayment0=Наличными, EMPTY\nPayment1=Банковская карта, EMPTY, 1\n"
                  "Payment2=Карта банка, EMPTY, 2\nSinglePayType=0\n"
                  "[CARDPAYMENT_1]\nType=EGATE\n[CARDPAYMENT_2]\nType=SB_PILOT\n");
        login();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    bool waitFor(const std::function<bool()> &done, int ms = 20000)
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return done();
        }, ms);
    }
    // A receipt paid on the second terminal and booked; Escape leaves the
    // terminal's approval for the receipt screen.
    void payOnTheSecondTerminal()
    {
        addMilk();
        window->subtotalActionSlot();
        settle();
        ASSERT_EQ(state(), FSM_CLOSECHEQUE);
        PaymentSet payments;
        payments.setAmount(2, CashCurrency(8990));
        cash->prepareReceiptProcessing(payments);
        ASSERT_TRUE(waitFor([&] { return cash->docStorage().documentCount() == 1; }))
            << logText().right(5000).toStdString();
        ASSERT_TRUE(cardOperationOver()) << logText().right(5000).toStdString();
        ASSERT_EQ(testsupport::cardStandInJournal(QStringLiteral("pilot"), QStringLiteral("ARGS")).size(), 1);
        ASSERT_EQ(state(), FSM_MESSAGE);
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return state() == FSM_CHEQUE; })) << state();
    }
    // Alt+F5 and the report menu's entry, up to the terminal's own menu.
    void openTerminalFunctions()
    {
        ASSERT_TRUE(deskkeys::chooseReportEntry(*window, QStringLiteral("Функции платежного терминала")));
        ASSERT_TRUE(waitFor([&] {
            return state() == FSM_CARDPAYMENT && window->extPayScreen()->titleText() == QStringLiteral("Выберите операцию");
        })) << state();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { deskkeys::key(window.get(), k, modifiers); }
    bool cardOperationOver()
    {
        return waitFor([&] {
            return cash->cardOperationMode() == int(Cash::MD_PASSIVE) && !cash->cardPayment().inProcess()
                   && deskkeys::printerIdle(*cash, 0);
        });
    }
    // The card operation is over and the window is back on the receipt
    // screen with no message left over.
    bool deskAtRest() { return cardOperationOver() && waitFor([&] { return state() == FSM_CHEQUE; }); }
    qint64 printedBytes() const { return QFileInfo(QStringLiteral("printer.prn")).size(); }
    static QStringList gatewayRequests() { return testsupport::emvgateJournal(QStringLiteral("REQUEST")); }
};

TEST_F(CardServiceWindowTest, TheDayCloseFromTheServiceMenuReachesTheGatewayAndTheDeskComesBack)
{
    ASSERT_NO_FATAL_FAILURE(payOnTheSecondTerminal());
    ASSERT_NO_FATAL_FAILURE(openTerminalFunctions());
    // The report menu's reading of the drawer is over.
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    const qint64 before = printedBytes();
    key(Qt::Key_0); // "Сверка"
    ASSERT_TRUE(waitFor([] { return gatewayRequests().size() == 1; })) << logText().right(5000).toStdString();
    EXPECT_TRUE(gatewayRequests().first().endsWith(QLatin1String(" 4"))) << gatewayRequests().first().toStdString();
    ASSERT_TRUE(cardOperationOver()) << logText().right(8000).toStdString();
    EXPECT_GT(printedBytes(), before) << "the day close's slip is printed";
    ASSERT_EQ(state(), FSM_MESSAGE);
    EXPECT_EQ(window->messageScreen()->captionText(), QStringLiteral("ОПЕРАЦИЯ ОДОБРЕНА"));
    key(Qt::Key_Escape);
    EXPECT_EQ(state(), FSM_REPORTMENU) << window->messageScreen()->messageText().toStdString();
    key(Qt::Key_Escape);
    ASSERT_EQ(state(), FSM_CHEQUE);
    EXPECT_EQ(cash->docStorage().documentCount(), 1);

    // The desk takes the next action: the menu opens again.
    ASSERT_NO_FATAL_FAILURE(openTerminalFunctions());
}

TEST_F(CardServiceWindowTest, ADayCloseChosenWhileTheDrawerIsReadEndsWithTheReading)
{
    ASSERT_NO_FATAL_FAILURE(payOnTheSecondTerminal());
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    // Keys as fast as a cashier's: the report menu starts reading the
    // drawer, and its slips join that list.
    QTest::keyClick(deskkeys::target(window.get()), Qt::Key_F5, Qt::AltModifier);
    ASSERT_EQ(state(), FSM_REPORTMENU);
    ASSERT_TRUE(cash->fiscalPrinter().isBusy()) << "the drawer is being read";
    QTest::keyClick(deskkeys::target(window.get()), Qt::Key_7);
    ASSERT_EQ(state(), FSM_CARDPAYMENT);
    QTest::keyClick(deskkeys::target(window.get()), Qt::Key_0); // "Сверка"
    ASSERT_TRUE(cash->fiscalPrinter().isBusy()) << "the reading goes on";
    ASSERT_TRUE(cardOperationOver()) << logText().right(6000).toStdString();
    ASSERT_TRUE(waitFor([&] { return state() == FSM_MESSAGE; }));
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    EXPECT_EQ(state(), FSM_CHEQUE) << window->messageScreen()->messageText().toStdString();
    EXPECT_EQ(gatewayRequests().size(), 1);
}

TEST_F(CardServiceWindowTest, BackLeavesTheServiceMenuWithNothingPrinted)
{
    ASSERT_NO_FATAL_FAILURE(payOnTheSecondTerminal());
    ASSERT_NO_FATAL_FAILURE(openTerminalFunctions());
    // The report menu's reading of the drawer is over.
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    const qint64 before = printedBytes();
    key(Qt::Key_7); // "Назад"
    ASSERT_TRUE(cardOperationOver());
    EXPECT_EQ(state(), FSM_REPORTMENU);
    key(Qt::Key_Escape);
    EXPECT_EQ(state(), FSM_CHEQUE);
    EXPECT_EQ(printedBytes(), before);
    EXPECT_TRUE(gatewayRequests().isEmpty());
}

} // namespace
