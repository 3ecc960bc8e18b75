// The loyalty dialogue state machine with a module played by the test.
#include "loyalty/controller.h"

#include "support/logcapture.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

using namespace loyalty;

namespace {

// Plays the module behind the controller and writes the calls it receives to one list, so a test
// can compare both the calls and their order. The three const queries, lastError, isQueueEmpty and
// rouletteSalePercent, leave no entry, so how often the controller asks them is not checked.
class FakeModule : public DialogueOperations
{
public:
    // Set by Fixture after construction. reset and processQueuedEvent call back through it without
    // a null check, so it must be set before either runs.
    Controller *controller = nullptr;
    // The answer of all start methods. False makes the controller take the start as refused and go
    // to the message state.
    bool accept = true;
    // Answer to takeNextNewBarcodeRequest. It does not fall back to false by itself, so while it
    // is true each success reports one more barcode waiting.
    bool moreBarcodes = false;
    bool moreCommits = false;
    bool giftCardsAnswer = true;
    // Passed to PerCent as it stands: 250 appears in the message as 2.50%, and 0 gives no message
    // at all.
    int percent = 0;
    // Events still to be run, first one next. isQueueEmpty reports on this list, and that answer
    // decides whether a finished commit goes on or ends the process.
    QList<EventId> queue;
    // Entries are "name:value" or a bare word, such as "start:Ping", "page:0" or "queued". The
    // expected lists in the tables are compared with these strings exactly.
    QStringList calls;

    // Records the attempt before answering, so a refused start leaves its "start:" entry too, as
    // the QtyCommitRefused row expects.
    bool start(const char *what)
    {
        calls << QStringLiteral("start:%1").arg(QLatin1String(what));
        return accept;
    }
    // The flag is written as a digit: a successful new barcode becomes "newBarcode:1", a failed or
    // cancelled one "newBarcode:0".
    void result(const char *what, bool ok) { calls << QStringLiteral("%1:%2").arg(QLatin1String(what)).arg(int(ok)); }

