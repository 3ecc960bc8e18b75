// Card payments where two steps meet, worked by keys on the real window
// in front of the terminals' stand-ins: a declined payment followed by a
// terminal function, a payment whose terminal shows no screen, and the
// void and the exit pressed while a payment runs.

#include "windowfixture.h"

#include "cardpayment/cardpayment.h"
#include "cardpayment/extpaywidget.h"
#include "reportsystem/documentstorage.h"
#include "reportsystem/receiptdocument.h"
#include "support/cardstandins.h"
#include "support/deskkeys.h"
#include "support/emvgatestandin.h"
#include "support/trposxstandin.h"
#include "ui/closechequewidget.h"
#include "ui/messagewidget.h"

#include <QFile>
#include <QTest>

#include <vector>

namespace {

// Two payment types whose order matters: cash has index 0 and the card index 1, the number the
// tests look for in indexAt(0). A terminal's section is appended to this text, so it has to end
// with a line break.
const char kPayments[] = "[PAYMENT]\nPayment0=Наличными, EMPTY\nPayment1=Банковская карта, REMAINDER, 1\n"
                         "SinglePayType=0\n";

// Steps shared by the suites in this file. The checks mostly go through waitFor, because the card
// operation, the printer and the window's pages go on after a key press has returned.
class CardRoadsWindowTest : public WindowFixture
{
protected:
    void startCardDesk(const QByteArray &terminal)
    {
        startDesk(kPayments + terminal);
        login();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { deskkeys::key(window.get(), k, modifiers); }
    bool waitFor(const std::function<bool()> &done, int ms = 20000)
    {
        // Qt's events are processed before each check: the test runs on the window's own thread,
        // so without this, queued signals and timers would not be delivered while it polls.
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return done();
        }, ms);
    }
    bool cardOperationOver()
    {
        // The three conditions are tested together in one pass, so an operation that has left the
        // terminal but is still printing its slip does not count as over.
        return waitFor([&] {
            return cash->cardOperationMode() == int(Cash::MD_PASSIVE) && !cash->cardPayment().inProcess()
                   && deskkeys::printerIdle(*cash, 0);
        });
    }
    bool messageShows(const QString &caption)
    {
        // The state is tested before the caption, so a caption left from an earlier message does
        // not match while another page is up.
        return waitFor([&] { return state() == FSM_MESSAGE && window->messageScreen()->captionText() == caption; });
    }
    // From the receipt screen: the close screen, the card type, the total.
    void payByCard()
    {
        key(Qt::Key_F5);
        ASSERT_EQ(state(), FSM_CLOSECHEQUE);
        // Down moves from cash, index 0, to the card, index 1. F2 with no amount typed then
        // charges the whole total, which is 8990 for a receipt with one addMilk().
        key(Qt::Key_Down);
        key(Qt::Key_F2);
    }
    void openTerminalFunctions()
    {
        ASSERT_TRUE(deskkeys::printerIdle(*cash));
        ASSERT_TRUE(deskkeys::chooseReportEntry(*window, QStringLiteral("Функции платежного терминала")));
    }
    const ReceiptDocument *lastReceipt() const
    {
        // The result is null when nothing is booked yet, and also when the newest document is of a
        // type other than a receipt.
        const int n = cash->docStorage().documentCount();
        return n ? dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(n - 1)) : nullptr;
    }
};

// A terminal, its scripts for a payment declined with 51 and a terminal
// function approved, and what the function's road takes after the menu.
struct DeclineThenFunction
{
    // Becomes the end of the test's name through the generator below, so it has to be unique in
    // the table and made of letters and digits.
    const char *name;
    const char *config;
    bool (*install)(const QByteArray &script);
    const char *script;
    bool ownMenu; // the terminal shows its menu first: "Сверка" is chosen
};

// Gives the tables below a function with exactly the signature of their install pointer.
bool installTrSys(const QByteArray &script) { return testsupport::installTrposx(script); }

// The two rows differ in the road after the report menu. TrSys answers the function at once from
// its [SRV] section, while Egate first shows a menu where key 0 picks the operation answered by
// Response.4. In both, the payment is declined with 51 and only the later function is approved.
const DeclineThenFunction kTerminals[] = {
    {"TrSys", "[CARDPAYMENT]\nType=TRSYS\n", installTrSys,
     "[PUR]\nResponse=Approve=N|ResponseCode=51|VisualHostResponse=ОТКАЗ 51\n"
     "[SRV]\nResponse=Approve=Y|VisualHostResponse=ВЫПОЛНЕНО\n",
     false},
    {"Egate", "[CARDPAYMENT]\nType=EGATE\n", testsupport::installEmvgate,
     "Response.1=\"51\"\"ОТКАЗ 51\"\nResponse.4=\"0\"\"СВЕРКА\"\n", true},
};

