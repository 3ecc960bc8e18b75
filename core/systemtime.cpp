#include "core/systemtime.h"

#include "platform/systemclock.h"

namespace misc {

bool setSystemTime(const QDateTime &localTime)
{
    const QDateTime local = localTime.toLocalTime();
    platform::LocalTime t;
    t.year = local.date().year();
    t.month = local.date().month();
    t.day = local.date().day();
    t.hour = local.time().hour();
    t.minute = local.time().minute();
    t.second = local.time().second();
    t.millisecond = local.time().msec();
    return platform::systemClock().setLocalTime(t);
}

} // namespace misc
