/*
 * Runs whole card operations through TrSysPayment against a library whose behaviour is scripted by
 * each test. A test stores a sequence number and auto-void flag where it needs them, starts the
 * engine with a script, calls an operation and waits for its end. It then compares the library's
 * journal (REQUEST, KEY and CLOSE lines) with the engine's result, signals, state file and log.
 * Script sections are chosen by message, and some by receipt number or by the key that answered a
 * screen. The last tests check error texts, the time limit and input patterns without running an
 * operation.
 */
#include "trsysfixture.h"

#include <QRegExp>

#include <climits>

namespace {

// The slip text holds two receipts divided by the ====CUT==== mark, which getReceipts must hand
// back as two entries.
const QByteArray kApprove = "[*]\nResponse=Approve=Y|ResponseCode=00|VisualHostResponse=ОДОБРЕНО\n"
                            "Slip=Чек 1====CUT====Чек 2\n";

TEST_F(TrSysFixture, APaymentSendsItsKeysInOrder)
{
    // Stores the next receipt number and whether an auto-void is still owed; storedSequence()
    // reads the same pair back.
    storeSequence(42, false);
    ASSERT_TRUE(start(kApprove, 7));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 555));
    EXPECT_TRUE(engine->inProcess());
    EXPECT_FALSE(engine->processPayment(CashCurrency(100), 555)) << "one operation at a time";
    ASSERT_TRUE(ended());
    // The number 42 is padded to ten digits and the terminal number 7 to two. The second argument,
    // 555, does not appear in the request.
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("REQUEST")),
              QStringList{QStringLiteral(
                  "REQUEST ECRReceiptNumber=0000000042|ECRnumber=07|MessageID=PUR|TransactionAmount=100|")});
    EXPECT_FALSE(engine->inProcess());
    // An answered payment uses up its number: 42 was sent, so 43 is next, both in memory and in
    // the state file.
    EXPECT_EQ(engine->stan(), 43);
    EXPECT_EQ(storedSequence().first, 43);
    QStringList slips;
    ASSERT_TRUE(engine->getReceipts(slips));
    EXPECT_EQ(slips, (QStringList{QStringLiteral("Чек 1"), QStringLiteral("Чек 2")}));
    EXPECT_FALSE(log.text().contains(QStringLiteral("Чек 1"))) << "slips carry card data and stay out of the log";
    EXPECT_TRUE(log.text().contains(QStringLiteral("receipts : 2")));
}

// One operation and the exact request line it must produce; start is a callable, so calls with
// different arguments share one test body.
struct RequestCase
{
    const char *what;
    std::function<bool(TrSysPayment &)> start;
    const char *request;
};

class TrSysRequestTest : public TrSysFixture, public ::testing::WithParamInterface<RequestCase>
{
};

TEST_P(TrSysRequestTest, EachOperationHasItsRequest)
{
    const RequestCase &c = GetParam();
    storeSequence(9, false);
    ASSERT_TRUE(start(kApprove));
    ASSERT_TRUE(c.start(*engine));
    ASSERT_TRUE(ended());
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("REQUEST")),
              QStringList{QStringLiteral("REQUEST ") + QLatin1String(c.request)});
}

// The stored number is 9, and refund, close of day and service send it. The void sends 123
// instead, the number of the operation it cancels. Close of day is SRV with subfunction 1, while
// processService(5) leaves the subfunction empty.
INSTANTIATE_TEST_SUITE_P(
    Operations, TrSysRequestTest,
    ::testing::Values(
        RequestCase{"refund", [](TrSysPayment &e) { return e.processRefund(CashCurrency(5000), 3); },
                    "ECRReceiptNumber=0000000009|ECRnumber=01|MessageID=REF|TransactionAmount=5000|"},
        RequestCase{"void", [](TrSysPayment &e) { return e.processVoid(CashCurrency(700), 123); },
                    "ECRReceiptNumber=0000000123|ECRnumber=01|MessageID=VOI|TransactionAmount=700|"},
        RequestCase{"close of day", [](TrSysPayment &e) { return e.finishDay(); },
                    "ECRReceiptNumber=0000000009|ECRnumber=01|MessageID=SRV|SRVsubfunction=1|"},
        RequestCase{"service", [](TrSysPayment &e) { return e.processService(5); },
                    "ECRReceiptNumber=0000000009|ECRnumber=01|MessageID=SRV|SRVsubfunction=|"}),
    [](const ::testing::TestParamInfo<RequestCase> &info) { return testsupport::caseName(info.param.what, info.index); });