    void reset() override
    {
        calls << "resetModule";
        queue.clear();
        // Calls back into the controller, possibly while its processEvent is still running on
        // EVENT_RESET. This does not loop, because Controller::reset makes no module call, which
        // ResetMakesPassiveWithoutTouchingTheScreen checks.
        controller->reset();
    }
    void cancelRequest() override { calls << "cancel"; }
    bool startPing() override { return start("Ping"); }
    bool startBalanceInfo() override { return start("BalanceInfo"); }
    bool startNewBarcodeForDiscount() override { return start("NewBarcode"); }
    bool startDiscountByBarcode() override { return start("DiscountByBarcode"); }
    bool startRouletteSalePercent() override { return start("Roulette"); }
    bool startAvaliablePoint() override { return start("AvaliablePoint"); }
    bool startTryToPayByPoints() override { return start("TryToPay"); }
    bool startPayByPointsCommit() override { return start("PayCommit"); }
    bool startMaxQtyFixingSale() override { return start("MaxQty"); }
    bool startMaxQtyFixingSalePreCommit() override { return start("MaxQtyPre"); }
    bool startMaxQtyFixingSaleCommit() override { return start("MaxQtyCommit"); }
    bool startCanAddGiftCard() override { return start("CanAdd"); }
    bool startAddGiftCards() override { return start("AddGiftCards"); }
    void showPage(int page) override { calls << QStringLiteral("page:%1").arg(page); }
    // The same text as kConn, which the expected error messages append after a colon and a line
    // break.
    QString lastError() const override { return QStringLiteral("Connection error"); }
    void setMessage(const QString &text) override { calls << "message:" + text; }
    void setWaitMessage(const QString &text) override { calls << "wait:" + text; }
    void finishProcess(bool subTotal) override { calls << QStringLiteral("finish:%1").arg(int(subTotal)); }
    // Runs at most one queued event. The controller calls this while entering the passive state,
    // so processEvent is entered again from inside itself, and a long queue is worked off one
    // event per return to passive.
    void processQueuedEvent() override
    {
        calls << "queued";
        // Outside the passive state the event stays in the queue instead of being offered to a
        // state that would ignore it. The "queued" entry is written in either case, so it proves
        // the call and not that an event ran.
        if (!queue.isEmpty() && controller->currentStateId() == STATE_PASSIVE)
            controller->processEvent(queue.takeFirst());
    }
    bool isQueueEmpty() const override { return queue.isEmpty(); }
    void finishNewBarcodeForDiscount(bool ok) override { result("newBarcode", ok); }
    void finishDiscountByBarcode(bool ok) override { result("discountByBarcode", ok); }
    void finishDiscountByBarcodeCommit(bool ok) override { result("discountCommit", ok); }
    void finishRouletteSalePercent(bool ok) override { result("roulette", ok); }
    void finishMaxQtyFixingSale(bool ok) override { result("maxQty", ok); }
    void finishMaxQtyFixingSaleCommit(bool ok) override { result("maxQtyCommit", ok); }
    void finishAvaliablePoint(bool ok) override { result("points", ok); }
    void acceptTryToPayByPoints(bool ok) override { result("tryToPay", ok); }
    void finishCanAddGiftCard(bool ok) override { result("canAdd", ok); }
    // A request that succeeded can still be turned down by its answer: ok true with
    // giftCardsAnswer false records "addGiftCards:1" but returns false, and the controller then
    // shows the message page instead of finishing.
    bool finishAddGiftCards(bool ok) override
    {
        result("addGiftCards", ok);
        return ok && giftCardsAnswer;
    }
    // Logged whether or not there is another barcode. With true the controller goes on through the
    // queue, with false it finishes with a subtotal.
    bool takeNextNewBarcodeRequest() override
    {
        calls << "takeBarcode";
        return moreBarcodes;
    }
    bool takeNextDiscountByBarcodeRequest() override
    {
        calls << "takeCommit";
        return moreCommits;
    }
    PerCent rouletteSalePercent() const override { return PerCent(percent); }
};

// The request event that leads from PassiveState to each request state.
EventId requestOf(StateId state)
{
    // Shifts by the distance from the ping entry, so the request states and request events must be
    // listed in the same order without gaps. STATE_REQUEST_PING gives distance 0 and so
    // EVENT_REQUEST_PING. Passive and message states have no counterpart here, and reach handles
    // them apart.
    return EventId(state - STATE_REQUEST_PING + EVENT_REQUEST_PING);
}

// Ties module and controller together in both directions. The module is declared first, so it
// exists before the controller takes its address and outlives it on destruction.
struct Fixture
{
    FakeModule module;
    Controller controller{&module};
    // The back pointer can only be filled in here, once both members are built.
    Fixture() { module.controller = &controller; }

    // Brings the machine into state and forgets what that took.
    void reach(StateId state)
    {
        // A refused ping is the short way to the message state. Accept is put back at once, so
        // later starts in the test succeed again.
        if (state == STATE_MESSAGE) {
            module.accept = false;
            controller.processEvent(EVENT_REQUEST_PING);
            module.accept = true;
        } else if (state == STATE_REQUEST_MAX_QTY_FIXING_SALE_COMMIT) {
            // Takes the chained way in: success of the pre-commit starts the commit without
            // passing through passive. The direct event from passive is covered by the
            // QtyCommitRefused row.
            controller.processEvent(EVENT_REQUEST_MAX_QTY_FIXING_SALE_PRE_COMMIT);
            controller.processEvent(EVENT_SUCCESS);
        } else if (state != STATE_PASSIVE) {
            // Relies on accept being true, since a refused start would end in the message state.
            // The state reached is not checked here.
            controller.processEvent(requestOf(state));
        }
        // Without this the start, wait and page calls of the way in would stand at the front of
        // the list that a row compares.
        module.calls.clear();
    }
};

const QString kConn = QStringLiteral("Connection error");

// One row of the transition table: a starting state, one event, and what must come of it. Rows are
// filled by position, so the order of the fields matters, and a row that sets a late field must
// spell out the ones before it.
struct Step
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    StateId from;
    EventId event;
    // The expected return value of processEvent. In the rows with false the event is ignored: the
    // call list is empty and the state stays as it was.
    bool handled;
    // The complete list in order. Entering a request state ends in "page:1" and entering the
    // message state in "page:2", while leaving either for passive gives "page:0" followed by a
    // finish or by "queued".
    QStringList calls;
    StateId to;
    // Set up the module before the event.
    bool queueBehind = false;
    // Sets both moreBarcodes and moreCommits, as a row only ever finishes one of the two kinds of
    // request.
    bool more = false;
    bool giftCardsAnswer = true;
    int percent = 0;
    // Stored the other way round from accept, so that rows leaving it out get a start that
    // succeeds.
    bool refuseStart = false;
};

