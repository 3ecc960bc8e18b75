// The card refund of a sale-return receipt and the sale-return print from
// the refund screen.

#include "enginefixture.h"

#include "quietterminal.h"
#include "core/cashcontroller.h"
#include "support/fastshtrih.h"
#include "recordingdisplay.h"
#include "reportsystem/receiptdocument.h"
#include "shtrihsim/shtrihsimulator.h"

namespace {

// A terminal whose refunds and voids end when the test says so, with the
// answer the test chose.
class RefundTerminal : public QuietTerminal
{
public:
    // Approve and Reject both make getResult return true and differ in text and code; NoAnswer
    // makes it return false, so the operation ends without any result to read.
    enum Answer { Approve, Reject, NoAnswer };

    // With starts false the call fails before anything is recorded, so operations lists just the
    // operations that began. The document number goes into the record, for example "refund 89.90
    // doc 1".
    bool processRefund(const CashCurrency &amount, int docNumber) override
    {
        if (!starts)
            return false;
        operations << QStringLiteral("refund %1 doc %2").arg(amount.toString()).arg(docNumber);
        return true;
    }
    // Records the number of the operation to void where processRefund records the document number,
    // so one string comparison tells a test both which call was made and with what arguments.
    bool processVoid(const CashCurrency &amount, int operation) override
    {
        if (!starts)
            return false;
        operations << QStringLiteral("void %1 op %2").arg(amount.toString()).arg(operation);
        return true;
    }
    // There is also no result while operations is empty: an answer needs a started operation. On
    // false, text and code are left as the caller set them.
    bool getResult(QString &text, int *code) override
    {
        if (answer == NoAnswer || operations.isEmpty())
            return false;
        text = answer == Approve ? QStringLiteral("ОДОБРЕНО") : QStringLiteral("ОТКАЗ 05");
        // The code pointer is optional, so it is checked before writing: 0 for an approval, 5 for
        // the refusal, matching the "05" in its text.
        if (code)
            *code = answer == Approve ? 0 : 5;
        return true;
    }
    // Succeeds with an empty list, so no slip text from this terminal mixes with what the tests
    // look for.
    bool getReceipts(QStringList &slips) override
    {
        slips.clear();
        return true;
    }
    // Just counts the calls; the first test uses the count to see that a dialog answer was passed
    // on to this terminal.
    void userGuiFinished(int, const QString &, PayScreen::ScreenAnswerSign) override { ++answers; }
    // A fixed id once an operation has started and 0 before. The device test looks for 990011 in
    // the booked document.
    int transactionId() override { return operations.isEmpty() ? 0 : 990011; }

    // Ends the operation by hand. Starting and ending are separate calls, so a test can look at
    // the desk while the refund is still running.
    void finish() { emit signalFinished(); }

    QStringList operations;
    Answer answer = Approve;
    bool starts = true;
    int answers = 0;
};

class CardRefundTest : public EngineFixture
{
protected:
    // Payment type 0 is cash and type 1 the bank card. The same 1 registers the terminal in
    // beforeInit, is passed to processCardRefund and indexes the payment set.
    QByteArray config() const override
    {
        return "[CASH]\nShiftCashierLogic=1\n"
               "[PAYMENT]\nPayment0=Наличными, EMPTY\nPayment1=Банковская карта, EMPTY, 1\nSinglePayType=0\n";
    }
    void beforeInit() override
    {
        // The raw pointer is kept so that tests can steer the terminal and read its record; the
        // fixture itself never deletes it.
        terminal = new RefundTerminal;
        cash->cardPayment().addEngine(1, terminal);
    }
    void SetUp() override
    {
        // The base setup has to come first: the lines below scan into the receipt and clear lists
        // of the window.
        EngineFixture::SetUp();
        cash->lineDisplay().setDisplay(std::make_unique<RecordingDisplay>(&display));
        // A return of one milk (89.90).
        ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
        // The milk is registered first and the receipt is turned into a return afterwards, so
        // every test here starts with one line of 89.90 and receipt type 1.
        receipt().setReceiptType(1);
        // Tests compare the message and call lists by exact size, so whatever the setup left in
        // them has to go before the test body runs.
        window->messages.clear();
        window->calls.clear();
        window->events.clear();
    }
    // Picks the refund screen's calls out of the window's record. Each reads
    // "refundChoice:amount|text|flag", where the flag is 1 for a return paid to the card and 0 for
    // one paid in cash.
    QStringList refundChoices() const { return window->calls.filter(QStringLiteral("refundChoice:")); }

