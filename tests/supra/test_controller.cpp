/*
 * Drives the dialogue controller through its states and checks what it asks of its module.
 * Operations stands in for the module and writes each request into a list of strings, so a row of
 * the table can compare both the calls and their order. Each row builds a new controller, brings
 * it to the starting state with the events from kPaths, clears the list and sends the one event
 * under test. The controller and Operations refer to each other, so the back pointer has to be set
 * before the first event.
 */
#include "supra/controller.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace supra;

namespace {

// Records what the dialogue asks of its module.
class Operations : public DialogueOperations
{
public:
    // Filled in once the controller exists, because its constructor already takes the operations.
    // It must be set before an event that leads to reset(), as the outcomes of a refund do.
    Controller *controller = nullptr;
    QStringList calls;

    void showPage(int page) override { calls << QStringLiteral("page %1").arg(page); }
    // The text itself is dropped; the tables only show when it was set.
    void setWaitText(const QString &) override { calls << "wait"; }
    void setMessage(const QString &text) override { calls << "message " + text; }
    // A fixed mark that reappears at the end of the expected messages where the controller quotes
    // the last error.
    QString lastError() const override { return QStringLiteral("E"); }
    void requestBalance() override { calls << "balance"; }
    void requestPayment() override { calls << "payment"; }
    void requestRefund() override { calls << "refund"; }
    void updateBalance() override { calls << "updateBalance"; }
    void updatePayment() override { calls << "updatePayment"; }
    void updateRefund() override { calls << "updateRefund"; }
    void dumpReply() override { calls << "dump"; }
    void cancelRequest() override { calls << "cancel"; }
    void finishProcess() override { calls << "finish"; }
    // Calls back into the controller while it is still handling an event, so the refund rows also
    // cover a reset nested in processEvent().
    void reset() override
    {
        calls << "reset";
        controller->reset();
    }
};

// The events are sent in order to a new controller, which starts in STATE_PASSIVE. A state used as
// a starting point in the table needs an entry here, or the row stops at its check of the state.
struct Path
{
    StateId state;
    QList<EventId> events;
};

// The events that bring a fresh dialogue into each state.
const Path kPaths[] = {
    {STATE_PASSIVE, {}},
    {STATE_AUTH, {EVENT_AUTH}},
    {STATE_REQUEST_BALANCE, {EVENT_REQUEST_BALANCE}},
    {STATE_INPUT_AMOUNT, {EVENT_REQUEST_BALANCE, EVENT_SUCCESS}},
    {STATE_REQUEST_PAYMENT, {EVENT_REQUEST_PAYMENT}},
    {STATE_REQUEST_REFUND, {EVENT_REQUEST_REFUND}},
    {STATE_MESSAGE, {EVENT_REQUEST_BALANCE, EVENT_LOGICAL_ERROR}},
};

struct Case
{
    StateId from;
    EventId event;
    StateId to;
    QStringList calls; // empty with to == from: not handled
};

// Written the way setMessage() records it: the word message in front, and the E of lastError()
// after the line break.
const QString kBalanceError = QString::fromUtf8("message Ошибка в процессе запроса информации о балансе:\nE");
const QString kPaymentError = QString::fromUtf8("message Ошибка в процессе запроса оплаты баллами:\nE");
const QString kUnavailable =
    QString::fromUtf8("message Сервис СУПРА временно недоступен, попробуйте повторить операцию через минуту.");

} // namespace