class DeclineThenFunctionTest : public CardRoadsWindowTest, public ::testing::WithParamInterface<DeclineThenFunction>
{
};

// The decline and the approval go through the same cardPayment() object while the receipt stays
// open. The test shows that the second result is not taken for the first: the receipt must come
// back with its item, without a card payment and unbooked.
TEST_P(DeclineThenFunctionTest, ATerminalFunctionApprovedAfterADeclineDoesNotPayTheReceipt)
{
    const DeclineThenFunction &t = GetParam();
    ASSERT_TRUE(t.install(t.script));
    ASSERT_NO_FATAL_FAILURE(startCardDesk(t.config));
    ASSERT_NO_FATAL_FAILURE(addMilk());
    ASSERT_NO_FATAL_FAILURE(payByCard());
    ASSERT_TRUE(messageShows(QStringLiteral("ОПЕРАЦИЯ ОТКЛОНЕНА"))) << state() << logText().right(4000).toStdString();
    ASSERT_TRUE(cardOperationOver());
    key(Qt::Key_Escape);
    // Leaving the decline may lead to the close screen or straight to the receipt screen. Both are
    // accepted, and a second Escape brings the two cases to FSM_CHEQUE, where the next part
    // starts.
    ASSERT_TRUE(waitFor([&] { return state() == FSM_CLOSECHEQUE || state() == FSM_CHEQUE; })) << state();
    if (state() == FSM_CLOSECHEQUE)
        key(Qt::Key_Escape);
    ASSERT_EQ(state(), FSM_CHEQUE);

    ASSERT_NO_FATAL_FAILURE(openTerminalFunctions());
    if (t.ownMenu) {
        ASSERT_TRUE(waitFor([&] {
            return state() == FSM_CARDPAYMENT
                   && window->extPayScreen()->titleText() == QStringLiteral("Выберите операцию");
        })) << state();
        key(Qt::Key_0); // "Сверка"
    }
    ASSERT_TRUE(messageShows(QStringLiteral("ОПЕРАЦИЯ ОДОБРЕНА"))) << state() << logText().right(4000).toStdString();
    // The function has to be finished, its slip included, before the message is left; otherwise
    // the checks below could run ahead of a late effect on the receipt.
    ASSERT_TRUE(cardOperationOver());
    key(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return state() == FSM_REPORTMENU || state() == FSM_CHEQUE; })) << state();
    if (state() == FSM_REPORTMENU)
        key(Qt::Key_Escape);
    ASSERT_EQ(state(), FSM_CHEQUE);

    EXPECT_FALSE(cash->receipt()->hasNonCashPayment()) << "no charge was approved for the receipt";
    key(Qt::Key_F5);
    EXPECT_EQ(state(), FSM_CLOSECHEQUE) << "the receipt waits for its payment";
    settle();
    // Had the approval been taken as payment, the receipt would have been booked: one document
    // here, and no item left in the current receipt below.
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
    EXPECT_EQ(cash->receipt()->itemCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Terminals, DeclineThenFunctionTest, ::testing::ValuesIn(kTerminals),
                         [](const ::testing::TestParamInfo<DeclineThenFunction> &info) {
                             return std::string(info.param.name);
                         });

