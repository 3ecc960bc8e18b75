/*
 * Expands short years to four digits around the current year and answers simple questions on leap
 * years, month lengths and year limits.
 */
#include "core/calendar.h"

namespace misc {

int fullYear(int year)
{
    return fullYear(year, QDate::currentDate().year());
}

int fullYear(int year, int currentYear)
{
    if (year < 0)
        return 0;
    if (year > 100) {
        if (currentYear - 100 < year && year < currentYear + 100)
            return year;
        year %= 100;
    }
    // The pivot lies fifty years ahead: in 2024 it is 74, so 73 becomes 2073 and 74 becomes 1974;
    // 100 itself gives 2000.
    const int pivot = (currentYear + 50) % 100;
    return year < pivot ? 2000 + year : 1900 + year;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int month, int year)
{
    switch (month) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return isLeapYear(year) ? 29 : 28;
    default:
        return 31;
    }
}

QDate firstDayOfYear(int year)
{
    return QDate(year, 1, 1);
}

QDate lastDayOfYear(int year)
{
    return QDate(year, 12, 31);
}

} // namespace misc
