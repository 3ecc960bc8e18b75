#pragma once

#include <QtGlobal>

class QDataStream;

// Working time in whole seconds, accumulated over start/stop spans.
// A plain value of three 32-bit words, stored as such in the shift state.
class DurationCounter
{
public:
    static constexpr quint32 RUNNING = 0x1;

    DurationCounter() = default;
    DurationCounter(qint32 total, quint32 startTime, quint32 flags)
        : m_total(total), m_start(startTime), m_flags(flags) {}

    void start();
    void stop();
    void update();
    void reset();
    void restart();
    void stopNow();

    qint32 total() const { return m_total; }
    quint32 startTime() const { return m_start; }
    quint32 flags() const { return m_flags; }
    bool isRunning() const { return (m_flags & RUNNING) != 0; }

    bool operator==(const DurationCounter &other) const
    {
        return m_total == other.m_total && m_start == other.m_start && m_flags == other.m_flags;
    }
    bool operator!=(const DurationCounter &other) const { return !(*this == other); }

private:
    void addRunningSpan(quint32 now);

    qint32 m_total = 0;
    quint32 m_start = 0; // time_t of the last start
    quint32 m_flags = 0;
};

// total (signed 32-bit), start (32-bit), flags (32-bit).
QDataStream &operator<<(QDataStream &out, const DurationCounter &counter);
QDataStream &operator>>(QDataStream &in, DurationCounter &counter);