// One library answer and everything it must lead to. code is 0 for approved, 1 for rejected and 2
// for no usable answer. stanStep is how far the sequence number moves: 1 for a clear yes or no, 0
// when the outcome is code 2.
struct DecisionCase
{
    const char *what;
    const char *response;
    const char *slip;
    bool valid;
    int code;
    const char *text;
    int stanStep;
    int state; // after the end reached the host
    bool approvedSignal;
};

class TrSysDecisionTest : public TrSysFixture, public ::testing::WithParamInterface<DecisionCase>
{
};

TEST_P(TrSysDecisionTest, TheResponseDecides)
{
    const DecisionCase &c = GetParam();
    storeSequence(10, false);
    ASSERT_TRUE(start(QByteArray("[PUR]\nResponse=") + c.response + "\nSlip=" + c.slip + "\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(12345), 1));
    ASSERT_TRUE(ended()) << log.text().toStdString();
    // The signal also comes when there is no slip, because it tells the host that the operation is
    // over.
    EXPECT_EQ(slipPrints->count(), 1);
    QString text;
    // Starts at a value no case expects, so a getResult that leaves it untouched is noticed.
    int code = -99;
    EXPECT_EQ(engine->getResult(text, &code), c.valid);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    EXPECT_EQ(engine->stan(), 10 + c.stanStep);
    EXPECT_EQ(engine->controller().currentState(), c.state);
    EXPECT_FALSE(engine->autoVoidPending());
    // Fatal on purpose: at(0) below needs an entry to exist.
    ASSERT_EQ(approvals->count(), c.approvedSignal ? 1 : 0);
    if (c.approvedSignal) {
        EXPECT_EQ(approvals->at(0).at(0).toInt(), 12345);
    }
    // The host's end of printing brings the engine back to idle in any case.
    engine->slipPrintFinished();
    EXPECT_EQ(engine->controller().currentState(), int(TrSysController::TSS_PASSIVE));
    QStringList slips;
    // Once printing has ended the receipts are gone, so they cannot be fetched for a later
    // operation.
    EXPECT_FALSE(engine->getReceipts(slips));
}

// " y " shows that the answer is compared without regard to case or surrounding blanks. The code
// "tt" outranks Approve=N: the result is 2 instead of 1, the number stays, and the state is
// TSS_PASSIVE although a slip came along. A missing Approve and an unknown value such as MAYBE end
// alike, with the engine's own text instead of the host's.
INSTANTIATE_TEST_SUITE_P(
    Responses, TrSysDecisionTest,
    ::testing::Values(
        DecisionCase{"approved with slips", "Approve=Y|ResponseCode=00|VisualHostResponse=ОДОБРЕНО", "S", true, 0,
                     "ОДОБРЕНО", 1, TrSysController::TSS_SLIPS_PRINT, true},
        DecisionCase{"approved lower case without slips", "Approve= y |VisualHostResponse=OK", "", true, 0, "OK", 1,
                     TrSysController::TSS_PASSIVE, true},
        DecisionCase{"rejected with slips", "Approve=N|ResponseCode=05|VisualHostResponse=ОТКАЗ", "S", true, 1,
                     "ОТКАЗ", 1, TrSysController::TSS_SLIPS_PRINT, false},
        DecisionCase{"rejected without slips", "Approve=N|ResponseCode=51|VisualHostResponse=НЕТ СРЕДСТВ", "", true, 1,
                     "НЕТ СРЕДСТВ", 1, TrSysController::TSS_PASSIVE, false},
        DecisionCase{"terminal time-out", "Approve=N|ResponseCode=tt|VisualHostResponse=ТАЙМАУТ", "S", true, 2,
                     "ТАЙМАУТ", 0, TrSysController::TSS_PASSIVE, false},
        DecisionCase{"no answer", "VisualHostResponse=???", "", true, 2, "Не получен ответ от терминала", 0,
                     TrSysController::TSS_PASSIVE, false},
        DecisionCase{"an answer that is neither yes nor no", "Approve=MAYBE|VisualHostResponse=???", "", true, 2,
                     "Не получен ответ от терминала", 0, TrSysController::TSS_PASSIVE, false}),
    [](const ::testing::TestParamInfo<DecisionCase> &info) { return testsupport::caseName(info.param.what, info.index); });

// The amount of a payment must not outlive it. If 8990 were kept after the decline, the approval
// of the service function or the day close would report it to the host as paid.
TEST_F(TrSysFixture, AFunctionApprovedAfterADeclinedPaymentHandsOnNoAmount)
{
    // A decline of each kind, then a terminal function and a day close approved.
    const char *const declines[] = {"Approve=N|ResponseCode=51|VisualHostResponse=НЕТ СРЕДСТВ",
                                    "Approve=N|ResponseCode=TT|VisualHostResponse=ТАЙМАУТ", "VisualHostResponse=???"};
    for (const char *decline : declines) {
        ASSERT_TRUE(start(QByteArray("[PUR]\nResponse=") + decline + "\n[SRV]\nResponse=Approve=Y\n[SRV1]\nResponse=Approve=Y\n"))
            << decline;
        ASSERT_TRUE(engine->processPayment(CashCurrency(8990), 1)) << decline;
        ASSERT_TRUE(ended()) << decline;
        engine->slipPrintFinished();
        ASSERT_TRUE(engine->processService(0)) << decline;
        // The argument is the running number of the end signal on this engine: payment 1, service
        // 2, day close 3.
        ASSERT_TRUE(ended(2)) << decline;
        engine->slipPrintFinished();
        ASSERT_TRUE(engine->finishDay()) << decline;
        ASSERT_TRUE(ended(3)) << decline;
        EXPECT_EQ(approvals->count(), 0) << decline;
        release();
        // Each decline starts with a new engine, so its signal counts begin at zero again.
        engine.reset();
    }
}

TEST_F(TrSysFixture, TheSequenceNumberWrapsToOne)
{
    // 999999 is the largest number in use; the step after it gives 1, not 0 or 1000000.
    storeSequence(999999, false);
    ASSERT_TRUE(start(kApprove));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(engine->stan(), 1);
    EXPECT_EQ(storedSequence().first, 1);
}

// B9 means that the charge has to be cancelled first. The engine sends the void on its own, then
// repeats the payment under a new number, and the host sees one operation with one end.
TEST_F(TrSysFixture, AB9CancelsTheChargeAndResendsThePayment)
{
    storeSequence(20, false);
    // The resent payment is approved.
    ASSERT_TRUE(start("[PUR]\nResponse=Approve=N|ResponseCode=B9|VisualHostResponse=АВТООТМЕНА\n"
                      "[VOI]\nHold=trsys/release\nResponse=Approve=Y|MessageID=VOI|VisualHostResponse=ОТМЕНЕНО\n"
                      "[PUR#0000000022]\nResponse=Approve=Y|ResponseCode=00|VisualHostResponse=ОДОБРЕНО\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(5000), 1));
    // The void is held inside the library, which keeps the state between B9 and the void's answer
    // open long enough to look at. The predicate runs the event loop itself, so the engine can go
    // on while the test waits.
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return engine->autoVoidPending();
    }, 5000));
    EXPECT_TRUE(storedSequence().second) << "the flag is in the state file at once";
    EXPECT_EQ(resultText(), QStringLiteral("Необходима автоотмена"));
    EXPECT_EQ(resultCode(), 2);
    // No end signal yet: the host must not take the interim result, code 2, for the outcome.
    EXPECT_EQ(slipPrints->count(), 0);
    release();
    ASSERT_TRUE(ended()) << log.text().toStdString();
    // The void repeats number 20, the one of the charge it cancels, and has no amount. The payment
    // goes out again as 22, which matches the script section for that number, and its approval
    // moves the number to 23.
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("REQUEST")),
              (QStringList{QStringLiteral("REQUEST ECRReceiptNumber=0000000020|ECRnumber=01|MessageID=PUR|TransactionAmount=5000|"),
                           QStringLiteral("REQUEST ECRReceiptNumber=0000000020|ECRnumber=01|MessageID=VOI|"),
                           QStringLiteral("REQUEST ECRReceiptNumber=0000000022|ECRnumber=01|MessageID=PUR|TransactionAmount=5000|")}));
    EXPECT_EQ(resultCode(), 0);
    EXPECT_FALSE(engine->autoVoidPending());
    ASSERT_EQ(approvals->count(), 1) << "only the payment itself is approved to the host";
    EXPECT_EQ(approvals->at(0).at(0).toInt(), 5000);
    EXPECT_EQ(engine->stan(), 23);
}

