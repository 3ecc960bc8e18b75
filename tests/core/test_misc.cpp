#include "core/misc.h"
#include "platform/systemclock.h"

#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using testsupport::ScratchDir;
using testsupport::writeAll;

namespace {

TEST(Misc, JoinJustifiedEndsTheRightTextAtTheWidth)
{
    const struct
    {
        const char *left, *right;
        int width;
        const char *result;
    } cases[] = {{"Milk", "123.45", 20, "Milk          123.45"},
                 {"Long product name.", "123.45", 20, "Long product n123.45"},
                 {"Exactly fourteen", "123.45", 20, "Exactly fourte123.45"},
                 {"", "", 3, "   "},
                 {"Left", "far too long right text", 10, "Leftfar too long right text"},
                 {"Left", "1234567890", 10, "1234567890"}};
    for (const auto &c : cases)
        EXPECT_EQ(misc::joinJustified(QString::fromUtf8(c.left), QString::fromUtf8(c.right), c.width),
                  QString::fromUtf8(c.result))
            << c.left << " | " << c.right;
    EXPECT_EQ(misc::joinJustified(QStringLiteral("Milk"), QStringLiteral("123.45"), 20).size(), 20);
}

TEST(Misc, JustifyCentresOrCuts)
{
    const struct
    {
        const char *text;
        int width;
        const char *result;
    } cases[] = {{"abcd", 10, "   abcd"},          {"abcde", 10, "  abcde"}, {"abcdefghijkl", 10, "abcdefghij"},
                 {"abcdefghij", 10, "abcdefghij"}, {"", 4, "  "},         {"x", 0, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(misc::justify(QString::fromUtf8(c.text), c.width), QString::fromUtf8(c.result)) << c.text;
}

TEST(Misc, MakePath)
{
    ScratchDir dir;
    const QString nested = dir.file(QStringLiteral("a/b/c"));
    EXPECT_TRUE(misc::makePath(nested));
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_TRUE(misc::makePath(nested)) << "an existing folder is fine";

    const QString file = dir.file(QStringLiteral("plain"));
    ASSERT_TRUE(writeAll(file, "x"));
    EXPECT_FALSE(misc::makePath(file));
    EXPECT_FALSE(misc::makePath(file + QStringLiteral("/below")));
    EXPECT_TRUE(QFileInfo(file).isFile());
}

TEST(Misc, RotateFileMovesTheOldFileAsideOnce)
{
    ScratchDir dir;
    const QString path = dir.file(QStringLiteral("vendra.log"));
    EXPECT_EQ(misc::rotateFile(dir.path(), QStringLiteral("vendra"), QStringLiteral("log")), path);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "nothing to move";

    ASSERT_TRUE(writeAll(path, "old run\n"));
    EXPECT_EQ(misc::rotateFile(dir.path(), QStringLiteral("vendra"), QStringLiteral("log")), path);
    EXPECT_FALSE(QFile::exists(path));
    const QStringList moved = QDir(dir.path()).entryList({QStringLiteral("vendra_*.log")}, QDir::Files);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_TRUE(QRegExp(QStringLiteral("vendra_\\d{6}_\\d{6}\\.log")).exactMatch(moved.first())) << moved.first().toStdString();
    EXPECT_EQ(testsupport::readAll(dir.file(moved.first())), QByteArray("old run\n"));

    // A file already under the new name gives way (blockers for this second and the next).
    ASSERT_TRUE(QFile::remove(dir.file(moved.first())));
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 2; ++s)
        ASSERT_TRUE(writeAll(dir.file(QStringLiteral("vendra_%1.log").arg(now.addSecs(s).toString(QStringLiteral("yyMMdd_hhmmss")))),
                             "blocker\n"));
    ASSERT_TRUE(writeAll(path, "newer run\n"));
    misc::rotateFile(dir.path(), QStringLiteral("vendra"), QStringLiteral("log"));
    EXPECT_FALSE(QFile::exists(path));
    const QStringList after = QDir(dir.path()).entryList({QStringLiteral("vendra_*.log")}, QDir::Files);
    ASSERT_EQ(after.size(), 2);
    QList<QByteArray> contents{testsupport::readAll(dir.file(after.at(0))), testsupport::readAll(dir.file(after.at(1)))};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (QList<QByteArray>{"blocker\n", "newer run\n"}));
}

TEST(Misc, FileExists)
{
    ScratchDir dir;
    EXPECT_FALSE(misc::fileExists(QString()));
    EXPECT_TRUE(misc::fileExists(dir.path()));
    EXPECT_FALSE(misc::fileExists(dir.file(QStringLiteral("none"))));
}

TEST(Misc, FileHashCoversEveryByte)
{
    ScratchDir dir;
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
    EXPECT_EQ(misc::getFileHash(dir.file(QStringLiteral("abc"))), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));

    const QString empty = dir.file(QStringLiteral("empty"));
    ASSERT_TRUE(writeAll(empty, QByteArray()));
    EXPECT_EQ(misc::getFileHash(empty), QString());
}