class StepTable : public ::testing::TestWithParam<Step>
{
};

TEST_P(StepTable, EventInStateGivesItsCallsAndNextState)
{
    const Step &s = GetParam();
    Fixture f;
    // Comes before the module is set up, because the way in needs the defaults. In
    // PreCommitChainRefused the pre-commit must be accepted here and only the commit that follows
    // refused; with accept already false the machine would be in the message state instead.
    f.reach(s.from);
    if (s.queueBehind)
        f.module.queue = {EVENT_REQUEST_PAY_BY_POINTS_COMMIT};
    f.module.moreBarcodes = f.module.moreCommits = s.more;
    f.module.giftCardsAnswer = s.giftCardsAnswer;
    f.module.percent = s.percent;
    f.module.accept = !s.refuseStart;
    EXPECT_EQ(f.controller.processEvent(s.event), s.handled);
    // Compares whole lists, so an extra call, a missing one or a changed order fails the row. On a
    // cancel, for example, the failed result must be reported before the "cancel" entry.
    EXPECT_EQ(f.module.calls, s.calls);
    EXPECT_EQ(f.controller.currentStateId(), s.to);
}

const QString kPayWait = QStringLiteral("wait:Выполняется подтверждение оплаты баллами...");
const QString kQtyWait = QStringLiteral("wait:Выполняется запрос подтверждения количества товара по скидке...");
const QString kQtyRefused =
    QStringLiteral("message:Ошибка запуска процесса запроса подтверждения количества товара по скидке.");
// Kept without its ending, since the ending depends on the error: a colon, a line break and the
// module's last error here, but a plain full stop for EVENT_UNKNOWN_ERROR in other rows.
const QString kGiftTitle = QStringLiteral("Ошибка в процессе запроса на продажу подарочных карт");
const QString kCommitTitle = QStringLiteral("Ошибка в процессе запроса подтверждения скидки по штрих-коду");

