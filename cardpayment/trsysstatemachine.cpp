/*
 * Runs the table of states held in states, with current as a working copy of the active one.
 * addState comes first, then addTransition, then handleEvent for each event. A step checks
 * transition, target and guard before it changes anything, then runs exit, action and entry in
 * that order.
 */
#include "cardpayment/trsysstatemachine.h"

TrSysStateMachine::TrSysStateMachine(TrSysController *context)
    : context(context)
{
}

void TrSysStateMachine::addState(const State &state)
{
    if (states.isEmpty()) {
        initial = previous = beforePrevious = state.id;
        current = state;
    }
    states.insert(state.id, state);
}

void TrSysStateMachine::addTransition(int from, int event, int target, Action action, Guard guard)
{
    // A transition from an unknown state is dropped silently, so its state must be added before
    // it.
    auto it = states.find(from);
    if (it == states.end())
        return;
    it->transitions.insert(event, Transition{target, std::move(action), std::move(guard)});
    // current is a copy, so without this the active state would miss the new transition.
    if (current.id == from)
        current = *it;
}

bool TrSysStateMachine::handleEvent(int event, TrSysController *given)
{
    const auto found = current.transitions.constFind(event);
    if (found == current.transitions.constEnd())
        return false;
    const Transition transition = found.value();
    int target = transition.target;
    const bool back = target < 0;
    if (back)
        target = previous;
    if (!states.contains(target))
        return false;
    TrSysController *ctx = given ? given : context;
    if (transition.guard && !transition.guard(ctx, event))
        return false;
    // After 1 to 2 to 3, previous is 2 and beforePrevious 1; going back enters 2 and leaves
    // previous at 1.
    if (back) {
        previous = beforePrevious;
    }
    if (current.onExit)
        current.onExit(ctx, event);
    if (transition.action)
        transition.action(ctx, event);
    if (!back) {
        beforePrevious = previous;
        previous = current.id;
    }
    current = states.value(target);
    if (current.onEntry)
        current.onEntry(ctx, event);
    return true;
}

void TrSysStateMachine::reset()
{
    current = states.value(initial);
    previous = beforePrevious = initial;
}
