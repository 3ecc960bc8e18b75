#include "core/singleinstance.h"
#include "support/privateipc.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include <QSharedMemory>
#include <QThread>

#include <memory>
#include <thread>

namespace {

// Taken before any test runs; the programs a test starts inherit it.
[[maybe_unused]] const bool kPrivateIpc = testsupport::usePrivateIpc();

// Keys of our own, so the test never meets a real desk on this machine.
QString uniqueKey(const char *what)
{
    return QStringLiteral("VendraTest_%1_%2").arg(QLatin1String(what), QUuid::createUuid().toString(QUuid::Id128));
}

// A test's keys. The guard leaves its lock file behind on purpose (removing
// it could let two holders lock two different files), so the test removes
// the one its keys made.
struct TestKeys
{
    TestKeys() = default;
    TestKeys(const TestKeys &) = delete;
    TestKeys &operator=(const TestKeys &) = delete;
    ~TestKeys() { QFile::remove(lockPath()); }
    QString lockPath() const { return QDir(QDir::tempPath()).absoluteFilePath(mem + QStringLiteral(".lock")); }

    const QString sem = uniqueKey("sem");
    const QString mem = uniqueKey("mem");
};

TEST(SingleInstance, SecondStartIsRefusedWhileTheFirstRuns)
{
    const TestKeys keys;
    const QString &sem = keys.sem, &mem = keys.mem;
    auto first = std::make_unique<SingleInstance>(sem, mem);
    ASSERT_TRUE(first->start());
    EXPECT_FALSE(first->clearedStaleMarker());

    {
        SingleInstance second(sem, mem);
        EXPECT_FALSE(second.start());
        second.release();
    }
    {
        SingleInstance third(sem, mem);
        EXPECT_FALSE(third.start()) << "a refused start leaves the first one's marker alone";
    }

    first.reset();
    SingleInstance next(sem, mem);
    EXPECT_TRUE(next.start()) << "the marker goes with its instance";
    EXPECT_FALSE(next.clearedStaleMarker());
}

TEST(SingleInstance, LiveOwnerWithoutSegmentStillCounts)
{
    const TestKeys keys;
    const QString &sem = keys.sem, &mem = keys.mem;
    // An instance whose segment was removed behind its back still holds its lock.
    platform::InstanceLock alive;
    ASSERT_EQ(alive.tryLock(keys.lockPath()), platform::InstanceLock::Locked);
    SingleInstance second(sem, mem);
    EXPECT_FALSE(second.start());
    second.release();

    alive.unlock();
    SingleInstance third(sem, mem);
    EXPECT_TRUE(third.start());
}

// A killed instance's attachment to its marker can outlast the report of its
// death for a moment; the next start waits for it to go rather than refuse.
TEST(SingleInstance, AMarkerStillAttachedByAGoneInstanceIsClearedOnceLetGo)
{
    const TestKeys keys;
    QSharedMemory lingering(keys.mem);
    ASSERT_TRUE(lingering.create(1, QSharedMemory::ReadWrite));
    std::thread letGo([&lingering] {
        QThread::msleep(300);
        lingering.detach();
    });
    SingleInstance next(keys.sem, keys.mem);
    const bool started = next.start();
    letGo.join();
    EXPECT_TRUE(started);
    EXPECT_TRUE(next.clearedStaleMarker());
}

TEST(SingleInstance, WithoutAUsableLockFileTheSegmentAloneDecides)
{
    const TestKeys keys;
    const QString &sem = keys.sem, &mem = keys.mem;
    // A link where the lock file should be is never followed.
    ASSERT_TRUE(QFile::link(QDir::tempPath() + QStringLiteral("/nowhere"), keys.lockPath()));
    {
        SingleInstance first(sem, mem);
        ASSERT_TRUE(first.start());
        SingleInstance second(sem, mem);
        EXPECT_FALSE(second.start());
        second.release();
    }
}

} // namespace