// Values after the target state are, in order, queueBehind, more, giftCardsAnswer, percent and
// refuseStart. So "false, false, true, 250" in RouletteMessage only sets the percent, and "false,
// false, true, 0, true" only refuses the start. Pairs of rows differing in one of them show what
// it decides: CommitLastEmptyQueue finishes, while CommitLastQueueBehind starts the points payment
// within the same processEvent call.
INSTANTIATE_TEST_SUITE_P(
    Loyalty, StepTable,
    ::testing::Values(
        Step{"EnterInPassive", STATE_PASSIVE, EVENT_ENTER, false, {}, STATE_PASSIVE},
        Step{"CancelInPassive", STATE_PASSIVE, EVENT_CANCEL, true, {"finish:0"}, STATE_PASSIVE},
        Step{"ResetInPassive", STATE_PASSIVE, EVENT_RESET, true, {"resetModule", "finish:0"}, STATE_PASSIVE},
        Step{"UnknownInPassive", STATE_PASSIVE, EventId(0), false, {}, STATE_PASSIVE},
        Step{"CloseChequeEventInPassive", STATE_PASSIVE, EVENT_CLOSE_CHEQUE, false, {}, STATE_PASSIVE},
        Step{"BarcodeRequest", STATE_PASSIVE, EVENT_REQUEST_DISCOUNT_BY_BARCODE, true,
             {"start:DiscountByBarcode", "wait:Выполняется запрос скидки по штрих-коду...", "page:1"},
             STATE_REQUEST_DISCOUNT_BY_BARCODE},
        Step{"BarcodeCommitSameCall", STATE_PASSIVE, EVENT_REQUEST_DISCOUNT_BY_BARCODE_COMMIT, true,
             {"start:DiscountByBarcode", "wait:Выполняется запрос подтверждения скидки по штрих-коду...", "page:1"},
             STATE_REQUEST_DISCOUNT_BY_BARCODE_COMMIT},
        Step{"PointsCommitRequest", STATE_PASSIVE, EVENT_REQUEST_PAY_BY_POINTS_COMMIT, true,
             {"start:PayCommit", kPayWait, "page:1"}, STATE_REQUEST_PAY_BY_POINTS_COMMIT},
        Step{"MessageEnterEnds", STATE_MESSAGE, EVENT_ENTER, true, {"page:0", "finish:0"}, STATE_PASSIVE},
        Step{"MessageIgnoresOutcome", STATE_MESSAGE, EVENT_SUCCESS, false, {}, STATE_MESSAGE},
        Step{"BalanceTransportError", STATE_REQUEST_BALANCE_INFO, EVENT_TRANSPORT_ERROR, true,
             {"message:Ошибка в процессе запроса информации о балансе:\n" + kConn, "page:2"}, STATE_MESSAGE},
        Step{"BalanceUnknownError", STATE_REQUEST_BALANCE_INFO, EVENT_UNKNOWN_ERROR, true,
             {"message:Ошибка в процессе запроса информации о балансе.", "page:2"}, STATE_MESSAGE},
        Step{"BalanceSuccess", STATE_REQUEST_BALANCE_INFO, EVENT_SUCCESS, true, {"page:0", "finish:0"},
             STATE_PASSIVE},
        Step{"PingCancel", STATE_REQUEST_PING, EVENT_CANCEL, true, {"cancel", "page:0", "finish:0"}, STATE_PASSIVE},
        Step{"NewBarcodeNext", STATE_REQUEST_NEW_BARCODE_FOR_DISCOUNT, EVENT_SUCCESS, true,
             {"newBarcode:1", "takeBarcode", "page:0", "queued"}, STATE_PASSIVE, false, true},
        Step{"NewBarcodeLast", STATE_REQUEST_NEW_BARCODE_FOR_DISCOUNT, EVENT_SUCCESS, true,
             {"newBarcode:1", "takeBarcode", "page:0", "finish:1"}, STATE_PASSIVE},
        Step{"NewBarcodeCancel", STATE_REQUEST_NEW_BARCODE_FOR_DISCOUNT, EVENT_CANCEL, true,
             {"newBarcode:0", "cancel", "page:0", "finish:1"}, STATE_PASSIVE},
        Step{"BarcodeSuccess", STATE_REQUEST_DISCOUNT_BY_BARCODE, EVENT_SUCCESS, true,
             {"discountByBarcode:1", "page:0", "finish:0"}, STATE_PASSIVE},
        Step{"BarcodeRequestWhileCalling", STATE_REQUEST_DISCOUNT_BY_BARCODE, EVENT_REQUEST_DISCOUNT_BY_BARCODE, false,
             {}, STATE_REQUEST_DISCOUNT_BY_BARCODE},
        Step{"CommitNext", STATE_REQUEST_DISCOUNT_BY_BARCODE_COMMIT, EVENT_SUCCESS, true,
             {"discountCommit:1", "takeCommit", "page:0", "queued"}, STATE_PASSIVE, false, true},
        Step{"CommitLastEmptyQueue", STATE_REQUEST_DISCOUNT_BY_BARCODE_COMMIT, EVENT_SUCCESS, true,
             {"discountCommit:1", "takeCommit", "page:0", "finish:0"}, STATE_PASSIVE},
        // The close chain goes on to the steps queued behind the commits.
        Step{"CommitLastQueueBehind", STATE_REQUEST_DISCOUNT_BY_BARCODE_COMMIT, EVENT_SUCCESS, true,
             {"discountCommit:1", "takeCommit", "page:0", "queued", "start:PayCommit", kPayWait, "page:1"},
             STATE_REQUEST_PAY_BY_POINTS_COMMIT, true},
        Step{"CommitError", STATE_REQUEST_DISCOUNT_BY_BARCODE_COMMIT, EVENT_LOGICAL_ERROR, true,
             {"discountCommit:0", "message:" + kCommitTitle + ":\n" + kConn, "page:2"}, STATE_MESSAGE},
        Step{"CommitNoCancel", STATE_REQUEST_DISCOUNT_BY_BARCODE_COMMIT, EVENT_CANCEL, false, {},
             STATE_REQUEST_DISCOUNT_BY_BARCODE_COMMIT},
        Step{"RouletteZero", STATE_REQUEST_ROULETTE_SALE_PERCENT, EVENT_SUCCESS, true,
             {"roulette:1", "page:0", "finish:1"}, STATE_PASSIVE},
        Step{"RouletteMessage", STATE_REQUEST_ROULETTE_SALE_PERCENT, EVENT_SUCCESS, true,
             {"roulette:1", "message:Вам предоставлена скидка \"Сюрприз\" в размере: 2.50%", "page:2"}, STATE_MESSAGE,
             false, false, true, 250},
        Step{"RouletteError", STATE_REQUEST_ROULETTE_SALE_PERCENT, EVENT_CONNECTION_ERROR, true,
             {"roulette:0", "message:Ошибка в процессе запроса скидки \"Сюрприз\":\n" + kConn, "page:2"},
             STATE_MESSAGE},
        Step{"PointsSuccessGoesOn", STATE_REQUEST_AVALIABLE_POINT, EVENT_SUCCESS, true,
             {"points:1", "page:0", "queued"}, STATE_PASSIVE},
        Step{"PointsCancelGoesOn", STATE_REQUEST_AVALIABLE_POINT, EVENT_CANCEL, true,
             {"points:0", "cancel", "page:0", "queued"}, STATE_PASSIVE},
        Step{"TryToPayCancelEnds", STATE_REQUEST_TRY_TO_PAY_BY_POINTS, EVENT_CANCEL, true,
             {"tryToPay:0", "cancel", "page:0", "finish:0"}, STATE_PASSIVE},
        Step{"TryToPaySuccess", STATE_REQUEST_TRY_TO_PAY_BY_POINTS, EVENT_SUCCESS, true,
             {"tryToPay:1", "page:0", "queued"}, STATE_PASSIVE},
        Step{"PayCommitNoCancel", STATE_REQUEST_PAY_BY_POINTS_COMMIT, EVENT_CANCEL, false, {},
             STATE_REQUEST_PAY_BY_POINTS_COMMIT},
        Step{"MaxQtySuccess", STATE_REQUEST_MAX_QTY_FIXING_SALE, EVENT_SUCCESS, true,
             {"maxQty:1", "page:0", "finish:0"}, STATE_PASSIVE},
        Step{"PreCommitChains", STATE_REQUEST_MAX_QTY_FIXING_SALE_PRE_COMMIT, EVENT_SUCCESS, true,
             {"start:MaxQtyCommit", kQtyWait, "page:1"}, STATE_REQUEST_MAX_QTY_FIXING_SALE_COMMIT},
        Step{"PreCommitError", STATE_REQUEST_MAX_QTY_FIXING_SALE_PRE_COMMIT, EVENT_UNKNOWN_ERROR, true,
             {"maxQty:0", "message:Ошибка в процессе запроса подтверждения количества товара по скидке.", "page:2"},
             STATE_MESSAGE},
        Step{"QtyCommitSuccess", STATE_REQUEST_MAX_QTY_FIXING_SALE_COMMIT, EVENT_SUCCESS, true,
             {"maxQtyCommit:1", "page:0", "queued"}, STATE_PASSIVE},
        Step{"QtyCommitRefused", STATE_PASSIVE, EVENT_REQUEST_MAX_QTY_FIXING_SALE_COMMIT, true,
             {"start:MaxQtyCommit", kQtyRefused, "page:2"}, STATE_MESSAGE, false, false, true, 0, true},
        Step{"PreCommitChainRefused", STATE_REQUEST_MAX_QTY_FIXING_SALE_PRE_COMMIT, EVENT_SUCCESS, true,
             {"start:MaxQtyCommit", kQtyRefused, "page:2"}, STATE_MESSAGE, false, false, true, 0, true},
        Step{"CanAddShowsAnswer", STATE_REQUEST_CAN_ADD_GIFT_CARD, EVENT_SUCCESS, true, {"canAdd:1", "page:2"},
             STATE_MESSAGE},
        Step{"CanAddNoCancel", STATE_REQUEST_CAN_ADD_GIFT_CARD, EVENT_CANCEL, false, {},
             STATE_REQUEST_CAN_ADD_GIFT_CARD},
        Step{"GiftCardsAllSold", STATE_REQUEST_ADD_GIFT_CARDS, EVENT_SUCCESS, true,
             {"addGiftCards:1", "page:0", "finish:0"}, STATE_PASSIVE},
        Step{"GiftCardsSoldQueueBehind", STATE_REQUEST_ADD_GIFT_CARDS, EVENT_SUCCESS, true,
             {"addGiftCards:1", "page:0", "queued", "start:PayCommit", kPayWait, "page:1"},
             STATE_REQUEST_PAY_BY_POINTS_COMMIT, true},
        Step{"GiftCardsRefused", STATE_REQUEST_ADD_GIFT_CARDS, EVENT_SUCCESS, true, {"addGiftCards:1", "page:2"},
             STATE_MESSAGE, false, false, false},
        Step{"GiftCardsError", STATE_REQUEST_ADD_GIFT_CARDS, EVENT_TRANSPORT_ERROR, true,
             {"addGiftCards:0", "message:" + kGiftTitle + ":\n" + kConn, "page:2"}, STATE_MESSAGE}),
    [](const ::testing::TestParamInfo<Step> &info) { return std::string(info.param.name); });

