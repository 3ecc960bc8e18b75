#pragma once

#include <ctime>

// Setting the computer's clock. The program goes through systemClock(), so
// tests put a fake in its place and never touch the real clock.
namespace platform {

// Local wall-clock time, field by field.
struct LocalTime
{
    int year = 0;
    int month = 0; // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

class SystemClock
{
public:
    virtual ~SystemClock() = default;
    // Sets the clock to this local time; false when the time is invalid or
    // the system refuses.
    virtual bool setLocalTime(const LocalTime &time) = 0;
};

// The process-wide clock: the real one unless replaced.
SystemClock &systemClock();
// Replaces the clock (nullptr puts the real one back); the caller keeps ownership.
void setSystemClock(SystemClock *clock);

// The instant of a local time, through the local time zone (daylight saving
// included); false for a time that does not exist.
bool localTimeToUtc(const LocalTime &time, timespec *utc);

} // namespace platform
