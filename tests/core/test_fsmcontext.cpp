/*
 * Tests the generic state machine context with a small controller and states that write down every
 * call made on them. A state answers an event by naming the next state and a value through the
 * context; the context then resets the old state and enters the new one. The order of these steps
 * is read from the controller's list of calls. A global count of destroyed states shows when the
 * context lets go of a state it owns.
 */
#include "core/fsmcontext.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

namespace {

enum TestEvent { EV_STAY, EV_GO_B, EV_GO_A, EV_SELF };
enum TestStateId { ST_A = 1, ST_B = 2, ST_C = 3 };

// Declared ahead because the context and state templates take the controller as a parameter, while
// the controller itself holds a context.
class TestController;
using TestContext = fsm::Context<TestEvent, TestStateId, TestController>;
using TestStateBase = fsm::State<TestEvent, TestStateId, TestController, TestContext>;

// Records what the context does to each state.
class TestController
{
public:
    TestController() : context(this) {}
    // Members are destroyed in reverse order, so calls is gone before the context deletes its
    // states. ~TestState therefore must not write to owner()->calls.
    TestContext context;
    QStringList calls;
};

// Kept outside the states, since a deleted one can no longer be asked. Tests that compare it have
// to zero it first.
int g_deleted = 0;

class TestState : public TestStateBase
{
public:
    TestState(TestStateId id, const QString &name, TestContext *context, TestController *owner)
        : TestStateBase(id, name, context, owner)
    {
    }
    ~TestState() override { ++g_deleted; }

    void reset() override
    {
        owner()->calls << QStringLiteral("reset %1").arg(name());
        // The base's reset has to run as well: the switching test expects the value of the state
        // left behind to be 0.
        TestStateBase::reset();
    }
    // The value is recorded too, which proves that it was set before the entry call and not after
    // it.
    void onEnter() override { owner()->calls << QStringLiteral("enter %1 value %2").arg(name()).arg(value()); }

    // Returning true tells the context that the event was answered. setNextState() only names the
    // target here; reset and entry show up in the list after this call.
    bool handleEvent(const TestEvent &event, const void *data) override
    {
        owner()->calls << QStringLiteral("handle %1").arg(name());
        // The pointer carries no type. These tests pass either null or a QString, and the cast is
        // valid for nothing else.
        if (data)
            owner()->calls << *static_cast<const QString *>(data);
        switch (event) {
        case EV_GO_B: context()->setNextState(ST_B, 7); return true;
        case EV_GO_A: context()->setNextState(ST_A, 0); return true;
        // Names the state itself, with a new value of 5.
        case EV_SELF: context()->setNextState(id(), 5); return true;
        case EV_STAY: return false;
        }
        return false;
    }
};

// The context owns both states; a and b are plain pointers for comparing. They dangle once a test
// has replaced a state and the context has released it.
class FsmContextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_deleted = 0;
        a = new TestState(ST_A, QStringLiteral("A"), &c.context, &c);
        b = new TestState(ST_B, QStringLiteral("B"), &c.context, &c);
        c.context.addState(a);
        c.context.addState(b);
        // Makes A current without calling reset or onEnter, which is why the call lists in the
        // tests begin with the first event.
        c.context.start();
    }
    TestController c;
    TestState *a = nullptr;
    TestState *b = nullptr;
};

TEST_F(FsmContextTest, UnansweredEventStaysWithoutResetOrEntry)
{
    EXPECT_EQ(c.context.currentState().get(), a);
    EXPECT_EQ(c.context.initialStateId(), ST_A);
    EXPECT_FALSE(c.context.processEvent(EV_STAY, nullptr));
    EXPECT_EQ(c.calls, QStringList{QStringLiteral("handle A")});
    EXPECT_EQ(c.context.currentState().get(), a);
}