// After the cashier answers a message, where the dialogue goes: the value
// the message state was entered with decides.
struct Answer
{
    const char *name;
    StateId from;
    // The event that brings the machine from the starting state to a message. StartRefused is
    // already there after reach, and its EVENT_UNKNOWN must leave it there.
    EventId outcome;
    bool queueBehind;
    bool giftCardsAnswer;
    // Only the calls made by the answer itself, as the list is cleared once the message is
    // showing.
    QStringList afterAnswer;
};

class AnswerTable : public ::testing::TestWithParam<Answer>
{
};

TEST_P(AnswerTable, MessageAnswerEndsOrGoesOn)
{
    const Answer &a = GetParam();
    Fixture f;
    f.reach(a.from);
    f.module.giftCardsAnswer = a.giftCardsAnswer;
    // Set for all rows, though only the roulette row depends on it: with 0 a roulette success
    // would go straight to passive and never show a message.
    f.module.percent = 250;
    // The reset serves as the queued step because it starts no request. The chain therefore runs
    // through and is back in passive before processEvent returns, so one final state check fits
    // all rows.
    if (a.queueBehind)
        f.module.queue = {EVENT_RESET};
    f.controller.processEvent(a.outcome);
    // Stops the row here if no message is showing, since the answer below would then be handled by
    // some other state.
    ASSERT_EQ(f.controller.currentStateId(), STATE_MESSAGE);
    f.module.calls.clear();
    // Cancel answers a message just as enter does; the MessageEnterEnds row covers enter.
    EXPECT_TRUE(f.controller.processEvent(EVENT_CANCEL));
    EXPECT_EQ(f.module.calls, a.afterAnswer);
    EXPECT_EQ(f.controller.currentStateId(), STATE_PASSIVE);
}

