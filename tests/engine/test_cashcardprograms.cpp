// Card operations of the engine on the terminals driven by an outside
// program: the real facade and engines on the programs' stand-ins, the
// receipt on the Shtrih-M simulator.

#include "carddeskfixture.h"

#include "cardpayment/cardpayment.h"
#include "cardpayment/egatepayment.h"
#include "support/cardstandins.h"
#include "support/emvgatestandin.h"

namespace {

struct DeskEngine
{
    const char *name;
    const char *config;
    bool (*install)(const QByteArray &scenario); // the stand-in with its scenario
    QStringList (*runs)();                       // what it was asked, in order
    const char *approved; // scenario: payment, close of day and refund approved
    const char *declined;
    const char *declineMessage;
    const char *payArgs; // how the payment's run starts
    const char *closeArgs;
};

// sberbankRuns() reads the journal under the same name, pilot, that is passed here; the two have
// to agree.
bool installSberbank(const QByteArray &scenario)
{
    return testsupport::installCardStandIn(QStringLiteral("sb_pilot"), QStringLiteral("pilot"), QStringLiteral("sb_pilot"),
                                           scenario);
}

QStringList sberbankRuns() { return testsupport::cardStandInJournal(QStringLiteral("pilot"), QStringLiteral("ARGS")); }

bool installArcus(const QByteArray &scenario)
{
    return testsupport::installCardStandIn(QStringLiteral("arcus_tool"), QStringLiteral("arcus"),
                                           QStringLiteral("CommandLineTool.exe"), scenario);
}

QStringList arcusRuns() { return testsupport::cardStandInJournal(QStringLiteral("arcus"), QStringLiteral("ARGS")); }

// The request lines, after the session handle and the mode.
QStringList egateRuns()
{
    QStringList out;
    // Keeping everything from the third field on turns a line such as "h m 1 4" into "1 4", the
    // form of the Egate row's closeArgs.
    for (const QString &line : testsupport::emvgateJournal(QStringLiteral("REQUEST")))
        out << line.section(QLatin1Char(' '), 2);
    return out;
}

// The suites below pick rows by index, so the order matters: 0 Sberbank, 1 Arcus, 2 Egate. Numbers
// in the scenario keys are the program's operation codes: a payment is 1 throughout, while the day
// close is 7, 12 or 4. Only the Sberbank row scripts a refund. The trailing space in the Egate
// payArgs keeps a longer amount, such as 89900, from matching as a prefix.
const DeskEngine kEngines[] = {
    {"Sberbank", "[CARDPAYMENT]\nType=SB_PILOT\n", installSberbank, sberbankRuns,
     "o1.response=0,ОДОБРЕНО\no1.slip=ОПЛАТА КАРТОЙ\\1КОПИЯ КАССИРА\n"
     "o7.response=0,СВЕРКА ИТОГОВ\no7.slip=ИТОГИ ДНЯ\n"
     "o3.response=0,ВОЗВРАТ ОДОБРЕН\no3.slip=ВОЗВРАТ НА КАРТУ\n",
     "response=5,ОТКАЗ 05\nslip=ОТКАЗ\n", "Получен отказ операции по карте : ОТКАЗ 05", "1 8990 0", "7 0 0"},
    {"Arcus", "[CARDPAYMENT]\nType=ARCUS\n", installArcus, arcusRuns,
     "o1.output=0\\n\\n\\n\\n\\nОДОБРЕНО\no1.cheq=ОПЛАТА КАРТОЙ\\nКОПИЯ КАССИРА\n"
     "o12.output=0\\n\\n\\n\\n\\nСВЕРКА ИТОГОВ\no12.cheq=ИТОГИ ДНЯ\n",
     "output=05\\n\\n\\n\\n\\nОТКАЗ 05\ncheq=ОТКАЗ\n", "Получен отказ операции по карте : ОТКАЗ 05",
     "/o1 /c643 /a8990", "/o12 /c643 /a0"},
    {"Egate", "[CARDPAYMENT]\nType=EGATE\n", testsupport::installEmvgate, egateRuns,
     "Response.1=\"0\"\"ОДОБРЕНО\"\nSlip.1=ОПЛАТА КАРТОЙ\\nКОПИЯ КАССИРА\n"
     "Response.4=\"0\"\"СВЕРКА\"\nSlip.4=ИТОГИ ДНЯ\n",
     "Response=\"5\"\"ОТКАЗ 05\"\n", "\"5\"\"ОТКАЗ 05\"", "1 1 8990 ", "1 4"},
};

class ProgramCardDeskTest : public CardDeskFixture, public ::testing::WithParamInterface<DeskEngine>
{
protected:
    QByteArray extraConfig() const override { return GetParam().config; }
    void beforeInit() override
    {
        CardDeskFixture::beforeInit();
        // The approved scenario is the default. A test that needs another outcome installs its own
        // over it before the first card operation.
        ASSERT_TRUE(install(GetParam().approved));
    }
    static bool install(const char *scenario) { return GetParam().install(scenario); }
    static QStringList runs() { return GetParam().runs(); }
};

TEST_P(ProgramCardDeskTest, APaymentIsChargedPrintedAndBooked)
{
    // Confirms that the config line produced an engine for card code 1 before anything is charged.
    ASSERT_FALSE(cash->cardPayment().isMissingEngine(1));
    // An ASSERT inside a helper leaves only that helper; the wrapper makes its fatal failure end
    // the test too.
    ASSERT_NO_FATAL_FAILURE(payByCard());
    ASSERT_NO_FATAL_FAILURE(cardPaymentBooked());
    // One run means that the payment was neither repeated nor followed by a void.
    ASSERT_EQ(runs().size(), 1);
    EXPECT_TRUE(runs().first().startsWith(QLatin1String(GetParam().payArgs))) << runs().first().toStdString();
    const auto *document = lastDocument<ReceiptDocument>();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->payments().amountAt(0).value(), 8990);
}

