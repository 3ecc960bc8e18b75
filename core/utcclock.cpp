/*
 * Reads the time from a replaceable source, or else from the system clock, under one mutex.
 */
#include "core/utcclock.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct ClockState
{
    QMutex mutex;
    UtcClock::Source source;
};

ClockState &clockState()
{
    static ClockState s;
    return s;
}

} // namespace

qint64 UtcClock::now()
{
    ClockState &s = clockState();
    QMutexLocker lock(&s.mutex);
    // The source runs with the mutex held and must not call UtcClock itself: the mutex is not
    // recursive.
    if (s.source)
        return s.source();
    return QDateTime::currentSecsSinceEpoch();
}

void UtcClock::setSource(Source source)
{
    ClockState &s = clockState();
    QMutexLocker lock(&s.mutex);
    s.source = std::move(source);
}
