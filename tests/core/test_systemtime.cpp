/*
 * Checks that misc::setSystemTime splits a QDateTime into local calendar fields, passes them to
 * the installed platform clock and returns that clock's answer. A recording clock takes the place
 * of the real one, so the machine's time is not touched.
 */
#include "core/systemtime.h"
#include "platform/systemclock.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <vector>

namespace {

class FakeClock : public platform::SystemClock
{
public:
    bool setLocalTime(const platform::LocalTime &time) override
    {
        calls.push_back(time);
        return accept;
    }
    std::vector<platform::LocalTime> calls;
    bool accept = true;
};

TEST(SystemTime, SetSystemTimeHandsTheLocalFieldsToTheClock)
{
    FakeClock clock;
    platform::setSystemClock(&clock);
    const QDateTime when(QDate(2026, 3, 8), QTime(9, 5, 7, 123), Qt::LocalTime);
    EXPECT_TRUE(misc::setSystemTime(when));
    clock.accept = false;
    // The same instant in UTC must reach the clock as 9:05:07.123 local time again, whatever zone
    // the machine is in.
    EXPECT_FALSE(misc::setSystemTime(when.toUTC())) << "the clock's refusal is the result";
    // The clock is a local object, so it is uninstalled before the assertions, which may leave the
    // test early.
    platform::setSystemClock(nullptr);

    ASSERT_EQ(clock.calls.size(), 2u);
    for (const platform::LocalTime &t : clock.calls) {
        EXPECT_EQ(t.year, 2026);
        EXPECT_EQ(t.month, 3);
        EXPECT_EQ(t.day, 8);
        EXPECT_EQ(t.hour, 9);
        EXPECT_EQ(t.minute, 5);
        EXPECT_EQ(t.second, 7);
        EXPECT_EQ(t.millisecond, 123);
    }
}

} // namespace