TEST_P(ProgramCardDeskTest, ADeclineLeavesTheReceiptOpen)
{
    // Replaces the approved scenario before the program is first run, so the payment meets the
    // refusal.
    ASSERT_TRUE(install(GetParam().declined));
    ASSERT_NO_FATAL_FAILURE(payByCard());
    ASSERT_TRUE(messageShown(QString::fromUtf8(GetParam().declineMessage)));
    ASSERT_TRUE(cardOperationOver());
    // After a decline nothing is booked, the item stays and no card payment is recorded on the
    // receipt, so it can still be paid another way.
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
    EXPECT_EQ(receipt().itemCount(), 1);
    EXPECT_FALSE(receipt().hasNonCashPayment());
}

TEST_P(ProgramCardDeskTest, TheDayCloseFollowsTheZReport)
{
    // The sale is paid in cash and does not run the program, so the single run awaited here is the
    // day close itself.
    ASSERT_NO_FATAL_FAILURE(zReportAfterACashSale([] { return runs().size() == 1; }));
    EXPECT_EQ(runs().first(), QLatin1String(GetParam().closeArgs));
    ASSERT_TRUE(cardOperationOver()) << logText().right(6000).toStdString();
    // The slip may be printed after the card operation is over, so it is polled for; processEvents
    // lets the desk's queued work run meanwhile.
    EXPECT_TRUE(testsupport::waitFor([&] {
        QCoreApplication::processEvents();
        return printed().contains(QStringLiteral("ИТОГИ ДНЯ"));
    }, 20000));
    EXPECT_FALSE(cash->shift().isOpen());
}

// The row's name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Terminals, ProgramCardDeskTest, ::testing::ValuesIn(kEngines),
                         [](const ::testing::TestParamInfo<DeskEngine> &info) { return std::string(info.param.name); });

