/*
 * Triggers the main window's actions, by QAction or by slot, and checks the screen the desk ends
 * on. The first two tests need only the window and the hot key table, which has to be filled
 * before the window is built. The others start a whole desk through the fixture, log in and call
 * settle before reading a state that pending work may still change. Where the screen alone cannot
 * tell whether the engine was asked, the log is searched for the engine's own line.
 */
#include "windowfixture.h"

#include "support/deskkeys.h"

#include "core/cashcontroller.h"
#include "core/configfile.h"
#include "ui/closechequewidget.h"
#include "ui/messagewidget.h"
#include "ui/widgets/menuwidget.h"

#include <QAction>
#include <QKeySequence>

namespace {

// The portable form is the same on every platform and in every language, so the texts can be
// compared with fixed strings.
QStringList shortcutTexts(const QAction *action)
{
    QStringList texts;
    for (const QKeySequence &key : action->shortcuts())
        texts << key.toString(QKeySequence::PortableText);
    return texts;
}

// The window's 31 actions in their order, with the built-in shortcuts of
// their hot keys (Manzana card change keeps its built-in key without Manzana).
const char *const kDefaultShortcuts[] = {
    "Shift+F3",  "Alt+F4",   "Esc",      "Ctrl+F6", "Shift+F6", "F6",        "Alt+F6",
    "Alt+F7",    "F11",      "Alt+F2",   "Shift+F2", "Ctrl+F2", "F1",        "F4",
    "Alt+F5",    "Ctrl+1",   "Ctrl+2",   "Ctrl+3",  "Ctrl+4",   "Ctrl+5",    "Ctrl+6",
    "Ctrl+7",    "Ctrl+8",   "Ctrl+9",   "Ctrl+0",  "Shift+F1", "F3",        "F5",
    "",          "Shift+F10", "Ctrl+Shift+1",
};

// The table as start-up leaves it with an empty KEYBOARD section and the
// modules off.
void effectiveDefaults()
{
    // The built-in table comes first and the settings are laid over it, so changes an earlier test
    // made to the shared table do not remain.
    hotkeyDefaults();
    ConfigFile empty(QStringLiteral("Windows-1251"));
    setHotkeysFromSettings(empty, false, false, false);
}

TEST(CashMainWidgetActions, ThirtyOneActionsTakeTheBuiltInShortcuts)
{
    // This has to precede the window, which takes its shortcuts from the table while it is being
    // built.
    effectiveDefaults();
    CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
    const QList<QAction *> actions = window.actions();
    ASSERT_EQ(actions.size(), 31);
    // An action without a shortcut joins to an empty text, which is what the 29th entry expects
    // while its module is off.
    for (int i = 0; i < actions.size(); ++i)
        EXPECT_EQ(shortcutTexts(actions.at(i)).join(QLatin1Char(',')).toStdString(), kDefaultShortcuts[i])
            << "action " << i + 1;
}

TEST(CashMainWidgetActions, ConfiguredTextsAreReadOnceWhenTheActionsAreBuilt)
{
    effectiveDefaults();
    // Numbers in the hot key table are not positions in the action list: 18 is found at index 27
    // and 31 at index 28, while 3 happens to be at index 3.
    setHotkeyText(18, QStringLiteral("F5,,F7"));   // SUBTOTAL: the empty part is dropped
    setHotkeyText(3, QStringLiteral(" Ctrl + F6 ")); // CASH_IN: blanks removed
    setHotkeyText(31, QStringLiteral("Shift+F8")); // ARIFMETIKA on
    // Ten groups take entries 35 to 44. The remainder makes the tenth key a zero: g = 0 gives
    // Alt+1, g = 9 gives Alt+0, found at indexes 15 and 24.
    for (int g = 0; g < 10; ++g)
        setHotkeyText(35 + g, QStringLiteral("Alt+%1").arg((g + 1) % 10));
    CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
    const QList<QAction *> actions = window.actions();
    EXPECT_EQ(shortcutTexts(actions.at(27)), QStringList({"F5", "F7"}));
    EXPECT_EQ(shortcutTexts(actions.at(3)), QStringList({"Ctrl+F6"}));
    EXPECT_EQ(shortcutTexts(actions.at(28)), QStringList({"Shift+F8"}));
    EXPECT_EQ(shortcutTexts(actions.at(15)), QStringList({"Alt+1"}));
    EXPECT_EQ(shortcutTexts(actions.at(24)), QStringList({"Alt+0"})) << "group 10";

    // A change after the window is built reaches the table but not the existing actions.
    setHotkeyText(18, QStringLiteral("F9"));
    EXPECT_EQ(shortcutTexts(actions.at(27)), QStringList({"F5", "F7"})) << "not re-read";
    // The table is shared by the whole program, so the built-in keys are put back for the tests
    // that follow.
    hotkeyDefaults();
}

// Adds nothing to the fixture but a suite name. Each test starts the desk itself, because some
// need payment types in the settings.
class ActionsTest : public WindowFixture
{
};

// Each plain action from the receipt screen, to the screen it leads to.
TEST_F(ActionsTest, ActionsLeadFromTheReceiptScreenToTheirScreens)
{
    startDesk();
    login();
    // Actions are numbered from 1 in their order in the window, hence the minus one at the
    // trigger.
    const struct { int action; int state; } cases[] = {
        {4, FSM_CASH_IN},  {5, FSM_CASH_OUT},  {7, FSM_CUSTOMER_ADDRESS}, {13, FSM_REFERENCE},
        {15, FSM_REPORTMENU}, {2, FSM_EXITMENU},
    };
    for (const auto &c : cases) {
        window->actions().at(c.action - 1)->trigger();
        settle();
        EXPECT_EQ(state(), c.state) << "action " << c.action;
        // Each case has to start from the receipt screen, so the way back is asserted: a failure
        // here would make the later cases meaningless.
        window->cancelActionSlot();
        settle();
        ASSERT_EQ(state(), FSM_CHEQUE) << "action " << c.action;
    }
}

TEST_F(ActionsTest, ReceiptOperationsNeedAnEmptyReceiptAndFavouritesTheReceiptScreen)
{
    startDesk();
    login();
    window->recCopyActionSlot();
    settle();
    EXPECT_EQ(state(), FSM_CHOOSE_RECEIPT_ACT_1) << "an empty receipt: the receipt operations menu";
    window->cancelActionSlot();
    settle();
    ASSERT_EQ(state(), FSM_CHEQUE);
    // One line makes the receipt non-empty, and the same slot that opened the menu above now
    // leaves the screen as it is.
    addMilk();
    window->recCopyActionSlot();
    EXPECT_EQ(state(), FSM_CHEQUE);

    // The desk was started without favourite groups, so group 7 brings a message with a single
    // button rather than goods.
    window->favoritesActionSlot(7);
    EXPECT_EQ(state(), FSM_MESSAGE);
    EXPECT_EQ(window->messageScreen()->captionText(), QStringLiteral("Внимание"));
    EXPECT_EQ(window->messageScreen()->messageText(), QStringLiteral("Группа товаров с номером 7 не задана."));
    EXPECT_EQ(window->messageScreen()->buttons(), int(MessageWidget::SecondButton));
    window->favoritesActionSlot(1); // not on the receipt screen: nothing
    EXPECT_EQ(state(), FSM_MESSAGE);
}

TEST_F(ActionsTest, RepeatOnTheReceiptRegistersTheLineAgainAndElsewhereNothing)
{
    startDesk();
    login();
    addMilk();
    window->repeatActionSlot();
    settle();
    EXPECT_EQ(cash->receipt()->items().size(), 2);
    // This leaves the receipt screen while the receipt keeps its two lines, so a repeat that still
    // worked would show as a third.
    window->reportsActionSlot();
    window->repeatActionSlot();
    settle();
    EXPECT_EQ(cash->receipt()->items().size(), 2);
}

TEST_F(ActionsTest, VoidRunsTheEnginesVoidOnlyWhenItAllowsOne)
{
    startDesk();
    login();
    window->recVoidActionSlot(); // nothing to void
    settle();
    EXPECT_EQ(state(), FSM_CHEQUE);
    // The state stays the same whether or not the engine was called, so only the log can show that
    // no void was started.
    EXPECT_FALSE(logText().contains(QStringLiteral("Cash::processReceiptVoid")));

    addMilk();
    window->recVoidActionSlot();
    settle();
    EXPECT_TRUE(logText().contains(QStringLiteral("Cash::processReceiptVoid"))) << "the engine's void ran";
}

// --- the subtotal chain ---

TEST_F(ActionsTest, SubtotalOfASaleOpensThePaymentScreenWithTheTotals)
{
    startDesk();
    login();
    addMilk();
    window->subtotalActionSlot();
    settle();
    ASSERT_EQ(state(), FSM_CLOSECHEQUE);
    // One line of milk costs 89.90, so the due amount is 8990 kopecks.
    EXPECT_EQ(window->closeChequeScreen()->amountDue(), CashCurrency(8990));
    EXPECT_FALSE(window->closeChequeScreen()->isLocked());

    window->subtotalActionSlot(); // on the payment screen: nothing
    settle();
    EXPECT_EQ(state(), FSM_CLOSECHEQUE);
}

TEST_F(ActionsTest, SubtotalOfAnEmptyReceiptStopsAtTheCloseCheck)
{
    // An empty receipt cannot be closed.
    startDesk();
    login();
    window->subtotalActionSlot();
    settle();
    // Only the payment screen is ruled out; which screen follows the refusal is left open.
    EXPECT_NE(state(), FSM_CLOSECHEQUE);
}

TEST_F(ActionsTest, SubtotalOfAReturnWithOnePaymentTypePreparesTheCloseDirectly)
{
    startDesk();
    login();
    // The receipt is switched to a return while it is still empty, and the milk is added after
    // that; kind 1 below confirms the switch.
    window->saleRetActionSlot();
    settle();
    addReturnedMilk();
    ASSERT_EQ(cash->chequeKind(), 1);
    window->subtotalActionSlot();
    settle();
    // With a single payment type there is nothing to choose, so no refund menu opens and the log
    // has to show that the close was prepared.
    EXPECT_EQ(state(), FSM_CHEQUE);
    EXPECT_TRUE(logText().contains(QStringLiteral("Cash::prepareSaleRetClose"))) << "the engine prepares the close";
}

TEST_F(ActionsTest, SubtotalOfAReturnWithSeveralPaymentTypesAsksForTheRefund)
{
    startDesk("[PAYMENT]\nPayment1=Картой, EMPTY\n");
    // One configured type makes two together with the one the desk has without settings. This is
    // checked first, since with a single type the refund menu would not be expected.
    ASSERT_EQ(paymentTypeCount(), 2);
    login();
    window->saleRetActionSlot();
    settle();
    addReturnedMilk();
    window->subtotalActionSlot();
    settle();
    // The refund menu of the payment types comes first.
    EXPECT_EQ(state(), FSM_REFUND_PAYCHOOSE);
    EXPECT_EQ(window->refundMenuScreen()->itemCount(), 2);
    EXPECT_FALSE(logText().contains(QStringLiteral("Sale-return close is not available yet")));
}

TEST_F(ActionsTest, SubtotalOfACorrectionAsksTheEngineToConfirmIt)
{
    startDesk();
    login();
    addMilk();
    // Both correction types run on the same receipt: cancelling the confirmation leads back to the
    // receipt screen, where the next type is set.
    for (int type : {4, 5}) {
        // A correction receipt, as the document search opens one.
        cash->receipt()->setReceiptType(type);
        window->subtotalActionSlot();
        settle();
        // The engine's confirmation of the correction's parameters.
        EXPECT_EQ(state(), FSM_MESSAGE) << type;
        EXPECT_EQ(window->messageScreen()->captionText(), QStringLiteral("Чек коррекции")) << type;
        window->cancelActionSlot();
        settle();
        EXPECT_EQ(state(), FSM_CHEQUE) << type;
    }
}

TEST_F(ActionsTest, SubtotalWithAnApprovedCardPaymentGoesStraightToTheClose)
{
    startDesk("[PAYMENT]\nPayment1=Картой, EMPTY\n");
    login();
    addMilk();
    PaymentSet approved;
    // The approved amount equals the whole price of the milk, 8990 kopecks on payment type 1, so
    // nothing is left to pay on the payment screen.
    ASSERT_TRUE(approved.setAmount(1, CashCurrency(8990)));
    ASSERT_TRUE(cash->receipt()->setApproved(approved));
    // Confirms that the engine sees the approval, as the path past the payment screen is the one
    // under test.
    ASSERT_TRUE(cash->hasNonCashPayment());
    // The status query of the login is over: a close while it ran would be
    // asked to wait.
    ASSERT_TRUE(deskkeys::printerIdle(*cash));
    window->subtotalActionSlot();
    settle();
    // Skipping the payment screen is not enough, since a refused close would skip it too. The log
    // has to show that closeCheque ran and that the receipt was not taken for an empty one.
    EXPECT_NE(state(), FSM_CLOSECHEQUE) << "no payment screen for a paid receipt";
    EXPECT_FALSE(logText().contains(QStringLiteral("zero sized Receipt")));
    EXPECT_TRUE(logText().contains(QStringLiteral("Receipt::closeCheque"))) << "the engine's close ran";
}

TEST_F(ActionsTest, ModuleEndsReenterTheChain)
{
    startDesk();
    login();
    addMilk();
    // A loyalty dialogue that ends with its subtotal step runs the chain on.
    window->slotFinishLoyaltyProcess(true);
    settle();
    // The payment screen opens although the test never called the subtotal slot itself.
    EXPECT_EQ(state(), FSM_CLOSECHEQUE);
}

} // namespace
