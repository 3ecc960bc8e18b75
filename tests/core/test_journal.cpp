/*
 * Pins the operations journal down to its exact lines, file names, permissions and behaviour on
 * failure. The journal functions share process-wide settings (folder, prefix, cash number,
 * disabled flag and clock), so the fixture sets them before a test body runs and then reads the
 * resulting file back. Tests that change the prefix or cash number have to keep in mind that the
 * fixture's reader looks at one fixed file. The last test does without the fixture in order to
 * start with no folder set.
 */
#include "core/journal.h"
#include "core/logwriter.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTextCodec>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class JournalTest : public ::testing::Test
{
protected:
    // Settings outlive a test, so the five used here are set again for the next one, whatever the
    // previous test left behind.
    void SetUp() override
    {
        journalSetDirectory(dir.file(QStringLiteral("journal")));
        journalSetFilePrefix(QStringLiteral("261227"));
        journalSetCashNumber(3);
        journalSetDisabled(false);
        // A fixed clock makes whole lines comparable; the 42 milliseconds show that the fraction
        // is padded to .042.
        journalSetClock([] { return QDateTime(QDate(2026, 12, 27), QTime(9, 5, 7, 42)); });
    }
    void TearDown() override
    {
        // Removes the fixed clock so that it does not leak into other tests of the program.
        journalSetClock({});
        LogWriter::setProgramName(QString());
    }
    // Reads the file for prefix 261227 and cash number 3, whatever the current settings are. Text
    // is decoded as Windows-1251, so Cyrillic names match only if the journal wrote that encoding.
    QStringList lines() const
    {
        const QByteArray bytes = testsupport::readAll(dir.file(QStringLiteral("journal/261227_03.log")));
        QStringList out = QTextCodec::codecForName("Windows-1251")->toUnicode(bytes).split(QLatin1Char('\n'));
        // Splitting "a\nb\n" gives "a", "b" and an empty piece after the final newline. Dropping
        // that piece makes the list size equal the number of lines; blank lines in the middle are
        // kept.
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }

    // googletest builds a new fixture object for each test, so journal files do not carry over
    // between tests.
    testsupport::ScratchDir dir;
};