    RefundTerminal *terminal = nullptr;
    QStringList display;
};

TEST_F(CardRefundTest, ARefundStartsOnTheTerminalOfTheChosenType)
{
    ASSERT_TRUE(cash->processCardRefund(1));
    // No source receipt is set, so the terminal gets a plain refund carrying the desk's own
    // current document number.
    EXPECT_EQ(terminal->operations, QStringList{QStringLiteral("refund 89.90 doc %1").arg(cash->docNumber().value())});
    EXPECT_EQ(cash->cardOperationMode(), int(Cash::MD_REFUND));
    EXPECT_EQ(cash->cardTerminal(), 1);
    // The terminal's dialog answers reach the refunding terminal.
    emit window->signalAnswerReady(1, QString(), PayScreen::SAS_ITEM);
    EXPECT_EQ(terminal->answers, 1);
    EXPECT_TRUE(logText().contains(QStringLiteral("processRefund started")));
}

TEST_F(CardRefundTest, AReturnOfTheSaleReceiptVoidsItsCardOperation)
{
    // The source number alone turns the refund into a void: the terminal receives 4321 as the
    // operation, and the desk's document number is not used.
    receipt().setRefundSourceNumber(4321);
    ASSERT_TRUE(cash->processCardRefund(1));
    EXPECT_EQ(terminal->operations, QStringList{QStringLiteral("void 89.90 op 4321")});
    EXPECT_EQ(cash->cardOperationMode(), int(Cash::MD_REFUND));
}

TEST_F(CardRefundTest, ATerminalThatCannotStartGivesTheStartMessage)
{
    // The terminal refuses at the start, so finish() is never called and processCardRefund itself
    // has to report the failure, show the message and leave the desk passive.
    terminal->starts = false;
    EXPECT_FALSE(cash->processCardRefund(1));
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().title, QStringLiteral("ВНИМАНИЕ"));
    EXPECT_EQ(window->messages.first().text, QStringLiteral("Ошибка при старте операции возврата на платежную карту"));
    EXPECT_EQ(window->messages.first().mask, 0);
    EXPECT_EQ(cash->cardOperationMode(), int(Cash::MD_PASSIVE));
    EXPECT_TRUE(logText().contains(QStringLiteral("processRefund FAILED")));
}

TEST_F(CardRefundTest, AnApprovedRefundIsKeptShownAndPrinted)
{
    ASSERT_TRUE(cash->processCardRefund(1));
    // The checks follow with no turn of the event loop, so the controller has to store, show and
    // print the refund while the signal is being handled.
    terminal->finish();
    EXPECT_EQ(cash->cardOperationMode(), int(Cash::MD_PASSIVE));
    EXPECT_EQ(refundChoices(), QStringList{QStringLiteral("refundChoice:89.90|Печать чека возврата продажи|1")});
    EXPECT_TRUE(window->events.contains(CashController::CE_REFUND_CARD_FINISHED));
    EXPECT_EQ(window->state, int(FSM_SALERETCLOSE));
    ASSERT_GE(display.size(), 2);
    // Compares the last two lines, since earlier ones may be recorded too. The sum line fills 20
    // characters: 5 letters, 8 spaces and the 7 of "= 89.90".
    EXPECT_EQ(display.mid(display.size() - 2),
              (QStringList{QStringLiteral("ВОЗВРАТ ПРОДАЖИ"), QStringLiteral("СУММА        = 89.90")}));
    // The refund is in the receipt's state, so it survives a failed print
    // (here there is no printer to print on).
    ASSERT_TRUE(receipt().hasNonCashPayment());
    // Payment type 1 holds the whole sum in kopecks, 8990 for 89.90.
    EXPECT_EQ(receipt().activePaymentSet().amount(1).value(), 8990);
}

