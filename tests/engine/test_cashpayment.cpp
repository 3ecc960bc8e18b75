/*
 * Enters payment sums into a running register and checks what the cashier is told, what is logged
 * and what happens to the receipt. Most tests sell one item, fill a PaymentSet and pass it to
 * prepareReceiptProcessing, which may ask a question, refuse, or start a card operation. A started
 * operation leaves the card mode at MD_PAYMENT until the test itself delivers the end of it,
 * through slotCardPaymentFinished or startPrintCardSlip. The fake window collects messages across
 * calls, so tests that count them clear the list just before the step under test. The last test
 * covers centred text on the customer display.
 */
#include "enginefixture.h"

#include "recordingdisplay.h"

#include "quietterminal.h"
#include "receipt/nodiscountengine.h"

namespace {

// A card terminal section names an engine type this build cannot create.
class MissingTerminalTest : public EngineFixture
{
protected:
    QByteArray config() const override
    {
        return "[PAYMENT]\nPayment0=Наличными, EMPTY\nPayment1=Банковская карта, EMPTY, 1\nSinglePayType=0\n"
               "[CARDPAYMENT]\nType=TRSYS\n";
    }
};

// The refusal has to name the payment type and leave the sale as it was: the item stays, no card
// sum is recorded and the mode guard is passive, so the receipt can still be paid another way.
TEST_F(MissingTerminalTest, ACardPaymentIsRefusedRatherThanTakenByHand)
{
    ASSERT_TRUE(cash->cardPayment().isMissingEngine(1));
    ASSERT_TRUE(cash->productCode(QStringLiteral("1001")));
    window->messages.clear();
    PaymentSet payments;
    payments.setAmount(1, CashCurrency(8990));
    cash->prepareReceiptProcessing(payments);
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_TRUE(window->messages.first().text.contains(QStringLiteral("Банковская карта"))) << window->messages.first().text.toStdString();
    EXPECT_TRUE(logText().contains(QStringLiteral("processPayment 89.90 FAILED")));
    EXPECT_FALSE(receipt().hasNonCashPayment());
    EXPECT_EQ(receipt().itemCount(), 1);
    EXPECT_EQ(cash->modeGuard().mode(), int(CashModeGuard::PASSIVE)) << "no close was started";
}

// What the cashier's entered sums lead to before any terminal or printer
// is asked.
struct EntryCase
{
    // Describes the row for the reader. It contains spaces, which GoogleTest does not accept in
    // names, so the tests are called case0, case1 and so on.
    const char *what;
    // Kopecks: 500001 is 5000.01, one kopeck over the configured maximum.
    int cash;
    bool serviceLine; // a service-payment line of 100.00 beside the milk
    // A null title also means that the text, mask and button fields below are not looked at; the
    // log line is checked in either case.
    const char *title; // nullptr: no question, the close goes on
    const char *text;
    // In these rows it is 3 when both buttons have text and 2 when only the second has.
    int mask;
    const char *button1;
    const char *button2;
    const char *logLine;
};

class PaymentEntryTest : public EngineFixture, public ::testing::WithParamInterface<EntryCase>
{
protected:
    QByteArray config() const override { return "[CASH]\nShiftCashierLogic=1\nCashPaymentMax=5000.00\n"; }
};

TEST_P(PaymentEntryTest, TheEnteredCashIsCheckedBeforeTheClose)
{
    const EntryCase &c = GetParam();
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    // Quantities are in thousandths, so 1000 is one unit and the line adds exactly 100.00. The two
    // assertions prove that the receipt really has the mixed content the case relies on before any
    // sum is entered.
    if (c.serviceLine) {
        QMap<qint32, PriceVariant> prices;
        PriceVariant price;
        price.price = CashCurrency(10000);
        prices.insert(0, price);
        const GoodsRecord service(QStringLiteral("arifmetika"), QStringLiteral("Оплата услуги"), prices, PerCent(0), 0, 0,
                                  QString());
        receipt().appendItem(
            ReceiptItem(service, QString(), QString(), CashQuantity(1000), 0, 2, QDateTime::currentDateTime(), QString()));
        ASSERT_EQ(receipt().receiptTotal(0).value(), 8990 + 10000);
        ASSERT_TRUE(receipt().hasServicePayments());
    }
    window->messages.clear();
    PaymentSet payments;
    payments.setAmount(0, CashCurrency(c.cash));
    cash->prepareReceiptProcessing(payments);
    EXPECT_TRUE(logText().contains(QString::fromUtf8(c.logLine))) << logText().toStdString();
    // The streamed first() is evaluated only when the expectation fails, that is when the list has
    // an entry, so an empty list is never read.
    if (!c.title) {
        EXPECT_TRUE(window->messages.isEmpty()) << window->messages.first().text.toStdString();
        return;
    }
    ASSERT_EQ(window->messages.size(), 1);
    const FakeWindow::Message &m = window->messages.first();
    EXPECT_EQ(m.title, QString::fromUtf8(c.title));
    EXPECT_EQ(m.text.toStdString(), c.text);
    EXPECT_EQ(m.mask, c.mask);
    EXPECT_EQ(m.button1, QString::fromUtf8(c.button1));
    EXPECT_EQ(m.button2, QString::fromUtf8(c.button2));
    // The question must come with a handler for the cashier's answer. The test does not call it,
    // so the receipt and the mode are seen as they stand while the question is open.
    EXPECT_TRUE(m.hasHandler);
    EXPECT_EQ(receipt().itemCount(), c.serviceLine ? 2 : 1);
    EXPECT_EQ(cash->modeGuard().mode(), int(CashModeGuard::PASSIVE)) << "no close started";
}

// The first sum is also far above the 89.90 owed, but the one message expected is about the
// maximum, so that check takes precedence. In the second, 190.00 less a note of 100.00 still
// covers 89.90. In the third, 1189.90 against 189.90 would give 1000.00 in change, and the service
// line lets it pass without a question.
INSTANTIATE_TEST_SUITE_P(
    Sums, PaymentEntryTest,
    ::testing::Values(
        EntryCase{"above the cash maximum", 500001, false, "Внимание",
                  "Введённая сумма наличных превышает максимально разрешённую.\nМаксимальная сумма наличных: "
                  "5000.00\nВведенная сумма:\n5000.01",
                  2, "", "Отмена/", "; INFO; Cash:Cash::prepareReceiptProcessing; cashpay exceed cashPaymentMax_:  5000.01 > 5000.00"},
        EntryCase{"a banknote the receipt does not need", 19000, false, "Внимание",
                  "Проверьте правильность введенной суммы.\nСумма чека = 89.90\nВведенная сумма\n190.00", 3,
                  "Да/Подтвердить сумму", "Отмена/Отменить платеж",
                  "; INFO; Cash:Cash::prepareReceiptProcessing; agreement: Проверьте правильность введенной суммы."},
        EntryCase{"a service line skips the change check", 118990, true, nullptr, "", 0, "", "",
                  "Cash:Cash::prepareReceiptProcessing; call testCardpayment"},
        EntryCase{"the exact sum", 8990, false, nullptr, "", 0, "", "", "Cash:Cash::prepareReceiptProcessing; call testCardpayment"}),
    [](const ::testing::TestParamInfo<EntryCase> &info) { return "case" + std::to_string(info.index); });

// A discount run that settled a change rounding of 0.90 beside other shares
// of 5.00.
class RoundingEngine : public NoDiscountEngine
{
public:
    using NoDiscountEngine::NoDiscountEngine;
    // Both values are fixed whatever the receipt holds, and they differ so that a mix-up shows in
    // the sums: taking off 5.00 gives 84.90, taking off 0.90 gives 89.00.
    CashCurrency collectedDiscountTotal() const override { return CashCurrency(500); }
    CashCurrency changeRound() const override { return CashCurrency(90); }
};

class ChangeRoundingEntryTest : public EngineFixture
{
};

// The window gets the full 89.90 and the rounding of 0.90 as separate fields, while the question
// has to quote 89.00, their difference. The other 5.00 must not be deducted in either place. The
// entered 1089.00 is there to provoke the question, since its text is where the due sum can be
// read.
TEST_F(ChangeRoundingEntryTest, TheDueSumIsLessTheChangeRoundingOnly)
{
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    receipt().setDiscountEngine(std::make_unique<RoundingEngine>(&receipt()));
    cash->refreshCloseChequeTotals();
    EXPECT_EQ(window->paymentSums, QStringLiteral("89.90|0.00|0.90|-1"));
    window->messages.clear();
    PaymentSet payments;
    payments.setAmount(0, CashCurrency(108900));
    cash->prepareReceiptProcessing(payments);
    ASSERT_EQ(window->messages.size(), 1);
    EXPECT_EQ(window->messages.first().text,
              QStringLiteral("Проверьте правильность введенной суммы.\nСумма чека = 89.00\nВведенная сумма\n1089.00"));
}

// A terminal whose answer the test sets.
class AnsweringTerminal : public QuietTerminal
{
public:
    // True means only that the operation has started; whether the card was accepted is learned
    // later from getResult.
    bool processPayment(const CashCurrency &, int) override { return true; }
    // The text and the code are filled in even when the return value is false, so a test can show
    // that they are ignored without an answer. The code pointer may be null.
    bool getResult(QString &text, int *c) override
    {
        text = QStringLiteral("ОТВЕТ");
        if (c)
            *c = code;
        return answered;
    }
    // The list is emptied in both cases; the return value alone tells "there are no slips" from
    // "the slips could not be fetched".
    bool getReceipts(QStringList &slips) override
    {
        slips.clear();
        return slipsGiven;
    }

