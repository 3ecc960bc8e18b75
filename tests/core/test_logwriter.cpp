#include "core/logwriter.h"
#include "support/testsupport.h"

#include <QDir>
#include <QTextCodec>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

class LogWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogWriter::setDirectory(dir.path());
        LogWriter::setProgramName(QStringLiteral("vendra"));
        LogWriter::setLevel(LOG_DEBG);
    }
    void TearDown() override { LogWriter::setProgramName(QString()); }

    QList<QByteArray> lines() const
    {
        QByteArray all = testsupport::readAll(dir.file(QStringLiteral("vendra.log")));
        QList<QByteArray> out = all.split('\n');
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }

    testsupport::ScratchDir dir;
};

TEST_F(LogWriterTest, LineHasTimeTagSourceAndMessage)
{
    logMessage(QStringLiteral("Cash"), LOG_WARN, QStringLiteral("hello"), QStringLiteral("Cash::logOut"));
    const auto l = lines();
    ASSERT_EQ(l.size(), 1);
    const QList<QByteArray> fields = l[0].split(';');
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0].size(), QByteArray("21/12/26 04:13:06.120").size());
    EXPECT_EQ(fields[1], " WARN");
    EXPECT_EQ(fields[2], " Cash:Cash::logOut");
    EXPECT_EQ(fields[3], " hello");
}

TEST_F(LogWriterTest, EmptyFunctionLeavesTrailingColon)
{
    logWarning(QStringLiteral("INIT"), QStringLiteral("x"), QString());
    ASSERT_EQ(lines().size(), 1);
    EXPECT_TRUE(lines()[0].contains("; INIT:; x"));
}

TEST_F(LogWriterTest, FixedLevelFrontEndsWriteTheirTags)
{
    using Front = void (*)(const QString &, const QString &, const QString &);
    struct Case { Front front; const char *tag; };
    const Case cases[] = {{logError, "ERRR"}, {logWarning, "WARN"}, {logNote, "NOTE"}, {logInfo, "INFO"}, {logDebug, "DEBG"}};
    for (const Case &c : cases)
        c.front(QStringLiteral("FP"), QStringLiteral("m"), QStringLiteral("FP::run"));
    const auto l = lines();
    ASSERT_EQ(l.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(l[i].endsWith(QByteArray("; ") + cases[i].tag + "; FP:FP::run; m")) << l[i].constData();

    // Below the threshold a NOTE line is dropped like any other.
    LogWriter::setLevel(LOG_WARN);
    logNote(QStringLiteral("FP"), QStringLiteral("dropped"), QStringLiteral("FP::run"));
    EXPECT_EQ(lines().size(), 5);
}

TEST_F(LogWriterTest, ThresholdFiltersAndClamps)
{
    struct Case { int set; int expect; };
    const Case cases[] = {{12, 7}, {-5, -1}, {3, 3}, {7, 7}, {-1, -1}};
    for (const Case &c : cases) {
        LogWriter::setLevel(c.set);
        EXPECT_EQ(LogWriter::level(), c.expect) << c.set;
    }

    LogWriter::setLevel(3);
    for (int lvl = 0; lvl <= 9; ++lvl)
        LogWriter::writeLine(lvl, QStringLiteral("t"), QString::number(lvl));
    EXPECT_EQ(lines().size(), 4); // levels 0..3

    LogWriter::setLevel(-1);
    LogWriter::writeLine(0, QStringLiteral("t"), QStringLiteral("emergency"));
    EXPECT_EQ(lines().size(), 4);

    LogWriter::setLevel(7);
    LogWriter::writeLine(9, QStringLiteral("t"), QStringLiteral("nine"));
    EXPECT_EQ(lines().size(), 4);
}

TEST_F(LogWriterTest, NothingBeforeProgramName)
{
    LogWriter::setProgramName(QString());
    EXPECT_FALSE(LogWriter::isEnabled());
    LogWriter::writeLine(0, QStringLiteral("main"), QStringLiteral("lost"));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("vendra.log"))));
}

TEST_F(LogWriterTest, CyrillicIsWindows1251)
{
    LogWriter::writeLine(LOG_INFO, QStringLiteral("main"), QStringLiteral("Касса"));
    const QByteArray expected = QTextCodec::codecForName("Windows-1251")->fromUnicode(QStringLiteral("Касса"));
    ASSERT_EQ(lines().size(), 1);
    EXPECT_TRUE(lines()[0].endsWith(expected));
}

