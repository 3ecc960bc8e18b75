#pragma once

#include "core/cashierrecord.h"
#include "receipt/shifttotals.h"

#include <QDateTime>

#include <functional>

// The local time the shift model reads; tests put a fixed clock in its
// place. An empty function restores the system clock.
void setShiftClock(std::function<QDateTime()> clock);
QDateTime shiftNow();

// Process-wide shift limits, set in the settings pass.
void setShiftDurationHours(int hours);
// A negative value leaves the margin unchanged.
void setShiftExceedWarnMinutes(int minutes);
qint64 shiftDurationSeconds();
qint64 shiftExceedWarnSeconds();

// One fiscal shift inside the day: waiting, opened (still empty), open
// (with receipts) or closed by a Z report.
class ShiftRecord
{
public:
    bool hasReceipts() const { return totals.receiptCount != 0; }
    bool isOpen() const { return hasReceipts() && opened && !closed; }
    bool isClosed() const { return hasReceipts() && opened && closed; }

    // Refused once the record holds receipts and has been opened.
    bool open(const QDateTime &time, const CashCurrency &openingAmount);
    bool openNow(const CashCurrency &openingAmount) { return open(shiftNow(), openingAmount); }
    bool close(const CashCurrency &closingAmount);
    // Open for at least the shift duration less the warning margin.
    bool durationWarning() const;
    // Refused once the record is closed or holds a sale.
    bool setCashier(const CashierRecord &record);

    bool opened = false;
    bool closed = false;
    qint32 number = 0;
    QDateTime openTime;
    QDateTime closeTime;
    ShiftTotals totals;
    CashierRecord cashier;
};

QDataStream &operator<<(QDataStream &out, const ShiftRecord &record);
QDataStream &operator>>(QDataStream &in, ShiftRecord &record);
