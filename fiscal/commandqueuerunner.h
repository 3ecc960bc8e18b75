#pragma once

#include "fiscal/fiscalcommandlist.h"

#include <QByteArray>

// The stepping every driver's queue does over a running command list: the
// driver sends bytes and parses answers; this decides, from each answer
// check and the command's fail action, what is sent next and when the list
// ends. Not thread-safe; the driver calls it under its own queue mutex.
class CommandQueueRunner
{
public:
    enum Step {
        SendCurrent,     // send current() now
        RepeatCurrent,   // send current() again once its repeat delay has passed
        Finished,        // the list ran to its end
        Stopped,         // a CFA_STOP command failed its check
        RepeatsExhausted // a CFA_REPEAT command failed once too often
    };

    // Shares the list and moves to its first command; false for an empty list.
    bool start(const FiscalCommandList &list);
    void clear();

    bool isRunning() const { return m_running; }
    const Ref_handle<FiscalCommand> &current() const { return m_current; }
    int repeatCount() const { return m_repeats; }

    // The current command's bytes, at most maxLength of them (empty when it gives none).
    QByteArray currentBytes(int maxLength) const;

    // The answer to the current command was parsed; checkPassed is the
    // command's own check. Returns what to do next.
    Step answered(bool checkPassed);

private:
    Step moveOn();

    FiscalCommandList m_list;
    Ref_handle<FiscalCommand> m_current;
    int m_repeats = 0;
    bool m_running = false;
};