TEST_F(TrSysFixture, TheFlagSurvivesARestartAndTheVoidComesFirst)
{
    // With the flag already stored, the void is owed by an earlier run. It goes out as 30, the
    // payment follows as 32, and 33 is stored with the flag cleared.
    storeSequence(30, true);
    ASSERT_TRUE(start("[VOI]\nResponse=Approve=Y|MessageID=VOI\n[PUR]\nResponse=Approve=Y|VisualHostResponse=OK\n"));
    ASSERT_TRUE(engine->autoVoidPending());
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("REQUEST")),
              (QStringList{QStringLiteral("REQUEST ECRReceiptNumber=0000000030|ECRnumber=01|MessageID=VOI|"),
                           QStringLiteral("REQUEST ECRReceiptNumber=0000000032|ECRnumber=01|MessageID=PUR|TransactionAmount=100|")}));
    EXPECT_EQ(storedSequence(), std::make_pair(33, false));
    EXPECT_EQ(approvals->count(), 0) << "a payment behind an auto-void carries no amount";
    EXPECT_EQ(resultCode(), 0);
}

// The auto-void and the requested void are both VOI messages, so the receipt number and amount of
// the requested one must survive the first. The single [VOI] section answers both with B4.
TEST_F(TrSysFixture, AVoidBehindAnAutoVoidKeepsTheOperationItCancels)
{
    storeSequence(40, true);
    ASSERT_TRUE(start("[VOI]\nResponse=Approve=N|ResponseCode=B4|MessageID=VOI|VisualHostResponse=УЖЕ ОТМЕНЕНА\n"));
    ASSERT_TRUE(engine->processVoid(CashCurrency(100), 123));
    // Waits for the second request rather than for the end; value(1) below is that request.
    ASSERT_TRUE(journalHas(QStringLiteral("REQUEST"), 2));
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("REQUEST")).value(1),
              QStringLiteral("REQUEST ECRReceiptNumber=0000000123|ECRnumber=01|MessageID=VOI|TransactionAmount=100|"));
    EXPECT_FALSE(engine->autoVoidPending()) << "B4: the earlier charge was cancelled already";
}

