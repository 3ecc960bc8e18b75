/*
 * Accumulates working seconds by adding the span since m_start to m_total when a running counter
 * is started again, stopped or updated. The stream operators must keep the same order of the three
 * words.
 */
#include "core/durationcounter.h"

#include "core/utcclock.h"

#include <QDataStream>

namespace {

quint32 nowSeconds()
{
    return static_cast<quint32>(UtcClock::now());
}

} // namespace

void DurationCounter::addRunningSpan(quint32 now)
{
    // The difference is signed: with a total of 10 and a start at 100, a now of 130 gives 40, and
    // a clock set back to 90 gives 0. The caller must then move m_start or clear RUNNING, or the
    // span would count twice.
    const qint64 span = static_cast<qint64>(now) - static_cast<qint64>(m_start);
    m_total = static_cast<qint32>(m_total + span);
}

void DurationCounter::start()
{
    const quint32 now = nowSeconds();
    if (isRunning())
        addRunningSpan(now);
    m_flags |= RUNNING;
    m_start = now;
}

void DurationCounter::stop()
{
    if (!isRunning())
        return;
    addRunningSpan(nowSeconds());
    m_flags &= ~RUNNING;
}

void DurationCounter::update()
{
    if (!isRunning())
        return;
    const quint32 now = nowSeconds();
    addRunningSpan(now);
    m_start = now;
}

void DurationCounter::reset()
{
    m_total = 0;
    m_start = 0;
    m_flags = 0;
}

void DurationCounter::restart()
{
    m_total = 0;
    if (isRunning())
        m_start = nowSeconds();
}

void DurationCounter::stopNow()
{
    stop();
}

QDataStream &operator<<(QDataStream &out, const DurationCounter &counter)
{
    out << counter.total() << counter.startTime() << counter.flags();
    return out;
}

QDataStream &operator>>(QDataStream &in, DurationCounter &counter)
{
    qint32 total = 0;
    quint32 start = 0;
    quint32 flags = 0;
    in >> total >> start >> flags;
    counter = DurationCounter(total, start, flags);
    return in;
}
