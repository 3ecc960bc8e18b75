/*
 * Runs the built program as a real process in a scratch desk folder and judges it from outside: by
 * its log, the current.ini it writes, its process state, the printer's paper file and, under a
 * private X server, its windows. SetUp lays out the folder and the environment, start() launches
 * the program with them, and the tests poll with waitFor because the program works at its own
 * pace. The environment in m_env has to be complete before start(), which is why the X fixture
 * changes it right after the base SetUp. TearDown kills what still runs before it clears the
 * single-instance objects that a killed program leaves in the system.
 */
#include "support/processnote.h"
#include "support/testsupport.h"
#include "support/privateipc.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegExp>
#include <QSize>
#include <QSharedMemory>
#include <QStandardPaths>
#include <QSystemSemaphore>
#include <QTest>
#include <QTextCodec>

#include <gtest/gtest.h>

#include <memory>

#include <signal.h>

using testsupport::readAll;
using testsupport::ScratchDir;
using testsupport::waitFor;
using testsupport::writeAll;

namespace {

// Taken before any test runs; the programs a test starts inherit it.
[[maybe_unused]] const bool kPrivateIpc = testsupport::usePrivateIpc();

// Ends at the opening parenthesis, so whatever the program writes inside it is not compared.
const QByteArray kStarted = "; EMRG; main; Vendra app started Ver : Win 2.99.9.9 (";
// Ends just before the digest; a test appends the MD5 it has computed itself.
const QByteArray kHash = "; EMRG; main; Executable file hash: ";

// The log without the lines of a login screen painted again: the first
// desk's screen shows the clock, and logs anew as it turns a minute.
QByteArray withoutLoginPaints(const QByteArray &log)
{
    // A log that ends in a newline splits into one more, empty piece, so "a\nb\n" comes back as
    // "a\nb\n\n". Compare the result with another result of this function, not with a raw log.
    QByteArray kept;
    for (const QByteArray &line : log.split('\n'))
        if (!line.contains("; painted FSM_LOGIN: "))
            kept += line + '\n';
    return kept;
}

// A desk folder with the built program and a config.ini; every process of a
// test shares one private temporary folder, so the single-instance keys are
// the test's own.
class StartupTest : public ::testing::Test
{
protected:
    // The program is copied rather than run from its build folder, because it keeps its settings
    // and log beside itself and each test needs its own.
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(desk()));
        ASSERT_TRUE(QDir().mkpath(m_dir.file(QStringLiteral("tmp"))));
        ASSERT_TRUE(QDir().mkpath(m_dir.file(QStringLiteral("runtime"))));
        // Qt expects the runtime folder to be open to its owner alone and warns about other
        // permissions.
        QFile::setPermissions(m_dir.file(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VENDRA_EXECUTABLE), program()));
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(writeAll(desk() + QStringLiteral("/config.ini"), "[CASH]\nLogLevel=7\nCashMode=USUAL_SCREEN\n"));
        // Starts from this process's environment, so what was set up before the tests is
        // inherited, then overrides what must be private. The offscreen platform lets the program
        // run without a display; XStartupTest replaces it with xcb.
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("TMPDIR"), m_dir.file(QStringLiteral("tmp")));
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.file(QStringLiteral("runtime")));
    }
    void TearDown() override
    {
        // Waiting after the kill matters: shared memory goes away with its last detach, so a
        // program still attached would keep it alive past removeLeftMarkers().
        for (auto &p : m_processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        removeLeftMarkers();
    }

    // A killed desk leaves its system objects behind; remove this test's.
    void removeLeftMarkers()
    {
        // Qt derives the system keys of both objects from a path in the temporary folder. This
        // process therefore takes on the programs' TMPDIR for a moment; with its own it would look
        // for other objects and leave theirs behind.
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_dir.file(QStringLiteral("tmp"))));
        {
            // The inner block destroys both objects while TMPDIR still points at the test's
            // folder.
            QSharedMemory memory(QStringLiteral("Vendra_SharedMemory"));
            if (memory.attach())
                memory.detach(); // the last detach removes it
            // Opened with Create, the semaphore belongs to this object, whose destructor then
            // removes it from the system, even if a killed program had made it.
            QSystemSemaphore semaphore(QStringLiteral("Vendra_Semaphore"), 1, QSystemSemaphore::Create);
        }
        // A null value means the variable was unset, which is not the same as set but empty, so it
        // is unset again rather than written back.
        if (saved.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", saved);
    }

    QString desk() const { return m_dir.file(QStringLiteral("desk")); }
    QString program() const { return desk() + QStringLiteral("/vendra"); }
    QString log() const { return desk() + QStringLiteral("/log/vendra.log"); }

    // Starts the program in the given folder, or in the desk folder when none is given. The
    // process stays owned by m_processes; the returned pointer remains valid when later starts
    // grow the vector, since only the unique_ptrs move. The start is checked with EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    QProcess *start(const QStringList &args, const QString &folder = QString())
    {
        m_processes.push_back(std::make_unique<QProcess>());
        QProcess *p = m_processes.back().get();
        p->setProcessEnvironment(m_env);
        p->setWorkingDirectory(folder.isEmpty() ? desk() : folder);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(program(), args);
        testsupport::notePid(*p);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    // What the started programs printed, for the failure message.
    std::string outputs()
    {
        // Reading drains each process's buffer, so a second call shows only what was printed
        // since. The log is cut to its last 4000 bytes.
        QByteArray all;
        for (const auto &p : m_processes)
            all += p->readAll();
        return (all + "\n--- log ---\n" + readAll(log()).right(4000)).toStdString();
    }
    static bool waitForLog(const QString &path, const QByteArray &text, int ms = 20000)
    {
        return waitFor([&] { return readAll(path).contains(text); }, ms);
    }

    // Declared before m_processes, so it is destroyed after them and the folder outlives the
    // processes that run in it.
    ScratchDir m_dir;
    QProcessEnvironment m_env;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

TEST_F(StartupTest, FirstStartWritesItsStartLinesAndSettings)
{
    QProcess *first = start({QStringLiteral("test")});
    ASSERT_TRUE(waitForLog(log(), "initialization process finished")) << readAll(log()).constData();
    const QByteArray text = readAll(log());
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.at(0).contains(kStarted)) << lines.at(0).constData();
    // Hashed from the copy that was started. The endsWith below also requires the digest to be the
    // last thing on its line.
    const QByteArray md5 = QCryptographicHash::hash(readAll(program()), QCryptographicHash::Md5).toHex();
    EXPECT_TRUE(lines.at(1).endsWith(kHash + md5)) << lines.at(1).constData();
    EXPECT_TRUE(text.contains("; DEBG; Cash:Cash::setVerNumber; Current version number 2.99.9.9\n"));

    // Polled apart from the log, so the test does not depend on the settings being written before
    // the awaited log line.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(desk() + QStringLiteral("/current.ini")); }, 5000));
    const QByteArray current = readAll(desk() + QStringLiteral("/current.ini"));
    EXPECT_TRUE(current.contains("\n[CASH]\n")) << current.constData();
    // The test's config.ini has no spaces around the equals sign, so this spacing shows the
    // program wrote the line itself.
    EXPECT_TRUE(current.contains("\nCashMode = USUAL_SCREEN\n")) << current.constData();
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(StartupTest, SecondStartIsHeldAtItsMessageAndTouchesNothing)
{
    QProcess *first = start({QStringLiteral("test")});
    ASSERT_TRUE(waitForLog(log(), "initialization process finished")) << first->readAll().constData() << first->state();
    // The window's construction still logs after the engine's start-up.
    QByteArray before = readAll(log());
    // Leaves after three equal readings in a row, at least 600 ms without a new line; any change
    // sets the count back to 0. Without this, late lines of the first start would be taken for the
    // second's.
    for (int quiet = 0; quiet < 3;) {
        QTest::qWait(200);
        const QByteArray now = readAll(log());
        quiet = now == before ? quiet + 1 : 0;
        before = now;
    }

    QProcess *second = start({QStringLiteral("test")});
    // The message box waits for the cashier; no window system here to close it.
    EXPECT_FALSE(second->waitForFinished(1500));
    EXPECT_EQ(second->state(), QProcess::Running);
    EXPECT_EQ(withoutLoginPaints(readAll(log())), withoutLoginPaints(before))
        << "no rotation, no log line from the second start";
    // A rotation would show here as a second file, named vendra_*.log.
    EXPECT_EQ(QDir(desk() + QStringLiteral("/log")).entryList(QDir::Files), QStringList{QStringLiteral("vendra.log")});
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(StartupTest, CrashedInstanceDoesNotLockTheDeskOut)
{
    // SIGKILL cannot be caught, so the program gets no chance to release its shared memory and
    // semaphore. The wait makes sure it is gone before the next start.
    QProcess *first = start({QStringLiteral("test")});
    ASSERT_TRUE(waitForLog(log(), "initialization process finished"));
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(first->waitForFinished(5000));

    QProcess *again = start({QStringLiteral("test")});
    // The crashed run's log is moved aside under its start time, then the new run logs.
    QStringList moved;
    // The pattern needs the underscore, so the current vendra.log does not count as moved. Both
    // conditions must hold in one poll, and moved keeps the name for the check of the old log
    // below.
    ASSERT_TRUE(waitFor([&] {
        moved = QDir(desk() + QStringLiteral("/log")).entryList({QStringLiteral("vendra_*.log")}, QDir::Files);
        return moved.size() == 1 && readAll(log()).contains("initialization process finished");
    }, 20000)) << "the stale marker was cleared: " << again->readAll().constData();
    EXPECT_EQ(again->state(), QProcess::Running);
    EXPECT_TRUE(readAll(desk() + QStringLiteral("/log/") + moved.first()).contains("initialization process finished"));
}

TEST_F(StartupTest, StartedFromAnotherFolderReadsTheSettingsBesideTheProgram)
{
    // Only the folder itself is made here; the log folder inside it has to come from the program.
    const QString elsewhere = m_dir.file(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().mkpath(desk() + QStringLiteral("/log")));
    start({QStringLiteral("TEST")}, elsewhere);

    // The two start lines go to the start folder's log, the rest beside the program.
    const QString startLog = elsewhere + QStringLiteral("/log/vendra.log");
    // The hash line is the second of the two start lines, so once it is there the first has been
    // written too.
    ASSERT_TRUE(waitForLog(startLog, kHash));
    ASSERT_TRUE(waitForLog(log(), "initialization process finished"));
    EXPECT_FALSE(readAll(log()).contains(kStarted));
    EXPECT_TRUE(QFile::exists(desk() + QStringLiteral("/current.ini")));
    EXPECT_FALSE(QFile::exists(elsewhere + QStringLiteral("/current.ini")));
}

TEST_F(StartupTest, StartsWithoutALogFolder)
{
    // A plain file under this name means no folder can be made there and no log opened in it. With
    // no log to wait for, the appearance of current.ini serves as the sign of progress.
    ASSERT_TRUE(writeAll(desk() + QStringLiteral("/log"), "a file where the log folder should be"));
    QProcess *p = start({QStringLiteral("test")});
    ASSERT_TRUE(waitFor([&] { return QFile::exists(desk() + QStringLiteral("/current.ini")); }, 20000)) << p->readAll().constData();
    EXPECT_FALSE(p->waitForFinished(500));
    EXPECT_EQ(p->state(), QProcess::Running);
    EXPECT_EQ(readAll(desk() + QStringLiteral("/log")), QByteArray("a file where the log folder should be"));
}

TEST_F(StartupTest, ExternalLoginFailureIsLogged)
{
    start({QStringLiteral("test"), QStringLiteral("AUTH=nobody")});
    ASSERT_TRUE(waitForLog(log(), "; ERRR; Cash:Cash::externalAuth; External auth failed.")) << readAll(log()).constData();
    // The rejected login value must not reach the log.
    EXPECT_FALSE(readAll(log()).contains("nobody"));
}

// The folder as scripts/run-demo.sh prepares it: the demo config and the
// demo's data files written into exchange/ by the data-file writer, a paper
// file left from the last run; then the desk started with the script's
// arguments.
struct DemoStart
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char *name;
    QStringList arguments;
    bool loggedIn;
};

class DemoStartupTest : public StartupTest, public ::testing::WithParamInterface<DemoStart>
{
};

TEST_P(DemoStartupTest, TheDemoDeskStartsOnItsDataAndTheTestPrinterWithNothingMissing)
{
    const QString source = QStringLiteral(VENDRA_SOURCE_DIR);
    // Replaces the minimal config.ini written by SetUp.
    ASSERT_TRUE(writeAll(desk() + QStringLiteral("/config.ini"), readAll(source + QStringLiteral("/demo/config.ini"))));
    QProcess writer;
    writer.setProcessChannelMode(QProcess::MergedChannels);
    writer.start(QStringLiteral(VENDRA_DATAFILEWRITER),
                 {desk() + QStringLiteral("/exchange"), source + QStringLiteral("/demo/data/goods.json"),
                  source + QStringLiteral("/demo/data/users.json")});
    // The writer has to finish before the desk starts, or the desk could find its data files
    // missing or half written.
    ASSERT_TRUE(writer.waitForFinished(30000));
    ASSERT_EQ(writer.exitCode(), 0) << writer.readAll().constData();
    const QString paper = desk() + QStringLiteral("/printer.prn");
    // Put there so that paper beginning with ESC @, the ESC/POS initialise command, proves the old
    // content was replaced and not appended to.
    ASSERT_TRUE(writeAll(paper, "left from the last run"));

    QProcess *p = start(QStringList{QStringLiteral("test")} + GetParam().arguments);
    ASSERT_TRUE(waitForLog(log(), "initialization process finished")) << outputs();
    // The start-up status query has reached the paper.
    ASSERT_TRUE(waitFor([&] { return readAll(paper).startsWith("\x1b@"); }, 10000)) << outputs();
    // The window's construction and the login still log after the engine's start-up.
    QByteArray text = readAll(log());
    // Here the quiet log also matters for an absence: the login screen case expects no login line,
    // which means little while lines are still arriving.
    for (int quiet = 0; quiet < 3;) {
        QTest::qWait(200);
        const QByteArray now = readAll(log());
        quiet = now == text ? quiet + 1 : 0;
        text = now;
    }

    // The log holds Russian text in Windows-1251, so the expected messages are encoded the same
    // way before the byte search.
    QTextCodec *codec = QTextCodec::codecForName("Windows-1251");
    EXPECT_TRUE(text.contains(codec->fromUnicode(QStringLiteral("Информация о пользователях успешно обновлена."))));
    EXPECT_TRUE(text.contains(codec->fromUnicode(QStringLiteral("Информация о товарах успешно обновлена."))));
    EXPECT_FALSE(text.contains("Fiscal printer init failed.")) << outputs();
    // Only the back-office exchange is a least form that says so.
    for (const QByteArray &line : text.split('\n'))
        if (line.contains("not available"))
            EXPECT_TRUE(line.contains("; exchange:exchange::Module::")) << line.constData();
    const QByteArray loggedIn = codec->fromUnicode(QStringLiteral("; DEBG; Cash:Cash::logIn; Демо Кассир"));
    EXPECT_EQ(text.contains(loggedIn), GetParam().loggedIn) << outputs();
    EXPECT_FALSE(text.contains("External auth failed.")) << outputs();

    // Initialisations only: nothing printed, the last run's paper gone.
    QByteArray printed = readAll(paper);
    // Needed because empty paper would pass the next check as well.
    EXPECT_FALSE(printed.isEmpty());
    // With every ESC @ taken out nothing may remain: two commands in a row reduce to nothing,
    // while any printed text would be left over. The replacement changes printed itself, so the
    // failure message reads the file again.
    EXPECT_TRUE(printed.replace("\x1b@", "").isEmpty()) << readAll(paper).toHex().constData();
    EXPECT_EQ(p->state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoStartupTest,
    ::testing::Values(DemoStart{"AtTheLoginScreen", {}, false},
                      DemoStart{"LoggedInByItsArgument", {QStringLiteral("auth=123456")}, true}),
    [](const ::testing::TestParamInfo<DemoStart> &info) { return std::string(info.param.name); });

// Under a private X server the message can be answered and the windows measured.
class XStartupTest : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // A skip in SetUp keeps the test body from running, but TearDown still runs; m_x is then
        // null, which TearDown checks for.
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "Xvfb or xdotool missing";
        m_x = std::make_unique<QProcess>();
        // Without -noreset the server resets each time its last client
        // leaves (an xdotool poll, say) and drops a client still in its
        // connection setup: the desk starting meanwhile finds no display.
        m_x->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-noreset")});
        ASSERT_TRUE(m_x->waitForStarted(5000));
        // With -displayfd 1 the server picks a free display number and writes it to its standard
        // output once it is ready. The line "5" becomes the display ":5", and no fixed number can
        // clash with another server.
        ASSERT_TRUE(waitFor([&] { return m_x->canReadLine(); }, 10000)) << "Xvfb gave no display";
        m_display = QStringLiteral(":") + QString::fromLatin1(m_x->readLine().trimmed());
        m_env.insert(QStringLiteral("DISPLAY"), m_display);
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    void TearDown() override
    {
        // The desks are stopped first, while their display still exists.
        StartupTest::TearDown();
        if (m_x) {
            m_x->terminate();
            if (!m_x->waitForFinished(5000))
                m_x->kill();
        }
    }
    // Runs one command against the private display and returns its trimmed output. Errors are not
    // reported: a command that prints nothing gives an empty string.
    QString xdotool(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // The title is escaped and anchored at both ends, so its dots are literal and a longer title
    // does not match. Of several matches the first id is taken; after 60 seconds without one the
    // result is empty, which callers must check.
    QString findWindow(const QString &title)
    {
        QString id;
        waitFor([&] {
            id = xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^%1$").arg(QRegExp::escape(title))})
                     .section(QLatin1Char('\n'), 0, 0);
            return !id.isEmpty();
        }, 60000);
        return id;
    }
    QSize windowSize(const QString &id)
    {
        const QString shape = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        // A default QSize is -1 by -1, so a query that gave no geometry never equals an expected
        // size. The output has lines such as WIDTH=600, of which mid(6) leaves 600.
        QSize size;
        for (const QString &line : shape.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("WIDTH=")))
                size.setWidth(line.mid(6).toInt());
            if (line.startsWith(QLatin1String("HEIGHT=")))
                size.setHeight(line.mid(7).toInt());
        }
        return size;
    }

    // The window may be found before its last resize lands, which on a
    // loaded machine takes a while.
    ::testing::AssertionResult waitForSize(const QString &id, const QSize &expected)
    {
        // Keeps the last size measured, for the failure message.
        QSize seen;
        if (waitFor([&] { return (seen = windowSize(id)) == expected; }, 30000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "window " << id.toStdString() << " is " << seen.width() << "x"
                                             << seen.height();
    }

    std::unique_ptr<QProcess> m_x;
    QString m_display;
};

TEST_F(XStartupTest, SecondStartExitsWithOneAfterItsMessage)
{
    QProcess *first = start({QStringLiteral("test")});
    const QString main = findWindow(QStringLiteral("Tessaro Vendra"));
    ASSERT_FALSE(main.isEmpty()) << outputs();
    EXPECT_TRUE(waitForSize(main, QSize(600, 440)));

    QProcess *second = start({QStringLiteral("test")});
    const QString message = findWindow(QStringLiteral("Ошибка запуска кассы."));
    ASSERT_FALSE(message.isEmpty()) << "the second start shows its message";
    EXPECT_EQ(second->state(), QProcess::Running);
    // The message needs the keyboard focus before Return is sent; --sync waits until it has it.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), message});
    xdotool({QStringLiteral("key"), QStringLiteral("--window"), message, QStringLiteral("Return")});
    ASSERT_TRUE(second->waitForFinished(10000));
    // Checked beside the code because an exit code means something only after a normal exit, not
    // after a crash.
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(XStartupTest, WithoutWindowManagerTheWindowFillsTheScreen)
{
    start({QStringLiteral("NOWM")});
    const QString main = findWindow(QStringLiteral("Tessaro Vendra"));
    ASSERT_FALSE(main.isEmpty()) << outputs();
    // The size of the screen that SetUp gave to Xvfb.
    EXPECT_TRUE(waitForSize(main, QSize(1024, 768)));
}

TEST_F(XStartupTest, TestModeWinsOverNoWindowManager)
{
    // The arguments are in lower case here and NOWM in upper case above, so the two tests cover
    // both spellings. The expected size is that of a start with test alone.
    start({QStringLiteral("nowm"), QStringLiteral("test")});
    const QString main = findWindow(QStringLiteral("Tessaro Vendra"));
    ASSERT_FALSE(main.isEmpty()) << outputs();
    EXPECT_TRUE(waitForSize(main, QSize(600, 440)));
}

} // namespace