TEST_F(CardRefundTest, AnApprovedRefundIsNeverMadeTwice)
{
    ASSERT_TRUE(cash->processCardRefund(1));
    terminal->finish();
    ASSERT_TRUE(receipt().hasNonCashPayment());
    // Cleared so that the next check sees just the refund screen call made by the second attempt.
    window->calls.clear();
    // The print failed; the cashier chooses the card again.
    EXPECT_TRUE(cash->processCardRefund(1));
    // The second call returns true without reaching the terminal: the card payment already in the
    // receipt sends it straight to printing.
    EXPECT_EQ(terminal->operations.size(), 1);
    EXPECT_EQ(refundChoices(), QStringList{QStringLiteral("refundChoice:89.90|Печать чека возврата продажи|1")});
    // Nor is it paid out once more in cash.
    window->calls.clear();
    // 100000 is 1000.00, far above 89.90, so a shortage of cash cannot be what prevents the
    // payout.
    cash->cashTotals().cashInDrawer = CashCurrency(100000);
    EXPECT_TRUE(cash->printSaleReturn(false));
    // Cash was asked for with false, yet the flag is still 1: the payment kept in the receipt
    // outweighs the choice made on the screen.
    EXPECT_EQ(refundChoices(), QStringList{QStringLiteral("refundChoice:89.90|Печать чека возврата продажи|1")});
}

struct Refusal
{
    // Set on the terminal before the refund starts, though it takes effect only when the result is
    // read at the end.
    RefundTerminal::Answer answer;
    const char *message; // empty: no message
};

class CardRefundRefusalTest : public CardRefundTest, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(CardRefundRefusalTest, ARefusedRefundLeavesTheReceiptUnpaid)
{
    terminal->answer = GetParam().answer;
    // The start succeeds in both cases, because starts stays true; the refusal shows up only in
    // the result read after finish().
    ASSERT_TRUE(cash->processCardRefund(1));
    terminal->finish();
    EXPECT_EQ(cash->cardOperationMode(), int(Cash::MD_PASSIVE));
    EXPECT_FALSE(receipt().hasNonCashPayment());
    EXPECT_EQ(receipt().itemCount(), 1);
    EXPECT_FALSE(window->events.contains(CashController::CE_REFUND_CARD_FINISHED));
    EXPECT_TRUE(refundChoices().isEmpty());
    // The parameter is a UTF-8 literal and has to be decoded before it is compared with the
    // window's text.
    const QString message = QString::fromUtf8(GetParam().message);
    if (message.isEmpty()) {
        EXPECT_TRUE(window->messages.isEmpty());
    } else {
        // The message is the desk's own sentence followed by the text from getResult, hence the
        // "ОТКАЗ 05" at its end.
        ASSERT_EQ(window->messages.size(), 1);
        EXPECT_EQ(window->messages.first().title, QStringLiteral("ВНИМАНИЕ"));
        EXPECT_EQ(window->messages.first().text, message);
    }
    // A refused refund cannot be printed as paid to the card.
    display.clear();
    // True asks for a return paid to the card. With no card payment in the receipt it is turned
    // down before anything reaches the customer display, and the line stays in the receipt.
    EXPECT_FALSE(cash->printSaleReturn(true));
    EXPECT_TRUE(display.isEmpty());
    EXPECT_EQ(receipt().itemCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, CardRefundRefusalTest,
                         ::testing::Values(Refusal{RefundTerminal::Reject,
                                                   "Получен отказ по операции возврата на платежную карту : ОТКАЗ 05"},
                                           Refusal{RefundTerminal::NoAnswer, ""}));

TEST_F(CardRefundTest, ACashReturnNeedsTheCashInTheDrawer)
{
    struct Case
    {
        // In kopecks, so 5000 is the 50.00 named in the message.
        int drawer;
        bool printed;
        QString text;
    };
    // 5000 is short of 8990 and is refused; 8990 equals the sum exactly and is enough, which pins
    // the limit as inclusive.
    const QList<Case> cases = {
        {5000, false,
         QStringLiteral("Для покрытия суммы чека (89.90) в кассе не хватает наличности. Текущая наличность в кассе 50.00")},
        {8990, true, QStringLiteral("Печать чека возврата продажи")},
    };
    // The refused case comes first and leaves the return in the receipt, so the second case works
    // on the same line.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.drawer);
        display.clear();
        window->calls.clear();
        cash->cashTotals().cashInDrawer = CashCurrency(c.drawer);
        EXPECT_EQ(cash->printSaleReturn(false), c.printed);
        EXPECT_EQ(refundChoices(), QStringList{QStringLiteral("refundChoice:89.90|%1|0").arg(c.text)});
        // The return's heading reaches the customer display only when the cash covers the sum.
        EXPECT_EQ(display.contains(QStringLiteral("ВОЗВРАТ ПРОДАЖИ")), c.printed);
    }
}

