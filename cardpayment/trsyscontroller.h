#pragma once

#include "cardpayment/trsysstatemachine.h"

#include <QList>
#include <QObject>
#include <QString>

class TrSysPayment;

QString trsysStateName(int state);
QString trsysEventName(int event);

// The course of one TrSys card operation: idle, request running, auto-void
// running, slips printing. The engine posts events; the accepted ones run
// the actions that end the operation towards the host or resume the
// operation an auto-void held back.
class TrSysController : public QObject
{
    Q_OBJECT

public:
    enum StateId { TSS_PASSIVE = 0, TSS_PROCESS = 1, TSS_AUTOVOID = 2, TSS_SLIPS_PRINT = 3 };
    enum EventId {
        TSS_START_OPERATION = 0,
        TSS_START_AUTOVOID = 1,
        TSS_PRINT_FINISHED = 2,
        TSS_TIMEOUT = 3,
        TSS_FAILED = 4,
        TSS_REJECTED = 5,
        TSS_APPROVED = 6,
        TSS_SUCCESS_NO_SLIP = 7
    };

    TrSysController(TrSysPayment *owner, QObject *parent = nullptr);
    ~TrSysController() override;

    // One step; whether a transition happened. An event posted by an
    // action of the running step is taken after that step.
    bool processEvent(const int &event);
    void stopTimer();
    // Idle at once: no entry action, the auto-void count kept.
    void reset();

    int currentState() const { return machine.currentId(); }
    int autoVoidCount() const { return autoVoids; }
    int timeout() const { return timeoutMs; }
    // Milliseconds; the engine never gives less than its minimum, tests do.
    void setTimeout(int ms) { timeoutMs = ms; }
    bool timerRunning() const { return timerId != 0; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void startTimer();
    bool step(int event);

    TrSysPayment *owner;
    int timeoutMs = 180000;
    int timerId = 0;
    TrSysStateMachine machine;
    int autoVoids = 0;
    QString logCategory = QStringLiteral("TRSYS_CTRL");
    bool stepping = false;
    QList<int> pending;
};
