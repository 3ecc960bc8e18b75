#pragma once

#include <QMap>

#include <functional>

class TrSysController;

// A table of states and transitions: each state has entry and exit actions
// and, per event it accepts, a transition (target, action, guard). A
// negative target goes back to the previous state.
class TrSysStateMachine
{
public:
    using Action = std::function<void(TrSysController *, int event)>;
    using Guard = std::function<bool(TrSysController *, int event)>;

    struct Transition
    {
        int target = 0;
        Action action;
        Guard guard;
    };
    struct State
    {
        int id = 0;
        Action onEntry;
        Action onExit;
        QMap<int, Transition> transitions;
    };

    explicit TrSysStateMachine(TrSysController *context);

    // The first state added is the initial and current one.
    void addState(const State &state);
    void addTransition(int from, int event, int target, Action action = Action(), Guard guard = Guard());
    // One step; false when the current state refuses the event.
    bool handleEvent(int event, TrSysController *context = nullptr);
    // Back to the initial state without its entry action.
    void reset();

    int currentId() const { return current.id; }
    int previousId() const { return previous; }

private:
    TrSysController *context;
    int initial = -1;
    int previous = -1;
    int beforePrevious = -1;
    State current;
    QMap<int, State> states;
};
