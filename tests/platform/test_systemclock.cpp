/*
 * Compares the conversion from local calendar time to UTC with Qt's own result, checks that
 * impossible fields are refused, and swaps the shared clock for a counting fake and back.
 */
#include "platform/systemclock.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

TEST(SystemClock, LocalTimeIsConvertedThroughTheTimeZone)
{
    // 2 January 1970 rather than the 1st keeps the UTC value positive even in zones far ahead of
    // UTC.
    const platform::LocalTime cases[] = {{2026, 12, 27, 14, 30, 5, 250}, {2026, 7, 1, 0, 0, 0, 0},
                                         {2000, 2, 29, 23, 59, 59, 999}, {1970, 1, 2, 0, 0, 0, 0}};
    for (const auto &t : cases) {
        timespec utc{};
        ASSERT_TRUE(platform::localTimeToUtc(t, &utc)) << t.year << "-" << t.month << "-" << t.day;
        const QDateTime expected(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, t.millisecond), Qt::LocalTime);
        EXPECT_EQ(qint64(utc.tv_sec) * 1000 + utc.tv_nsec / 1000000, expected.toMSecsSinceEpoch());
    }
}

TEST(SystemClock, ImpossibleTimesAreRefused)
{
    // The first five cases break one field apiece: 29 February in a common year, month 13, hour
    // 24, minute 60, millisecond 1000.
    const platform::LocalTime cases[] = {{2026, 2, 29, 12, 0, 0, 0}, {2026, 13, 1, 0, 0, 0, 0}, {2026, 1, 1, 24, 0, 0, 0},
                                         {2026, 1, 1, 0, 60, 0, 0},  {2026, 1, 1, 0, 0, 0, 1000}, {0, 0, 0, 0, 0, 0, 0}};
    for (const auto &t : cases) {
        timespec utc{};
        EXPECT_FALSE(platform::localTimeToUtc(t, &utc)) << t.year << "-" << t.month << "-" << t.day << " " << t.hour;
    }
}

class CountingClock : public platform::SystemClock
{
public:
    bool setLocalTime(const platform::LocalTime &) override
    {
        ++calls;
        return true;
    }
    int calls = 0;
};

TEST(SystemClock, ReplaceableForTests)
{
    CountingClock fake;
    platform::SystemClock *real = &platform::systemClock();
    platform::setSystemClock(&fake);
    EXPECT_TRUE(platform::systemClock().setLocalTime({2026, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(fake.calls, 1);
    // Null brings back the clock that was there before; without this the shared pointer would
    // outlive fake, a local of this test.
    platform::setSystemClock(nullptr);
    EXPECT_EQ(&platform::systemClock(), real);
}

} // namespace
