#pragma once

#include "core/fsmstate.h"
#include "core/refhandle.h"

#include <QHash>

namespace fsm {

// Holds the states of one dialogue, one of them current, and switches after
// each handled event to the state the handler named.
template <typename EventId, typename StateId, typename Controller>
class Context
{
public:
    using StateType = State<EventId, StateId, Controller, Context>;
    using Handle = Ref_handle<StateType>;

    explicit Context(Controller *owner) : m_owner(owner), m_initialStateId() {}

    // Takes the state over. The first state added is the initial one.
    void addState(StateType *state)
    {
        Handle handle(state);
        if (m_states.isEmpty()) {
            m_initialStateId = state->id();
            m_next = handle;
        }
        m_states.insert(state->id(), handle);
    }

    // Back to the initial state. The next state is reset too, so an event the
    // initial state leaves unanswered cannot switch to whatever an earlier
    // handler had named.
    void start()
    {
        m_current = m_states.value(m_initialStateId);
        m_next = m_current;
    }

    // An unregistered id leaves no next state and throws "unbound Ref_handle".
    void setNextState(const StateId &id, const int &value)
    {
        m_next = m_states.value(id);
        m_next->setValue(value);
    }

    bool processEvent(const EventId &event, const void *data)
    {
        const bool result = m_current->handleEvent(event, data);
        if (m_next->id() == m_current->id())
            return result;
        m_current->reset();
        m_current = m_next;
        m_current->onEnter();
        return result;
    }

    Handle currentState() const { return m_current; }
    Controller *owner() const { return m_owner; }
    StateId initialStateId() const { return m_initialStateId; }

private:
    Controller *m_owner;
    Handle m_current;
    StateId m_initialStateId;
    QHash<StateId, Handle> m_states;
    Handle m_next;
};

} // namespace fsm