TEST(SupraController, StateAndEventTable)
{
    // Timeout, connection and transport errors set two messages in turn, so the notice that the
    // service is unavailable is the one that stays. A logical error keeps the message quoting the
    // service, and an unknown error quotes nothing. Cancel stops a running balance request but is
    // not handled during a payment or a refund. A refund ends in STATE_PASSIVE with reset and
    // finish whether it succeeded or not; only success runs dump and updateRefund first.
    const Case cases[] = {
        {STATE_PASSIVE, EVENT_CANCEL, STATE_PASSIVE, {"finish"}},
        {STATE_PASSIVE, EVENT_AUTH, STATE_AUTH, {"page 1"}},
        {STATE_PASSIVE, EVENT_REQUEST_BALANCE, STATE_REQUEST_BALANCE, {"balance", "wait", "page 2"}},
        {STATE_PASSIVE, EVENT_REQUEST_PAYMENT, STATE_REQUEST_PAYMENT, {"payment", "wait", "page 2"}},
        {STATE_PASSIVE, EVENT_REQUEST_REFUND, STATE_REQUEST_REFUND, {"refund", "wait", "page 2"}},
        {STATE_PASSIVE, EVENT_SUCCESS, STATE_PASSIVE, {}},
        {STATE_PASSIVE, EVENT_TRANSPORT_ERROR, STATE_PASSIVE, {}},
        {STATE_AUTH, EVENT_CANCEL, STATE_PASSIVE, {"page 0"}},
        {STATE_AUTH, EVENT_REQUEST_BALANCE, STATE_REQUEST_BALANCE, {"balance", "wait", "page 2"}},
        {STATE_AUTH, EVENT_AUTH, STATE_AUTH, {}},
        {STATE_REQUEST_BALANCE, EVENT_SUCCESS, STATE_INPUT_AMOUNT, {"dump", "updateBalance", "page 3"}},
        {STATE_REQUEST_BALANCE, EVENT_TIMEOUT_ERROR, STATE_MESSAGE, {kBalanceError, kUnavailable, "page 4"}},
        {STATE_REQUEST_BALANCE, EVENT_CONNECTION_ERROR, STATE_MESSAGE, {kBalanceError, kUnavailable, "page 4"}},
        {STATE_REQUEST_BALANCE, EVENT_TRANSPORT_ERROR, STATE_MESSAGE, {kBalanceError, kUnavailable, "page 4"}},
        {STATE_REQUEST_BALANCE, EVENT_LOGICAL_ERROR, STATE_MESSAGE, {kBalanceError, "page 4"}},
        {STATE_REQUEST_BALANCE, EVENT_UNKNOWN_ERROR, STATE_MESSAGE,
         {QString::fromUtf8("message Ошибка в процессе запроса информации о балансе."), "page 4"}},
        {STATE_REQUEST_BALANCE, EVENT_CANCEL, STATE_PASSIVE, {"cancel", "page 0", "finish"}},
        {STATE_REQUEST_BALANCE, EVENT_AUTH, STATE_REQUEST_BALANCE, {}},
        {STATE_INPUT_AMOUNT, EVENT_CANCEL, STATE_PASSIVE, {"page 0", "finish"}},
        {STATE_INPUT_AMOUNT, EVENT_REQUEST_PAYMENT, STATE_REQUEST_PAYMENT, {"payment", "wait", "page 2"}},
        {STATE_INPUT_AMOUNT, EVENT_AUTH, STATE_INPUT_AMOUNT, {}},
        {STATE_REQUEST_PAYMENT, EVENT_SUCCESS, STATE_INPUT_AMOUNT, {"dump", "updatePayment", "page 3"}},
        {STATE_REQUEST_PAYMENT, EVENT_TIMEOUT_ERROR, STATE_MESSAGE, {kPaymentError, kUnavailable, "page 4"}},
        {STATE_REQUEST_PAYMENT, EVENT_LOGICAL_ERROR, STATE_MESSAGE, {kPaymentError, "page 4"}},
        {STATE_REQUEST_PAYMENT, EVENT_UNKNOWN_ERROR, STATE_MESSAGE,
         {QString::fromUtf8("message Ошибка в процессе запроса оплаты баллами."), "page 4"}},
        {STATE_REQUEST_PAYMENT, EVENT_CANCEL, STATE_REQUEST_PAYMENT, {}},
        {STATE_REQUEST_REFUND, EVENT_SUCCESS, STATE_PASSIVE, {"dump", "updateRefund", "page 0", "reset", "finish"}},
        {STATE_REQUEST_REFUND, EVENT_TIMEOUT_ERROR, STATE_PASSIVE, {"page 0", "reset", "finish"}},
        {STATE_REQUEST_REFUND, EVENT_LOGICAL_ERROR, STATE_PASSIVE, {"page 0", "reset", "finish"}},
        {STATE_REQUEST_REFUND, EVENT_UNKNOWN_ERROR, STATE_PASSIVE, {"page 0", "reset", "finish"}},
        {STATE_REQUEST_REFUND, EVENT_CANCEL, STATE_REQUEST_REFUND, {}},
        {STATE_MESSAGE, EVENT_CANCEL, STATE_PASSIVE, {"page 0", "finish"}},
        {STATE_MESSAGE, EVENT_ENTER, STATE_PASSIVE, {"page 0", "finish"}},
        {STATE_MESSAGE, EVENT_TRANSPORT_ERROR, STATE_MESSAGE, {}},
    };
    for (const Case &c : cases) {
        // A fresh pair for each row keeps states and pending transitions from carrying over.
        Operations ops;
        Controller controller(&ops);
        ops.controller = &controller;
        for (const Path &p : kPaths) {
            if (p.state == c.from) {
                for (EventId e : p.events)
                    controller.processEvent(e);
            }
        }
        // If a path no longer leads to its state, stop here rather than judge the event from the
        // wrong state.
        ASSERT_EQ(controller.currentStateId(), c.from);
        // Drop what was recorded on the way to the starting state.
        ops.calls.clear();
        const bool handled = controller.processEvent(c.event);
        const QString name = controller.eventName(c.event) + " in state " + QString::number(c.from);
        EXPECT_EQ(controller.currentStateId(), c.to) << name.toStdString();
        EXPECT_EQ(ops.calls, c.calls) << name.toStdString() << ": " << ops.calls.join(" | ").toStdString();
        // An unchanged state does not mean unhandled: EVENT_CANCEL in STATE_PASSIVE stays there
        // but calls finish, so true is expected. Only a row with no calls and no change expects
        // false.
        EXPECT_EQ(handled, !c.calls.isEmpty() || c.to != c.from) << name.toStdString();
    }
}

TEST(SupraController, ResetForgetsAChosenTransitionAndRunsNoEntry)
{
    Operations ops;
    Controller controller(&ops);
    ops.controller = &controller;
    controller.processEvent(EVENT_AUTH);
    // Chooses a transition without an event to carry it out, so it is still pending when reset()
    // runs.
    controller.next(STATE_MESSAGE);
    ops.calls.clear();
    controller.reset();
    EXPECT_EQ(controller.currentStateId(), STATE_PASSIVE);
    EXPECT_TRUE(ops.calls.isEmpty());
    // If the choice had survived the reset, this event could still carry the dialogue to
    // STATE_MESSAGE.
    controller.processEvent(EVENT_SUCCESS); // not handled: stays
    EXPECT_EQ(controller.currentStateId(), STATE_PASSIVE);
}

TEST(SupraController, EventNames)
{
    EXPECT_EQ(Controller::eventName(EVENT_SUCCESS), QStringLiteral("EVENT_SUCCESS"));
    EXPECT_EQ(Controller::eventName(EVENT_FINISH_PROCESS), QStringLiteral("EVENT_FINISH_PROCESS"));
    // Numbers that name no event get a common text instead of an empty one.
    EXPECT_EQ(Controller::eventName(15), QStringLiteral("EVENT_UNKNOWN"));
    EXPECT_EQ(Controller::eventName(0), QStringLiteral("EVENT_UNKNOWN"));
}