// The rows show three ways on from a message: a plain finish, a finish with subtotal for new
// barcode and roulette, and going on with the queue. A failed commit does not break the close
// chain, so the steps behind it still run. Refused gift cards appear twice, with an empty queue,
// which finishes, and with a reset queued, which is carried out.
INSTANTIATE_TEST_SUITE_P(
    Loyalty, AnswerTable,
    ::testing::Values(
        Answer{"StartRefused", STATE_MESSAGE, EVENT_UNKNOWN, false, true, {"page:0", "finish:0"}},
        Answer{"NewBarcodeErrorEndsWithSubtotal", STATE_REQUEST_NEW_BARCODE_FOR_DISCOUNT, EVENT_LOGICAL_ERROR, false,
               true, {"page:0", "finish:1"}},
        Answer{"RouletteMessageEndsWithSubtotal", STATE_REQUEST_ROULETTE_SALE_PERCENT, EVENT_SUCCESS, false, true,
               {"page:0", "finish:1"}},
        Answer{"CommitErrorGoesOn", STATE_REQUEST_DISCOUNT_BY_BARCODE_COMMIT, EVENT_TRANSPORT_ERROR, true, true,
               {"page:0", "queued", "resetModule", "finish:0"}},
        Answer{"PayCommitErrorGoesOn", STATE_REQUEST_PAY_BY_POINTS_COMMIT, EVENT_TRANSPORT_ERROR, true, true,
               {"page:0", "queued", "resetModule", "finish:0"}},
        Answer{"CanAddEnds", STATE_REQUEST_CAN_ADD_GIFT_CARD, EVENT_SUCCESS, false, true, {"page:0", "finish:0"}},
        Answer{"GiftCardsRefusedEnds", STATE_REQUEST_ADD_GIFT_CARDS, EVENT_SUCCESS, false, false,
               {"page:0", "finish:0"}},
        Answer{"GiftCardsRefusedGoesOnToReset", STATE_REQUEST_ADD_GIFT_CARDS, EVENT_SUCCESS, true, false,
               {"page:0", "queued", "resetModule", "finish:0"}},
        Answer{"GiftCardsErrorGoesOnToReset", STATE_REQUEST_ADD_GIFT_CARDS, EVENT_LOGICAL_ERROR, true, true,
               {"page:0", "queued", "resetModule", "finish:0"}}),
    [](const ::testing::TestParamInfo<Answer> &info) { return std::string(info.param.name); });

