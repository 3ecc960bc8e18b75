/*
 * Runs the start-up of Cash against real ini files in a scratch folder and checks what it leaves
 * behind: the number formats, the rounding method, the log level, current.ini and the log text. A
 * test writes its ini files first and then calls init, which reads them by names relative to the
 * working folder. Formats, rounding and logger settings are process-wide and outlive a Cash, so
 * the fixture puts them back after each test. Several checks read the log file, since a skipped
 * setting or a failed read shows only there.
 */
#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "core/logwriter.h"
#include "core/roundmethod.h"
#include "engine/cash.h"

#include "support/heldrootstore.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

using testsupport::readAll;
using testsupport::ScratchDir;
using testsupport::writeAll;

namespace {

// Runs in a scratch working folder, where "current.ini" is written.
class CashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = QDir::currentPath();
        // A fatal failure here keeps the test body from running; otherwise the relative ini names
        // would resolve in the folder the tests were started from.
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        LogWriter::setDirectory(m_dir.file(QStringLiteral("log")));
        LogWriter::setProgramName(QStringLiteral("vendra"));
        LogWriter::setLevel(LOG_DEBG);
    }
    void TearDown() override
    {
        LogWriter::setProgramName(QString());
        LogWriter::setLevel(LOG_DEBG);
        // A format or rounding method left over from one test would change the next: with "%1,%2"
        // still set, the check for "-0.05" would see a comma.
        setRoundMethod(ROUND_45);
        CashCurrency::setFormat(QStringLiteral("%1.%2"));
        CashQuantity::setFormat(QStringLiteral("%1.%2"));
        // Fixture members are destroyed after TearDown, so the process leaves the scratch folder
        // while m_dir still exists.
        QDir::setCurrent(m_saved);
    }
    QByteArray log() const { return readAll(LogWriter::filePath()); }

    ScratchDir m_dir;
    QString m_saved;
};

TEST_F(CashTest, InitReadsBothFilesAppliesTheValuesAndWritesCurrentIni)
{
    // CashMode stands in both files with different values: TOUCH_SCREEN from local.ini must win,
    // while the keys found only in config.ini keep their values.
    ASSERT_TRUE(writeAll(m_dir.file(QStringLiteral("config.ini")),
                         "[CASH]\nCurrencyFormat=%1,%2\nRoundMethod=ROUND_UP\nQuantityFormat=%1-%2\nCashMode=USUAL_SCREEN\n"));
    ASSERT_TRUE(writeAll(m_dir.file(QStringLiteral("local.ini")), "[CASH]\nCashMode=TOUCH_SCREEN\n"));
    Cash cash;
    EXPECT_TRUE(cash.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString()));

    EXPECT_EQ(cash.cashMode(), QStringLiteral("TOUCH_SCREEN"));
    // The integer counts hundredths: 12345 splits into 123 and 45, joined by the configured comma.
    EXPECT_EQ(CashCurrency(12345).toString(), QStringLiteral("123,45"));
    // A quantity counts thousandths, so 1500 splits into 1 and 500.
    EXPECT_EQ(CashQuantity(1500).toString(), QStringLiteral("1-500"));
    EXPECT_EQ(roundMethod(), ROUND_UP);

    // LogLevel and Number are set in neither ini file, so current.ini must list the values in
    // effect and not just the keys that were read. The newlines around each text make it match a
    // whole line.
    const QByteArray current = readAll(m_dir.file(QStringLiteral("current.ini")));
    for (const char *line : {"\n[CASH]\n", "\nCashMode = TOUCH_SCREEN\n", "\nCurrencyFormat = %1,%2\n", "\nLogLevel = 7\n",
                             "\nNumber = 1\n", "\nQuantityFormat = %1-%2\n", "\nRoundMethod = ROUND_UP\n"})
        EXPECT_TRUE(current.contains(line)) << line << current.constData();
    // The mask leaves just the two read bits of group and others, and both must be clear; the
    // owner's bits do not matter.
    EXPECT_EQ(QFileInfo(m_dir.file(QStringLiteral("current.ini"))).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
}

TEST_F(CashTest, LogLevelIsAppliedBeforeAnyOtherSetting)
{
    ASSERT_TRUE(writeAll(m_dir.file(QStringLiteral("config.ini")), "[CASH]\nLogLevel=3\n"));
    Cash cash;
    cash.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString());
    EXPECT_EQ(LogWriter::level(), 3);
    const QByteArray text = log();
    // The LogLevel line is itself a WARN line and is present, while the one for RoundMethod is
    // absent: the switch to level 3 falls between the two.
    EXPECT_TRUE(text.contains("; WARN; INIT:CASH; LogLevel = 3\n"));
    EXPECT_FALSE(text.contains("RoundMethod")) << "read at level 3, so its WARN line is not written";
}

