/*
 * Exercises replacing, syncing and setting aside files on a real scratch folder, and judges the
 * calls by what is left on disk afterwards. Replacing is checked for contents, rights and stray
 * temporaries, on success as well as after a failing writer. Setting aside is checked together
 * with the critical log line it writes, which the tests read back through the logging base
 * fixture. The rights checks rely on Unix permission bits.
 */
#include "core/durablefile.h"
#include "core/logwriter.h"
#include "storagetestsupport.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using testsupport::readAll;
using testsupport::writeAll;

namespace {

// Keeps the files under test in a subfolder of the scratch folder, so that dataEntries() lists
// just what a test and DurableFile put there.
class DurableFileTest : public storagetest::LoggedTest
{
protected:
    void SetUp() override
    {
        // This override hides the base fixture's set-up, which has to be called by hand.
        LoggedTest::SetUp();
        QDir(dir.path()).mkdir(QStringLiteral("data"));
    }

    QString data(const QString &name) const { return dir.file(QStringLiteral("data/") + name); }
    QStringList dataEntries() const
    {
        // Hidden entries are listed too, so a leftover temporary whose name begins with a dot
        // would be noticed.
        return QDir(dir.file(QStringLiteral("data"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

};

TEST_F(DurableFileTest, ReplaceFileWritesNewContentsAndLeavesNoTemporary)
{
    const QString path = data(QStringLiteral("unsent.dat"));
    // Longer than the new contents: writing over the file in place without cutting it would leave
    // a tail and fail the comparison.
    ASSERT_TRUE(writeAll(path, "old contents that are longer"));
    // The group's read right is given so that its loss can be seen below.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    QString error;
    ASSERT_TRUE(DurableFile::replaceFile(path, QByteArray("new"), &error)) << error.toStdString();
    EXPECT_EQ(readAll(path), QByteArray("new"));
    EXPECT_EQ(dataEntries(), QStringList{QStringLiteral("unsent.dat")});
    // The mask takes out Qt's User bits, which describe whoever runs the test and are reported
    // beside the Owner bits; with them the equality would not hold.
    EXPECT_EQ(QFile::permissions(path) & ~QFileDevice::Permissions(0x0f00), QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        << "the old file becomes the owner's only";

    const QString fresh = data(QStringLiteral("fresh.dat"));
    // An empty array is valid contents: it yields an existing file of size 0, not a failure.
    ASSERT_TRUE(DurableFile::replaceFile(fresh, QByteArray()));
    EXPECT_TRUE(QFileInfo(fresh).isFile());
    EXPECT_EQ(QFileInfo(fresh).size(), 0);
    EXPECT_EQ(QFile::permissions(fresh) & ~QFileDevice::Permissions(0x0f00), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A file an outside program reads keeps its rights; a new one is readable.
TEST_F(DurableFileTest, ASharedFileKeepsItsRights)
{
    const QString path = data(QStringLiteral("updater.dat"));
    ASSERT_TRUE(writeAll(path, "old"));
    const auto rights = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QFile::setPermissions(path, rights);
    // Same starting rights as in the previous test; KeepShared alone makes the group's read right
    // survive.
    ASSERT_TRUE(DurableFile::replaceFile(path, QByteArray("new"), nullptr, DurableFile::KeepShared));
    EXPECT_EQ(QFile::permissions(path) & ~QFileDevice::Permissions(0x0f00), rights);

    const QString fresh = data(QStringLiteral("fresh.dat"));
    ASSERT_TRUE(DurableFile::replaceFile(fresh, QByteArray(), nullptr, DurableFile::KeepShared));
    EXPECT_TRUE(QFile::permissions(fresh) & QFileDevice::ReadOther);
}

TEST_F(DurableFileTest, FailedWriterLeavesOldFileAndNoTemporary)
{
    const QString path = data(QStringLiteral("report.xml"));
    ASSERT_TRUE(writeAll(path, "old"));
    QString error;
    // The writer gives up after some bytes have gone out. Its false must turn into a failed call
    // with an error text, and "partial" must show up neither in the old file nor in a leftover
    // one.
    EXPECT_FALSE(DurableFile::replaceFile(
        path,
        [](QIODevice &d) {
            d.write("partial");
            return false;
        },
        &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("old"));
    EXPECT_EQ(dataEntries(), QStringList{QStringLiteral("report.xml")});
}

TEST_F(DurableFileTest, ReplaceFileInMissingFolderFails)
{
    QString error;
    // Missing parent folders are not created on the way; the call fails and says why.
    EXPECT_FALSE(DurableFile::replaceFile(data(QStringLiteral("no/such/file")), QByteArray("x"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(DurableFileTest, SyncHelpersReportMissingTargets)
{
    const QString path = data(QStringLiteral("a"));
    ASSERT_TRUE(writeAll(path, "a"));
    EXPECT_TRUE(DurableFile::syncPath(path));
    EXPECT_TRUE(DurableFile::syncFolder(dir.file(QStringLiteral("data"))));
    EXPECT_FALSE(DurableFile::syncPath(data(QStringLiteral("missing"))));
    EXPECT_FALSE(DurableFile::syncFolder(data(QStringLiteral("missing"))));
    EXPECT_FALSE(DurableFile::syncFolder(path)) << "a plain file is not a folder";

    QFile f(path);
    EXPECT_FALSE(DurableFile::syncFile(f)) << "a closed file cannot be synced";
    // Append keeps the "a" written above; WriteOnly alone would truncate the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    f.write("b");
    // The "b" may still sit in Qt's buffer, so a sync has to flush that buffer before the
    // system's.
    EXPECT_TRUE(DurableFile::syncFile(f));
    f.close();
    EXPECT_EQ(readAll(path), QByteArray("ab"));
}

TEST_F(DurableFileTest, StartWriteBackHandsQtsBufferToTheFile)
{
    const QString path = data(QStringLiteral("a"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc");
    // Shows that the bytes have not left Qt's buffer yet; without this the reading after
    // startWriteBack() would prove nothing.
    ASSERT_TRUE(readAll(path).isEmpty()) << "Qt buffers small writes";
    DurableFile::startWriteBack(f);
    EXPECT_EQ(readAll(path), QByteArray("abc"));
    // Writing goes on normally after a write-back has been started, and the later sync picks up
    // the rest.
    f.write("d");
    EXPECT_TRUE(DurableFile::syncFile(f));
    f.close();
    EXPECT_EQ(readAll(path), QByteArray("abcd"));

    // Not a file, or not open: nothing happens.
    QBuffer buffer;
    DurableFile::startWriteBack(buffer);
    // By now f is closed, while the buffer was never opened.
    DurableFile::startWriteBack(f);
    EXPECT_FALSE(buffer.isOpen());
}

TEST_F(DurableFileTest, SetAsideCopiesIntoTimeStampedFolderAndLogsCritical)
{
    const QString a = data(QStringLiteral("state_0"));
    const QString b = data(QStringLiteral("state_F0"));
    ASSERT_TRUE(writeAll(a, "damaged record"));
    ASSERT_TRUE(writeAll(b, "index"));

    // state_3 does not exist. It is skipped, and the two files that do exist are still copied.
    const QString aside = DurableFile::setAside({a, b, data(QStringLiteral("state_3"))},
                                                QStringLiteral("record 'state' is damaged"));
    ASSERT_FALSE(aside.isEmpty());
    // The new folder is made beside the files, not inside some common place.
    EXPECT_EQ(QFileInfo(aside).absolutePath(), QFileInfo(dir.file(QStringLiteral("data"))).absoluteFilePath());
    // Eight digits of date, six of time and three of milliseconds, as in
    // damaged_20260101_093005_007.
    EXPECT_TRUE(QRegExp(QStringLiteral("damaged_\\d{8}_\\d{6}_\\d{3}")).exactMatch(QFileInfo(aside).fileName()))
        << QFileInfo(aside).fileName().toStdString();
    EXPECT_EQ(readAll(aside + QStringLiteral("/state_0")), QByteArray("damaged record"));
    EXPECT_EQ(readAll(aside + QStringLiteral("/state_F0")), QByteArray("index"));
    EXPECT_FALSE(QFileInfo::exists(aside + QStringLiteral("/state_3")));
    EXPECT_EQ(readAll(a), QByteArray("damaged record")) << "copying keeps the originals";

    const QByteArray line = log();
    EXPECT_TRUE(line.contains("; CRIT; ")) << line.constData();
    EXPECT_TRUE(line.contains("record 'state' is damaged"));
    // The log holds bytes, so the path is compared in the file system's encoding.
    EXPECT_TRUE(line.contains(QFile::encodeName(aside)));

    // A second call in the same millisecond still gets its own folder.
    const QString again = DurableFile::setAside({a}, QStringLiteral("again"));
    const QString third = DurableFile::setAside({a}, QStringLiteral("again"));
    EXPECT_NE(again, aside);
    EXPECT_NE(third, again);
    EXPECT_TRUE(QFileInfo(third + QStringLiteral("/state_0")).isFile());
}

TEST_F(DurableFileTest, SetAsideMoveRemovesOriginals)
{
    const QString a = data(QStringLiteral("unsent.dat"));
    ASSERT_TRUE(writeAll(a, "bad"));
    // With MoveAside the original has to be gone afterwards, whereas the default in the test above
    // keeps it.
    const QString aside = DurableFile::setAside({a}, QStringLiteral("queue unreadable"), DurableFile::MoveAside);
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(readAll(aside + QStringLiteral("/unsent.dat")), QByteArray("bad"));
}

TEST_F(DurableFileTest, SetAsideWithoutFilesStillLogsCritical)
{
    // With nothing to save, the result is an empty path and no folder is made, yet the reason
    // still reaches the log.
    EXPECT_TRUE(DurableFile::setAside({data(QStringLiteral("missing"))}, QStringLiteral("nothing here")).isEmpty());
    EXPECT_TRUE(log().contains("; CRIT; "));
    EXPECT_TRUE(log().contains("nothing here"));
    EXPECT_EQ(dataEntries(), QStringList());
}

} // namespace
