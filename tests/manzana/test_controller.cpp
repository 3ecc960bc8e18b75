// The Manzana dialogue state machine with a module played by the test.
#include "manzana/controller.h"

#include "support/logcapture.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace manzana;

namespace {

// Drives the dialogue's state machine against a recording set of module operations and compares
// the state reached and the calls made with a table. FakeModule's flags decide what the controller
// hears back; its overrides that act append to calls, while the const queries leave no trace
// there. reach sends the events that bring a fresh controller to a row's starting state.
// Transitions then clears calls, applies the row's setUp, sends one event and checks both results.
// The second test covers the start state, the log lines and a controller without a module.
class FakeModule : public DialogueOperations
{
public:
    bool accept = true;
    bool allowed = true;
    bool identify = false;
    bool inapplicable = false;
    bool cashierMessage = false;
    QStringList calls;

    bool startBalanceRequest() override { calls << "startBalance"; return accept; }
    bool startSoftChequeRequest() override { calls << "startSoft"; return accept; }
    bool startFiscalChequeRequest() override { calls << "startFiscal"; return accept; }
    bool startCardChangeRequest() override { calls << "startCardChange"; return accept; }
    void cancelRequest() override { calls << "cancel"; }
    void showPage(int page) override { calls << QStringLiteral("page%1").arg(page); }
    void showProgress(const QString &text) override { calls << "progress:" + text; }
    void setMessage(const QString &text) override { calls << "message:" + text; }
    // The rows for failed requests expect this text after the line break, which proves that the
    // controller asked the module for its error.
    QString lastErrorText() const override { return QStringLiteral("(5) why"); }
    void finishProcess() override { calls << "finish"; }
    void fillWidget(bool ok) override { calls << (ok ? "fill:1" : "fill:0"); }
    void commitBonusAmount(bool ok) override { calls << (ok ? "commit:1" : "commit:0"); }
    void setDelayedRequest(bool b) override { calls << (b ? "delayed:1" : "delayed:0"); }
    void applyBalanceResponse() override { calls << "applyBalance"; }
    bool cardStatusAllowed() const override { return allowed; }
    bool identificationRequired() const override { return identify; }
    void sendIdentificationRequest() override { calls << "identRequest"; }
    void sendIdentificationReject() override { calls << "identReject"; }
    void takeSoftChequeResult() override { calls << "takeSoft"; }
    void copySoftChequeResult() override { calls << "copySoft"; }
    void prepareChequeRepeat() override { calls << "prepareRepeat"; }
    bool hasInapplicableCoupons() const override { return inapplicable; }
    void dropInapplicableCoupons() override { calls << "dropCoupons"; }
    void enterCouponsReview() override { calls << "enterCoupons"; }
    void leaveCouponsReview() override { calls << "leaveCoupons"; }
    bool hasCashierMessage() const override { return cashierMessage; }
    void showCashierMessage() override { calls << "showCashierMessage"; }
    void clearCoupons() override { calls << "clearCoupons"; }
};

// Reaches the state by events alone, so it relies on transitions that the table checks too. The
// controller must be new and the flags at their defaults. A flag raised on the way is put back, so
// that a row's setUp starts from the same values whatever the starting state.
void reach(Controller &c, FakeModule &m, StateId state)
{
    switch (state) {
    case STATE_PASSIVE: break;
    // The message state is reached by letting the balance request fail at its start. If accept
    // stayed false, the rows from this state would inherit the refusal.
    case STATE_MESSAGE: m.accept = false; c.processEvent(EVENT_REQUEST_BALANCE); m.accept = true; break;
    case STATE_REQUEST_BALANCE: c.processEvent(EVENT_REQUEST_BALANCE); break;
    case STATE_REQUEST_CHEQUE: c.processEvent(EVENT_REQUEST_CHEQUE); break;
    case STATE_REQUEST_CHEQUE_FISCAL: c.processEvent(EVENT_REQUEST_CHEQUE_FISCAL); break;
    case STATE_USER_VERIFICATION:
        // After a good balance answer the dialogue goes straight on to the soft cheque unless
        // identification is required, so the flag must be up before EVENT_NO_ERROR is sent.
        m.identify = true;
        c.processEvent(EVENT_REQUEST_BALANCE);
        c.processEvent(EVENT_NO_ERROR);
        m.identify = false;
        break;
    case STATE_REQUEST_RETURN: c.processEvent(EVENT_REQUEST_RETURN); break;
    case STATE_COUPONS:
        // The same two events without this flag end in the passive state, as the row for
        // STATE_REQUEST_CHEQUE with EVENT_NO_ERROR shows.
        m.inapplicable = true;
        c.processEvent(EVENT_REQUEST_CHEQUE);
        c.processEvent(EVENT_NO_ERROR);
        m.inapplicable = false;
        break;
    case STATE_CASHIER_MESSAGE:
        // A cashier message holds the dialogue after a successful fiscal cheque; without one it
        // returns to the passive state.
        m.cashierMessage = true;
        c.processEvent(EVENT_REQUEST_CHEQUE_FISCAL);
        c.processEvent(EVENT_NO_ERROR);
        m.cashierMessage = false;
        break;
    case STATE_REQUEST_CARDCHANGE: c.processEvent(EVENT_REQUEST_CARDCHANGE); break;
    }
    // The fatal assertion is possible because reach returns void. It ends this function, not the
    // test that called it.
    ASSERT_EQ(c.currentStateId(), state);
}

struct Row
{
    StateId from;
    EventId event;
    // Runs between reach and the event. It is called without a null check, so a row with nothing
    // to change has to name none.
    void (*setUp)(FakeModule &);
    StateId to;
    const char *calls; // the module's calls, joined by " "
};

// The four start calls share accept, so this refuses whichever of them the event leads to.
void refuse(FakeModule &m) { m.accept = false; }
void forbidden(FakeModule &m) { m.allowed = false; }
void none(FakeModule &) {}

// Transitions puts this text in where a row's calls contain the word OFFLINE. It brings its own
// "message:" prefix, so the row must not add one.
const char *const kBalanceOffline = "message:Ошибка в процессе запроса баланса:\nнет связи, операция начисления бонусов "
                                    "будет произведена позже.\nЕсли покупатель предъявлял купоны верните их покупателю.";

// Each row is one event sent to a freshly prepared controller. The order of the calls counts: with
// EVENT_NO_ERROR in STATE_REQUEST_BALANCE the answer is applied first, then the soft cheque is
// started, and the progress text and page 1 follow only if that start was accepted; a refused
// start gives a message and page 2 instead. An empty string demands that the module is not called
// at all, as for EVENT_CANCEL during the fiscal cheque, where the state stays as well.
const Row kRows[] = {
    {STATE_PASSIVE, EVENT_CANCEL, none, STATE_PASSIVE, "finish"},
    {STATE_PASSIVE, EVENT_REQUEST_BALANCE, none, STATE_REQUEST_BALANCE,
     "startBalance progress:Выполняется запрос баланса... page1"},
    {STATE_PASSIVE, EVENT_REQUEST_CARDCHANGE, refuse, STATE_MESSAGE,
     "startCardChange message:Ошибка запуска запроса замены карты . page2"},
    {STATE_PASSIVE, EVENT_REQUEST_RETURN, none, STATE_REQUEST_RETURN,
     "startFiscal progress:Выполняется запрос на возврат... page1"},
    {STATE_PASSIVE, EVENT_ENTER, none, STATE_PASSIVE, ""},
    {STATE_MESSAGE, EVENT_ENTER, none, STATE_MESSAGE, ""},
    {STATE_MESSAGE, EVENT_CANCEL, none, STATE_PASSIVE, "finish page0"},
    {STATE_REQUEST_BALANCE, EVENT_NO_ERROR, forbidden, STATE_MESSAGE,
     "applyBalance message:Операция запрещена по статусу карты. page2"},
    {STATE_REQUEST_BALANCE, EVENT_NO_ERROR, none, STATE_REQUEST_CHEQUE,
     "applyBalance startSoft progress:Выполняется запрос мягкого чека... page1"},
    {STATE_REQUEST_BALANCE, EVENT_NO_ERROR, refuse, STATE_MESSAGE,
     "applyBalance startSoft message:Ошибка запуска процесса запроса баланса. page2"},
    {STATE_REQUEST_BALANCE, EVENT_TRANSPORT_ERROR, none, STATE_MESSAGE, "OFFLINE fill:0 commit:0 delayed:1 page2"},
    {STATE_REQUEST_BALANCE, EVENT_NEED_REPEAT, none, STATE_MESSAGE,
     "message:Ошибка в процессе запроса баланса:\n(5) why page2"},
    {STATE_REQUEST_BALANCE, EVENT_CANCEL, none, STATE_PASSIVE, "cancel finish page0"},
    {STATE_REQUEST_CHEQUE, EVENT_NO_ERROR, none, STATE_PASSIVE, "takeSoft copySoft fill:0 page0"},
    {STATE_REQUEST_CHEQUE, EVENT_NEED_REPEAT, none, STATE_REQUEST_CHEQUE, "takeSoft prepareRepeat startSoft"},
    {STATE_REQUEST_CHEQUE, EVENT_UNKNOWN_ERROR, none, STATE_MESSAGE,
     "message:Ошибка в процессе запроса мягкого чека. page2"},
    {STATE_REQUEST_CHEQUE_FISCAL, EVENT_CANCEL, none, STATE_REQUEST_CHEQUE_FISCAL, ""},
    {STATE_REQUEST_CHEQUE_FISCAL, EVENT_NO_ERROR, none, STATE_PASSIVE, "fill:1 commit:1 page0"},
    {STATE_REQUEST_CHEQUE_FISCAL, EVENT_LOGICAL_ERROR, none, STATE_MESSAGE,
     "message:Ошибка в процессе запроса фискального чека:\n(5) why page2"},
    {STATE_USER_VERIFICATION, EVENT_CANCEL, none, STATE_PASSIVE, "cancel identReject page0"},
    {STATE_USER_VERIFICATION, EVENT_REQUEST_CHEQUE, none, STATE_REQUEST_CHEQUE,
     "startSoft progress:Выполняется запрос мягкого чека... page1"},
    {STATE_REQUEST_RETURN, EVENT_CONNECTION_ERROR, none, STATE_MESSAGE,
     "message:Ошибка в процессе запроса возврата:\nнет связи, операция начисления будет произведена позже. fill:0 "
     "delayed:1 page2"},
    {STATE_REQUEST_RETURN, EVENT_NO_ERROR, none, STATE_MESSAGE,
     "message:Запрос на возврат успешно выполнен. fill:1 commit:1 page2"},
    {STATE_COUPONS, EVENT_ENTER, none, STATE_REQUEST_CHEQUE,
     "leaveCoupons dropCoupons startSoft progress:Выполняется запрос мягкого чека... page1"},
    {STATE_COUPONS, EVENT_CANCEL, none, STATE_PASSIVE, "clearCoupons cancel finish leaveCoupons page0"},
    {STATE_CASHIER_MESSAGE, EVENT_ENTER, none, STATE_PASSIVE, "page0"},
    {STATE_REQUEST_CARDCHANGE, EVENT_NO_ERROR, none, STATE_MESSAGE, "message:Запрос замены карты успешно выполнен. page2"},
    {STATE_REQUEST_CARDCHANGE, EVENT_TRANSPORT_ERROR, none, STATE_MESSAGE,
     "message:Ошибка в процессе запроса замены карты:\n(5) why page2"},
};

TEST(ManzanaController, Transitions)
{
    for (const Row &row : kRows) {
        FakeModule module;
        // The controller keeps a pointer to the module, so the module is declared first and
        // outlives it. New objects for each row keep one row's state out of the next.
        Controller controller(&module);
        reach(controller, module, row.from);
        // Drops the calls made on the way, so that the comparison covers the row's own event
        // alone.
        module.calls.clear();
        // Must follow reach: refuse applied earlier would turn the way to STATE_REQUEST_BALANCE
        // into one to STATE_MESSAGE.
        row.setUp(module);
        controller.processEvent(row.event);
        QString expected = QString::fromUtf8(row.calls);
        // Works on the decoded string, because both the row and the inserted text are UTF-8 with
        // Cyrillic letters.
        expected.replace(QStringLiteral("OFFLINE"), QString::fromUtf8(kBalanceOffline));
        EXPECT_EQ(controller.currentStateId(), row.to) << row.from << " " << row.event;
        // The texts contain spaces themselves, so the joined line is compared as a whole and never
        // split back into calls.
        EXPECT_EQ(module.calls.join(QLatin1Char(' ')), expected) << row.from << " " << row.event;
    }
}

TEST(ManzanaController, StartsPassiveWithoutEntryAndLogsEveryEvent)
{
    LogCapture log;
    FakeModule module;
    Controller controller(&module);
    EXPECT_EQ(controller.currentStateId(), STATE_PASSIVE);
    // Construction puts the machine in its first state without running an entry action; otherwise
    // a page or finish call would be recorded here.
    EXPECT_TRUE(module.calls.isEmpty());
    controller.processEvent(EVENT_REQUEST_CARDCHANGE);
    // The state entered by the card change request answers with this name, so the name is no
    // substitute for the id that the table compares.
    EXPECT_EQ(controller.currentStateName(), QStringLiteral("RequestReturnState"));
    EXPECT_EQ(log.matching({QStringLiteral("STATE:PassiveState got EVENT:EVENT_REQUEST_CARDCHANGE")}).size(), 1);
    EXPECT_EQ(log.matching({QStringLiteral("ManzanaFSM"), QStringLiteral("STATE:RequestReturnState")}).size(), 1);
    // A number that belongs to no event yields a fixed name instead of failing.
    EXPECT_EQ(Controller::eventName(99), QStringLiteral("EVENT_UNKNOWN"));

    // Without operations a start counts as refused, so the balance request ends in the message
    // state, just as it does when accept is false.
    Controller orphan(nullptr);
    orphan.processEvent(EVENT_REQUEST_BALANCE);
    EXPECT_EQ(orphan.currentStateId(), STATE_MESSAGE);
}

} // namespace
