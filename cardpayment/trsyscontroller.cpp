/*
 * Steps a card operation through a table of states, where an accepted event runs an action on the
 * owning engine. processEvent takes events from the engine and from the timer and passes them to
 * step, which asks the state machine and logs the outcome. Entering the request or the auto-void
 * state starts the timer; its expiry aborts the process and comes back as TSS_TIMEOUT. Events
 * raised from inside an action are queued, so one step is complete before the next begins. The
 * owner is a plain pointer that must stay valid while events can arrive.
 */
#include "cardpayment/trsyscontroller.h"

#include "cardpayment/trsyspayment.h"
#include "core/logwriter.h"

#include <QTimerEvent>

QString trsysStateName(int state)
{
    switch (state) {
    case TrSysController::TSS_PASSIVE: return QStringLiteral("TSS_PASSIVE");
    case TrSysController::TSS_PROCESS: return QStringLiteral("TSS_PROCESS");
    case TrSysController::TSS_AUTOVOID: return QStringLiteral("TSS_AUTOVOID");
    case TrSysController::TSS_SLIPS_PRINT: return QStringLiteral("TSS_SLIPS_PRINT");
    default: return QStringLiteral("UNKNOWN TSS STATE");
    }
}

QString trsysEventName(int event)
{
    switch (event) {
    case TrSysController::TSS_START_OPERATION: return QStringLiteral("TSS_START_OPERATION");
    case TrSysController::TSS_START_AUTOVOID: return QStringLiteral("TSS_START_AUTOVOID");
    case TrSysController::TSS_PRINT_FINISHED: return QStringLiteral("TSS_PRINT_FINISHED");
    case TrSysController::TSS_TIMEOUT: return QStringLiteral("TSS_TIMEOUT");
    case TrSysController::TSS_FAILED: return QStringLiteral("TSS_FAILED");
    case TrSysController::TSS_REJECTED: return QStringLiteral("TSS_REJECTED");
    case TrSysController::TSS_APPROVED: return QStringLiteral("TSS_APPROVED");
    case TrSysController::TSS_SUCCESS_NO_SLIP: return QStringLiteral("TSS_SUCCESS_NO_SLIP");
    default: return QStringLiteral("UNKNOWN TSS EVENT");
    }
}

TrSysController::TrSysController(TrSysPayment *owner, QObject *parent)
    : QObject(parent)
    , owner(owner)
    , machine(this)
{
    using M = TrSysStateMachine;
    M::State passive;
    passive.id = TSS_PASSIVE;
    // The count covers one operation: it starts over whenever the machine enters idle.
    passive.onEntry = [](TrSysController *c, int) { c->autoVoids = 0; };
    M::State process;
    process.id = TSS_PROCESS;
    // Each entry gets a full time limit, also when the operation resumes after an auto-void.
    process.onEntry = [](TrSysController *c, int) { c->startTimer(); };
    M::State autoVoid;
    autoVoid.id = TSS_AUTOVOID;
    autoVoid.onEntry = process.onEntry;
    M::State slips;
    slips.id = TSS_SLIPS_PRINT;
    machine.addState(passive);
    machine.addState(process);
    machine.addState(autoVoid);
    machine.addState(slips);

    const M::Action clearResult = [](TrSysController *c, int) { c->owner->clearResult(); };
    // Each of these ends the operation towards the host.
    const auto endsOperation = [](const char *message, const char *source) -> M::Action {
        // The lambda keeps bare pointers, so message and source must outlive the controller, as
        // string literals do.
        return [message, source](TrSysController *c, int) {
            logMessage(c->logCategory, LOG_INFO, QLatin1String(message), QLatin1String(source));
            c->owner->initializeSlipPrint();
        };
    };
    const M::Action startSlipPrintAction = endsOperation("startSlipPrintAction initializeSlipPrint SIGNAL",
                                                         "TrSysController::startSlipPrintAction");
    const M::Action processFinishNoSlip = endsOperation("processFinishNoSlip operationFinished SIGNAL",
                                                        "TrSysController::processFinishNoSlip");
    const M::Action processTimeOutAction = endsOperation("processTimeOutAction operationFinished SIGNAL",
                                                         "TrSysController::processTimeOutAction");
    const M::Action autoVoidFailed = endsOperation("autoVoidFailed operationFinished SIGNAL",
                                                   "TrSysController::autoVoidFailed");
    const M::Action finishProcess = [](TrSysController *c, int) {
        logMessage(c->logCategory, LOG_INFO, QStringLiteral("finishProcess operationFinished SIGNAL"),
                   QStringLiteral("TrSysController::finishProcess"));
        c->owner->operationFinished();
    };
    const M::Action resume = [](TrSysController *c, int) { c->owner->resumeOperation(); };

    machine.addTransition(TSS_PASSIVE, TSS_START_OPERATION, TSS_PROCESS, clearResult);
    machine.addTransition(TSS_PASSIVE, TSS_START_AUTOVOID, TSS_AUTOVOID, clearResult);
    machine.addTransition(TSS_PROCESS, TSS_APPROVED, TSS_SLIPS_PRINT, startSlipPrintAction);
    machine.addTransition(TSS_PROCESS, TSS_REJECTED, TSS_SLIPS_PRINT, startSlipPrintAction);
    machine.addTransition(TSS_PROCESS, TSS_SUCCESS_NO_SLIP, TSS_PASSIVE, processFinishNoSlip);
    machine.addTransition(TSS_PROCESS, TSS_TIMEOUT, TSS_PASSIVE, processTimeOutAction);
    // An auto-void in the middle of an operation drops the result so far and is counted, unlike
    // one begun from idle; the count is still there when TSS_PROCESS resumes.
    machine.addTransition(TSS_PROCESS, TSS_START_AUTOVOID, TSS_AUTOVOID, [](TrSysController *c, int) {
        c->owner->clearResult();
        ++c->autoVoids;
    });
    machine.addTransition(TSS_PROCESS, TSS_PRINT_FINISHED, TSS_PASSIVE, finishProcess);
    // A successful auto-void, with or without a slip, resumes the operation it held back; a
    // refused or timed-out one ends in idle without resuming.
    machine.addTransition(TSS_AUTOVOID, TSS_APPROVED, TSS_PROCESS, resume);
    machine.addTransition(TSS_AUTOVOID, TSS_SUCCESS_NO_SLIP, TSS_PROCESS, resume);
    machine.addTransition(TSS_AUTOVOID, TSS_TIMEOUT, TSS_PASSIVE, autoVoidFailed);
    machine.addTransition(TSS_AUTOVOID, TSS_REJECTED, TSS_PASSIVE, autoVoidFailed);
    machine.addTransition(TSS_SLIPS_PRINT, TSS_PRINT_FINISHED, TSS_PASSIVE, finishProcess);
}