// A whole close: PassiveState's entry takes up each queued event from
// inside the switch of the call before it.
TEST(LoyaltyController, CloseChainRunsItsQueueUpToTheReset)
{
    LogCapture log;
    Fixture f;
    // Five events but five requests as well: the pre-commit brings its own commit along, which is
    // not queued, and the closing reset starts none.
    f.module.queue = {EVENT_REQUEST_DISCOUNT_BY_BARCODE_COMMIT, EVENT_REQUEST_MAX_QTY_FIXING_SALE_PRE_COMMIT,
                      EVENT_REQUEST_ADD_GIFT_CARDS, EVENT_REQUEST_PAY_BY_POINTS_COMMIT, EVENT_RESET};
    // Gives the chain its first push by hand. From here on the controller asks for the next event
    // itself whenever it enters passive.
    f.module.processQueuedEvent();
    EXPECT_EQ(f.controller.currentStateId(), STATE_REQUEST_DISCOUNT_BY_BARCODE_COMMIT);
    // The state after each success in turn. The second is reached directly from the pre-commit,
    // the others by way of passive, and the last success runs the reset that ends the chain.
    const StateId expected[] = {STATE_REQUEST_MAX_QTY_FIXING_SALE_PRE_COMMIT, STATE_REQUEST_MAX_QTY_FIXING_SALE_COMMIT,
                                STATE_REQUEST_ADD_GIFT_CARDS, STATE_REQUEST_PAY_BY_POINTS_COMMIT, STATE_PASSIVE};
    for (StateId next : expected) {
        EXPECT_TRUE(f.controller.processEvent(EVENT_SUCCESS));
        EXPECT_EQ(f.controller.currentStateId(), next);
    }
    EXPECT_TRUE(f.module.queue.isEmpty());
    // Picks out the started requests, leaving aside the page, wait and result calls between them.
    EXPECT_EQ(f.module.calls.filter("start:"),
              QStringList({"start:DiscountByBarcode", "start:MaxQtyPre", "start:MaxQtyCommit", "start:AddGiftCards",
                           "start:PayCommit"}));
    EXPECT_EQ(f.module.calls.mid(f.module.calls.size() - 2), QStringList({"resetModule", "finish:0"}));
    // The outer call's closing line names the state the inner call chose.
    const QStringList lines = log.matching({"LoyaltyFSM", "STATE:"});
    // Matching a list entry against a regular expression needs the whole string to match, hence
    // the ".*" at both ends.
    const int i = lines.indexOf(QRegularExpression(".*STATE:RequestMaxQtyFixingSaleCommit got EVENT:EVENT_SUCCESS.*"));
    // The lines below are looked up relative to i, so the test must stop if it was not found.
    ASSERT_GE(i, 0);
    EXPECT_TRUE(lines.at(i + 1).contains("STATE:PassiveState got EVENT:EVENT_REQUEST_ADD_GIFT_CARDS"));
    // Two calls are nested here, so two closing lines follow: i + 2 from the inner call and i + 3
    // from the outer one. Opening lines contain "got" and closing lines do not, which tells them
    // apart.
    for (int k : {i + 2, i + 3}) {
        EXPECT_TRUE(lines.at(k).contains("STATE:RequestAddGiftCards"));
        EXPECT_FALSE(lines.at(k).contains("got"));
    }
}

