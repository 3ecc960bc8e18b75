/*
 * Checks a lock tied to a file path: one holder at a time, given back by unlock or when the holder
 * is destroyed. A path that cannot be used is reported apart from one that is busy.
 */
#include "platform/instancelock.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using platform::InstanceLock;

TEST(InstanceLock, OneHolderAtATime)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("desk.lock"));
    // Two objects in one process compete like two programs would: the lock belongs to the object.
    InstanceLock first, second;
    EXPECT_EQ(first.tryLock(path), InstanceLock::Locked);
    EXPECT_EQ(first.tryLock(path), InstanceLock::Locked) << "asking again keeps it";
    EXPECT_EQ(second.tryLock(path), InstanceLock::Busy);
    EXPECT_FALSE(second.isLocked());
    first.unlock();
    EXPECT_EQ(second.tryLock(path), InstanceLock::Locked);
}

TEST(InstanceLock, ReleasedWhenTheHolderGoes)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("desk.lock"));
    {
        InstanceLock holder;
        ASSERT_EQ(holder.tryLock(path), InstanceLock::Locked);
    }
    InstanceLock next;
    EXPECT_EQ(next.tryLock(path), InstanceLock::Locked);
}

TEST(InstanceLock, UnusablePaths)
{
    testsupport::ScratchDir dir;
    const QString link = dir.file(QStringLiteral("link.lock"));
    // The link's target does not exist, so opening through the link could create it; the check
    // below shows that it was not.
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("target")), link));
    InstanceLock lock;
    EXPECT_EQ(lock.tryLock(link), InstanceLock::Unavailable) << "links are not followed";
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("target"))));
    EXPECT_EQ(lock.tryLock(dir.file(QStringLiteral("no/such/folder/x.lock"))), InstanceLock::Unavailable);
}

} // namespace
