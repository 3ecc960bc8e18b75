/*
 * Pins down the date helpers of core/calendar with fixed examples: expansion of short years
 * against a given current year, leap years, month lengths and the first and last day of a year.
 */
#include "core/calendar.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

TEST(Calendar, FullYearIn2026)
{
    // For 2026 the two-digit range runs from 1976 to 2075. A longer year within 99 of 2026 is
    // kept; otherwise its last two digits count, so 1926 becomes 26 and then 2026.
    const struct
    {
        int in, out;
    } cases[] = {{5, 2005},    {75, 2075},   {76, 1976},   {99, 1999},   {0, 2000}, {100, 2000},
                 {2024, 2024}, {1927, 1927}, {2125, 2125}, {1899, 1999}, {1926, 2026},
                 {2126, 2026}, {-1, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(misc::fullYear(c.in, 2026), c.out) << c.in;
    EXPECT_EQ(misc::fullYear(5), 2005) << "current year, any year of this century's first half";
}

TEST(Calendar, LeapYearsMonthLengthsAndYearEnds)
{
    EXPECT_TRUE(misc::isLeapYear(2000));
    EXPECT_TRUE(misc::isLeapYear(2024));
    EXPECT_FALSE(misc::isLeapYear(1900));
    EXPECT_FALSE(misc::isLeapYear(2026));

    // Months 0 and 13 lie outside the calendar and are still expected to give 31.
    const struct
    {
        int month, year, days;
    } cases[] = {{1, 2026, 31}, {2, 1900, 28}, {2, 2000, 29}, {2, 2024, 29}, {2, 2026, 28}, {4, 2026, 30},
                 {6, 2026, 30}, {9, 2026, 30}, {11, 2026, 30}, {12, 2026, 31}, {0, 2026, 31}, {13, 2026, 31}};
    for (const auto &c : cases)
        EXPECT_EQ(misc::daysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;

    EXPECT_EQ(misc::firstDayOfYear(2026), QDate(2026, 1, 1));
    EXPECT_EQ(misc::lastDayOfYear(2026), QDate(2026, 12, 31));
}

} // namespace