TEST_F(JournalTest, GoldenLinesOfEveryKind)
{
    // Money counts hundredths and quantity counts thousandths: 4550 prints as 45.50 and 1500 as
    // 1.500. The sale below therefore totals 4550 * 1500 / 1000 = 6825, printed as 68.25.
    const CashCurrency price(4550);
    journalLogin(QStringLiteral("123456"), 7, QStringLiteral("Иванова А."), QStringLiteral("Кассир"));
    // A user number of -1 marks a failed login and leaves the fields after FAIL empty. The typed
    // code appears in neither login line: after SUCC its place is an empty field.
    journalLogin(QStringLiteral("999"), -1, QString(), QString());
    journalLogout(7, QStringLiteral("Иванова А."), QStringLiteral("Кассир"));
    journalCashIn(5, CashCurrency(100000), 7, QStringLiteral("Иванова А."));
    // Operation numbers are padded to four digits but not cut, so 5 becomes 0005 while 12345 stays
    // whole. The sign is kept: -250 prints as -2.50.
    journalCashOut(12345, CashCurrency(-250), 7, QStringLiteral("Иванова А."));
    journalSale(6, QStringLiteral("2200000000019"), QStringLiteral("1001"), price, CashQuantity(1500),
                CashCurrency(6825), 7, QStringLiteral("Иванова А."));
    journalSaleReturn(7, QStringLiteral("1001"), QStringLiteral("1001"), price, CashQuantity(1000), price, 7,
                      QStringLiteral("Иванова А."));
    journalReceiptAdjust(8, QStringLiteral("1001"), QStringLiteral("1001"), price, CashQuantity(-1000),
                         CashCurrency(-4550), 7, QStringLiteral("Иванова А."));
    journalService(9, QStringLiteral("S1"), QStringLiteral("Оплата связи"), CashCurrency(30000), 7,
                   QStringLiteral("Иванова А."));
    // The long text already holds several fields with their own semicolons and must reach the line
    // unchanged, unlike the names and codes, whose semicolons are replaced.
    journalReceiptEnd(10, 0, 42, CashCurrency(11375), CashCurrency(0), QStringLiteral("0;;113.75;1;;0.00;;;;;"), 7,
                      QStringLiteral("Иванова А."));
    journalReceiptVoid(11, 1, 43, CashCurrency(4550), 7, QStringLiteral("Иванова А."));
    journalXReport(12, CashCurrency(123456), 7, QStringLiteral("Иванова А."), 2, QStringLiteral("Петров"));
    journalZReport(13, 7, QStringLiteral("Иванова А."), 2, QStringLiteral("Петров"), 15,
                   QStringLiteral("00000000001234567890"), CashCurrency(1), CashCurrency(200), CashCurrency(30000),
                   QStringLiteral("a"), QStringLiteral("b"));
    journalDrawer(7, QStringLiteral("Иванова А."), true);
    journalDrawer(2, QStringLiteral("Петров"), false);

    const QString p = QStringLiteral("2026-12-27 09:05:07.042");
    const QStringList expected{
        QStringLiteral("LOGIN;%1;SUCC;;7;Иванова А.;Кассир").arg(p),
        QStringLiteral("LOGIN;%1;FAIL;;;").arg(p),
        QStringLiteral("LOGOUT;%1;7;Иванова А.;Кассир").arg(p),
        QStringLiteral("CASHIN;%1;0005;1000.00;7;Иванова А.").arg(p),
        QStringLiteral("CASHOUT;%1;12345;-2.50;7;Иванова А.").arg(p),
        QStringLiteral("SALE;%1;0006;2200000000019;1001;45.50;1.500;68.25;7;Иванова А.").arg(p),
        QStringLiteral("SALERET;%1;0007;1001;1001;45.50;1.000;45.50;7;Иванова А.").arg(p),
        QStringLiteral("RECADJ;%1;0008;1001;1001;45.50;-1.000;-45.50;7;Иванова А.").arg(p),
        QStringLiteral("SERVICE;%1;0009;S1;Оплата связи;300.00;7;Иванова А.").arg(p),
        QStringLiteral("RECEND;%1;0010;0;0042;113.75;0.00;0;;113.75;1;;0.00;;;;;;7;Иванова А.").arg(p),
        QStringLiteral("RECVOID;%1;0011;1;0043;45.50;7;Иванова А.").arg(p),
        QStringLiteral("XREPORT;%1;0012;1234.56;7;Иванова А.;2;Петров").arg(p),
        QStringLiteral("ZREPORT;%1;0013;7;Иванова А.;2;Петров;0015;00000000001234567890;0.01;2.00;300.00;a;b").arg(p),
        QStringLiteral("DRAWER;%1;SUCC;7;Иванова А.").arg(p),
        QStringLiteral("DRAWER;%1;FAIL;2;Петров").arg(p),
    };
    // Comparing the whole lists checks the order and the number of lines as well as their text.
    EXPECT_EQ(lines(), expected);
}

TEST_F(JournalTest, TextFieldsCannotBreakTheLine)
{
    // A semicolon becomes a comma, and each control character becomes one space, so "\r\n" leaves
    // two spaces. Without this a scanned code or a name could add fields or start a new line.
    journalSale(1, QStringLiteral("12;34\r\n5\t6"), QStringLiteral("1001"), CashCurrency(100), CashQuantity(1000),
                CashCurrency(100), 7, QStringLiteral("Name;\x01X"));
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0], QStringLiteral("SALE;2026-12-27 09:05:07.042;0001;12,34  5 6;1001;1.00;1.000;1.00;7;Name, X"));
    // Ten fields is the normal count for a sale, so the semicolons inside the code and the name
    // added none.
    EXPECT_EQ(lines()[0].split(QLatin1Char(';')).size(), 10);
}

TEST_F(JournalTest, FileNamesAndPrefixes)
{
    struct Case
    {
        // The number is padded to two digits and may grow longer, as 123 does.
        int cash;
        const char *name;
    } cases[] = {{7, "261227_07.log"}, {123, "261227_123.log"}, {0, "261227_00.log"}};
    for (const Case &c : cases) {
        journalSetCashNumber(c.cash);
        EXPECT_EQ(journalFileName(), QString::fromLatin1(c.name));
    }
    // The loop left the cash number at 0, hence _00 in the expected path.
    EXPECT_EQ(journalFilePath(), QDir(dir.file(QStringLiteral("journal"))).absoluteFilePath(QStringLiteral("261227_00.log")));
    EXPECT_EQ(journalKindText(13), QStringLiteral("USRINFO"));
    // Numbers without a kind, above or below the range, give an empty text.
    EXPECT_EQ(journalKindText(14), QString());
    EXPECT_EQ(journalKindText(-1), QString());

    // A new prefix takes effect with the next line.
    journalSetCashNumber(3);
    journalDrawer(1, QStringLiteral("a"), true);
    journalSetFilePrefix(QStringLiteral("261228"));
    journalDrawer(1, QStringLiteral("b"), true);
    // The reader still looks at the 261227 file, so one line there means the second went to the
    // new prefix.
    EXPECT_EQ(lines().size(), 1);
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("journal/261228_03.log"))));
}