// A suite of its own: the refund test runs on the Sberbank row alone, and the tests of the base
// suite are not repeated for it.
class SberbankDeskTest : public ProgramCardDeskTest
{
};

TEST_P(SberbankDeskTest, ASaleReturnIsRefundedToTheCard)
{
    ASSERT_NO_FATAL_FAILURE(refundASaleReturn());
    // A refund is operation 3 with the amount in hundredths, 8990 for 89.90, and it must be the
    // only run.
    EXPECT_EQ(runs(), QStringList{QStringLiteral("3 8990 0")});
    EXPECT_TRUE(printed().contains(QStringLiteral("ВОЗВРАТ НА КАРТУ")));
}

INSTANTIATE_TEST_SUITE_P(Terminal, SberbankDeskTest, ::testing::Values(kEngines[0]),
                         [](const ::testing::TestParamInfo<DeskEngine> &info) { return std::string(info.param.name); });

class ArcusDeskTest : public ProgramCardDeskTest
{
};

TEST_P(ArcusDeskTest, TheAutomaticVoidIsShownToTheCashier)
{
    // Unlike the approved scenario of the table, o1 here gives an approval without a cheq entry.
    // The engine answers that with a void, o2, and the desk must treat the payment as refused.
    ASSERT_TRUE(install("o1.output=0\\n\\n\\n\\n\\nОДОБРЕНО\no2.output=0\\n\\n\\n\\n\\nОТМЕНА\no2.cheq=ОТМЕНА\n"));
    ASSERT_NO_FATAL_FAILURE(payByCard());
    ASSERT_TRUE(messageShown(QStringLiteral("Получен отказ операции по карте : Произведена автоаннуляция последней операции")));
    ASSERT_TRUE(cardOperationOver());
    // The order counts: the payment with its amount first, then the void with amount 0.
    EXPECT_EQ(runs(), (QStringList{QStringLiteral("/o1 /c643 /a8990"), QStringLiteral("/o2 /c643 /a0")}));
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
    EXPECT_FALSE(receipt().hasNonCashPayment());
    EXPECT_FALSE(printed().contains(QStringLiteral("ОТМЕНА"))) << "the void's slip is dropped";
}

INSTANTIATE_TEST_SUITE_P(Terminal, ArcusDeskTest, ::testing::Values(kEngines[1]),
                         [](const ::testing::TestParamInfo<DeskEngine> &info) { return std::string(info.param.name); });

class EgateDeskTest : public ProgramCardDeskTest
{
protected:
    // Writes the file that Hold=go waits for, so a gateway still held by a test that ended early
    // is let go before the base fixture takes the desk down.
    void TearDown() override
    {
        testsupport::writeAll(QStringLiteral("emvgate/go"), "go");
        ProgramCardDeskTest::TearDown();
    }
};

TEST_P(EgateDeskTest, AnUnansweredPaymentEndsForTheDeskAndItsLateApprovalIsShown)
{
    // Hold=go keeps the gateway's answer back until the file emvgate/go appears, which lets the
    // test choose the moment of the late approval.
    ASSERT_TRUE(install((QByteArray(GetParam().approved) + "Hold=go\n").constData()));
    auto *egate = qobject_cast<EgatePayment *>(cash->cardPayment().engineForCode(1));
    ASSERT_NE(egate, nullptr);
    // A small limit makes the desk give up while the gateway is still held.
    egate->setOperationLimit(300);
    ASSERT_NO_FATAL_FAILURE(payByCard());
    ASSERT_TRUE(messageShown(QStringLiteral("Превышено максимальное время ожидания ответа терминала. Проверьте терминал.")));
    ASSERT_TRUE(cardOperationOver());
    EXPECT_FALSE(receipt().hasNonCashPayment());
    // The cashier takes cash meanwhile.
    while (window->state == FSM_MESSAGE)
        window->answerMessage(false);
    ASSERT_TRUE(printerIdle());
    ASSERT_NO_FATAL_FAILURE(payInCashAndBook(8990));
    // Cleared so that the check below can match only a message shown after the gateway is let go.
    window->messages.clear();

    // The approval comes only now, when the receipt has already been paid in cash and booked.
    ASSERT_TRUE(testsupport::writeAll(QStringLiteral("emvgate/go"), "go"));
    ASSERT_TRUE(messageShown(QStringLiteral("Терминал одобрил операцию на сумму 89.90 после окончания ожидания")));
    settle();
    EXPECT_EQ(cash->docStorage().documentCount(), 1) << "the late charge books nothing";
}

