/*
 * Checks the small file helpers against real files: making nested folders, moving an old log aside
 * under a time-stamped name, testing for existence and hashing contents. Each test works in its
 * own scratch folder, so directory listings can be compared as a whole. The rotation tests depend
 * on the wall clock and allow for a second ticking over, and the rights test reads the mode
 * straight from the system.
 */
#include "core/filehelpers.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

using testsupport::ScratchDir;
using testsupport::writeAll;

namespace {

TEST(FileHelpers, MakePath)
{
    ScratchDir dir;
    // None of the three levels exists yet, so all have to be made in one call.
    const QString nested = dir.file(QStringLiteral("a/b/c"));
    EXPECT_TRUE(misc::makePath(nested));
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_TRUE(misc::makePath(nested)) << "an existing folder is fine";

    const QString file = dir.file(QStringLiteral("plain"));
    ASSERT_TRUE(writeAll(file, "x"));
    EXPECT_FALSE(misc::makePath(file));
    // Here a plain file stands where a parent folder is needed; it must be left as it was.
    EXPECT_FALSE(misc::makePath(file + QStringLiteral("/below")));
    EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST(FileHelpers, RotateFileMovesTheOldFileAsideOnce)
{
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("vendra.log"));
    // The returned path is the one to write the new log to, and it is the same whether or not an
    // old file had to be moved.
    EXPECT_EQ(misc::rotateFile(dir.path(), QStringLiteral("vendra"), QStringLiteral("log")), path);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "nothing to move";

    ASSERT_TRUE(writeAll(path, "old run\n"));
    EXPECT_EQ(misc::rotateFile(dir.path(), QStringLiteral("vendra"), QStringLiteral("log")), path);
    EXPECT_FALSE(QFile::exists(path));
    const QStringList moved = QDir(dir.path()).entryList({QStringLiteral("vendra_*.log")}, QDir::Files);
    ASSERT_EQ(moved.size(), 1);
    // The new name carries date and time to the second, as in vendra_260101_093005.log.
    EXPECT_TRUE(QRegExp(QStringLiteral("vendra_\\d{6}_\\d{6}\\.log")).exactMatch(moved.first())) << moved.first().toStdString();
    EXPECT_EQ(testsupport::readAll(dir.file(moved.first())), QByteArray("old run\n"));

    // A file already under the new name gives way (blockers for this second and the next).
    ASSERT_TRUE(QFile::remove(dir.file(moved.first())));
    const QDateTime now = QDateTime::currentDateTime();
    // The rotation picks its own time a moment after now was read. If now is 09:30:05, it may use
    // 093005 or 093006, so both names are taken beforehand.
    for (int s = 0; s < 2; ++s)
        ASSERT_TRUE(writeAll(dir.file(QStringLiteral("vendra_%1.log").arg(now.addSecs(s).toString(QStringLiteral("yyMMdd_hhmmss")))),
                             "blocker\n"));
    ASSERT_TRUE(writeAll(path, "newer run\n"));
    misc::rotateFile(dir.path(), QStringLiteral("vendra"), QStringLiteral("log"));
    EXPECT_FALSE(QFile::exists(path));
    const QStringList after = QDir(dir.path()).entryList({QStringLiteral("vendra_*.log")}, QDir::Files);
    // One blocker is replaced by the moved log and the other stays, which again makes two files.
    ASSERT_EQ(after.size(), 2);
    QList<QByteArray> contents{testsupport::readAll(dir.file(after.at(0))), testsupport::readAll(dir.file(after.at(1)))};
    // Which blocker gave way depends on the second that was hit, so the order by name is not
    // fixed.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (QList<QByteArray>{"blocker\n", "newer run\n"}));
}

TEST(FileHelpers, RotatedCopyIsReadableByItsOwnerOnly)
{
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("SENT.log"));
    ASSERT_TRUE(writeAll(path, "frames\n"));
    // The log starts out readable by group and others, so that the tightening can be seen on the
    // moved file.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
    misc::rotateFile(dir.path(), QStringLiteral("SENT"), QStringLiteral("log"));
    const QStringList moved = QDir(dir.path()).entryList({QStringLiteral("SENT_*.log")}, QDir::Files);
    ASSERT_EQ(moved.size(), 1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.file(moved.first())).constData(), &st), 0);
    // The mask keeps the nine permission bits and drops the file type that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FileHelpers, FileExists)
{
    ScratchDir dir;
    EXPECT_FALSE(misc::fileExists(QString()));
    // A folder counts as existing too, not just a plain file.
    EXPECT_TRUE(misc::fileExists(dir.path()));
    EXPECT_FALSE(misc::fileExists(dir.file(QStringLiteral("none"))));
}

TEST(FileHelpers, FileHashCoversEveryByte)
{
    ScratchDir dir;
    // The contents hold zero bytes, which must not end the hashing early, and the lengths fall
    // both on and off a 1024-byte step: 2500 is two such steps and 452 bytes. The explicit lengths
    // are needed because QByteArray would otherwise stop at the first zero byte.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {{"abc", QByteArray("abc")},
                 {"zeros", QByteArray("MZ\0\0\0\x01\0tail", 10)},
                 {"block", QByteArray(1024, 'x')},
                 {"blocks", QByteArray(2500, '\0')}};
    for (const auto &c : cases) {
        const QString path = dir.file(QLatin1String(c.name));
        ASSERT_TRUE(writeAll(path, c.bytes));
        EXPECT_EQ(misc::getFileHash(path),
                  QString::fromLatin1(QCryptographicHash::hash(c.bytes, QCryptographicHash::Md5).toHex()))
            << c.name;
    }
    // A fixed digest as well, so that the check does not rest on Qt's own hash alone.
    EXPECT_EQ(misc::getFileHash(dir.file(QStringLiteral("abc"))), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));

    const QString empty = dir.file(QStringLiteral("empty"));
    ASSERT_TRUE(writeAll(empty, QByteArray()));
    // An empty file gives an empty string, not the MD5 of no bytes, so callers cannot tell it from
    // a file that failed to open by the result.
    EXPECT_EQ(misc::getFileHash(empty), QString());
}

TEST(FileHelpers, FileHashOfUnopenableFileGoesToStandardOutput)
{
    ScratchDir dir;
    const QString missing = dir.file(QStringLiteral("missing"));
    ::testing::internal::CaptureStdout();
    const QString hash = misc::getFileHash(missing);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(hash, QString());
    // The text after the bracket is the system's reason and may differ, so just the beginning is
    // compared.
    EXPECT_THAT(out, ::testing::StartsWith(QStringLiteral("misc::getFileHash; Can't open file '%1': (").arg(missing).toStdString()));
}

} // namespace