TEST_F(JournalTest, DisabledWritesNothing)
{
    journalSetDisabled(true);
    journalLogin(QString(), 1, QStringLiteral("a"), QStringLiteral("b"));
    journalCashIn(1, CashCurrency(1), 1, QStringLiteral("a"));
    journalZReport(1, 1, QString(), 1, QString(), 1, QString(), CashCurrency(), CashCurrency(), CashCurrency(),
                   QString(), QString());
    // A disabled journal does not even create an empty file.
    EXPECT_FALSE(QFile::exists(journalFilePath()));
}

TEST_F(JournalTest, UnwritableLineIsDroppedAndLogged)
{
    // The journal calls here return no result, so the program log is where a lost line shows up.
    // It is directed into the scratch folder as t.log.
    LogWriter::setDirectory(dir.path());
    LogWriter::setProgramName(QStringLiteral("t"));
    LogWriter::setLevel(LOG_DEBG);
    // A folder removed after it was set is not created again.
    ASSERT_TRUE(QDir(dir.file(QStringLiteral("journal"))).removeRecursively());
    journalDrawer(1, QStringLiteral("a"), true);
    EXPECT_FALSE(QFile::exists(journalFilePath()));
    const QByteArray log = testsupport::readAll(dir.file(QStringLiteral("t.log")));
    EXPECT_TRUE(log.contains("ERRR; JOURNAL:journalAppend; Operations journal line lost")) << log.constData();
    EXPECT_TRUE(log.contains("261227_03.log")) << log.constData();

    // The next line tries again.
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("journal"))));
    journalDrawer(1, QStringLiteral("b"), true);
    // One line, not two: the dropped line is not kept for a later attempt.
    EXPECT_EQ(lines().size(), 1);
}

// Cashier names and typed codes: the owner alone reads the file, whether
// the journal creates it or finds it left readable by all.
TEST_F(JournalTest, TheFileIsTheOwnersOnly)
{
    // Under this umask a file created with the usual 0666 request would get 0644, so the 0600
    // below has to come from the journal itself.
    const mode_t previous = ::umask(022);
    // Asks for the current path at each call and so follows the prefix change below; -1 means the
    // file could not be examined.
    const auto mode = [] {
        struct stat st;
        return ::stat(QFile::encodeName(journalFilePath()).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    journalDrawer(1, QStringLiteral("a"), true);
    EXPECT_EQ(mode(), 0600);

    journalSetFilePrefix(QStringLiteral("261228"));
    ASSERT_TRUE(testsupport::writeAll(journalFilePath(), QByteArrayLiteral("older\n")));
    // Sets the wide mode explicitly, so the check does not depend on how the helper created the
    // file.
    ASSERT_EQ(::chmod(QFile::encodeName(journalFilePath()).constData(), 0644), 0);
    journalDrawer(1, QStringLiteral("b"), true);
    EXPECT_EQ(mode(), 0600);
    // Tightening the mode must not cost the old content: the new line is appended after it.
    EXPECT_TRUE(testsupport::readAll(journalFilePath()).startsWith("older\nDRAWER;"));
    ::umask(previous);
}

TEST(Journal, LineBeforeTheFolderIsSetGoesToTheWorkingFolder)
{
    testsupport::ScratchDir dir;
    // The working folder belongs to the whole process, so it is put back at the end, before the
    // scratch folder goes out of scope.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // As at start-up (other tests of this program may have set them).
    journalSetDirectory(QString());
    journalSetCashNumber(1);
    journalSetDisabled(false);
    journalSetFilePrefix(QStringLiteral("p"));
    journalLogout(1, QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("p_01.log"))));
    QDir::setCurrent(previous);
}

} // namespace
