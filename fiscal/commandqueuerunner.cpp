/*
 * Steps through a list of fiscal commands: start() binds the first one, currentBytes() gives its
 * bytes, and answered() turns the result of each check into the next step. It neither sends nor
 * waits, so the caller carries out the returned step before it reports another answer.
 */
#include "fiscal/commandqueuerunner.h"

#include <QVarLengthArray>

bool CommandQueueRunner::start(const FiscalCommandList &list)
{
    clear();
    if (list.isEmpty())
        return false;
    m_list = list;
    if (!m_list.getFirst(m_current)) {
        m_list.clear();
        return false;
    }
    m_running = true;
    return true;
}

void CommandQueueRunner::clear()
{
    m_list.clear();
    m_current.release();
    m_repeats = 0;
    m_running = false;
}

QByteArray CommandQueueRunner::currentBytes(int maxLength) const
{
    if (!m_current.isBound() || maxLength <= 0)
        return QByteArray();
    QVarLengthArray<char, 512> buffer(maxLength);
    const int n = m_current->getCmdBuffer(buffer.data(), maxLength);
    return n > 0 ? QByteArray(buffer.constData(), qMin(n, maxLength)) : QByteArray();
}

CommandQueueRunner::Step CommandQueueRunner::moveOn()
{
    m_repeats = 0;
    if (m_list.getNext(m_current))
        return SendCurrent;
    m_running = false;
    return Finished;
}

CommandQueueRunner::Step CommandQueueRunner::answered(bool checkPassed)
{
    if (!m_running)
        return Finished;
    if (checkPassed)
        return moveOn();
    switch (m_current->failAction()) {
    case CFA_REPEAT:
        // The count goes up before the comparison, so after its first sending a command is
        // repeated at most kMaxCommandRepeats times.
        if (++m_repeats <= kMaxCommandRepeats)
            return RepeatCurrent;
        m_repeats = 0;
        m_running = false;
        return RepeatsExhausted;
    case CFA_STOP:
        m_running = false;
        return Stopped;
    case CFA_SKIP_NEXT:
        m_repeats = 0;
        // With A, B, C in the list and A failing, this steps onto B and moveOn() then onto C;
        // without a B the list ends here.
        if (!m_list.getNext(m_current)) {
            m_running = false;
            return Finished;
        }
        return moveOn();
    case CFA_CONTINUE:
        return moveOn();
    default:
        // A failed check with a fail action nobody defined is not passed
        // over silently.
        m_running = false;
        return Stopped;
    }
}
