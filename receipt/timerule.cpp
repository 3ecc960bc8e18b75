/*
 * Tests a moment against validity windows, whose parts must all hold. Dates and times share one
 * comparison that works from the largest component down and skips those not in the mask. Only the
 * time window can wrap round, across midnight.
 */
#include "receipt/timerule.h"

namespace {

// Compares the selected components most significant first; the first
// component that differs decides. sign +1: t must not be earlier; -1: t
// must not be later.
bool notBeyond(const int *tValues, const int *ruleValues, const quint32 *bits, int n, quint32 mask, int sign)
{
    for (int i = 0; i < n; ++i) {
        if (!(mask & bits[i]))
            continue;
        const int d = (tValues[i] - ruleValues[i]) * sign;
        if (d < 0)
            return false;
        if (d > 0)
            return true;
    }
    // All compared components are equal, or none was selected: the limits are inclusive, and an
    // empty mask sets no limit.
    return true;
}

bool dateHolds(const QDate &d, const TimeRule::DatePart &part, int sign)
{
    const int t[] = {d.year(), d.month(), d.day()};
    const int r[] = {part.year, part.month, part.day};
    const quint32 bits[] = {TimeRule::Year, TimeRule::Month, TimeRule::Day};
    return notBeyond(t, r, bits, 3, part.mask, sign);
}

bool timeHolds(const QTime &tm, const TimeRule::TimePart &part, int sign)
{
    const int t[] = {tm.hour(), tm.minute()};
    const int r[] = {part.hour, part.minute};
    const quint32 bits[] = {TimeRule::Hour, TimeRule::Minute};
    return notBeyond(t, r, bits, 2, part.mask, sign);
}

// Both ends compare the hour and the start lies after the end.
bool crossesMidnight(const TimeRule::TimePart &from, const TimeRule::TimePart &to)
{
    if (!(from.mask & TimeRule::Hour) || !(to.mask & TimeRule::Hour))
        return false;
    // 22:00 to 06:00 crosses because 22 > 6. With equal hours the minutes decide, but only if both
    // ends compare them.
    if (from.hour != to.hour)
        return from.hour > to.hour;
    return (from.mask & TimeRule::Minute) && (to.mask & TimeRule::Minute) && from.minute > to.minute;
}

} // namespace

TimeRule::TimeRule(quint32 fromMask, quint32 fromYear, quint32 fromMonth, quint32 fromDay, quint32 fromHour,
                   quint32 fromMinute, quint32 toMask, quint32 toYear, quint32 toMonth, quint32 toDay,
                   quint32 toHour, quint32 toMinute, quint32 weekdays)
{
    // Both parts get the same low eight mask bits; each comparison looks only at its own.
    m_fromDate = {fromMask & 0xFF, quint16(fromYear), quint8(fromMonth), quint8(fromDay)};
    m_toDate = {toMask & 0xFF, quint16(toYear), quint8(toMonth), quint8(toDay)};
    m_fromTime = {fromMask & 0xFF, quint8(fromHour), quint8(fromMinute)};
    m_toTime = {toMask & 0xFF, quint8(toHour), quint8(toMinute)};
    m_weekdays = quint8(weekdays);
}

bool TimeRule::matches(const QDateTime &t) const
{
    // An invalid time matches no rule, not even one without limits.
    if (!t.isValid())
        return false;
    const QDate date = t.date();
    const QTime time = t.time();
    if (!dateHolds(date, m_fromDate, +1) || !dateHolds(date, m_toDate, -1))
        return false;
    const bool afterStart = timeHolds(time, m_fromTime, +1);
    const bool beforeEnd = timeHolds(time, m_toTime, -1);
    // Across midnight one side is enough: for 22:00 to 06:00, 23:00 passes the start and 05:00 the
    // end, while 12:00 passes neither. Otherwise both must hold.
    if (crossesMidnight(m_fromTime, m_toTime) ? !(afterStart || beforeEnd) : !(afterStart && beforeEnd))
        return false;
    if (m_weekdays & EveryDay)
        return true;
    // Qt counts Monday as 1, so Saturday, day 6, tests bit 5 (0x20). With no weekday bit set the
    // rule never matches, which includes a default-constructed one.
    return (m_weekdays >> (date.dayOfWeek() - 1)) & 0x1;
}

bool matchesAnyTimeRule(const QList<TimeRule> &rules, const QDateTime &t)
{
    for (const TimeRule &rule : rules) {
        if (rule.matches(t))
            return true;
    }
    return false;
}
