// The controller shell the module dialogues share: the two debug lines of
// an event, the reset back to the initial state, the module's forwarders.
#include "core/dialoguecontroller.h"
#include "core/dialoguemodule.h"

#include "support/logcapture.h"

#include <gtest/gtest.h>

namespace shelltest {

enum EventId { EVENT_GO = 1, EVENT_STAY = 2 };
enum StateId { STATE_FIRST = 1, STATE_SECOND = 2 };

// Stands in for a real dialogue module and records the pages in order, so a test can tell from the
// list which states were entered.
struct Module : DialogueModule
{
    QList<int> pages;
    void showPage(int page) override { pages << page; }
    void setMessage(const QString &) override {}
    QString lastError() const override { return QStringLiteral("no route"); }
};

// Passes itself as the template argument, so the shared base can use this class's eventName and
// the states can reach the controller through owner().
class Controller : public fsm::DialogueController<Controller, Module, EventId, StateId>
{
public:
    explicit Controller(Module *module)
        : DialogueController(this, module, QStringLiteral("ShellFSM"), QStringLiteral("shelltest::Controller"))
    {
        addState<FirstState>(STATE_FIRST, QStringLiteral("FirstState"));
        addState<SecondState>(STATE_SECOND, QStringLiteral("SecondState"));
        // Starting comes after both states are registered and does not run the entry of
        // FirstState: after EVENT_GO the page list holds 2 alone.
        m_context.start();
    }
    bool processEvent(EventId event) { return dispatch(event, nullptr); }
    void reset() { restart(); }
    static QString eventName(int event)
    {
        // The names follow the order of EventId, whose values start at 1, so EVENT_GO takes the
        // first entry. A value beyond the table, such as 7, is logged as EVENT_UNKNOWN.
        static const char *const names[] = {"EVENT_GO", "EVENT_STAY"};
        return eventNameOf(names, event);
    }

    // Each entry shows the state's page.
    class FirstState : public fsm::DialogueState<Controller>
    {
    public:
        using DialogueState::DialogueState;
        void onEnter() override { owner()->showPage(1); }
        bool handleEvent(const EventId &event, const void *) override
        {
            // Answering false without choosing a next state leaves the controller where it is.
            if (event != EVENT_GO)
                return false;
            owner()->next(STATE_SECOND);
            return true;
        }
    };
    class SecondState : public fsm::DialogueState<Controller>
    {
    public:
        using DialogueState::DialogueState;
        void onEnter() override { owner()->showPage(2); }
        // Accepts any event and chooses no next state, so the controller stays here even for a
        // number that EventId does not name.
        bool handleEvent(const EventId &, const void *) override { return true; }
    };
};

} // namespace shelltest

namespace {

using shelltest::Controller;

TEST(DialogueControllerShell, AnEventIsLoggedBeforeAndAfterWithTheStatesItMovedBetween)
{
    LogCapture log;
    shelltest::Module module;
    Controller c(&module);
    EXPECT_TRUE(c.processEvent(shelltest::EVENT_GO));
    EXPECT_EQ(c.currentStateId(), shelltest::STATE_SECOND);
    EXPECT_EQ(module.pages, QList<int>{2});
    // An event the table does not name.
    EXPECT_TRUE(c.processEvent(shelltest::EventId(7)));
    const QStringList lines = log.matching({QStringLiteral("ShellFSM:shelltest::Controller::processEvent")});
    // Two events with two lines each, one before and one after handling. The second line of the
    // first pair already names the new state.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("STATE:FirstState got EVENT:EVENT_GO"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("STATE:SecondState"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("STATE:SecondState got EVENT:EVENT_UNKNOWN")))
        << lines[2].toStdString();
}

TEST(DialogueControllerShell, AResetReturnsToTheFirstStateWithoutItsEntryAndStaysThere)
{
    LogCapture log;
    shelltest::Module module;
    Controller c(&module);
    c.processEvent(shelltest::EVENT_GO);
    c.reset();
    EXPECT_EQ(c.currentStateName(), QStringLiteral("FirstState"));
    // The list still ends with 2: had the reset run the entry of FirstState, a 1 would follow.
    EXPECT_EQ(module.pages, QList<int>{2});
    EXPECT_EQ(log.matching({QStringLiteral("ShellFSM:shelltest::Controller::reset"), QStringLiteral("reset")}).size(),
              1);
    // An unanswered event after the reset does not move on to the state chosen before it.
    EXPECT_FALSE(c.processEvent(shelltest::EVENT_STAY));
    EXPECT_EQ(c.currentStateId(), shelltest::STATE_FIRST);
}

TEST(DialogueControllerShell, TheForwardersReachTheModuleAndAnswerEmptyWithoutOne)
{
    shelltest::Module module;
    Controller with(&module);
    EXPECT_EQ(with.lastError(), QStringLiteral("no route"));
    // A controller may be built without a module. Its forwarders then do nothing, and lastError
    // answers with an empty string, so the calls below only have to return.
    Controller without(nullptr);
    EXPECT_TRUE(without.lastError().isEmpty());
    without.showPage(3);
    without.setMessage(QStringLiteral("x"));
    EXPECT_EQ(without.module(), nullptr);
}

} // namespace