TEST_P(EgateDeskTest, AGatewayStillBusyAfterItsLimitIsNamedWhenTheNextPaymentCannotStart)
{
    ASSERT_TRUE(install((QByteArray(GetParam().approved) + "Hold=go\n").constData()));
    auto *egate = qobject_cast<EgatePayment *>(cash->cardPayment().engineForCode(1));
    ASSERT_NE(egate, nullptr);
    egate->setOperationLimit(300);
    ASSERT_NO_FATAL_FAILURE(payByCard());
    ASSERT_TRUE(messageShown(QStringLiteral("Превышено максимальное время ожидания ответа терминала. Проверьте терминал.")));
    ASSERT_TRUE(cardOperationOver());
    // Messages can follow one another, so they are answered until the window leaves the message
    // state; the next payment then starts from the open receipt.
    while (window->state == FSM_MESSAGE)
        window->answerMessage(false);
    window->messages.clear();
    PaymentSet payments;
    payments.setAmount(1, CashCurrency(8990));
    cash->prepareReceiptProcessing(payments);
    // Checked at once, without waiting: the refusal must be shown within prepareReceiptProcessing
    // itself.
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().text,
              QStringLiteral("Платежный терминал занят предыдущей операцией. Дождитесь её завершения."));
    // The refused attempt must not leave the desk in a card operation that would never end.
    EXPECT_EQ(cash->cardOperationMode(), int(Cash::MD_PASSIVE));
    EXPECT_EQ(runs().size(), 1) << "no second request";
}

// The gateway's "Отмена по номеру" carries 0.01: approved while a receipt is
// open, it is a terminal function's approval, never the receipt's payment.
TEST_P(EgateDeskTest, AVoidByNumberFromTheTerminalsMenuDoesNotPayTheOpenReceipt)
{
    ASSERT_TRUE(install("Response.2=\"0\"\"ОТМЕНА ОДОБРЕНА\"\nSlip.2=ОТМЕНА ПО НОМЕРУ\n"));
    ASSERT_TRUE(cash->dispatchCode(milkBarcode()));
    ASSERT_TRUE(printerIdle());
    ASSERT_TRUE(cash->openTerminalFunctions(0));
    // Replays the cashier's two screens in order: item 6 of the menu, then the number 17 entered
    // as text.
    cash->slotPayWidgetFinished(6, QString(), PayScreen::SAS_ITEM); // "Отмена по номеру"
    cash->slotPayWidgetFinished(-1, QStringLiteral("17"), PayScreen::SAS_TEXT);
    ASSERT_TRUE(messageShown(QStringLiteral("ОПЕРАЦИЯ ОДОБРЕНА"))) << logText().right(3000).toStdString();
    ASSERT_TRUE(cardOperationOver());
    settle();
    // Operation 2, amount 1 in hundredths (the 0.01 in the log line below) and the entered number
    // 17.
    EXPECT_EQ(runs(), QStringList{QStringLiteral("1 2 1 17")});
    EXPECT_TRUE(logText().contains(QStringLiteral("Approved : 0.01")));
    EXPECT_FALSE(receipt().hasNonCashPayment()) << "the open receipt is not paid by it";
    EXPECT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(cash->docStorage().documentCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Terminal, EgateDeskTest, ::testing::Values(kEngines[2]),
                         [](const ::testing::TestParamInfo<DeskEngine> &info) { return std::string(info.param.name); });

} // namespace
