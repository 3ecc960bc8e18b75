// One printer operation's finish: connected once however often it is
// started, never run when abandoned, run once when it joins a list that
// already runs.

#include "engine/printerrun.h"

#include "fiscal/fiscalprinter.h"
#include "support/testescpos.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

constexpr int kListEndMs = 10000;

// A front on the ESC/POS test model, printing into a file.
class PrinterRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(openTestEscposPrinter(printer, dir.file(QStringLiteral("printer.prn")), dir.path()));
    }
    // Queues one task and waits for the end of the list started with it (not
    // on the signal: abandoning an operation drops every receiver of it).
    bool listEnds(const std::function<bool()> &start)
    {
        if (!printer.openDrawer(0) || !start())
            return false;
        return testsupport::waitFor([this] { return !printer.isRunning(); }, kListEndMs);
    }

    testsupport::ScratchDir dir;
    FiscalPrinter printer;
    QList<int> finishes;
    PrinterRun run{printer, [this](int errors) { finishes << errors; }};
};

} // namespace

TEST_F(PrinterRunTest, AnOperationStartedTwiceFinishesOnce)
{
    ASSERT_TRUE(listEnds([this] {
        const bool first = run.start(PrinterRun::Now);
        // The list runs: the second start is refused and keeps the first's finish.
        EXPECT_FALSE(run.start(PrinterRun::Now));
        EXPECT_TRUE(run.isWaiting());
        return first;
    }));
    EXPECT_EQ(finishes, QList<int>({0}));
    EXPECT_FALSE(run.isWaiting());
    // The next list is none of its business.
    ASSERT_TRUE(listEnds([this] { return printer.startTasks(); }));
    EXPECT_EQ(finishes, QList<int>({0}));
}

TEST_F(PrinterRunTest, AFailedStartLeavesNothingConnected)
{
    EXPECT_FALSE(run.start(PrinterRun::Now));
    EXPECT_FALSE(run.isWaiting());
    ASSERT_TRUE(listEnds([this] { return printer.startTasks(); }));
    EXPECT_TRUE(finishes.isEmpty());
}

TEST_F(PrinterRunTest, AnAbandonedOperationNeverFinishes)
{
    PrinterRun other{printer, [this](int errors) { finishes << 100 + errors; }};
    ASSERT_TRUE(listEnds([&] {
        const bool started = run.start(PrinterRun::Now);
        other.join();
        PrinterRun::abandonAll(printer);
        return started;
    }));
    EXPECT_TRUE(finishes.isEmpty());
    EXPECT_FALSE(run.isWaiting());
    EXPECT_FALSE(other.isWaiting());
    // Started again, it finishes as any operation.
    ASSERT_TRUE(listEnds([this] { return run.start(PrinterRun::Now); }));
    EXPECT_EQ(finishes, QList<int>({0}));
}

TEST_F(PrinterRunTest, AnOperationJoiningARunningListFinishesWithItOnce)
{
    ASSERT_TRUE(listEnds([this] {
        const bool started = printer.startTasks();
        run.join();
        run.join();
        return started;
    }));
    EXPECT_EQ(finishes, QList<int>({0}));
    ASSERT_TRUE(listEnds([this] { return printer.startTasks(); }));
    EXPECT_EQ(finishes, QList<int>({0}));
}

TEST_F(PrinterRunTest, ADroppedOperationDoesNotFinish)
{
    ASSERT_TRUE(listEnds([this] {
        const bool started = run.start(PrinterRun::Now);
        run.drop();
        return started;
    }));
    EXPECT_TRUE(finishes.isEmpty());
}
