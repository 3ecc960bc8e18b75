/*
 * Converts local wall-clock fields to a UTC timespec and hands that to the system's real-time
 * clock. Callers reach the clock through one atomic pointer, which starts at the built-in object
 * and can be swapped at run time.
 */
#include "platform/systemclock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <atomic>

namespace platform {

namespace {

class RealClock : public SystemClock
{
public:
    bool setLocalTime(const LocalTime &time) override
    {
        timespec utc{};
        if (!localTimeToUtc(time, &utc))
            return false;
        return clock_settime(CLOCK_REALTIME, &utc) == 0;
    }
};

RealClock g_realClock;
std::atomic<SystemClock *> g_clock{&g_realClock};

} // namespace

SystemClock &systemClock()
{
    return *g_clock.load();
}

void setSystemClock(SystemClock *clock)
{
    // Only the pointer is stored, so a replacement must outlive its use here.
    g_clock.store(clock ? clock : &g_realClock);
}

bool localTimeToUtc(const LocalTime &time, timespec *utc)
{
    const QDate date(time.year, time.month, time.day);
    const QTime clockTime(time.hour, time.minute, time.second, time.millisecond);
    if (!date.isValid() || !clockTime.isValid())
        return false;
    const QDateTime local(date, clockTime, Qt::LocalTime);
    if (!local.isValid())
        return false; // skipped by a daylight-saving change
    const qint64 ms = local.toMSecsSinceEpoch();
    if (ms < 0)
        return false;
    // 1500 ms becomes 1 s and 500000000 ns; with negative values refused above, the remainder
    // cannot be negative.
    utc->tv_sec = time_t(ms / 1000);
    utc->tv_nsec = long(ms % 1000) * 1000000L;
    return true;
}

} // namespace platform