    bool answered = true;
    int code = 0;
    bool slipsGiven = true; // an empty list of slips
};

struct TerminalAnswer
{
    bool answered;
    int code;
    const char *logLine;
    // Whether the receipt should hold a non-cash payment afterwards.
    bool approved;
};

// One card terminal serving payment type 1.
class CardTerminalFixture : public EngineFixture
{
protected:
    QByteArray config() const override
    {
        return "[CASH]\nShiftCashierLogic=1\n[PAYMENT]\nPayment0=Наличными, EMPTY\nPayment1=Банковская карта, EMPTY, 1\n"
               "SinglePayType=0\n";
    }
    // The configuration has no terminal section, so payment type 1 is served by the object
    // registered here. The fixture keeps the pointer only to set the answers, which a test must do
    // before the register asks for them.
    void beforeInit() override
    {
        terminal = new AnsweringTerminal;
        cash->cardPayment().addEngine(1, terminal);
    }
    AnsweringTerminal *terminal = nullptr;
};

class CardPaymentResultTest : public CardTerminalFixture, public ::testing::WithParamInterface<TerminalAnswer>
{
};

// The answer is set up before the payment starts. The MD_PAYMENT assertion makes sure an operation
// is pending, since the slot called next is what ends it. Whatever the answer, the card mode must
// return to passive and the item must stay on the receipt.
TEST_P(CardPaymentResultTest, TheTerminalsAnswerDecidesAndIsLoggedAsItCame)
{
    const TerminalAnswer &a = GetParam();
    terminal->answered = a.answered;
    terminal->code = a.code;
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    PaymentSet payments;
    payments.setAmount(1, CashCurrency(8990));
    cash->prepareReceiptProcessing(payments);
    ASSERT_EQ(cash->cardOperationMode(), int(Cash::MD_PAYMENT));
    cash->slotCardPaymentFinished();
    EXPECT_EQ(cash->cardOperationMode(), int(Cash::MD_PASSIVE));
    EXPECT_TRUE(logText().contains(QString::fromLatin1(a.logLine))) << logText().toStdString();
    EXPECT_EQ(receipt().hasNonCashPayment(), a.approved);
    EXPECT_EQ(receipt().itemCount(), 1);
}

// Approval takes both an answer and code 0. The last row matters most: a code of 0 without an
// answer must not count as paid. A refusal is logged as INFO, a missing answer as ERRR.
INSTANTIATE_TEST_SUITE_P(Answers, CardPaymentResultTest,
                         ::testing::Values(TerminalAnswer{true, 0, "Cash::finishCardPayment; pay operation APPROVED", true},
                                           TerminalAnswer{true, 5, "; INFO; Cash:Cash::finishCardPayment; pay operation REJECTED", false},
                                           // No answer, whatever the code holds.
                                           TerminalAnswer{false, 5, "; ERRR; Cash:Cash::finishCardPayment; getResult FAILED", false},
                                           TerminalAnswer{false, 0, "; ERRR; Cash:Cash::finishCardPayment; getResult FAILED", false}));

// A terminal that starts nothing, busy or not with an earlier operation.
class RefusingTerminal : public QuietTerminal
{
public:
    bool isBusy() override { return busy; }
    bool busy = false;
};

struct StartFailure
{
    // Added to failure messages, because this suite gives its tests no names of their own and
    // GoogleTest merely numbers them.
    const char *what;
    bool busy;
    bool terminalMenu; // the terminal's functions, else a payment
    const char *text;
};

class CardStartFailureTest : public EngineFixture, public ::testing::WithParamInterface<StartFailure>
{
protected:
    QByteArray config() const override
    {
        return "[PAYMENT]\nPayment0=Наличными, EMPTY\nPayment1=Банковская карта, EMPTY, 1\nSinglePayType=0\n";
    }
    void beforeInit() override
    {
        terminal = new RefusingTerminal;
        cash->cardPayment().addEngine(1, terminal);
    }
    RefusingTerminal *terminal = nullptr;
};

// Opening the menu reports failure by its return value, while the payment call returns nothing
// here, so its failure is read from the log. Either way there is exactly one message, and the card
// mode stays passive because no operation began.
TEST_P(CardStartFailureTest, TheCashierIsToldWhyTheTerminalDidNotStart)
{
    const StartFailure &c = GetParam();
    terminal->busy = c.busy;
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    window->messages.clear();
    if (c.terminalMenu) {
        EXPECT_FALSE(cash->openTerminalFunctions(0));
    } else {
        PaymentSet payments;
        payments.setAmount(1, CashCurrency(8990));
        cash->prepareReceiptProcessing(payments);
        EXPECT_TRUE(logText().contains(QStringLiteral("processPayment 89.90 FAILED")));
    }
    ASSERT_EQ(window->messages.size(), 1) << c.what;
    EXPECT_EQ(window->messages.first().title, QStringLiteral("Внимание"));
    EXPECT_EQ(window->messages.first().text, QString::fromUtf8(c.text)) << c.what;
    EXPECT_EQ(cash->cardOperationMode(), int(Cash::MD_PASSIVE));
    EXPECT_FALSE(receipt().hasNonCashPayment());
    EXPECT_EQ(receipt().itemCount(), 1);
}

// A busy terminal gives the same text on both roads, since waiting is the remedy for each;
// otherwise the text names the operation that failed to start.
INSTANTIATE_TEST_SUITE_P(
    Starts, CardStartFailureTest,
    ::testing::Values(
        StartFailure{"payment, busy", true, false, "Платежный терминал занят предыдущей операцией. Дождитесь её завершения."},
        StartFailure{"payment", false, false, "Ошибка при старте операции оплаты платежной картой"},
        StartFailure{"menu, busy", true, true, "Платежный терминал занят предыдущей операцией. Дождитесь её завершения."},
        StartFailure{"menu", false, true, "Ошибка при старте функции платежного терминала"}));

struct SlipCase
{
    int code;
    // False makes getReceipts fail; it does not change the terminal's verdict on the payment.
    bool slipsGiven;
    const char *title;
    const char *text;
    bool approved;
    const char *logLine;
    bool exitLogged; // the empty list and a failed slip print end the slot early
    bool slipRoadEnded; // no slips to print: the slip road ends at once
};

class CardSlipCaseTest : public CardTerminalFixture, public ::testing::WithParamInterface<SlipCase>
{
};

// Here the answer is delivered through startPrintCardSlip instead of slotCardPaymentFinished. Only
// the first message is examined, so the verdict has to come before anything said about the slips,
// and later messages are allowed.
TEST_P(CardSlipCaseTest, TheTerminalsAnswerIsShownBeforeItsSlips)
{
    const SlipCase &c = GetParam();
    terminal->code = c.code;
    terminal->slipsGiven = c.slipsGiven;
    ASSERT_TRUE(cash->productCode(milkBarcode()));
    PaymentSet payments;
    payments.setAmount(1, CashCurrency(8990));
    cash->prepareReceiptProcessing(payments);
    ASSERT_EQ(cash->cardOperationMode(), int(Cash::MD_PAYMENT));
    window->messages.clear();
    window->progress.clear();
    cash->startPrintCardSlip();
    ASSERT_FALSE(window->messages.isEmpty());
    EXPECT_EQ(window->messages.first().title, QString::fromUtf8(c.title));
    EXPECT_EQ(window->messages.first().text, QString::fromUtf8(c.text));
    EXPECT_EQ(window->messages.first().mask, 0);
    EXPECT_EQ(receipt().hasNonCashPayment(), c.approved);
    EXPECT_TRUE(logText().contains(QString::fromUtf8(c.logLine))) << logText().toStdString();
    // Comparing with the flag checks both directions: the line must be absent from the log when
    // the case says so.
    EXPECT_EQ(logText().contains(QStringLiteral("Cash:Cash::startPrintCardSlip; exit")), c.exitLogged);
    EXPECT_EQ(logText().contains(QStringLiteral("; DEBG; Cash:Cash::finishPrintNonFiscalDoc; enter")), c.slipRoadEnded);
    EXPECT_EQ(logText().contains(QStringLiteral("; DEBG; Cash:Cash::finishPrintNonFiscalDoc; exit")), c.slipRoadEnded);
    // Progress was cleared before the slot ran, so its last two entries belong to this slip road.
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    if (c.slipRoadEnded)
        EXPECT_EQ(window->progress.mid(window->progress.size() - 2),
                  (QStringList{QStringLiteral("range:1,0"), QStringLiteral("value:1")}));
}

// In the last row the slips cannot be fetched after an approval. The payment must still be
// recorded, and the slip road has to finish so that the register is not left waiting for a print.
INSTANTIATE_TEST_SUITE_P(
    Answers, CardSlipCaseTest,
    ::testing::Values(SlipCase{5, true, "ОПЕРАЦИЯ ОТКЛОНЕНА", "Получен отказ операции по карте : ОТВЕТ", false,
                               "; INFO; Cash:Cash::startPrintCardSlip; operation REJECTED", false, false},
                      SlipCase{0, true, "ОПЕРАЦИЯ ОДОБРЕНА", "ОТВЕТ", true, "; INFO; Cash:Cash::startPrintCardSlip; operation APPROVED",
                               false, false},
                      SlipCase{0, false, "ОПЕРАЦИЯ ОДОБРЕНА", "ОТВЕТ", true,
                               "; INFO; Cash:Cash::startPrintCardSlip; getReceipt FAILED", true, true}));

class CustomerDisplayTest : public EngineFixture
{
};

// The line is 20 characters wide: ИТОГ has 4, so (20 - 4) / 2 = 8 spaces go in front and none
// behind. The second text has 27 characters, leaving no room for padding, and its first line must
// be exactly 20 long.
TEST_F(CustomerDisplayTest, CentredTextIsPaddedToTheMiddleOfTheLine)
{
    QStringList lines;
    cash->lineDisplay().setDisplay(std::make_unique<RecordingDisplay>(&lines));
    cash->showCustomerDisplayText(QStringLiteral("ИТОГ"), true);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("        ИТОГ"));
    // The display keeps adding to the same list, so without this first() would still be the line
    // of the earlier text.
    lines.clear();
    cash->showCustomerDisplayText(QStringLiteral("ОЧЕНЬ ДЛИННАЯ СТРОКА ТЕКСТА"), true);
    EXPECT_EQ(lines.first().size(), 20);
}

} // namespace