TEST_F(LogWriterTest, LevelTags)
{
    const char *tags[] = {"EMRG", "ALRT", "CRIT", "ERRR", "WARN", "NOTE", "INFO", "DEBG"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(LogWriter::levelTag(i), QLatin1String(tags[i]));
    EXPECT_TRUE(LogWriter::levelTag(8).isEmpty());
    EXPECT_TRUE(LogWriter::levelTag(-1).isEmpty());
}

TEST_F(LogWriterTest, ConcurrentLinesNeverInterleave)
{
    const int threads = 8, perThread = 200;
    const QString payload(300, QLatin1Char('x'));
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([t, &payload] {
            for (int i = 0; i < perThread; ++i) {
                LogWriter::writeLine(LOG_INFO, QStringLiteral("T%1").arg(t), payload);
                if (i == perThread / 2)
                    LogWriter::setLevel(LOG_DEBG); // changing the threshold while others log
            }
        });
    }
    for (auto &th : pool)
        th.join();
    const auto l = lines();
    ASSERT_EQ(l.size(), threads * perThread);
    for (const QByteArray &line : l)
        EXPECT_TRUE(line.endsWith("; " + payload.toLatin1())) << line.left(60).constData();
}

TEST_F(LogWriterTest, SwitchingTheLogWhileOthersWriteKeepsLinesWhole)
{
    const QString payload(200, QLatin1Char('y'));
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&payload, &stop] {
            while (!stop.load())
                logInfo(QStringLiteral("Cat"), payload, QStringLiteral("Cat::run"));
        });
    }
    for (int i = 0; i < 300; ++i) {
        LogWriter::setLevel(i % 2 ? LOG_OFF : LOG_DEBG);
        LogWriter::setProgramName(i % 3 ? QStringLiteral("vendra") : QString());
    }
    LogWriter::setLevel(LOG_DEBG);
    LogWriter::setProgramName(QStringLiteral("vendra"));
    stop.store(true);
    for (auto &th : writers)
        th.join();
    for (const QByteArray &line : lines())
        EXPECT_TRUE(line.endsWith("; INFO; Cat:Cat::run; " + payload.toLatin1())) << line.left(60).constData();
}

TEST_F(LogWriterTest, MissingFolderIsCreated)
{
    const QString sub = dir.file(QStringLiteral("a/b/log"));
    LogWriter::setDirectory(sub);
    EXPECT_TRUE(QDir(sub).exists());
    LogWriter::writeLine(0, QStringLiteral("main"), QStringLiteral("x"));
    EXPECT_TRUE(QFile::exists(sub + QStringLiteral("/vendra.log")));
}

// The dump puts a device's traffic into the log: nobody but its owner reads it.
TEST_F(LogWriterTest, LogAndItsRotatedCopiesAreReadableByTheOwnerOnly)
{
    const mode_t oldMask = ::umask(0);
    const QString log = dir.file(QStringLiteral("vendra.log"));
    const auto rights = [](const QString &path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    struct Case { const char *what; int before; };
    const Case cases[] = {{"a new log", -1}, {"a log left readable by all", 0644}, {"a writable log", 0666}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(log);
        if (c.before >= 0) {
            ASSERT_TRUE(testsupport::writeAll(log, "old line\n"));
            ASSERT_EQ(::chmod(QFile::encodeName(log).constData(), mode_t(c.before)), 0);
        }
        LogWriter::setProgramName(QStringLiteral("other")); // the rights are set per file
        LogWriter::writeLine(LOG_EMRG, QStringLiteral("main"), QStringLiteral("x"));
        LogWriter::setProgramName(QStringLiteral("vendra"));
        LogWriter::writeLine(LOG_EMRG, QStringLiteral("main"), QStringLiteral("first"));
        EXPECT_EQ(rights(log), 0600);
        // Rotation moves the file aside and the next line makes a new one.
        const QString rotated = dir.file(QStringLiteral("vendra_261227_120000.log"));
        QFile::remove(rotated);
        ASSERT_TRUE(QFile::rename(log, rotated));
        LogWriter::writeLine(LOG_EMRG, QStringLiteral("main"), QStringLiteral("second"));
        EXPECT_EQ(rights(rotated), 0600);
        EXPECT_EQ(rights(log), 0600);
        EXPECT_TRUE(testsupport::readAll(log).endsWith("second\n"));
    }
    ::umask(oldMask);
}

TEST_F(LogWriterTest, FolderThatCannotBeCreatedDropsLines)
{
    const QString blocker = dir.file(QStringLiteral("plain"));
    ASSERT_TRUE(testsupport::writeAll(blocker, "not a folder"));
    for (const QString &folder : {blocker, blocker + QStringLiteral("/log")}) {
        LogWriter::setDirectory(folder);
        LogWriter::writeLine(LOG_EMRG, QStringLiteral("main"), QStringLiteral("dropped"));
        EXPECT_EQ(testsupport::readAll(blocker), QByteArray("not a folder")) << folder.toStdString();
    }
}

} // namespace
