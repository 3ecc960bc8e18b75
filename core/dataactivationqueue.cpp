/*
 * Keeps received kinds in a list ordered by latest arrival and hands them out one per activateNext
 * call through signalActivateData.
 */
#include "core/dataactivationqueue.h"

#include "core/logwriter.h"

namespace {
const QString CATEGORY = QStringLiteral("DataActivationQueue");
const QString FUNCTION = QStringLiteral("DataActivationQueue::activateNext");
} // namespace

DataActivationQueue::DataActivationQueue(QObject *parent) : QObject(parent)
{
}

void DataActivationQueue::enqueue(int dataType)
{
    // Dropping the earlier entry first moves a repeated kind to the back: [1, 2] becomes [2, 1]
    // after enqueue(1).
    m_queue.removeAll(dataType);
    m_queue.append(dataType);
}

void DataActivationQueue::remove(int dataType)
{
    m_queue.removeAll(dataType);
}

void DataActivationQueue::activateNext(bool usersFirst)
{
    logDebug(CATEGORY, QStringLiteral("enter. Queue size: %1").arg(m_queue.size()), FUNCTION);
    if (m_queue.isEmpty())
        return;
    if (usersFirst) {
        m_queue.removeAll(ActivateUsers);
        emit signalActivateData(ActivateUsers);
        return;
    }
    // Taken off before the signal, so a directly connected receiver already sees the queue without
    // this kind.
    const int next = m_queue.takeFirst();
    emit signalActivateData(next);
    logDebug(CATEGORY, QStringLiteral("exit"), FUNCTION);
}