TEST_F(CashTest, MissingOrBrokenFilesKeepTheDefaults)
{
    // The two long numbers are 2^32 + 3 and -2^32. Cut to 32 bits they would pass as 3 and 0, so
    // the expected 7 and -1 show that the full value is judged.
    const struct
    {
        const char *config; // nullptr: no config.ini
        int logLevel;
    } cases[] = {{nullptr, 7}, {"", 7}, {"[CASH]\nLogLevel=loud\n", 7}, {"garbage without equals\n[CASH\n", 7},
                 {"[CASH]\nLogLevel=-1\n", -1}, {"[CASH]\nLogLevel=99\n", 7},
                 {"[CASH]\nLogLevel=4294967299\n", 7}, {"[CASH]\nLogLevel=-4294967296\n", -1}};
    for (const auto &c : cases) {
        // The cases share one folder, so the file of the previous case goes first. A null config
        // then means no file, unlike "", which writes an empty one.
        QFile::remove(m_dir.file(QStringLiteral("config.ini")));
        if (c.config) {
            ASSERT_TRUE(writeAll(m_dir.file(QStringLiteral("config.ini")), c.config));
        }
        // The level survives the previous Cash: without this line the case after LogLevel=-1 would
        // begin at -1.
        LogWriter::setLevel(LOG_DEBG);
        Cash cash;
        cash.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString());
        EXPECT_EQ(LogWriter::level(), c.logLevel) << (c.config ? c.config : "(none)");
        EXPECT_EQ(cash.cashMode(), QStringLiteral("USUAL_SCREEN"));
        // The sign must survive although the whole part is 0.
        EXPECT_EQ(CashCurrency(-5).toString(), QStringLiteral("-0.05"));
        EXPECT_EQ(roundMethod(), ROUND_45);
        EXPECT_TRUE(QFile::exists(m_dir.file(QStringLiteral("current.ini"))));
    }
}

TEST_F(CashTest, UnreadableLocalIniIsReportedAndStartGoesOn)
{
    ASSERT_TRUE(writeAll(m_dir.file(QStringLiteral("config.ini")), "[CASH]\nCashMode=ZK2W_SCREEN\n"));
    // A folder under the name local.ini exists but cannot be read as a file, which provokes the
    // read error without changing permissions.
    ASSERT_TRUE(QDir().mkpath(m_dir.file(QStringLiteral("local.ini"))));
    Cash cash;
    // An unreadable file contributes nothing; start-up goes on as a success.
    EXPECT_TRUE(cash.init(QStringLiteral("config.ini"), QStringLiteral("local.ini"), QString()));
    EXPECT_EQ(cash.cashMode(), QStringLiteral("ZK2W_SCREEN"));
    EXPECT_TRUE(log().contains("; ERRR; INIT:ConfigFile::init; "));
}

TEST_F(CashTest, CashModeIsOneOfTheKnownScreens)
{
    // Names match exactly and with their case: touch_screen, 0 and an empty value fall back to
    // USUAL_SCREEN.
    const struct
    {
        const char *setting, *mode;
    } cases[] = {{"TOUCH_SCREEN", "TOUCH_SCREEN"}, {"TOUCH_SCREEN_1", "TOUCH_SCREEN_1"}, {"ZK2W_SCREEN", "ZK2W_SCREEN"},
                 {"USUAL_SCREEN", "USUAL_SCREEN"}, {"touch_screen", "USUAL_SCREEN"},     {"0", "USUAL_SCREEN"},
                 {"", "USUAL_SCREEN"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(writeAll(m_dir.file(QStringLiteral("config.ini")), QByteArray("[CASH]\nCashMode=") + c.setting + "\n"));
        Cash cash;
        cash.init(QStringLiteral("config.ini"), QString(), QString());
        EXPECT_EQ(cash.cashMode(), QString::fromLatin1(c.mode)) << c.setting;
    }
}

// The web-service clients start the read of the system's roots when they are
// made, and take the list only for a request: with every module off, the
// desk starts without waiting for the parse.
TEST_F(CashTest, StartUpWithEveryModuleOffDoesNotWaitForTheRootStore)
{
    testsupport::HeldRootStore held({});
    platform::setRootCertificateStore(held.source());
    {
        // The inner block destroys the Cash while the read is still held, so taking the desk down
        // must not wait for the store either.
        Cash cash;
        EXPECT_TRUE(cash.init(QStringLiteral("config.ini"), QString(), QString()));
        EXPECT_EQ(held.ended.load(), 0) << "the start-up waited for the root store";
        EXPECT_TRUE(testsupport::waitFor([&held] { return held.begun.load() == 1; }, 5000))
            << "the clients' construction did not start the read once";
    }
    held.release();
    // The source is process-wide while held is a local, so it is unset before held goes out of
    // scope.
    platform::setRootCertificateStore({});
}

TEST_F(CashTest, VersionHashAndFailedExternalLoginAreLogged)
{
    Cash cash;
    cash.setVerNumber(QStringLiteral("2.99.9.9"));
    cash.setExecutableHash(QStringLiteral("0123abcd"));
    // The login fails here; the log must say so without repeating the argument.
    cash.externalAuth(QStringLiteral("auth=secret-token"));
    EXPECT_EQ(cash.verNumber(), QStringLiteral("2.99.9.9"));
    EXPECT_EQ(cash.executableHash(), QStringLiteral("0123abcd"));
    const QByteArray text = log();
    EXPECT_TRUE(text.contains("; DEBG; Cash:Cash::setVerNumber; Current version number 2.99.9.9\n"));
    EXPECT_TRUE(text.contains("; DEBG; Cash:Cash::setExecutableHash; Current executableHash: 0123abcd\n"));
    EXPECT_TRUE(text.contains("; ERRR; Cash:Cash::externalAuth; External auth failed.\n"));
    EXPECT_FALSE(text.contains("secret-token"));
}

TEST_F(CashTest, CloseApplicationEndsTheEventLoop)
{
    Cash cash;
    // The zero timer fires once exec() runs. A direct call before exec() would find no loop to
    // end, and exec() would then not return.
    QTimer::singleShot(0, &cash, &Cash::closeApplication);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(log().contains("; DEBG; Cash:Cash::closeApplication; Application exit\n"));
}

} // namespace