struct AutoVoidFailure
{
    const char *what;
    const char *voidResponse;
};

class TrSysAutoVoidFailureTest : public TrSysFixture, public ::testing::WithParamInterface<AutoVoidFailure>
{
};

// As long as the cancellation is not confirmed, no new charge may be sent. The operation ends
// after the void, and the flag stays set in memory and in the state file, so the void is still
// owed after a restart.
TEST_P(TrSysAutoVoidFailureTest, AFailedAutoVoidEndsTheOperationAndTheFlagStays)
{
    storeSequence(50, true);
    ASSERT_TRUE(start(QByteArray("[VOI]\nResponse=") + GetParam().voidResponse + "\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("REQUEST")).size(), 1) << "the payment is not sent";
    EXPECT_TRUE(engine->autoVoidPending());
    EXPECT_TRUE(storedSequence().second);
    EXPECT_EQ(engine->controller().currentState(), int(TrSysController::TSS_PASSIVE));
    EXPECT_NE(resultCode(), 0);
    EXPECT_TRUE(log.text().contains(QStringLiteral("autoVoidFailed operationFinished SIGNAL")));
}

// Three ways to fail: a plain refusal, another B9, which must not start a further void, and an
// answer without Approve.
INSTANTIATE_TEST_SUITE_P(
    Answers, TrSysAutoVoidFailureTest,
    ::testing::Values(AutoVoidFailure{"refused", "Approve=N|ResponseCode=05|MessageID=VOI"},
                      AutoVoidFailure{"B9 again", "Approve=N|ResponseCode=B9|MessageID=VOI"},
                      AutoVoidFailure{"no answer", "VisualHostResponse=нет"}),
    [](const ::testing::TestParamInfo<AutoVoidFailure> &info) { return testsupport::caseName(info.param.what, info.index); });

// The [PUR] section has no number, so the resent payment gets B9 as well. The three requests are
// payment, void and payment; the second B9 ends the operation instead of looping, and the flag
// stays for the next one.
TEST_F(TrSysFixture, ASecondB9InOneOperationEndsIt)
{
    storeSequence(60, false);
    ASSERT_TRUE(start("[PUR]\nResponse=Approve=N|ResponseCode=B9\n[VOI]\nResponse=Approve=Y|MessageID=VOI\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("REQUEST")).size(), 3);
    EXPECT_EQ(resultCode(), 2);
    EXPECT_EQ(resultText(), QStringLiteral("Превышено время ожидания ответа"));
    EXPECT_TRUE(engine->autoVoidPending());
}

// One library screen, how the host must see it, and the cashier's answer with the key it becomes.
// blocks is the expected visibleBlocks value, and item is the chosen index, or -1 when none was
// chosen.
struct ScreenCase
{
    const char *what;
    const char *script; // the screen's keys
    int blocks;
    const char *pattern;
    QStringList items;
    const char *label;
    bool echo;
    int item;
    const char *text;
    PayScreen::ScreenAnswerSign sign;
    const char *key; // the journal's key line
};

class TrSysScreenTest : public TrSysFixture, public ::testing::WithParamInterface<ScreenCase>
{
};

TEST_P(TrSysScreenTest, TheLibrarysScreenAndTheAnswersKeyCode)
{
    const ScreenCase &c = GetParam();
    ASSERT_TRUE(start(QByteArray("[PUR]\nTitle=Оплата\nLines=Строка 1||Строка 2\n") + c.script
                      + "\nResponse=Approve=Y\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(screenShown());
    const ScrnParams &s = screens.first();
    EXPECT_EQ(s.title, QStringLiteral("Оплата"));
    EXPECT_EQ(s.visibleBlocks, c.blocks);
    EXPECT_EQ(s.inputPattern, QLatin1String(c.pattern));
    EXPECT_EQ(s.inputLabel, QString::fromUtf8(c.label));
    EXPECT_EQ(s.echoMode, c.echo);
    EXPECT_TRUE(s.awaitsAnswer);
    // On a menu the library's lines are the choices themselves; on the other screens they are
    // text, and the choices, if there are any, come from the answers.
    if (c.blocks == 9) {
        EXPECT_EQ(s.menuItems, (QStringList{QStringLiteral("Строка 1"), QStringLiteral("Строка 2")}));
    } else {
        EXPECT_EQ(s.textLines, (QStringList{QStringLiteral("Строка 1"), QStringLiteral("Строка 2")}));
        EXPECT_EQ(s.menuItems, c.items);
    }
    engine->userGuiFinished(c.item, QString::fromUtf8(c.text), c.sign);
    ASSERT_TRUE(ended());
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("KEY")), QStringList{QString::fromUtf8(c.key)});
    EXPECT_GE(hides, 1);
}

// Key 32 carries text, 33 is cancel, and a chosen item is 48 plus its index, so index 1 gives 49.
// Index 12 has no digit and becomes a cancel. Amount limits count the separator and two decimals
// differently from the digits: Min=3 and Max=10 give 1 to 8 digits before the separator. Text is
// cut to Max, so five letters with Max=3 arrive as three, and Max=-1 leaves none. For the hidden
// digits echoMode is true.
INSTANTIATE_TEST_SUITE_P(
    Types, TrSysScreenTest,
    ::testing::Values(
        ScreenCase{"amount", "Screen=1\nMin=3\nMax=10\nLabel=RUB", 7, "(\\d{1,8}([.,]\\d{0,2})?)", {}, "RUB", false, -1,
                   "12.50", PayScreen::SAS_TEXT, "KEY 32 12.50"},
        ScreenCase{"amount, second form, may be empty", "Screen=4\nMin=1\nMax=6\nFlags=2", 7,
                   "(.{0}|(\\d{0,4}([.,]\\d{0,2})?))", {}, "", false, -1, "", PayScreen::SAS_CANCEL, "KEY 33"},
        ScreenCase{"hidden digits", "Screen=2\nMin=4\nMax=4\nFlags=4", 7, "\\d{4,4}", {}, "", true, -1, "1234",
                   PayScreen::SAS_TEXT, "KEY 32 1234"},
        ScreenCase{"text longer than the buffer", "Screen=2\nMin=0\nMax=3\nFlags=1", 7, "\\w{0,3}", {}, "", false, -1,
                   "абвгд", PayScreen::SAS_TEXT, "KEY 32 абв"},
        ScreenCase{"a negative length takes no text", "Screen=2\nMin=0\nMax=-1\nFlags=1", 7, "\\w{0,0}", {}, "", false,
                   -1, "12", PayScreen::SAS_TEXT, "KEY 32"},
        ScreenCase{"question, second answer", "Screen=3\nAnswer1=Да\nAnswer2=Нет", 11, "",
                   {QStringLiteral("Да"), QStringLiteral("Нет")}, "", false, 1, "", PayScreen::SAS_ITEM, "KEY 49"},
        ScreenCase{"question, Escape", "Screen=3\nAnswer1=Да\nAnswer2=Нет", 11, "",
                   {QStringLiteral("Да"), QStringLiteral("Нет")}, "", false, -1, "", PayScreen::SAS_CANCEL, "KEY 33"},
        ScreenCase{"menu", "Screen=5", 9, "", {}, "", false, 0, "", PayScreen::SAS_ITEM, "KEY 48"},
        ScreenCase{"menu item beyond the digits", "Screen=5", 9, "", {}, "", false, 12, "", PayScreen::SAS_ITEM,
                   "KEY 33"}),
    [](const ::testing::TestParamInfo<ScreenCase> &info) { return testsupport::caseName(info.param.what, info.index); });

// The test never answers the screen, so reaching the end proves that the library was not kept
// waiting for a key.
TEST_F(TrSysFixture, AMessageScreenIsShownWithoutWaiting)
{
    ASSERT_TRUE(start("[PUR]\nScreen=7\nTitle=Ждите\nLines=Связь с банком\nResponse=Approve=Y\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended());
    ASSERT_EQ(screens.size(), 1);
    EXPECT_EQ(screens.first().visibleBlocks, 3);
    EXPECT_FALSE(screens.first().awaitsAnswer);
    EXPECT_EQ(screens.first().textLines, QStringList{QStringLiteral("Связь с банком")});
}

TEST_F(TrSysFixture, TheLibraryWithdrawsItsScreen)
{
    // The cashier gives no answer; after 50 ms the library closes the screen and must receive key
    // 34. Any other key leads to [OTHER], whose refusal would show up in the result text.
    ASSERT_TRUE(start("[PUR]\nScreen=3\nAnswer1=Да\nAnswer2=Нет\nCloseAfterMs=50\nKey34=CLOSED\nKey*=OTHER\n"
                      "[CLOSED]\nResponse=Approve=Y|VisualHostResponse=ЗАКРЫТО\n[OTHER]\nResponse=Approve=N\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("KEY")), QStringList{QStringLiteral("KEY 34")});
    EXPECT_EQ(resultText(), QStringLiteral("ЗАКРЫТО"));
    EXPECT_GE(hides, 1);
}

// The time-out ends the operation for the host, but the library call cannot be stopped and goes
// on. The engine therefore stays busy and refuses new work until that call returns.
TEST_F(TrSysFixture, TheTimerAbortsACallThatNeverEnds)
{
    ASSERT_TRUE(start("[PUR]\nHold=trsys/release\nResponse=Approve=Y|VisualHostResponse=ПОЗДНО\n"));
    engine->controller().setTimeout(200);
    ASSERT_TRUE(engine->processPayment(CashCurrency(7700), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(resultCode(), 2);
    EXPECT_EQ(resultText(), QStringLiteral("Не получен ответ от терминала"));
    EXPECT_FALSE(engine->inProcess());
    EXPECT_TRUE(engine->isBusy()) << "the desk is told the terminal is busy";
    EXPECT_FALSE(engine->processPayment(CashCurrency(100), 1)) << "the call still runs";
    EXPECT_TRUE(log.text().contains(QStringLiteral("Thread is running")));
    // It ends late with an approval: the charge is cancelled before the next
    // operation, and nothing else follows now.
    release();
    ASSERT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return engine->autoVoidPending();
    }, 5000));
    // Gives a wrong second end signal or approval time to arrive before the counts are checked.
    testsupport::idleFor(100);
    EXPECT_FALSE(engine->isBusy());
    EXPECT_EQ(slipPrints->count(), 1);
    EXPECT_EQ(approvals->count(), 0);
    EXPECT_EQ(resultText(), QStringLiteral("Не получен ответ от терминала"));
    EXPECT_TRUE(log.matching({QStringLiteral("CRIT"), QStringLiteral("PUR approved after the time-out")}).size() == 1)
        << log.text().toStdString();
    // The new script has no Hold, so the owed void and the next payment run through without a
    // release.
    ASSERT_TRUE(testsupport::rewriteTrposxScript("[VOI]\nResponse=Approve=Y|MessageID=VOI\n[PUR]\nResponse=Approve=Y\n"));
    engine->reset();
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended(2));
    const QStringList requests = testsupport::trposxJournal(QStringLiteral("REQUEST"));
    // The held payment, the void that cancels its late approval, and the new payment.
    ASSERT_EQ(requests.size(), 3);
    EXPECT_TRUE(requests.at(1).contains(QStringLiteral("MessageID=VOI")));
}

// After the abort the waiting screen is answered with 33. The library's next question gets 33 at
// once without being shown, and its message screen gets -1, so the abandoned call runs to its end
// with nobody at the desk involved.
TEST_F(TrSysFixture, AnAbortCancelsTheWaitingScreenAndSilencesTheLibrary)
{
    ASSERT_TRUE(start("[PUR]\nScreen=3\nAnswer1=Да\nAnswer2=Нет\nKey*=NEXT\n"
                      "[NEXT]\nScreen=3\nAnswer1=Да\nAnswer2=Нет\nKey*=LAST\n[LAST]\nScreen=7\nResponse=Approve=N\n"));
    // The operation's time-out is the abort: long enough for the first
    // screen to reach the host on a loaded machine before it comes.
    constexpr int kAbortAfterMs = 2000;
    engine->controller().setTimeout(kAbortAfterMs);
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(screenShown());
    ASSERT_TRUE(ended(1, kAbortAfterMs + 5000));
    // The library works through its remaining screens after the operation has already ended, so
    // the journal is awaited separately.
    ASSERT_TRUE(journalHas(QStringLiteral("KEY"), 3));
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("KEY")),
              (QStringList{QStringLiteral("KEY 33"), QStringLiteral("KEY 33"), QStringLiteral("KEY -1")}));
    testsupport::idleFor(100);
    EXPECT_EQ(screens.size(), 1) << "nothing of the abandoned call reaches the cashier";
    EXPECT_EQ(slipPrints->count(), 1);
}

TEST_F(TrSysFixture, SizesOutOfRangeCountAsNoAnswer)
{
    // The response itself approves, so only the bad length can lead to code 2. 1048577 is one byte
    // more than 1 MiB, and a negative length is refused too.
    for (const char *sizes : {"ResponseLength=2000000", "ResponseLength=-1", "SlipLength=1048577"}) {
        ASSERT_TRUE(start(QByteArray("[PUR]\nResponse=Approve=Y\n") + sizes + "\n")) << sizes;
        ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
        ASSERT_TRUE(ended()) << sizes;
        EXPECT_EQ(resultCode(), 2) << sizes;
        EXPECT_EQ(resultText(), QStringLiteral("Не получен ответ от терминала")) << sizes;
        engine.reset();
    }
}

TEST_F(TrSysFixture, TheResponseIsReadByItsLength)
{
    // Nine bytes: the approval without what follows it.
    ASSERT_TRUE(start("[PUR]\nResponse=Approve=Y|VisualHostResponse=ЛИШНЕЕ\nResponseLength=9\nSlip=AB====cut====C\n"
                      "SlipLength=13\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(ended());
    EXPECT_EQ(resultCode(), 0);
    EXPECT_TRUE(resultText().isEmpty());
    QStringList slips;
    ASSERT_TRUE(engine->getReceipts(slips));
    EXPECT_EQ(slips, QStringList{QStringLiteral("AB")});
}

TEST_F(TrSysFixture, ShutdownDuringAHeldCallLeavesTheLibraryLoaded)
{
    ASSERT_TRUE(start("[PUR]\nHold=trsys/release\nResponse=Approve=Y\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(journalHas(QStringLiteral("REQUEST")));
    QElapsedTimer clock;
    clock.start();
    engine.reset();
    // The destructor may wait up to kShutdownWaitMs for the call and must then give up; the 2000
    // ms on top allow for a slow machine.
    EXPECT_LT(clock.elapsed(), qint64(TrSysPayment::kShutdownWaitMs) + 2000);
    EXPECT_TRUE(testsupport::trposxJournal(QStringLiteral("CLOSE")).isEmpty()) << "not closed under a running call";
    EXPECT_TRUE(log.text().contains(QStringLiteral("library call still running at shutdown")));
    // Lets the abandoned call return and gives it time to finish before the fixture is taken down.
    release();
    testsupport::idleFor(100);
}

// A call that waits for the cashier can be ended, unlike a held one: the destructor answers the
// screen with cancel, the call returns, and the library is closed once.
TEST_F(TrSysFixture, ShutdownWakesAWaitingScreenAndClosesTheLibrary)
{
    ASSERT_TRUE(start("[PUR]\nScreen=3\nAnswer1=Да\nAnswer2=Нет\nResponse=Approve=N\n"));
    ASSERT_TRUE(engine->processPayment(CashCurrency(100), 1));
    ASSERT_TRUE(screenShown());
    engine.reset();
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("KEY")), QStringList{QStringLiteral("KEY 33")});
    EXPECT_EQ(testsupport::trposxJournal(QStringLiteral("CLOSE")).size(), 1);
}

TEST_F(TrSysFixture, AStartThatFailsLeavesNoEngine)
{
    EXPECT_FALSE(start("InitError=1\n"));
    // Code 1 from the library's start appears in the log with the text that errorText gives for
    // it.
    EXPECT_TRUE(log.text().contains(QStringLiteral("trsys_init LastError : Невозможно открыть конфигурационный файл")));
    // The engine is dropped before its library file is removed, as a loaded library can keep its
    // file in use.
    engine.reset();
    QFile::remove(QStringLiteral("trsys/trposx.dll"));
    TrSysPayment missing;
    EXPECT_FALSE(missing.init(QStringLiteral("trsys/setup.txt"), QStringLiteral("trsys/trposx.dll")));
}

TEST_F(TrSysFixture, TheTimeLimitHasItsMinimum)
{
    TrSysPayment e;
    // Parameter 1 is given in seconds and kept in milliseconds. 60 is raised to the minimum of 180
    // seconds, 240 is taken as it is, and parameter 2 leaves the limit alone.
    e.setNumericParameter(1, 60);
    EXPECT_EQ(e.controller().timeout(), 180000);
    e.setNumericParameter(1, 240);
    EXPECT_EQ(e.controller().timeout(), 240000);
    e.setNumericParameter(2, 5);
    EXPECT_EQ(e.controller().timeout(), 240000);
}

TEST(TrSysErrorText, EveryCodeHasItsText)
{
    // Codes 128 to 255 share one text, tested at both ends and inside. 8 and 9 are gaps in the
    // list, and 256 and -1 lie just outside the byte range.
    const std::pair<int, const char *> cases[] = {
        {0, "Успешное завершение"},
        {1, "Невозможно открыть конфигурационный файл"},
        {2, "Ошибка обработки входных параметров (файла)"},
        {3, "Ошибка создания выходных параметров (файла)"},
        {4, "Ошибка создания образа карт-чека"},
        {5, "Невозможно открыть порт к POS-терминалу"},
        {6, "Ошибка в параметрах вызова"},
        {7, "Ошибка во входных данных"},
        {10, "Ошибка в параметрах при вызове объекта - потока"},
        {128, "Сработал таймаут. Биты 0-6 содержат код диагностики"},
        {200, "Сработал таймаут. Биты 0-6 содержат код диагностики"},
        {255, "Сработал таймаут. Биты 0-6 содержат код диагностики"},
        {256, "Неизвестная ошибка"},
        {9, "Неизвестная ошибка"},
        {8, "Неизвестная ошибка"},
        {-1, "Неизвестная ошибка"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrSysPayment::errorText(c.first), QString::fromUtf8(c.second)) << c.first;
}

TEST(TrSysInputPattern, TheLibrarysLengthsAreBoundedBeforeTheyAreUsed)
{
    struct Case
    {
        int min;
        int max;
        int flags;
        bool decimal;
        const char *pattern;
    };
    // Lengths are held between 0 and 1024 first; an amount then gives up two places, which is why
    // INT_MAX becomes 1022. Subtracting before bounding would overflow at INT_MIN. With 10 and 5
    // the maximum is raised to 10, or to 8 for an amount.
    const Case cases[] = {
        {3, 10, 0, true, "(\\d{1,8}([.,]\\d{0,2})?)"},
        {INT_MIN, INT_MIN, 0, true, "(\\d{0,0}([.,]\\d{0,2})?)"},
        {INT_MIN + 1, INT_MAX, 2, true, "(.{0}|(\\d{0,1022}([.,]\\d{0,2})?))"},
        {INT_MAX, INT_MAX, 1, false, "\\w{1024,1024}"},
        {-7, 2000, 0, false, "\\d{0,1024}"},
        // A minimum above the maximum: the maximum is the minimum, so a
        // text of that length is taken.
        {10, 5, 0, false, "\\d{10,10}"},
        {10, 5, 0, true, "(\\d{8,8}([.,]\\d{0,2})?)"},
        {INT_MAX, -3, 0, false, "\\d{1024,1024}"},
    };
    for (const Case &c : cases) {
        const QString pattern = TrSysPayment::buildInputPattern(c.min, c.max, c.flags, c.decimal);
        EXPECT_EQ(pattern, QLatin1String(c.pattern)) << c.min << " " << c.max;
        EXPECT_TRUE(QRegExp(pattern).isValid()) << pattern.toStdString();
        // Digits of the bounded minimum length must be accepted; for a minimum of -7 that is the
        // empty text. Amounts and word patterns are left out here and checked only by their text
        // and validity.
        const int shortest = qBound(0, c.min, TrSysPayment::kMaxInputLength);
        if (!c.decimal && !(c.flags & TRPOSX_FLAG_WORD_CHARS))
            EXPECT_TRUE(QRegExp(pattern).exactMatch(QString(shortest, QLatin1Char('7')))) << pattern.toStdString();
    }
}

} // namespace