TEST_F(FsmContextTest, SwitchResetsOldStateAndEntersNewWithItsValue)
{
    const QString text = QStringLiteral("4600000000001");
    EXPECT_TRUE(c.context.processEvent(EV_GO_B, &text));
    EXPECT_EQ(c.calls, (QStringList{QStringLiteral("handle A"), text, QStringLiteral("reset A"),
                                    QStringLiteral("enter B value 7")}));
    EXPECT_EQ(c.context.currentState().get(), b);
    // The 7 went to B; A, having been reset, holds 0.
    EXPECT_EQ(a->value(), 0);
    EXPECT_EQ(b->value(), 7);
}

TEST_F(FsmContextTest, NamingTheCurrentStateOnlySetsItsValue)
{
    EXPECT_TRUE(c.context.processEvent(EV_SELF, nullptr));
    EXPECT_EQ(c.calls, QStringList{QStringLiteral("handle A")});
    EXPECT_EQ(a->value(), 5);
    EXPECT_EQ(c.context.currentState().get(), a);
}

TEST_F(FsmContextTest, StartMakesTheInitialStateAlsoTheNextOne)
{
    // Goes A to B, back to A and to B again, so B is both the current and the last named state
    // when start() is called.
    ASSERT_TRUE(c.context.processEvent(EV_GO_B, nullptr));
    ASSERT_TRUE(c.context.processEvent(EV_GO_A, nullptr));
    ASSERT_TRUE(c.context.processEvent(EV_GO_B, nullptr));
    // The controller's reset: back to A while B is still the named next state.
    c.context.start();
    c.calls.clear();
    // Had start() left B as the named next state, this unanswered event would switch to it and log
    // a reset and an entry.
    EXPECT_FALSE(c.context.processEvent(EV_STAY, nullptr));
    EXPECT_EQ(c.context.currentState().get(), a);
    EXPECT_EQ(c.calls, QStringList{QStringLiteral("handle A")});
}

TEST_F(FsmContextTest, ReplacedStateIsDeletedWhenNoHandleHoldsIt)
{
    c.context.addState(new TestState(ST_B, QStringLiteral("B2"), &c.context, &c));
    // B is not current, so nothing but the registration held it, and it is deleted at once. From
    // here on b must not be used.
    EXPECT_EQ(g_deleted, 1);
    ASSERT_TRUE(c.context.processEvent(EV_GO_B, nullptr));
    EXPECT_EQ(c.context.currentState()->name(), QStringLiteral("B2"));
}

TEST_F(FsmContextTest, ReplacedCurrentStateLivesWhileTheContextHoldsIt)
{
    // A is current; replacing its registration keeps the current object alive.
    c.context.addState(new TestState(ST_A, QStringLiteral("A2"), &c.context, &c));
    EXPECT_EQ(g_deleted, 0);
    EXPECT_EQ(c.context.currentState().get(), a);
    // Taking up A2 as the current state drops the last hold on the old A.
    c.context.start();
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(c.context.currentState()->name(), QStringLiteral("A2"));
}

TEST_F(FsmContextTest, UnregisteredNextStateThrows)
{
    try {
        // The error comes from naming the state, not from a later event.
        c.context.setNextState(ST_C, 1);
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "unbound Ref_handle");
    }
}

TEST(FsmContextEmpty, EventBeforeStartThrows)
{
    TestController c;
    c.context.addState(new TestState(ST_A, QStringLiteral("A"), &c.context, &c));
    // Registering a state does not make it current; without start() there is none to hand the
    // event to.
    EXPECT_THROW(c.context.processEvent(EV_STAY, nullptr), std::runtime_error);
}

TEST(FsmContextEmpty, StatesAreDeletedWithTheContext)
{
    g_deleted = 0;
    {
        TestController c;
        c.context.addState(new TestState(ST_A, QStringLiteral("A"), &c.context, &c));
        c.context.addState(new TestState(ST_B, QStringLiteral("B"), &c.context, &c));
        c.context.start();
        c.context.processEvent(EV_GO_B, nullptr);
    }
    EXPECT_EQ(g_deleted, 2);
}

} // namespace
