#pragma once

#include "core/cashierrecord.h"
#include "core/durationcounter.h"

class QDataStream;

// A cashier of the shift with the counter of their working time.
class CashierSession
{
public:
    CashierSession() = default;
    CashierSession(const CashierSession &other) = default;
    CashierSession &operator=(const CashierSession &other) = default;
    ~CashierSession();

    // Record copied with its name simplified, counter copied.
    void assign(const CashierSession &other);
    // Record copied with its name simplified, counter zeroed.
    void assignCashier(const CashierRecord &record);
    // Record copied as it is, counter zeroed.
    void setCashier(const CashierRecord &record);

    void startTime() { m_counter.start(); }
    void stopTime() { m_counter.stop(); }
    void updateTime() { m_counter.update(); }
    void restartTime() { m_counter.restart(); }

    const CashierRecord &cashier() const { return m_cashier; }
    const DurationCounter &counter() const { return m_counter; }

private:
    friend QDataStream &operator>>(QDataStream &in, CashierSession &session);

    CashierRecord m_cashier;
    DurationCounter m_counter;
};

// The cashier record, then the counter.
QDataStream &operator<<(QDataStream &out, const CashierSession &session);
QDataStream &operator>>(QDataStream &in, CashierSession &session);
