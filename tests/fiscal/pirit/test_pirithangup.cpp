/*
 * Checks how a command list ends when the other side of the line disappears or was never there.
 * One test runs the simulator as a separate program, kills it in the middle of a list and starts a
 * new one on the same link path; the other points the exchange at a path that does not exist.
 * Signal spies count the ends, since each list has to end once, either through setErrMessage or
 * through queueFinished.
 */
#include "testpiritexchange.h"

#include "fiscal/fiscalcommandlist.h"
#include "fiscal/pirit/fp_piritcmd.h"
#include "fiscal/pirit/piritprotocol.h"
#include "support/simulatorprogram.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <sys/resource.h>

namespace {

const QByteArray kPassword = "QXEZ";

// User and system time of the whole process, so it counts work in the exchange and in the event
// loop alike.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

TEST(PiritHangUp, AKilledSimulatorEndsTheListOnceAndTheNextListRunsOnANewOne)
{
    testsupport::ScratchDir dir;
    const QString link = dir.path() + QStringLiteral("/pirit");
    SimulatorProgram program(QStringLiteral(VENDRA_TEST_BINARY_DIR "/tools/piritsim/piritsim"), link);
    ASSERT_TRUE(program.start(100));
    TestPiritExchange exchange(false, dir.path());
    FP_PiritExchange::Timings t;
    t.queueTickMs = 20;
    t.silenceMs = 60000; // only the hang-up may end the list
    exchange.setTimings(t);
    ASSERT_TRUE(exchange.init(link, 115200));

    FiscalCommandList list;
    // Long enough that the list is still running when the program is killed 350 ms later.
    for (int i = 0; i < 50; ++i)
        list.appendCommand(new FP_PiritCmd<EmptyFunctor>(piritStatusRequest(kPassword)));
    QSignalSpy finished(&exchange, &AbstractFiscal::queueFinished);
    QSignalSpy errors(&exchange, QOverload<const QString &, int>::of(&AbstractFiscal::setErrMessage));
    ASSERT_TRUE(exchange.startQueue(list));
    // A condition that is never true makes waitFor run its full time.
    testsupport::waitFor([] { return false; }, 350);
    program.kill();
    ASSERT_TRUE(testsupport::waitFor([&] { return errors.count() > 0; }, 5000));
    EXPECT_EQ(errors.at(0).at(0).toString(), QString::fromUtf8("Таймаут при выполнении операции"));
    EXPECT_FALSE(exchange.isPortOpen());

    // An exchange that kept spinning on the dead port would use up close to a full second of
    // processor time during this wait; the limit is 0.3.
    const double before = cpuSeconds();
    testsupport::waitFor([] { return false; }, 1000);
    EXPECT_LT(cpuSeconds() - before, 0.3);
    EXPECT_EQ(errors.count(), 1);
    EXPECT_EQ(finished.count(), 0);

    ASSERT_TRUE(program.start(0));
    FiscalCommandList next;
    next.appendCommand(new FP_PiritCmd<EmptyFunctor>(piritStatusRequest(kPassword)));
    // No second init: startQueue has to open the port again by itself.
    ASSERT_TRUE(exchange.startQueue(next));
    ASSERT_TRUE(testsupport::waitFor([&] { return finished.count() > 0; }, 5000));
    EXPECT_EQ(finished.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(exchange.isPortOpen());
}

TEST(PiritHangUp, APortThatDoesNotOpenEndsTheList)
{
    testsupport::ScratchDir dir;
    TestPiritExchange exchange(false, dir.path());
    EXPECT_FALSE(exchange.init(dir.path() + QStringLiteral("/missing"), 115200));
    FiscalCommandList list;
    list.appendCommand(new FP_PiritCmd<EmptyFunctor>(piritStatusRequest(kPassword)));
    QSignalSpy finished(&exchange, &AbstractFiscal::queueFinished);
    // The list is accepted although init failed; the failure is reported through queueFinished
    // with its own code.
    ASSERT_TRUE(exchange.startQueue(list));
    ASSERT_TRUE(testsupport::waitFor([&] { return finished.count() > 0; }, 2000));
    // Extra time in which a second end would show up.
    testsupport::waitFor([] { return false; }, 100);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QEC_DEVICE_NOT_OPEN));
    EXPECT_TRUE(finished.at(0).at(1).toString().startsWith(QString::fromUtf8("Невозможно открыть устройство для записи: ")));
}