// This terminal leaves the window on the close screen, so the keyboard stays live during the
// charge. The test tries to pay the same receipt in cash meanwhile, then lets the approval through
// and expects one document with one card payment.
TEST_F(CardRoadsWindowTest, NoOtherPaymentIsTakenWhileATerminalWithoutAScreenCharges)
{
    // The terminal takes card and PIN itself: the library shows no screen
    // and answers once the test lets it.
    QFile::remove(QStringLiteral("trsys/go"));
    ASSERT_TRUE(testsupport::installTrposx("[PUR]\nHold=trsys/go\n"
                                           "Response=Approve=Y|VisualHostResponse=ОДОБРЕНО\nSlip=ОПЛАТА КАРТОЙ\n"));
    ASSERT_NO_FATAL_FAILURE(startCardDesk("[CARDPAYMENT]\nType=TRSYS\n"));
    ASSERT_NO_FATAL_FAILURE(addMilk());
    ASSERT_NO_FATAL_FAILURE(payByCard());
    ASSERT_TRUE(waitFor([] { return !testsupport::trposxJournal(QStringLiteral("REQUEST")).isEmpty(); }));
    ASSERT_TRUE(cash->cardPayment().inProcess());
    ASSERT_EQ(state(), FSM_CLOSECHEQUE) << "no page of the terminal's";

    const QString refusal = QStringLiteral(
        "Невозможно именить чек во время проведения платежа. Дождитесь завершения работы банковского терминала.");
    // As a cashier would: Escape, F5 and cash.
    key(Qt::Key_Escape);
    ASSERT_EQ(state(), FSM_CHEQUE);
    key(Qt::Key_F5);
    ASSERT_EQ(state(), FSM_CLOSECHEQUE);
    // 100 covers the total of 89.90 with 10.10 to give back, so an accepted payment would show the
    // change and book a document. The checks below look for both.
    deskkeys::type(window.get(), QStringLiteral("100"));
    key(Qt::Key_F2);
    ASSERT_EQ(state(), FSM_MESSAGE) << logText().right(3000).toStdString();
    EXPECT_EQ(window->messageScreen()->messageText(), refusal);
    key(Qt::Key_Escape);
    EXPECT_EQ(state(), FSM_CLOSECHEQUE);
    EXPECT_FALSE(deskkeys::shows(window->closeChequeScreen(), QStringLiteral("сдача"))) << "nothing shows as paid";
    settle();
    EXPECT_EQ(cash->docStorage().documentCount(), 0) << "nothing was booked meanwhile";
    // The refused attempt must not leave the desk in a working mode, or the approval that follows
    // could find it occupied.
    EXPECT_EQ(cash->modeGuard().mode(), int(CashModeGuard::PASSIVE));

    // The terminal approves: the receipt is paid by card, once.
    ASSERT_TRUE(testsupport::writeAll(QStringLiteral("trsys/go"), "go"));
    ASSERT_TRUE(waitFor([&] { return cash->docStorage().documentCount() == 1; })) << logText().right(5000).toStdString();
    ASSERT_TRUE(cardOperationOver());
    const ReceiptDocument *receipt = lastReceipt();
    ASSERT_NE(receipt, nullptr);
    EXPECT_EQ(receipt->payments().count(), 1);
    EXPECT_EQ(receipt->payments().indexAt(0), 1) << "paid by card";
    // Amounts are counted in hundredths: 8990 is 89.90.
    EXPECT_EQ(receipt->payments().amountAt(0).value(), 8990);
    // One request in the whole test: neither the second visit to the close screen nor the refused
    // cash sent another charge.
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("REQUEST")).size(), 1);
}

} // namespace

namespace {

// A receipt paid by card alone is booked while the terminal's approval is
// on the screen: the cashier still reads it, and leaving it goes back to
// the receipt screen, where the next sale starts.
TEST_F(CardRoadsWindowTest, ACardOnlyReceiptLeavesTheApprovalUpAndThenTheReceiptScreen)
{
    ASSERT_TRUE(testsupport::installTrposx("[PUR]\nResponse=Approve=Y|VisualHostResponse=ОДОБРЕНО\n"
                                           "Slip=ОПЛАТА КАРТОЙ\n"));
    ASSERT_NO_FATAL_FAILURE(startCardDesk("[CARDPAYMENT]\nType=TRSYS\n"));
    ASSERT_NO_FATAL_FAILURE(addMilk());
    ASSERT_NO_FATAL_FAILURE(payByCard());
    ASSERT_TRUE(waitFor([&] { return cash->docStorage().documentCount() == 1; })) << logText().right(5000).toStdString();
    ASSERT_TRUE(cardOperationOver());
    settle();
    // The document is already stored at this point, yet the booking must not have replaced the
    // message with the next page.
    EXPECT_EQ(state(), FSM_MESSAGE) << "the approval stays until the cashier leaves it";
    EXPECT_EQ(window->messageScreen()->captionText(), QStringLiteral("ОПЕРАЦИЯ ОДОБРЕНА"));

    key(Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return state() == FSM_CHEQUE; })) << state();
    settle();
    // Checked again after settle(), so that a late step of the finished payment which moves the
    // window away from the receipt screen is noticed.
    EXPECT_EQ(state(), FSM_CHEQUE);
    ASSERT_NO_FATAL_FAILURE(addMilk());
    key(Qt::Key_F5);
    EXPECT_EQ(state(), FSM_CLOSECHEQUE) << "the next receipt goes to its close";
}

} // namespace