// Calling reset directly differs from sending EVENT_RESET: the event calls the module's reset and
// finishes the process, while this only changes the state and records nothing.
TEST(LoyaltyController, ResetMakesPassiveWithoutTouchingTheScreen)
{
    Fixture f;
    f.reach(STATE_REQUEST_DISCOUNT_BY_BARCODE);
    f.controller.reset();
    EXPECT_EQ(f.controller.currentStateId(), STATE_PASSIVE);
    EXPECT_TRUE(f.module.calls.isEmpty());
    // An event passive leaves alone does not switch to the old choice.
    EXPECT_FALSE(f.controller.processEvent(EVENT_SUCCESS));
    EXPECT_EQ(f.controller.currentStateId(), STATE_PASSIVE);
    EXPECT_TRUE(f.module.calls.isEmpty());
}

TEST(LoyaltyController, EventNamesAndTheirLogLines)
{
    LogCapture log;
    Fixture f;
    // A number with no name of its own. It is still logged on arrival, under EVENT_UNKNOWN,
    // although passive does nothing with it.
    f.controller.processEvent(EventId(25));
    f.controller.processEvent(EVENT_REQUEST_AVALIABLE_POINT);
    // Equal lists mean that processEvent's debug lines and the state lines are the same set: it
    // logs nothing else at that level, and no state line comes from elsewhere.
    EXPECT_EQ(log.matching({"DEBG", "loyalty::Controller::processEvent"}),
              log.matching({"LoyaltyFSM", "STATE:"}));
    EXPECT_EQ(log.matching({"STATE:PassiveState got EVENT:EVENT_UNKNOWN"}).size(), 1);
    EXPECT_EQ(log.matching({"STATE:PassiveState got EVENT:EVENT_REQUEST_AVALIABLE_POINT"}).size(), 1);
    // The closing line of an accepted request names the new state. Trimming keeps trailing white
    // space from spoiling the comparison.
    EXPECT_TRUE(log.lines().last().trimmed().endsWith("STATE:RequestAvaliablePoint"));
    EXPECT_EQ(Controller::eventName(0), "EVENT_UNKNOWN");
    EXPECT_EQ(Controller::eventName(24), "EVENT_FINISH_PROCESS");
}

// Without a module there are no calls to compare, so only return values and states are checked, on
// the way to the message and back.
TEST(LoyaltyController, WithoutModuleStatesStillSwitch)
{
    Controller c(nullptr);
    // No module: the start reads as refused, so the message page follows.
    EXPECT_TRUE(c.processEvent(EVENT_REQUEST_CAN_ADD_GIFT_CARD));
    EXPECT_EQ(c.currentStateId(), STATE_MESSAGE);
    EXPECT_TRUE(c.processEvent(EVENT_ENTER));
    EXPECT_EQ(c.currentStateId(), STATE_PASSIVE);
}

} // namespace