TEST(Misc, FileHashOfUnopenableFileGoesToStandardOutput)
{
    ScratchDir dir;
    const QString missing = dir.file(QStringLiteral("missing"));
    ::testing::internal::CaptureStdout();
    const QString hash = misc::getFileHash(missing);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(hash, QString());
    EXPECT_THAT(out, ::testing::StartsWith(QStringLiteral("misc::getFileHash; Can't open file '%1': (").arg(missing).toStdString()));
}

TEST(Misc, RoundToIntHalvesAwayFromZero)
{
    const struct
    {
        double x;
        int n;
    } cases[] = {{2.5, 3},  {2.49, 2},  {0.5, 1},   {0.49, 0}, {0.0, 0},     {-0.49, 0}, {-0.5, -1},
                 {-2.5, -3}, {-2.4, -2}, {-2.6, -3}, {7.0, 7},  {-7.0, -7}, {1e6 + 0.5, 1000001},
                 // out of range: clamped, never undefined
                 {1e20, std::numeric_limits<int>::max()}, {-1e20, std::numeric_limits<int>::min()},
                 {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto &c : cases)
        EXPECT_EQ(misc::roundToInt(c.x), c.n) << c.x;
}

TEST(Misc, UuidStrings)
{
    const QString plain = misc::createUuidString(QRegExp(QStringLiteral("[{}]")), false);
    EXPECT_TRUE(QRegExp(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")).exactMatch(plain))
        << plain.toStdString();
    const QString compact = misc::createUuidString(QRegExp(QStringLiteral("[{}-]")), true);
    EXPECT_TRUE(QRegExp(QStringLiteral("[0-9A-F]{32}")).exactMatch(compact)) << compact.toStdString();
    EXPECT_NE(misc::createUuidString(QRegExp(QStringLiteral("[{}-]")), true), compact);
}

TEST(Misc, NormalizeLoginCode)
{
    const struct
    {
        const char *code, *result;
    } cases[] = {{"g123456", "g123456 "}, {"G123456", "G123456 "}, {"G12345", "G12345"},
                 {"G1234567", "G1234567"}, {"A123456", "A123456"}, {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(misc::normalizeLoginCode(QString::fromUtf8(c.code)), QString::fromUtf8(c.result)) << c.code;
}

TEST(Misc, FullYearIn2026)
{
    const struct
    {
        int in, out;
    } cases[] = {{5, 2005},    {75, 2075},   {76, 1976},   {99, 1999},   {0, 2000}, {100, 2000},
                 {2024, 2024}, {1927, 1927}, {2125, 2125}, {1899, 1999}, {1926, 2026},
                 {2126, 2026}, {-1, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(misc::fullYear(c.in, 2026), c.out) << c.in;
    EXPECT_EQ(misc::fullYear(5), 2005) << "current year, any year of this century's first half";
}

TEST(Misc, Calendar)
{
    EXPECT_TRUE(misc::isLeapYear(2000));
    EXPECT_TRUE(misc::isLeapYear(2024));
    EXPECT_FALSE(misc::isLeapYear(1900));
    EXPECT_FALSE(misc::isLeapYear(2026));

    const struct
    {
        int month, year, days;
    } cases[] = {{1, 2026, 31}, {2, 1900, 28}, {2, 2000, 29}, {2, 2024, 29}, {2, 2026, 28}, {4, 2026, 30},
                 {6, 2026, 30}, {9, 2026, 30}, {11, 2026, 30}, {12, 2026, 31}, {0, 2026, 31}, {13, 2026, 31}};
    for (const auto &c : cases)
        EXPECT_EQ(misc::daysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;

    EXPECT_EQ(misc::firstDayOfYear(2026), QDate(2026, 1, 1));
    EXPECT_EQ(misc::lastDayOfYear(2026), QDate(2026, 12, 31));
}

class FakeClock : public platform::SystemClock
{
public:
    bool setLocalTime(const platform::LocalTime &time) override
    {
        calls.push_back(time);
        return accept;
    }
    std::vector<platform::LocalTime> calls;
    bool accept = true;
};

TEST(Misc, SetSystemTimeHandsTheLocalFieldsToTheClock)
{
    FakeClock clock;
    platform::setSystemClock(&clock);
    const QDateTime when(QDate(2026, 3, 8), QTime(9, 5, 7, 123), Qt::LocalTime);
    EXPECT_TRUE(misc::setSystemTime(when));
    clock.accept = false;
    EXPECT_FALSE(misc::setSystemTime(when.toUTC())) << "the clock's refusal is the result";
    platform::setSystemClock(nullptr);

    ASSERT_EQ(clock.calls.size(), 2u);
    for (const platform::LocalTime &t : clock.calls) {
        EXPECT_EQ(t.year, 2026);
        EXPECT_EQ(t.month, 3);
        EXPECT_EQ(t.day, 8);
        EXPECT_EQ(t.hour, 9);
        EXPECT_EQ(t.minute, 5);
        EXPECT_EQ(t.second, 7);
        EXPECT_EQ(t.millisecond, 123);
    }
}

} // namespace