namespace {

// Compared with the whole message text, so a change of wording in the program has to be made here
// too.
const QString kRefusal = QStringLiteral(
    "Невозможно именить чек во время проведения платежа. Дождитесь завершения работы банковского терминала.");

// A terminal whose approval waits for the test: the stand-in holds it
// until a file appears, or until the cashier answers its question.
struct HeldApproval
{
    const char *name;
    const char *config;
    bool (*install)(const QByteArray &script);
    const char *script;
    const char *release;   // the file that lets the approval go; none: the key 0 answers
    // Checked twice: SetUp waits for this page before the test acts, and expectRefusedAndPutAway()
    // expects to return to it after Escape.
    int pageWhileHeld;     // where the window stands while the terminal works
};

bool installSberbankHeld(const QByteArray &script)
{
    return testsupport::installCardStandIn(QStringLiteral("sb_pilot"), QStringLiteral("pilot"),
                                           QStringLiteral("sb_pilot"), script);
}

bool installArcusHeld(const QByteArray &script)
{
    return testsupport::installCardStandIn(QStringLiteral("arcus_tool"), QStringLiteral("arcus"),
                                           QStringLiteral("CommandLineTool.exe"), script);
}

// Four rows wait for a file and one for a key. In TrSysQuestion, Key48 is the code of the
// character 0, so key 0 leads to [YES] and its approval, while other keys fall to Key* and the
// decline in [NO]. TrSys writes the hold file with its folder; the other three scripts name it as
// plain "go".
const HeldApproval kHeld[] = {
    {"TrSysWithoutScreen", "[CARDPAYMENT]\nType=TRSYS\n", installTrSys,
     "[PUR]\nHold=trsys/go\nResponse=Approve=Y|VisualHostResponse=ОДОБРЕНО\nSlip=ОПЛАТА КАРТОЙ\n", "trsys/go",
     FSM_CLOSECHEQUE},
    {"TrSysQuestion", "[CARDPAYMENT]\nType=TRSYS\n", installTrSys,
     "[PUR]\nScreen=3\nTitle=Оплата картой\nLines=Сумма 89.90|Списать?\nAnswer1=Да\nAnswer2=Нет\n"
     "Key48=YES\nKey*=NO\n"
     "[YES]\nResponse=Approve=Y|VisualHostResponse=ОДОБРЕНО\nSlip=ОПЛАТА КАРТОЙ\n"
     "[NO]\nResponse=Approve=N|ResponseCode=05|VisualHostResponse=ОТКАЗ\n",
     nullptr, FSM_CARDPAYMENT},
    {"Sberbank", "[CARDPAYMENT]\nType=SB_PILOT\n", installSberbankHeld,
     "hold=go\no1.response=0,ОДОБРЕНО\no1.slip=ОПЛАТА КАРТОЙ\\1КОПИЯ КАССИРА\n", "pilot/go", FSM_CARDPAYMENT},
    {"Arcus", "[CARDPAYMENT]\nType=ARCUS\n", installArcusHeld,
     "hold=go\no1.output=0\\n\\n\\n\\n\\nОДОБРЕНО\no1.cheq=ОПЛАТА КАРТОЙ\\nКОПИЯ КАССИРА\n", "arcus/go",
     FSM_CARDPAYMENT},
    {"Egate", "[CARDPAYMENT]\nType=EGATE\n", testsupport::installEmvgate,
     "Hold=go\nResponse.1=\"0\"\"ОДОБРЕНО\"\nSlip.1=ОПЛАТА КАРТОЙ\n", "emvgate/go", FSM_CARDPAYMENT},
};

// Brings the desk to a charge that is running and held, so a test body starts at the moment of
// interest. The body presses its keys, then uses the two helpers to check the refusal and to let
// the approval through.
class HeldApprovalTest : public CardRoadsWindowTest, public ::testing::WithParamInterface<HeldApproval>
{
protected:
    void SetUp() override
    {
        CardRoadsWindowTest::SetUp();
        const HeldApproval &t = GetParam();
        // A file left by an earlier test would let the approval go at once, so it is removed
        // before the payment starts.
        if (t.release)
            QFile::remove(QLatin1String(t.release));
        ASSERT_TRUE(t.install(t.script));
        ASSERT_NO_FATAL_FAILURE(startCardDesk(t.config));
        ASSERT_NO_FATAL_FAILURE(addMilk());
        ASSERT_NO_FATAL_FAILURE(payByCard());
        // For the question the page alone is not enough: the title is awaited too, so that key 0
        // is not pressed before the question is up.
        ASSERT_TRUE(waitFor([&] {
            return cash->cardPayment().inProcess() && state() == t.pageWhileHeld
                   && (t.release || window->extPayScreen()->titleText() == QStringLiteral("Оплата картой"));
        })) << state() << logText().right(4000).toStdString();
    }
    // A test that failed early leaves no stand-in waiting.
    void TearDown() override
    {
        if (GetParam().release)
            testsupport::writeAll(QLatin1String(GetParam().release), "go");
        CardRoadsWindowTest::TearDown();
    }
    // The terminal approves: the receipt is booked once, paid by card.
    void releaseAndExpectPaidByCard()
    {
        const HeldApproval &t = GetParam();
        if (t.release)
            ASSERT_TRUE(testsupport::writeAll(QLatin1String(t.release), "go"));
        else
            key(Qt::Key_0);
        // Waits for at least one document, not exactly one. The exact count is checked after
        // settle(), so a second booking that comes a little later fails the test.
        ASSERT_TRUE(waitFor([&] { return cash->docStorage().documentCount() >= 1; }))
            << state() << logText().right(5000).toStdString();
        ASSERT_TRUE(cardOperationOver());
        settle();
        ASSERT_EQ(cash->docStorage().documentCount(), 1);
        const ReceiptDocument *receipt = lastReceipt();
        ASSERT_NE(receipt, nullptr);
        EXPECT_FALSE(receipt->isCancelled());
        ASSERT_EQ(receipt->payments().count(), 1);
        EXPECT_EQ(receipt->payments().indexAt(0), 1) << "paid by card";
        EXPECT_EQ(receipt->payments().amountAt(0).value(), 8990);
        EXPECT_EQ(cash->receipt()->itemCount(), 0) << "the next sale starts";
        EXPECT_FALSE(cash->receipt()->hasNonCashPayment());
    }
    // The refusal stands; put away, the window is where it was.
    void expectRefusedAndPutAway()
    {
        // Call this right after the refused key and before the approval is released, as it also
        // checks that the operation is still running and nothing is booked.
        const HeldApproval &t = GetParam();
        ASSERT_EQ(state(), FSM_MESSAGE) << logText().right(3000).toStdString();
        EXPECT_EQ(window->messageScreen()->messageText(), kRefusal);
        key(Qt::Key_Escape);
        ASSERT_EQ(state(), t.pageWhileHeld);
        if (!t.release)
            EXPECT_EQ(window->extPayScreen()->titleText(), QStringLiteral("Оплата картой")) << "the question stands";
        settle();
        EXPECT_TRUE(cash->cardPayment().inProcess()) << "the terminal's operation runs on";
        EXPECT_EQ(cash->docStorage().documentCount(), 0) << "nothing voided";
        EXPECT_EQ(cash->receipt()->itemCount(), 1);
        EXPECT_EQ(cash->modeGuard().mode(), int(CashModeGuard::PASSIVE));
    }
};

// Ctrl+F2 asks for the void of the receipt being charged. A void let through would leave a charged
// card without its receipt, so the same receipt must survive and end as paid.
TEST_P(HeldApprovalTest, TheVoidIsRefusedWhileTheCardIsCharged)
{
    key(Qt::Key_F2, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(expectRefusedAndPutAway());
    ASSERT_NO_FATAL_FAILURE(releaseAndExpectPaidByCard());
}

INSTANTIATE_TEST_SUITE_P(Terminals, HeldApprovalTest, ::testing::ValuesIn(kHeld),
                         [](const ::testing::TestParamInfo<HeldApproval> &info) {
                             return std::string(info.param.name);
                         });

// The terminals whose approval comes by itself (a question waits for its answer).
std::vector<HeldApproval> heldByFile()
{
    // Leaves out the row with a null release: its approval needs a key on the terminal's page,
    // which cannot be given while the refusal covers it.
    std::vector<HeldApproval> out;
    for (const HeldApproval &t : kHeld) {
        if (t.release)
            out.push_back(t);
    }
    return out;
}

// A type of its own because Google Test binds parameter lists to the fixture class. It keeps the
// held payment from the base class but runs only on the rows that are released by a file.
class HeldByFileTest : public HeldApprovalTest
{
};

// The approval comes while the refusal still stands over the terminal's
// page: put away, the refusal leaves for the close's own ending, never for
// an empty terminal page.
TEST_P(HeldByFileTest, AnApprovalUnderTheRefusalLeavesNoTerminalPageBehind)
{
    const HeldApproval &t = GetParam();
    key(Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(state(), FSM_MESSAGE);
    ASSERT_TRUE(testsupport::writeAll(QLatin1String(t.release), "go"));
    ASSERT_TRUE(waitFor([&] { return cash->docStorage().documentCount() == 1; })) << logText().right(5000).toStdString();
    ASSERT_TRUE(cardOperationOver());
    settle();
    // The refusal may be followed by the approval's own message, so several Escapes can be needed.
    // The limit of three makes a message that keeps coming back fail the check below instead of
    // looping forever.
    for (int i = 0; i < 3 && state() == FSM_MESSAGE; ++i)
        key(Qt::Key_Escape);
    EXPECT_TRUE(state() == FSM_CHEQUE || state() == FSM_CLOSECHEQUE) << state();
    EXPECT_EQ(lastReceipt()->payments().indexAt(0), 1);
}

INSTANTIATE_TEST_SUITE_P(Terminals, HeldByFileTest, ::testing::ValuesIn(heldByFile()),
                         [](const ::testing::TestParamInfo<HeldApproval> &info) {
                             return std::string(info.param.name);
                         });

// The exit menu's four ways out while a terminal without a screen charges.
class ExitWhileChargingTest : public CardRoadsWindowTest, public ::testing::WithParamInterface<int>
{
protected:
    void TearDown() override
    {
        testsupport::writeAll(QStringLiteral("trsys/go"), "go");
        CardRoadsWindowTest::TearDown();
    }
};

// The charge holds on the close screen, Escape leads to the receipt screen, and Alt+F4 opens the
// exit menu from there. The chosen item must give the refusal, and the approval that comes later
// must still find the program running to book it.
TEST_P(ExitWhileChargingTest, TheExitWaitsForTheCardOperation)
{
    QFile::remove(QStringLiteral("trsys/go"));
    ASSERT_TRUE(testsupport::installTrposx("[PUR]\nHold=trsys/go\n"
                                           "Response=Approve=Y|VisualHostResponse=ОДОБРЕНО\nSlip=ОПЛАТА КАРТОЙ\n"));
    ASSERT_NO_FATAL_FAILURE(startCardDesk("[CARDPAYMENT]\nType=TRSYS\n"));
    ASSERT_NO_FATAL_FAILURE(addMilk());
    ASSERT_NO_FATAL_FAILURE(payByCard());
    ASSERT_TRUE(waitFor([&] { return cash->cardPayment().inProcess(); }));
    key(Qt::Key_Escape);
    ASSERT_EQ(state(), FSM_CHEQUE);
    key(Qt::Key_F4, Qt::AltModifier);
    ASSERT_EQ(state(), FSM_EXITMENU);
    const int item = GetParam();
    // Guards the parameter: an index past the end of the menu would press a digit with no item
    // behind it.
    ASSERT_LT(item, window->exitMenuScreen()->itemCount());
    // The menu's digits start at 1 and the parameter at 0: item 0 is key 1 and item 3 is key 4.
    key(Qt::Key(Qt::Key_1 + item));
    ASSERT_EQ(state(), FSM_MESSAGE) << window->exitMenuScreen()->itemText(item).toStdString();
    EXPECT_EQ(window->messageScreen()->messageText(), kRefusal);
    // The message alone does not prove that the exit was held back, so the log is checked for the
    // line of an exit already begun.
    EXPECT_FALSE(logText().contains(QStringLiteral("Application exit")));
    key(Qt::Key_Escape);

    ASSERT_TRUE(testsupport::writeAll(QStringLiteral("trsys/go"), "go"));
    ASSERT_TRUE(waitFor([&] { return cash->docStorage().documentCount() == 1; })) << logText().right(5000).toStdString();
    ASSERT_TRUE(cardOperationOver());
    EXPECT_EQ(lastReceipt()->payments().indexAt(0), 1) << "the charge is on its receipt";
}

// Restart, reboot, power off, exit.
INSTANTIATE_TEST_SUITE_P(Items, ExitWhileChargingTest, ::testing::Values(0, 1, 2, 3));

} // namespace
