#pragma once

#include <QtGlobal>

#include <functional>

// Seconds since 1970-01-01 00:00:00 UTC, the clock that working-time
// counters and one-time codes read. Tests replace the source to run the
// real logic at chosen instants.
class UtcClock
{
public:
    using Source = std::function<qint64()>;

    static qint64 now();
    // An empty source restores the system clock.
    static void setSource(Source source);
};
