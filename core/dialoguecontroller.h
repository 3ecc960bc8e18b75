#pragma once

#include "core/fsmcontext.h"
#include "core/logwriter.h"

#include <QString>

namespace fsm {

// The shell of a module's dialogue controller over one Context: the module
// it drives (not owned), the states it registers, the debug lines around
// each event and the way back to the initial state. Derived is the module's
// controller, which names its events (static eventName) and its states.
template <typename Derived, typename Module, typename EventIdT, typename StateIdT>
class DialogueController
{
public:
    using ContextType = Context<EventIdT, StateIdT, Derived>;
    using StateType = typename ContextType::StateType;
    using EventIdType = EventIdT;
    using StateIdType = StateIdT;

    StateIdT currentStateId() const { return m_context.currentState()->id(); }
    QString currentStateName() const { return m_context.currentState()->name(); }

    Module *module() const { return m_module; }
    // A request state does nothing once the module is gone.
    bool controllerHasModule() const { return m_module != nullptr; }
    ContextType &context() { return m_context; }
    void next(StateIdT id, int value = 0) { m_context.setNextState(id, value); }

    // Forwarders to the module; nothing (or an empty text) without one.
    void showPage(int page)
    {
        if (controllerHasModule())
            m_module->showPage(page);
    }
    void setMessage(const QString &text)
    {
        if (controllerHasModule())
            m_module->setMessage(text);
    }
    QString lastError() const { return controllerHasModule() ? m_module->lastError() : QString(); }

protected:
    // name is the log category ("ManzanaFSM"); scope the class the log
    // lines name as their source ("manzana::Controller").
    DialogueController(Derived *self, Module *module, const QString &name, const QString &scope)
        : m_module(module)
        , m_context(self)
        , m_name(name)
        , m_scope(scope)
        , m_self(self)
    {
    }

    template <typename State>
    void addState(StateIdT id, const QString &name)
    {
        m_context.addState(new State(id, name, &m_context, m_self));
    }

    // The current state's answer to the event, logged before and after.
    bool dispatch(EventIdT event, const void *data)
    {
        const QString function = m_scope + QStringLiteral("::processEvent");
        logMessage(m_name, LOG_DEBG,
                   QStringLiteral("STATE:%1 got EVENT:%2").arg(currentStateName(), Derived::eventName(event)),
                   function);
        const bool result = m_context.processEvent(event, data);
        logMessage(m_name, LOG_DEBG, QStringLiteral("STATE:%1").arg(currentStateName()), function);
        return result;
    }

    // The initial state again, without its entry action.
    void restart()
    {
        logMessage(m_name, LOG_DEBG, QStringLiteral("reset"), m_scope + QStringLiteral("::reset"));
        m_context.start();
    }

    // The name of an event numbered from 1 in the order of names.
    template <int N>
    static QString eventNameOf(const char *const (&names)[N], int event)
    {
        if (event < 1 || event > N)
            return QStringLiteral("EVENT_UNKNOWN");
        return QLatin1String(names[event - 1]);
    }

    Module *m_module;
    ContextType m_context;

private:
    QString m_name;
    QString m_scope;
    Derived *m_self;
};

// A state of a module's dialogue: the template's state with the module
// controller's types.
template <typename Controller>
class DialogueState : public Controller::StateType
{
public:
    DialogueState(typename Controller::StateIdType id, const QString &name,
                  typename Controller::ContextType *context, Controller *owner)
        : Controller::StateType(id, name, context, owner)
    {
    }
};

} // namespace fsm

// Declares a state of Controller's dialogue with an entry action and an
// event handler of its own.
#define FSM_DIALOGUE_STATE(Class, Controller)                                                                \
    class Class : public fsm::DialogueState<Controller>                                                      \
    {                                                                                                        \
    public:                                                                                                  \
        using fsm::DialogueState<Controller>::DialogueState;                                                 \
        void onEnter() override;                                                                             \
        bool handleEvent(const Controller::EventIdType &event, const void *data) override;                   \
    };
