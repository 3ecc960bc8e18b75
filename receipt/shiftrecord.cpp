/*
 * Holds the states of one fiscal shift and the process-wide clock and limits they are measured by.
 * A record counts as open or closed only once it has receipts, so open and close set flags that
 * take effect together with the totals. Times come from shiftNow, so a replaced clock governs
 * closing and the duration warning alike.
 */
#include "receipt/shiftrecord.h"

#include <QDataStream>

namespace {

struct ShiftClockState
{
    std::function<QDateTime()> clock;
    qint64 durationSeconds = 86400;
    qint64 warnSeconds = 600;
};

ShiftClockState &state()
{
    // Built on first use, so it is ready even when called during static initialisation.
    static ShiftClockState s;
    return s;
}

} // namespace

void setShiftClock(std::function<QDateTime()> clock)
{
    state().clock = std::move(clock);
}

QDateTime shiftNow()
{
    return state().clock ? state().clock() : QDateTime::currentDateTime();
}

void setShiftDurationHours(int hours)
{
    state().durationSeconds = qint64(hours) * 3600;
}

void setShiftExceedWarnMinutes(int minutes)
{
    if (minutes >= 0)
        state().warnSeconds = qint64(minutes) * 60;
}

qint64 shiftDurationSeconds()
{
    return state().durationSeconds;
}

qint64 shiftExceedWarnSeconds()
{
    return state().warnSeconds;
}

bool ShiftRecord::open(const QDateTime &time, const CashCurrency &openingAmount)
{
    // An opened record without receipts may be opened again, which moves its time and opening
    // amount.
    if (hasReceipts() && opened)
        return false;
    openTime = time;
    opened = true;
    totals.openingAmount = openingAmount;
    return true;
}

bool ShiftRecord::close(const CashCurrency &closingAmount)
{
    totals.closingAmount = closingAmount;
    closeTime = shiftNow();
    closed = true;
    return true;
}

bool ShiftRecord::durationWarning() const
{
    if (!isOpen())
        return false;
    // With the defaults the warning starts at 86400 - 600 = 85800 seconds, or 23 hours 50 minutes
    // after opening.
    return openTime.secsTo(shiftNow()) >= shiftDurationSeconds() - shiftExceedWarnSeconds();
}

bool ShiftRecord::setCashier(const CashierRecord &record)
{
    if (isClosed() || totals.saleCount != 0)
        return false;
    cashier = record;
    return true;
}

QDataStream &operator<<(QDataStream &out, const ShiftRecord &r)
{
    // operator>> must keep this order, and the smallest record size in shift.cpp depends on it.
    return out << r.opened << r.closed << r.number << r.openTime << r.closeTime << r.totals << r.cashier;
}

QDataStream &operator>>(QDataStream &in, ShiftRecord &r)
{
    return in >> r.opened >> r.closed >> r.number >> r.openTime >> r.closeTime >> r.totals >> r.cashier;
}
