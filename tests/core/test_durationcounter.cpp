/*
 * Drives the duration counter and the cashier session that carries one through a clock the tests
 * move by hand, so spans come out exact without waiting. The counter adds the time since its last
 * start to a total whenever it is updated, stopped or started again. The session tests then check
 * that the counter follows its cashier, through copying, a change of cashier and streaming.
 */
#include "core/cashiersession.h"
#include "core/durationcounter.h"
#include "core/utcclock.h"

#include <QBuffer>
#include <QDataStream>
#include <gtest/gtest.h>

namespace {

// UtcClock is replaced for the whole process and reads m_now through this, so adding to m_now is
// how a test lets time pass.
class DurationCounterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UtcClock::setSource([this] { return m_now; });
    }
    // The lambda must be taken out before the fixture dies, or the clock would read a destroyed
    // object.
    void TearDown() override { UtcClock::setSource({}); }

    qint64 m_now = 1767225600; // 2026-01-01 00:00:00 UTC
};

TEST_F(DurationCounterTest, AccumulatesSpansAndNeverLosesTimeOnASecondStart)
{
    DurationCounter c;
    c.start();
    m_now += 100;
    c.start(); // already running: the 100 s are kept
    EXPECT_EQ(c.total(), 100);
    EXPECT_EQ(c.startTime(), quint32(m_now));
    m_now += 20;
    c.update();
    EXPECT_EQ(c.total(), 120);
    EXPECT_TRUE(c.isRunning());
    m_now += 5;
    c.stop();
    EXPECT_EQ(c.total(), 125);
    EXPECT_FALSE(c.isRunning());
    EXPECT_EQ(c.flags(), 0u);
}

TEST_F(DurationCounterTest, StopAndUpdateOnAStoppedCounterChangeNothing)
{
    // The arguments are total, start time and flags: 40 s gathered, started at 1000, not running.
    // The 500 s that pass must not be added.
    DurationCounter c(40, 1000, 0);
    m_now += 500;
    c.stop();
    c.update();
    c.stopNow();
    EXPECT_EQ(c, DurationCounter(40, 1000, 0));
}

TEST_F(DurationCounterTest, RestartZeroesTheTotalAndKeepsTheRunningState)
{
    DurationCounter stopped(40, 1000, 0);
    stopped.restart();
    EXPECT_EQ(stopped, DurationCounter(0, 1000, 0));

    DurationCounter running(40, 1000, DurationCounter::RUNNING);
    running.restart();
    // A running counter starts over from now, while the stopped one above keeps its old start time
    // of 1000.
    EXPECT_EQ(running, DurationCounter(0, quint32(m_now), DurationCounter::RUNNING));

    running.reset();
    EXPECT_EQ(running, DurationCounter(0, 0, 0));
}

TEST_F(DurationCounterTest, StreamsAsThreeBigEndianWords)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_5);
        out << DurationCounter(-2, 0x01020304, 1);
    }
    // The total is signed: -2 goes out as fffffffe. The start time and the flags follow, high byte
    // first.
    EXPECT_EQ(bytes, QByteArray::fromHex("fffffffe" "01020304" "00000001"));

    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_5);
    DurationCounter back;
    in >> back;
    EXPECT_EQ(back, DurationCounter(-2, 0x01020304, 1));
}

TEST_F(DurationCounterTest, SessionCountsItsCashiersTimeAndResetsItOnANewCashier)
{
    CashierSession s;
    s.assignCashier(CashierRecord(QStringLiteral("  Анна   Петрова "), 7, QStringLiteral("000000000042")));
    EXPECT_EQ(s.cashier().name, QStringLiteral("Анна Петрова"));
    s.startTime();
    m_now += 30;
    s.updateTime();
    EXPECT_EQ(s.counter().total(), 30);

    // Taken while the cashier still has 30 s, this copy is what gets streamed below, after s
    // itself has been given to someone else.
    CashierSession copy;
    copy.assign(s);
    EXPECT_EQ(copy.counter(), s.counter());

    CashierRecord raw;
    raw.name = QStringLiteral(" Иван  ");
    raw.id = 8;
    s.setCashier(raw);
    EXPECT_EQ(s.cashier().name, QStringLiteral(" Иван  ")); // as it is
    // Another cashier must not inherit the 30 s, so the counter is back to its default state.
    EXPECT_EQ(s.counter(), DurationCounter());

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_5);
        out << copy;
    }
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_5);
    CashierSession back;
    in >> back;
    EXPECT_EQ(back.cashier(), copy.cashier());
    EXPECT_EQ(back.counter(), copy.counter());
}

} // namespace
