// The Loymax dialogue state machine with a module played by the test.
#include "loymax/controller.h"

#include "support/logcapture.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace loymax;

namespace {

// Stands in for the module behind the controller and writes each action call down as a short text,
// in call order. A test then compares a whole transition as one string, so a swapped, missing or
// extra call fails it. The fake never answers a request by itself: the tests play the answers as
// events passed to processEvent().
class FakeModule : public DialogueOperations
{
public:
    // The answer of sendRequest(). False plays a request that cannot be started, which takes the
    // controller to STATE_MESSAGE instead of the request state.
    bool accept = true;
    QStringList calls;

    void showPage(int page) override { calls << QStringLiteral("page%1").arg(page); }
    void showProgress(const QString &text) override { calls << "progress:" + text; }
    void setMessage(const QString &text) override { calls << "message:" + text; }
    // Not recorded in calls. Its text shows up only inside a message: the rows for logical,
    // timeout, connection and transport errors expect it after a line break, those for
    // EVENT_UNKNOWN_ERROR do not.
    QString errorString() const override { return QStringLiteral("(7) refused"); }
    // The call is noted before the answer is given, so a refused start also leaves "send" in the
    // list.
    bool sendRequest() override { calls << "send"; return accept; }
    void abortRequest() override { calls << "abort"; }
    void finishProcess() override { calls << "finish"; }
    void buildDirectDiscountRequest() override { calls << "buildDirect"; }
    void buildAvailableAmountRequest() override { calls << "buildAvailable"; }
    void buildPaymentRequest() override { calls << "buildPayment"; }
    void applyBalance() override { calls << "applyBalance"; }
    void applyDirectDiscount() override { calls << "applyDirect"; }
    void applyAvailableAmount() override { calls << "applyAvailable"; }
    void applyDiscount() override { calls << "applyDiscount"; }
    void applyPayment() override { calls << "applyPayment"; }
    void applyRefund() override { calls << "applyRefund"; }
    // The flag is formatted as an integer, so a failed accrual reads "accrualText:0".
    void makeAccrualText(bool ok) override { calls << QStringLiteral("accrualText:%1").arg(ok); }
    void makePaymentText(bool ok) override { calls << QStringLiteral("paymentText:%1").arg(ok); }
    void makeRefundText(bool ok, const CashCurrency &p, const CashCurrency &d) override
    {
        // The flag fills %1 first. The two sums then fill %2 and %3 in one call, which gives
        // "refundText:0:0.00:0.00" for a failure with zero sums.
        calls << QStringLiteral("refundText:%1:%2:%3").arg(ok).arg(p.toString(), d.toString());
    }
    void emitCloseCheque() override { calls << "closeCheque"; }
    void emitRefundCheque() override { calls << "refundCheque"; }
};

// Brings the controller into a state the way the module's events do.
void reach(Controller &c, FakeModule &m, StateId state)
{
    // Each of these states is one event away from the passive state, provided the module accepts
    // the request. STATE_PASSIVE and STATE_MESSAGE are absent: the first needs no event, the
    // second is reached through a refusal below.
    static const struct { StateId state; EventId event; } viaPassive[] = {
        {STATE_CONFIRM_PAYMENT, EVENT_CONFIRM_PAYMENT},
        {STATE_REQUEST_BALANCE, EVENT_REQUEST_BALANCE},
        {STATE_REQUEST_DIRECT_DISCOUNT, EVENT_REQUEST_DIRECT_DISCOUNT},
        {STATE_REQUEST_DISCOUNT, EVENT_REQUEST_DISCOUNT},
        {STATE_REQUEST_PAYMENT, EVENT_REQUEST_PAYMENT},
        {STATE_REQUEST_AVAILABLE_AMOUNT, EVENT_REQUEST_AVIABLE_AMOUNT},
        {STATE_REQUEST_DEPOSIT, EVENT_REQUEST_DEPOSIT},
        {STATE_REQUEST_REFUND, EVENT_REQUEST_REFUND},
        {STATE_REQUEST_CARD_REPLACE, EVENT_REQUEST_CARD_REPLACE},
        {STATE_REQUEST_DISCOUNT_CALCULATE, EVENT_REQUEST_DISCOUNT_CALCULATE},
    };
    // A refused balance request is the short way to a message. Accepting is switched on again so
    // that the refusal does not leak into what the caller does next.
    if (state == STATE_MESSAGE) {
        m.accept = false;
        c.processEvent(EVENT_REQUEST_BALANCE);
        m.accept = true;
    }
    for (const auto &v : viaPassive) {
        if (v.state == state)
            c.processEvent(v.event);
    }
    // A failed ASSERT leaves only this function, not the calling test, so the checks after reach()
    // still run and may report follow-up failures.
    ASSERT_EQ(c.currentStateId(), state);
}

// One transition: start in from, send event, then compare the new state, the return value and the
// module's calls.
struct Row
{
    StateId from;
    EventId event;
    bool refuse; // the module does not start the next request
    StateId to;
    // What processEvent() returns. The rows with false keep their state and expect no calls. An
    // unchanged state alone does not mean that the event was ignored: EVENT_CANCEL in the passive
    // state is handled and calls finishProcess().
    bool handled;
    const char *calls; // the module's calls, joined by "|"
};

// The call strings share a pattern. An answer is applied first, then the next request is built and
// sent, then come the text and the page: page1 with a progress text, page2 with a message, page3
// for the confirmation, page0 on the return from another state to the passive one. A refused
// direct discount after the balance therefore reads
// "applyBalance|buildDirect|send|message:...|page2", with the balance already applied.
const Row kRows[] = {
    // The passive state: the bonus amount page between the requests.
    {STATE_PASSIVE, EVENT_CANCEL, false, STATE_PASSIVE, true, "finish"},
    {STATE_PASSIVE, EVENT_CONFIRM_PAYMENT, false, STATE_CONFIRM_PAYMENT, true, "page3"},
    {STATE_PASSIVE, EVENT_REQUEST_BALANCE, false, STATE_REQUEST_BALANCE, true,
     "send|progress:Выполняется запрос информации о балансе...|page1"},
    {STATE_PASSIVE, EVENT_REQUEST_DISCOUNT, false, STATE_REQUEST_DISCOUNT, true,
     "send|progress:Выполняется запрос информации о скидке...|page1"},
    {STATE_PASSIVE, EVENT_REQUEST_DISCOUNT, true, STATE_MESSAGE, true,
     "send|message:Ошибка запуска процесса запроса информации о скидке.|page2"},
    {STATE_PASSIVE, EVENT_REQUEST_REFUND, true, STATE_MESSAGE, true,
     "send|message:Ошибка запуска процесса запроса на возврат товара.|page2"},
    {STATE_PASSIVE, EVENT_REQUEST_CARD_REPLACE, false, STATE_REQUEST_CARD_REPLACE, true,
     "send|progress:Выполняется запрос на замену карты...|page1"},
    {STATE_PASSIVE, EVENT_SUCCESS, false, STATE_PASSIVE, false, ""},
    {STATE_PASSIVE, EVENT_TIMEOUT_ERROR, false, STATE_PASSIVE, false, ""},
    {STATE_PASSIVE, EVENT_REQUEST_CONFIRM, false, STATE_PASSIVE, false, ""},
    // A message ends the dialogue whichever way it is left.
    {STATE_MESSAGE, EVENT_ENTER, false, STATE_PASSIVE, true, "page0|finish"},
    {STATE_MESSAGE, EVENT_CANCEL, false, STATE_PASSIVE, true, "page0|finish"},
    {STATE_MESSAGE, EVENT_SUCCESS, false, STATE_MESSAGE, false, ""},
    // The confirmation page of a bonus payment.
    {STATE_CONFIRM_PAYMENT, EVENT_CANCEL, false, STATE_PASSIVE, true, "page0"},
    {STATE_CONFIRM_PAYMENT, EVENT_SUCCESS, false, STATE_REQUEST_PAYMENT, true,
     "buildPayment|send|progress:Выполняется запрос оплаты баллами...|page1"},
    {STATE_CONFIRM_PAYMENT, EVENT_SUCCESS, true, STATE_MESSAGE, true,
     "buildPayment|send|message:Ошибка запуска процесса запроса оплаты баллами.|page2"},
    {STATE_CONFIRM_PAYMENT, EVENT_ENTER, false, STATE_CONFIRM_PAYMENT, false, ""},
    // The subtotal's chain: balance, direct discount, available amount.
    {STATE_REQUEST_BALANCE, EVENT_SUCCESS, false, STATE_REQUEST_DIRECT_DISCOUNT, true,
     "applyBalance|buildDirect|send|progress:Выполняется запрос расчета прямой скидки...|page1"},
    {STATE_REQUEST_BALANCE, EVENT_SUCCESS, true, STATE_MESSAGE, true,
     "applyBalance|buildDirect|send|message:Ошибка запуска процесса запроса расчета прямой скидки.|page2"},
    {STATE_REQUEST_BALANCE, EVENT_LOGICAL_ERROR, false, STATE_MESSAGE, true,
     "message:Ошибка в процессе запроса информации о балансе:\n(7) refused|page2"},
    {STATE_REQUEST_BALANCE, EVENT_UNKNOWN_ERROR, false, STATE_MESSAGE, true,
     "message:Ошибка в процессе запроса информации о балансе.|page2"},
    {STATE_REQUEST_BALANCE, EVENT_CANCEL, false, STATE_PASSIVE, true, "abort|page0|finish"},
    {STATE_REQUEST_BALANCE, EVENT_ENTER, false, STATE_REQUEST_BALANCE, false, ""},
    {STATE_REQUEST_DIRECT_DISCOUNT, EVENT_SUCCESS, false, STATE_REQUEST_AVAILABLE_AMOUNT, true,
     "applyDirect|buildAvailable|send|progress:Выполняется запрос максимальной суммы для оплаты баллами...|page1"},
    {STATE_REQUEST_DIRECT_DISCOUNT, EVENT_SUCCESS, true, STATE_MESSAGE, true,
     "applyDirect|buildAvailable|send|message:Ошибка запуска процесса запроса максимальной суммы для оплаты "
     "баллами.|page2"},
    {STATE_REQUEST_DIRECT_DISCOUNT, EVENT_TIMEOUT_ERROR, false, STATE_MESSAGE, true,
     "message:Ошибка в процессе запроса расчета прямой скидки:\n(7) refused|page2"},
    {STATE_REQUEST_AVAILABLE_AMOUNT, EVENT_SUCCESS, false, STATE_PASSIVE, true, "applyAvailable|page0"},
    {STATE_REQUEST_AVAILABLE_AMOUNT, EVENT_CONNECTION_ERROR, false, STATE_MESSAGE, true,
     "message:Ошибка в процессе запроса максимальной суммы для оплаты баллами:\n(7) refused|page2"},
    // The payment: its answer returns to the amount page, an error writes
    // the failed payment text first.
    {STATE_REQUEST_PAYMENT, EVENT_SUCCESS, false, STATE_PASSIVE, true, "applyPayment|page0"},
    {STATE_REQUEST_PAYMENT, EVENT_UNKNOWN_ERROR, false, STATE_MESSAGE, true,
     "paymentText:0|message:Ошибка в процессе запроса оплаты баллами.|page2"},
    {STATE_REQUEST_PAYMENT, EVENT_REQUEST_BALANCE, false, STATE_REQUEST_PAYMENT, false, ""},
    // The registration at the close and the refund end the dialogue.
    {STATE_REQUEST_DISCOUNT, EVENT_SUCCESS, false, STATE_PASSIVE, true, "applyDiscount|closeCheque|page0|finish"},
    {STATE_REQUEST_DISCOUNT, EVENT_TRANSPORT_ERROR, false, STATE_MESSAGE, true,
     "accrualText:0|message:Ошибка в процессе запроса информации о скидке:\n(7) refused|page2"},
    {STATE_REQUEST_DISCOUNT, EVENT_CANCEL, false, STATE_PASSIVE, true, "abort|page0|finish"},
    {STATE_REQUEST_REFUND, EVENT_SUCCESS, false, STATE_PASSIVE, true, "applyRefund|refundCheque|page0|finish"},
    {STATE_REQUEST_REFUND, EVENT_CONNECTION_ERROR, false, STATE_MESSAGE, true,
     "refundText:0:0.00:0.00|message:Ошибка в процессе запроса на возврат товара:\n(7) refused|page2"},
    // The kinds the module never starts still end cleanly.
    {STATE_REQUEST_DEPOSIT, EVENT_SUCCESS, false, STATE_PASSIVE, true, "page0|finish"},
    {STATE_REQUEST_DEPOSIT, EVENT_LOGICAL_ERROR, false, STATE_MESSAGE, true,
     "message:Ошибка в процессе запроса пополнения карты:\n(7) refused|page2"},
    {STATE_REQUEST_CARD_REPLACE, EVENT_SUCCESS, false, STATE_PASSIVE, true, "page0|finish"},
    {STATE_REQUEST_DISCOUNT_CALCULATE, EVENT_UNKNOWN_ERROR, false, STATE_MESSAGE, true,
     "message:Ошибка в процессе запроса правил расчета скидки.|page2"},
};

class ControllerTable : public ::testing::TestWithParam<Row>
{
};

// The module and the controller are new for every row, so no row depends on the one before it.
TEST_P(ControllerTable, EventInStateGivesNextStateAndModuleCalls)
{
    const Row &row = GetParam();
    FakeModule module;
    Controller c(&module);
    reach(c, module, row.from);
    // Drops the calls made on the way to the start state. Otherwise a row starting in a request
    // state would also see the "send", progress text and "page1" of its own approach.
    module.calls.clear();
    // Must come after reach(), which needs an accepting module: with a refusal set earlier a
    // request state would end up as STATE_MESSAGE.
    module.accept = !row.refuse;

    EXPECT_EQ(c.processEvent(row.event), row.handled);
    EXPECT_EQ(c.currentStateId(), row.to);
    // An empty list joins to an empty string, which is what the rows of ignored events expect. The
    // expected text holds Cyrillic letters, hence the conversion from UTF-8.
    EXPECT_EQ(module.calls.join('|'), QString::fromUtf8(row.calls));
}

// No name generator is given, so a failing row is reported by its zero-based position in kRows. A
// row inserted in the middle shifts the numbers after it.
INSTANTIATE_TEST_SUITE_P(States, ControllerTable, ::testing::ValuesIn(kRows));

TEST(LoymaxController, StartsPassiveWithoutEntryAction)
{
    FakeModule module;
    Controller c(&module);
    EXPECT_EQ(c.currentStateId(), STATE_PASSIVE);
    EXPECT_EQ(c.currentStateName(), QStringLiteral("PassiveState"));
    EXPECT_TRUE(module.calls.isEmpty());
}

// Unlike EVENT_CANCEL, which in the same state gives "abort|page0|finish", reset() changes the
// state without telling the module anything.
TEST(LoymaxController, ResetReturnsToPassiveWithoutPageOrFinish)
{
    FakeModule module;
    Controller c(&module);
    c.processEvent(EVENT_REQUEST_BALANCE);
    module.calls.clear();

    c.reset();
    EXPECT_EQ(c.currentStateId(), STATE_PASSIVE);
    EXPECT_TRUE(module.calls.isEmpty());
    // The passive state answers the next event, and the old request state
    // does not come back with it.
    EXPECT_TRUE(c.processEvent(EVENT_CONFIRM_PAYMENT));
    EXPECT_EQ(c.currentStateId(), STATE_CONFIRM_PAYMENT);
}

// The whole sale road as the module drives it.
TEST(LoymaxController, SaleDialogueRunsFromBalanceToClose)
{
    FakeModule module;
    Controller c(&module);
    // The three successes answer the balance, the direct discount and the available amount in
    // turn. The last one leads back to the passive state without "finish", so the dialogue stays
    // open for the payment.
    for (EventId e : {EVENT_REQUEST_BALANCE, EVENT_SUCCESS, EVENT_SUCCESS, EVENT_SUCCESS})
        c.processEvent(e);
    EXPECT_EQ(c.currentStateId(), STATE_PASSIVE);
    c.processEvent(EVENT_CONFIRM_PAYMENT);
    c.processEvent(EVENT_SUCCESS);
    c.processEvent(EVENT_REQUEST_BALANCE); // posted by the module right after the confirmation
    // The balance event is ignored while the payment runs. It is not kept for later either: a
    // replay after the payment would occupy the passive state that EVENT_REQUEST_DISCOUNT needs
    // next.
    EXPECT_EQ(c.currentStateId(), STATE_REQUEST_PAYMENT);
    c.processEvent(EVENT_SUCCESS);
    c.processEvent(EVENT_REQUEST_DISCOUNT);
    module.calls.clear();
    c.processEvent(EVENT_SUCCESS);
    EXPECT_EQ(module.calls.join('|'), QStringLiteral("applyDiscount|closeCheque|page0|finish"));
    EXPECT_EQ(module.calls.count(QStringLiteral("finish")), 1);
}

// A missing module counts as a refused start: the event is handled and leads to the message state,
// and no call goes through the null pointer. The error text stays empty.
TEST(LoymaxController, WithoutModuleARequestCannotStart)
{
    Controller c(nullptr);
    EXPECT_TRUE(c.processEvent(EVENT_REQUEST_BALANCE));
    EXPECT_EQ(c.currentStateId(), STATE_MESSAGE);
    EXPECT_TRUE(c.lastError().isEmpty());
}

TEST(LoymaxController, LogsEachEventWithStateNames)
{
    LogCapture log;
    FakeModule module;
    Controller c(&module);
    c.processEvent(EVENT_REQUEST_REFUND);
    // A number without an event name. It is still logged, as EVENT_UNKNOWN, together with the
    // state that received it.
    c.processEvent(EventId(40));
    EXPECT_EQ(log.matching({"LoymaxFSM", "STATE:PassiveState got EVENT:EVENT_REQUEST_REFUND"}).size(), 1);
    EXPECT_EQ(log.matching({"LoymaxFSM", "STATE:RequestRefundState got EVENT:EVENT_UNKNOWN"}).size(), 1);
    // Counts the lines that name this state, so another log line written for it in the controller
    // changes the number.
    EXPECT_EQ(log.matching({"LoymaxFSM", "STATE:RequestRefundState"}).size(), 3);
    // The spelling of the enumerator is also the logged text, so renaming one without the other
    // breaks this check.
    EXPECT_EQ(Controller::eventName(EVENT_REQUEST_AVIABLE_AMOUNT), QStringLiteral("EVENT_REQUEST_AVIABLE_AMOUNT"));
    EXPECT_EQ(Controller::eventName(0), QStringLiteral("EVENT_UNKNOWN"));
}

} // namespace