TrSysController::~TrSysController() { stopTimer(); }

bool TrSysController::processEvent(const int &event)
{
    if (stepping) {
        // The host may answer an action at once (no slips to print): that
        // event belongs to the state the running step leads to.
        pending.append(event);
        // True only says that the event was queued; whether its transition happened shows in the
        // log.
        return true;
    }
    stepping = true;
    // If TSS_APPROVED in TSS_PROCESS makes the host report TSS_PRINT_FINISHED from inside the
    // action, that event waits until the first step has reached TSS_SLIPS_PRINT and then leads to
    // TSS_PASSIVE. The loop also takes events queued while it runs, and the returned result is
    // that of the first event only.
    bool result = step(event);
    while (!pending.isEmpty())
        step(pending.takeFirst());
    stepping = false;
    return result;
}

bool TrSysController::step(int event)
{
    const int before = machine.currentId();
    const bool done = machine.handleEvent(event, this);
    logMessage(logCategory, LOG_DEBG,
               QStringLiteral("TRANS from [%1] on [%2] : %3")
                   .arg(trsysStateName(before), trsysEventName(event),
                        done ? QStringLiteral("SUCCESS") : QStringLiteral("FAILED")),
               QStringLiteral("TrSysController::processEvent"));
    return done;
}

void TrSysController::startTimer()
{
    // An earlier timer is killed first, so that at most one runs; the qualified call below reaches
    // Qt's startTimer, which this class's own method hides.
    stopTimer();
    timerId = QObject::startTimer(timeoutMs);
}

void TrSysController::stopTimer()
{
    if (timerId != 0) {
        killTimer(timerId);
        timerId = 0;
    }
}

void TrSysController::reset()
{
    // The timer is stopped as well, so no timeout from the dropped operation reaches the idle
    // machine.
    stopTimer();
    machine.reset();
}

void TrSysController::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timerId || timerId == 0)
        return;
    logMessage(logCategory, LOG_INFO, QStringLiteral("TimeOut, aborting process"),
               QStringLiteral("TrSysController::timerEvent"));
    // Qt timers repeat until killed, so stopping it here makes the timeout happen once.
    stopTimer();
    owner->abortProcess();
    // The operation ends as one the terminal never answered.
    owner->setNoAnswerResult();
    // Comes last: the timeout action reports to the host, which must find the no-answer result
    // already set.
    processEvent(TSS_TIMEOUT);
}