// The same return printed on the Shtrih-M driver against the simulator.
class CardRefundOnDeviceTest : public CardRefundTest
{
protected:
    // Adds a printer section to the base configuration instead of replacing it, so the payment
    // types stay the same. The device is the port the simulator reports.
    QByteArray config() const override
    {
        return CardRefundTest::config() + "[FISCAL_PRINTER]\nType=SHTRIHM\nModel=SHTRIH_M_01F\nDevice="
               + sim.portName().toUtf8() + "\n";
    }
    void SetUp() override
    {
        sim.setModel(250, QString::fromUtf8("ШТРИХ-М-01Ф"));
        // The simulator starts before the base setup, because the desk configured there is pointed
        // at the simulator's port.
        ASSERT_TRUE(sim.start()) << sim.errorString().toStdString();
        CardRefundTest::SetUp();
        // Waits for the printer work begun by the setup to end, so that the test's own receipt
        // does not meet a busy printer.
        ASSERT_TRUE(printerIdle());
    }
    void beforeInit() override
    {
        CardRefundTest::beforeInit();
        useFastShtrihDriver(cash->fiscalPrinter());
    }
    // Keeps handling events while it waits, since the driver's progress reaches the desk through
    // them. Idle needs both no running job and no readiness check; the result is false if the time
    // runs out.
    bool printerIdle()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return !cash->fiscalPrinter().isBusy() && !cash->fiscalPrinter().isReadinessRunning();
        }, 20000);
    }
    // The document is stored after the printer has finished, some time after the refund call
    // returns, so this has to be waited for.
    bool booked()
    {
        return testsupport::waitFor([&] {
            QCoreApplication::processEvents();
            return cash->docStorage().documentCount() == 1;
        }, 20000);
    }

    ShtrihSimulator sim;
};

TEST_F(CardRefundOnDeviceTest, AnApprovedRefundPrintsTheReturnPaidToTheCard)
{
    ASSERT_TRUE(cash->processCardRefund(1));
    terminal->finish();
    ASSERT_TRUE(booked()) << logText().toStdString();
    ASSERT_EQ(sim.fiscalReceipts().size(), 1);
    const ShtrihSimulator::Receipt &r = sim.fiscalReceipts().first();
    // The simulator reports a sale return as type 2, while the desk's own receipt type for it is
    // 1.
    EXPECT_EQ(r.type, 2) << "a sale return";
    // paid is indexed by payment type: nothing in cash at 0 and all 8990 on the card at 1.
    EXPECT_EQ(r.paid[0], 0);
    EXPECT_EQ(r.paid[1], 8990);
    const auto *document = dynamic_cast<const ReceiptDocument *>(cash->docStorage().documentAt(0));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->type.toString(), QStringLiteral("refund"));
    EXPECT_EQ(document->gazpromTransactionId(), QStringLiteral("990011"));
    EXPECT_EQ(receipt().itemCount(), 0);
}

TEST_F(CardRefundOnDeviceTest, ACashReturnIsPrintedPaidInCash)
{
    // 20000 is 200.00, enough to cover the 89.90.
    cash->cashTotals().cashInDrawer = CashCurrency(20000);
    ASSERT_TRUE(cash->printSaleReturn(false));
    ASSERT_TRUE(booked()) << logText().toStdString();
    ASSERT_EQ(sim.fiscalReceipts().size(), 1);
    EXPECT_EQ(sim.fiscalReceipts().first().type, 2);
    EXPECT_EQ(sim.fiscalReceipts().first().paid[0], 8990);
    // A cash return must leave the card terminal alone.
    EXPECT_TRUE(terminal->operations.isEmpty());
}

} // namespace
