#pragma once

#include <QString>

namespace fsm {

// One dialogue state of a module's state machine. A derived state answers
// events in handleEvent and names its successor with the context's
// setNextState; the context switches once the handler has returned.
template <typename EventId, typename StateId, typename Controller, typename ContextT>
class State
{
public:
    virtual ~State() = default;

    virtual void setOwner(Controller *owner) { m_owner = owner; }
    // A number handed over by whoever chose this state as the next one.
    virtual void setValue(const int &value) { m_value = value; }
    virtual void reset() { m_value = 0; }
    // Runs when the state becomes current; may read value().
    virtual void onEnter() {}
    // data carries an event-specific argument (such as a text) or is null.
    virtual bool handleEvent(const EventId &event, const void *data)
    {
        Q_UNUSED(event);
        Q_UNUSED(data);
        return false;
    }

    QString name() const { return m_name; }
    StateId id() const { return m_id; }
    int value() const { return m_value; }
    ContextT *context() const { return m_context; }
    Controller *owner() const { return m_owner; }

protected:
    State(StateId id, const QString &name, ContextT *context, Controller *owner)
        : m_id(id), m_context(context), m_owner(owner), m_name(name)
    {
    }

    StateId m_id;
    ContextT *m_context;
    Controller *m_owner;
    int m_value = 0;
    QString m_name;
};

} // namespace fsm
