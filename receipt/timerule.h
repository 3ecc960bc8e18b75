#pragma once

#include <QDateTime>
#include <QList>

// A validity window: a date range, a time-of-day window and weekdays. Mask
// bits say which components are compared; a clear bit skips its component.
class TimeRule
{
public:
    enum MaskBit { Year = 0x01, Month = 0x02, Day = 0x04, Hour = 0x08, Minute = 0x10 };
    enum WeekdayBit { EveryDay = 0x80 }; // bit n-1 is day n of the ISO week

    TimeRule() = default;
    // The from mask serves the from date and the from time, the to mask the
    // to date and the to time.
    TimeRule(quint32 fromMask, quint32 fromYear, quint32 fromMonth, quint32 fromDay, quint32 fromHour,
             quint32 fromMinute, quint32 toMask, quint32 toYear, quint32 toMonth, quint32 toDay, quint32 toHour,
             quint32 toMinute, quint32 weekdays);

    // Date, time window and weekday all hold for t (seconds are ignored). A
    // window whose start is later than its end runs across midnight: it
    // holds from the start to midnight and from midnight to the end, with
    // the date and weekday tests on t's own date.
    bool matches(const QDateTime &t) const;

    struct DatePart
    {
        quint32 mask = 0;
        quint16 year = 0;
        quint8 month = 0;
        quint8 day = 0;
    };
    struct TimePart
    {
        quint32 mask = 0;
        quint8 hour = 0;
        quint8 minute = 0;
    };

    const DatePart &fromDate() const { return m_fromDate; }
    const DatePart &toDate() const { return m_toDate; }
    const TimePart &fromTime() const { return m_fromTime; }
    const TimePart &toTime() const { return m_toTime; }
    quint8 weekdays() const { return m_weekdays; }

private:
    DatePart m_fromDate;
    DatePart m_toDate;
    TimePart m_fromTime;
    TimePart m_toTime;
    quint8 m_weekdays = 0;
};

// At least one rule matches; false for an empty list.
bool matchesAnyTimeRule(const QList<TimeRule> &rules, const QDateTime &t);
