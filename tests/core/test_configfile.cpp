/*
 * Tests ConfigFile against real files in a scratch directory: a test writes ini text, loads it
 * with init, reads values back through the typed getters, and where it matters looks at the log or
 * at the file dumpToFile makes. Two parameterized suites cover how a line is parsed and how text
 * becomes a number, flag or default, while the single tests cover repeated loads, sections, lists,
 * logging, failures and dumps. State builds up inside one ConfigFile: a later init adds to what
 * earlier ones loaded, and the getters record what dumpToFile will write, so the order of calls
 * within a test is part of the test. The LogWriter settings are static and outlive a test, which
 * is why the fixture sets them each time.
 */
#include "core/configfile.h"
#include "core/logwriter.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <gtest/gtest.h>

#include <memory>

using testsupport::readAll;
using testsupport::ScratchDir;
using testsupport::writeAll;

namespace {

// GoogleTest builds a new fixture object for each test, so loaded keys, recorded reads and the
// scratch directory do not carry over from one test to the next.
class ConfigFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log has to be directed before the ConfigFile exists, so that whatever the object
        // logs during its life lands in the file that log() reads.
        LogWriter::setDirectory(m_dir.file(QStringLiteral("log")));
        LogWriter::setProgramName(QStringLiteral("vendra"));
        // The tests look for INFO lines as well as warnings and errors, so a level that lets only
        // warnings through would break them.
        LogWriter::setLevel(LOG_DEBG);
        // The encoding named here must agree with the one file() writes in, or the Cyrillic names
        // and values would not come back as typed.
        m_config = std::make_unique<ConfigFile>(QStringLiteral("Windows-1251"));
    }
    void TearDown() override
    {
        // Destroying the object writes the closing line of the initialization log, so it goes
        // while the program name is still set. A test that has already reset the pointer is fine,
        // since resetting an empty unique_ptr does nothing.
        m_config.reset();
        LogWriter::setProgramName(QString());
    }

    // Writes a settings file in Windows-1251, as the desk's files are.
    QString file(const QString &name, const QString &text)
    {
        // Only characters that Windows-1251 contains survive the encoding, so the texts keep to
        // Latin and Cyrillic letters and signs such as №. The path is returned because init takes
        // it and several log messages quote it.
        const QString path = m_dir.file(name);
        writeAll(path, QTextCodec::codecForName("Windows-1251")->fromUnicode(text));
        return path;
    }
    QString log() const
    {
        // Reads the whole log anew at each call, so a test can act, check, act again and check
        // again. Decoding is needed because the expected messages are in Russian.
        return QTextCodec::codecForName("Windows-1251")->toUnicode(readAll(LogWriter::filePath()));
    }

    // Members are destroyed in reverse order, so the directory outlives the ConfigFile even
    // without the reset in TearDown.
    ScratchDir m_dir;
    std::unique_ptr<ConfigFile> m_config;
};

// No test file contains this text, so getting it back proves that the getter fell back to its
// default. An empty string could not show that, because a key may really have an empty value.
const QString kDefault = QStringLiteral("<default>");

// One file text with one lookup in it. The strings are UTF-8 and are turned into QString before
// file() encodes them for the disk.
struct LineCase
{
    const char *name;
    const char *text;
    const char *section;
    const char *key;
    const char *value; // nullptr: the getter falls back to the default
};

// The fixture comes from ConfigFileTest, and WithParamInterface only adds GetParam, so SetUp and
// TearDown run for each row of the table.
class ConfigLineTest : public ConfigFileTest, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(ConfigLineTest, StoresWhatTheLineSays)
{
    const LineCase c = GetParam();
    // Loading must succeed for each row, the empty file and the garbage line included: a line that
    // cannot be understood is dropped and does not fail the load.
    ASSERT_TRUE(m_config->init(file(QStringLiteral("config.ini"), QString::fromUtf8(c.text))));
    const QString got = m_config->getString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), kDefault);
    // The null check keeps a missing key apart from an empty value. QString::fromUtf8 of a null
    // pointer gives a null string, which compares equal to an empty one, so the two kinds of row
    // would otherwise expect the same result.
    EXPECT_EQ(got, c.value ? QString::fromUtf8(c.value) : kDefault) << c.text;
}

// The first equals sign splits a line, so "Key = a=b" gives "a=b", and "==" gives an empty key
// with the value "=". A hash cuts the value even without a blank before it; a semicolon counts
// only at the start of a line. A line that fails as a header leaves the current section alone:
// after "[CASH] # comment" the key lands in DEFAULT, and the paired row checks that CASH did not
// get it. The first field becomes part of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigLineTest,
    ::testing::Values(LineCase{"ValueKeepsLaterEquals", "[CASH]\nKey = a=b\n", "CASH", "Key", "a=b"},
                      LineCase{"BlankHashStartsAComment", "[CASH]\nKey = x # note\n", "CASH", "Key", "x"},
                      LineCase{"SemicolonStaysInTheValue", "[CASH]\nKey = x ; note\n", "CASH", "Key", "x ; note"},
                      LineCase{"HashStartsACommentEvenWithoutBlank", "[CASH]\nKey = x#y=z\n", "CASH", "Key", "x"},
                      LineCase{"BlanksAroundNameAndValueGo", "[CASH]\n  Key\t=\t spaced value \t\n", "CASH", "Key", "spaced value"},
                      LineCase{"EmptyValue", "[CASH]\nKey =\n", "CASH", "Key", ""},
                      LineCase{"EmptyKey", "[CASH]\n= x\n", "CASH", "", "x"},
                      LineCase{"SemicolonLineIsAComment", "[CASH]\n; Key = 1\n", "CASH", "Key", nullptr},
                      LineCase{"HashLineIsAComment", "[CASH]\n# Key = 1\n", "CASH", "Key", nullptr},
                      LineCase{"SemicolonGluedToTheKeyIsNoKey", "[CASH]\n;Key = 1\n", "CASH", ";Key", nullptr},
                      LineCase{"LineWithoutEqualsIsNoKey", "[CASH]\nKey 1\n", "CASH", "Key 1", nullptr},
                      LineCase{"HeaderWithBlankCommentIsNoSection", "[CASH] # comment\nKey = 1\n", "DEFAULT", "Key", "1"},
                      LineCase{"HeaderWithBlankCommentLeavesTheSectionEmpty", "[CASH] # comment\nKey = 1\n", "CASH", "Key", nullptr},
                      LineCase{"HeaderWithGluedCommentCounts", "[CASH]# comment\nKey = 1\n", "CASH", "Key", "1"},
                      LineCase{"SectionNameWithBlankIsNoSection", "[Cash Desk]\nKey = 1\n", "DEFAULT", "Key", "1"},
                      LineCase{"SectionNameWithDashIsNoSection", "[Cash-Desk]\nKey = 1\n", "DEFAULT", "Key", "1"},
                      LineCase{"EmptySectionNameIsNoSection", "[]\nKey = 1\n", "DEFAULT", "Key", "1"},
                      LineCase{"HeaderAmongBlanksWithUnderscore", "  [CASH_2]  \nKey = 1\n", "CASH_2", "Key", "1"},
                      LineCase{"CyrillicNamesIgnoreLetterCase", "[Касса]\nКлюч = Значение\n", "касса", "КЛЮЧ", "Значение"},
                      LineCase{"KeyBeforeAnySectionIsInDefault", "Key = top\n", "DEFAULT", "Key", "top"},
                      LineCase{"LatinNamesIgnoreLetterCase", "[cash]\nroundmethod = ROUND_UP\n", "CASH", "RoundMethod", "ROUND_UP"},
                      LineCase{"LaterLineWins", "[CASH]\nKey = 1\nKey = 2\n", "CASH", "Key", "2"},
                      LineCase{"CrLfLineEnds", "[CASH]\r\nKey = crlf\r\n", "CASH", "Key", "crlf"},
                      LineCase{"EmptyFile", "", "CASH", "Key", nullptr},
                      LineCase{"GarbageLine", "\x01\x02 garbage ]]][[[\n==\n", "DEFAULT", "", "="}),
    [](const ::testing::TestParamInfo<LineCase> &info) { return std::string(info.param.name); });

// A header with a comment after it is skipped as before, so the keys after
// it override those of the previous section; the log names the line.
TEST_F(ConfigFileTest, SkippedHeaderLikeLinesAreWarnedOncePerLine)
{
    const QString path = file(QStringLiteral("config.ini"),
                              QStringLiteral("[CASH]\nPort = 1\n"
                                             "[FISCAL_PRINTER] # printer\n"
                                             "Port = 2\n"
                                             "[Cash Desk]\n"
                                             "[SHIFT]# no space: a header\n"
                                             "Key 1\n"
                                             "[SCANNER] ; scanner\n"
                                             "[DISPLAY]\n"));
    ASSERT_TRUE(m_config->init(path));
    EXPECT_EQ(m_config->getString(QStringLiteral("CASH"), QStringLiteral("Port"), kDefault), QStringLiteral("2"));
    // The skipped header must not create its section either, not even an empty one.
    EXPECT_FALSE(m_config->hasSection(QStringLiteral("FISCAL_PRINTER")));
    const QString text = log();
    // Half of the cases are lines that must stay silent: two valid headers, and a line with
    // neither brackets nor an equals sign, which is dropped without a warning.
    struct Case { int line; const char *text; bool warned; };
    const Case cases[] = {
        {3, "[FISCAL_PRINTER] # printer", true},
        {5, "[Cash Desk]", true},
        {8, "[SCANNER] ; scanner", true},
        {6, "[SHIFT]# no space: a header", false},
        {7, "Key 1", false},
        {9, "[DISPLAY]", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The expected text runs up to the line break and includes the whole source line with its
        // comment, so a cut or altered quotation would not match.
        const QString line = QStringLiteral("; WARN; INIT:ConfigFile::init; Файл '%1', строка %2: "
                                            "не заголовок раздела, строка пропущена "
                                            "(за заголовком не может идти комментарий): %3\n")
                                 .arg(path)
                                 .arg(c.line)
                                 .arg(QString::fromUtf8(c.text));
        EXPECT_EQ(text.count(line), c.warned ? 1 : 0);
    }
    // The total catches warnings about lines the table does not list, such as the two Port lines:
    // three warned cases must account for each occurrence.
    EXPECT_EQ(text.count(QStringLiteral("не заголовок раздела")), 3);
}

TEST_F(ConfigFileTest, LaterFileOverridesKeyByKeyAndKeepsTheCurrentSection)
{
    // The file ends with a bare [CASH] header on purpose. The next file starts with a key and no
    // header, so that key shows which section is current when a second load begins.
    ASSERT_TRUE(m_config->init(file(QStringLiteral("config.ini"),
                                    QStringLiteral("[CASH]\nLogLevel = 7\nCashMode = shop\n[OTHER]\nA = 1\n[CASH]\n"))));
    ASSERT_TRUE(m_config->init(file(QStringLiteral("local.ini"), QStringLiteral("Tail = here\n[cash]\nloglevel = 3\n"))));
    // The default equals the value in the first file, so 3 can only come from the second one. It
    // also shows that "[cash]" and "loglevel" meet the names already loaded instead of making new
    // ones.
    EXPECT_EQ(m_config->getInt(QStringLiteral("CASH"), QStringLiteral("LogLevel"), 7), 3);
    // The second file does not mention this key, so its value must survive: a repeated section is
    // merged, not replaced.
    EXPECT_EQ(m_config->getString(QStringLiteral("CASH"), QStringLiteral("CashMode"), QString()), QStringLiteral("shop"));
    EXPECT_EQ(m_config->getString(QStringLiteral("CASH"), QStringLiteral("Tail"), QString()), QStringLiteral("here"));
    EXPECT_EQ(m_config->getString(QStringLiteral("DEFAULT"), QStringLiteral("Tail"), kDefault), kDefault);
    EXPECT_TRUE(m_config->hasSection(QStringLiteral("other")));
    // DEFAULT comes into being only when a key lands in it. Had the current section been reset
    // between the files, Tail would have created it.
    EXPECT_FALSE(m_config->hasSection(QStringLiteral("DEFAULT")));
}

TEST_F(ConfigFileTest, ASectionWithoutKeysExists)
{
    // The header alone makes the section, and the comment line below it adds nothing. The key A in
    // the next section checks that keys are not looked up across sections.
    ASSERT_TRUE(m_config->init(file(QStringLiteral("config.ini"), QStringLiteral("[EMPTY]\n; nothing\n[CASH]\nA=1\n"))));
    EXPECT_TRUE(m_config->hasSection(QStringLiteral("Empty")));
    EXPECT_EQ(m_config->getString(QStringLiteral("EMPTY"), QStringLiteral("A"), kDefault), kDefault);
    EXPECT_FALSE(m_config->hasSection(QStringLiteral("MISSING")));
}

TEST_F(ConfigFileTest, CaseSensitiveLoadKeepsNamesAsWritten)
{
    // The second argument turns off the folding of letter case, so "Cash" and "CASH" become
    // different sections. Without it the lookup of CASH and KEY below would find 1 instead of the
    // default 0.
    ASSERT_TRUE(m_config->init(file(QStringLiteral("config.ini"), QStringLiteral("[Cash]\nKey = 1\n")), true));
    EXPECT_EQ(m_config->getInt(QStringLiteral("Cash"), QStringLiteral("Key"), 0), 1);
    EXPECT_EQ(m_config->getInt(QStringLiteral("CASH"), QStringLiteral("KEY"), 0), 0);
    EXPECT_FALSE(m_config->hasSection(QStringLiteral("CASH")));
}

// One value text with the four answers expected for it. The defaults -7 and 99 occur in no row as
// a value, so a fallback cannot be mistaken for a converted number.
struct ConversionCase
{
    const char *text; // nullptr: key absent
    qint64 asInt;     // with default -7
    quint64 asUInt;   // with default 99
    // The flag is read with both defaults because one reading is not conclusive. If the two
    // answers differ, the default was used; if they agree, the text decided.
    bool asBoolDefaultFalse;
    bool asBoolDefaultTrue;
};

class ConfigConversionTest : public ConfigFileTest, public ::testing::WithParamInterface<ConversionCase>
{
};

TEST_P(ConfigConversionTest, ConvertsDecimalTextOrKeepsTheDefault)
{
    const ConversionCase c = GetParam();
    // A null text leaves the key out but keeps the section, while an empty text writes "K = " with
    // nothing after it. Both end in the default, by different routes.
    const QString body = c.text ? QStringLiteral("[S]\nK = %1\n").arg(QString::fromUtf8(c.text)) : QStringLiteral("[S]\n");
    ASSERT_TRUE(m_config->init(file(QStringLiteral("config.ini"), body)));
    const QString s = QStringLiteral("S"), k = QStringLiteral("K");
    // The messages test the pointer again because the row for the absent key has no text to print.
    EXPECT_EQ(m_config->getInt(s, k, -7), c.asInt) << (c.text ? c.text : "(absent)");
    EXPECT_EQ(m_config->getUInt(s, k, 99), c.asUInt) << (c.text ? c.text : "(absent)");
    EXPECT_EQ(m_config->getBool(s, k, false), c.asBoolDefaultFalse) << (c.text ? c.text : "(absent)");
    EXPECT_EQ(m_config->getBool(s, k, true), c.asBoolDefaultTrue) << (c.text ? c.text : "(absent)");
}

// A number must be plain decimal and fill the whole value: "010" is 10, not octal 8, while "12a",
// "0x10" and "1.5" give the default. Flags follow the signed conversion, with any nonzero number
// true and words such as "true" not understood. So "-1" is a true flag although getUInt rejects
// it, and 9223372036854775808, one above the largest qint64, is read by getUInt but leaves the
// flag at its default. 18446744073709551616 is one too many even for quint64.
INSTANTIATE_TEST_SUITE_P(Table, ConfigConversionTest,
                         ::testing::Values(ConversionCase{"42", 42, 42, true, true},
                                           ConversionCase{"0", 0, 0, false, false},
                                           ConversionCase{"1", 1, 1, true, true},
                                           ConversionCase{"2", 2, 2, true, true},
                                           ConversionCase{"-1", -1, 99, true, true},
                                           ConversionCase{"", -7, 99, false, true},
                                           ConversionCase{"12a", -7, 99, false, true},
                                           ConversionCase{"0x10", -7, 99, false, true},
                                           ConversionCase{"010", 10, 10, true, true},
                                           ConversionCase{"1.5", -7, 99, false, true},
                                           ConversionCase{"true", -7, 99, false, true},
                                           ConversionCase{"True", -7, 99, false, true},
                                           ConversionCase{"yes", -7, 99, false, true},
                                           ConversionCase{"9223372036854775807", 9223372036854775807LL,
                                                          9223372036854775807ULL, true, true},
                                           ConversionCase{"9223372036854775808", -7, 9223372036854775808ULL, false, true},
                                           ConversionCase{"18446744073709551616", -7, 99, false, true},
                                           ConversionCase{nullptr, -7, 99, false, true}),
                         [](const ::testing::TestParamInfo<ConversionCase> &info) {
                             // The row's text cannot be the test name as it stands: GoogleTest
                             // wants unique names of letters, digits and underscores, and the rows
                             // include an empty text, "-1" and "1.5".
                             return testsupport::caseName(info.param.text ? info.param.text : "absent", info.index);
                         });

TEST_F(ConfigFileTest, StringListsSplitThenSimplify)
{
    // Splitting comes first and trimming second, and that order shows in the results. In "a, ,b"
    // the middle part is a blank when empty parts are dropped, so it stays and only then shrinks
    // to an empty string.
    ASSERT_TRUE(m_config->init(file(QStringLiteral("config.ini"),
                                    QStringLiteral("[S]\nA = a, ,b\nB = ,a,,b,\nC = one  two ,\tthree\nD = x;y\n"))));
    const QString s = QStringLiteral("S");
    EXPECT_EQ(m_config->getStringList(s, QStringLiteral("A"), QString()),
              QStringList({QStringLiteral("a"), QString(), QStringLiteral("b")}));
    // Here the parts are empty at the moment of the split, so the leading, doubled and trailing
    // commas leave no trace unless KeepEmptyParts is passed.
    EXPECT_EQ(m_config->getStringList(s, QStringLiteral("B"), QString()), QStringList({QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(m_config->getStringList(s, QStringLiteral("B"), QString(), QLatin1Char(','), Qt::KeepEmptyParts),
              QStringList({QString(), QStringLiteral("a"), QString(), QStringLiteral("b"), QString()}));
    // Simplifying also works inside a part: the two blanks in "one  two " become one, and the tab
    // before "three" goes.
    EXPECT_EQ(m_config->getStringList(s, QStringLiteral("C"), QString()),
              QStringList({QStringLiteral("one two"), QStringLiteral("three")}));
    EXPECT_EQ(m_config->getStringList(s, QStringLiteral("D"), QString(), QLatin1Char(';')),
              QStringList({QStringLiteral("x"), QStringLiteral("y")}));
    // The default is a text in the same format as a value and goes through the same split.
    EXPECT_EQ(m_config->getStringList(s, QStringLiteral("Missing"), QStringLiteral("d1,d2")),
              QStringList({QStringLiteral("d1"), QStringLiteral("d2")}));
    // An empty default must give a list with no elements, not a list holding one empty string.
    EXPECT_TRUE(m_config->getStringList(s, QStringLiteral("Missing"), QString()).isEmpty());
}

TEST_F(ConfigFileTest, LogsEveryValueReadUnderTheCallersNames)
{
    ASSERT_TRUE(m_config->init(file(QStringLiteral("config.ini"), QStringLiteral("[CASH]\nLOGLEVEL=3\nEmpty=\n"))));
    // The file spells the key LOGLEVEL, and the log line checked below shows Cash and logLevel,
    // the names passed here.
    m_config->getInt(QStringLiteral("Cash"), QStringLiteral("logLevel"), 7);
    // The empty value is no number, so getInt returns 5, and 5 is what the log must show: the
    // value in effect, not the text in the file.
    m_config->getInt(QStringLiteral("CASH"), QStringLiteral("Empty"), 5);
    m_config->getBool(QStringLiteral("CASH"), QStringLiteral("Flag"), true);
    m_config->getStringList(QStringLiteral("CASH"), QStringLiteral("List"), QStringLiteral("a, b"));
    // The closing line is written when the object goes, so the log must be read after this.
    m_config.reset();

    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("; WARN; INIT:; ======================== initialization process started")));
    EXPECT_TRUE(text.contains(QStringLiteral("; INFO; INIT:ConfigFile::init; Загрузка конфигурационного файла '")));
    EXPECT_TRUE(text.contains(QStringLiteral("; WARN; INIT:Cash; logLevel = 3\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("; WARN; INIT:CASH; Empty = 5\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("; WARN; INIT:CASH; Flag = 1\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("; WARN; INIT:CASH; List = a, b\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("; WARN; INIT:; ======================== initialization process finished")));
}

TEST_F(ConfigFileTest, SecretValuesNeverReachTheLog)
{
    // The names put the telling word alone, at the front and at the end, and in different letter
    // case, so that hiding only exact names would fail the test.
    const char *secretKeys[] = {"Password", "AdminPASSWORD", "ApiKey", "key", "AccessToken", "ClientSecret", "PinCode", "PIN"};
    QString body = QStringLiteral("[S]\n");
    // Each value starts with the same marker and ends with its key's name. One search for the
    // marker therefore covers all of them, and the reads below still prove that each key returned
    // its own value.
    for (const char *k : secretKeys)
        body += QStringLiteral("%1 = s3cr3t-%1\n").arg(QLatin1String(k));
    body += QStringLiteral("Keys = s3cr3t-list1,s3cr3t-list2\nUser = admin\n");
    ASSERT_TRUE(m_config->init(file(QStringLiteral("config.ini"), body)));
    const QString s = QStringLiteral("S");
    for (const char *k : secretKeys)
        EXPECT_EQ(m_config->getString(s, QLatin1String(k), QString()), QStringLiteral("s3cr3t-%1").arg(QLatin1String(k)));
    EXPECT_EQ(m_config->getStringList(s, QStringLiteral("Keys"), QString()).size(), 2);
    // Pin finds the key PIN, whose text is no number, so the answer is the default 1234. The check
    // below requires that this default be hidden in the log too.
    m_config->getInt(s, QStringLiteral("Pin"), 1234);
    m_config->getString(s, QStringLiteral("User"), QString());

    const QString text = log();
    EXPECT_FALSE(text.contains(QStringLiteral("s3cr3t"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("1234")));
    EXPECT_TRUE(text.contains(QStringLiteral("INIT:S; ApiKey = ***\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("INIT:S; Keys = ***\n")));
    // An ordinary key must still be logged in clear, otherwise hiding everything would pass.
    EXPECT_TRUE(text.contains(QStringLiteral("INIT:S; User = admin\n")));

    // The effective-values file keeps the real values; it is private to its owner.
    const QString current = m_dir.file(QStringLiteral("current.ini"));
    ASSERT_TRUE(m_config->dumpToFile(current));
    EXPECT_TRUE(readAll(current).contains("ApiKey = s3cr3t-ApiKey\n"));
}

TEST_F(ConfigFileTest, MissingFileIsNotAnError)
{
    const QString path = m_dir.file(QStringLiteral("local.ini"));
    // The path is never created. A missing file counts as a successful load that adds nothing, and
    // the log gets a warning instead of an error.
    EXPECT_TRUE(m_config->init(path));
    EXPECT_FALSE(m_config->hasSection(QStringLiteral("DEFAULT")));
    EXPECT_TRUE(log().contains(QStringLiteral("; WARN; INIT:ConfigFile::init; Конфигурационный файл '%1' не найден.").arg(path)));
}

TEST_F(ConfigFileTest, UnreadableFileFailsAndKeepsWhatWasLoaded)
{
    ASSERT_TRUE(m_config->init(file(QStringLiteral("config.ini"), QStringLiteral("[CASH]\nLogLevel = 3\n"))));
    const QString path = m_dir.file(QStringLiteral("local.ini"));
    ASSERT_TRUE(QDir().mkpath(path)); // exists, but is no file
    // A folder at the path gets past the case of a missing file and fails on opening, which is an
    // error and returns false.
    EXPECT_FALSE(m_config->init(path));
    EXPECT_EQ(m_config->getInt(QStringLiteral("CASH"), QStringLiteral("LogLevel"), 7), 3);
    // The expected text stops at the bracket because the reason that follows comes from the system
    // and may differ.
    EXPECT_TRUE(log().contains(QStringLiteral("; ERRR; INIT:ConfigFile::init; Не удалось открыть файл '%1': (").arg(path)));
}

TEST_F(ConfigFileTest, DumpWritesWhatWasReadSortedAndPrivate)
{
    // Unread and ONLYASKED are there to be left out: the dump lists what the getters were asked
    // for, not what the files contain.
    ASSERT_TRUE(m_config->init(file(QStringLiteral("config.ini"),
                                    QStringLiteral("[CASH]\nLOGLEVEL=3\nUnread = 1\n[ONLYASKED]\nX=1\n[PAYMENT]\nB=2\nA=1\n"))));
    const QString current = m_dir.file(QStringLiteral("current.ini"));
    ASSERT_TRUE(writeAll(current, "old content that must go\n"));
    // Starting from a file that group and others may read shows that the dump does not simply keep
    // the permissions it finds.
    ASSERT_TRUE(QFile::setPermissions(current, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup));

    // Asking whether a section exists is not a read, so it must not bring the section into the
    // dump.
    EXPECT_TRUE(m_config->hasSection(QStringLiteral("OnlyAsked")));
    // B is asked for before A, so the order A, B in the dump can only come from sorting.
    m_config->getString(QStringLiteral("PAYMENT"), QStringLiteral("B"), QString());
    m_config->getString(QStringLiteral("PAYMENT"), QStringLiteral("A"), QString());
    m_config->getInt(QStringLiteral("Cash"), QStringLiteral("logLevel"), 7);
    m_config->getInt(QStringLiteral("Cash"), QStringLiteral("logLevel"), 7); // read twice, written once
    // The key is in no file, yet the dump must contain it with its default, because that is the
    // value in effect.
    m_config->getString(QStringLiteral("CASH"), QStringLiteral("CashMode"), QStringLiteral("test"));
    ASSERT_TRUE(m_config->dumpToFile(current));

    const QByteArray bytes = readAll(current);
    ASSERT_TRUE(bytes.startsWith("# "));
    // The text of the first line is not compared, only its "# " start. Names are kept as the
    // caller wrote them and sorted by character code, so CASH and Cash are two sections and the
    // capital A puts CASH first.
    EXPECT_EQ(bytes.mid(bytes.indexOf('\n') + 1),
              QByteArray("\n[CASH]\nCashMode = test\n"
                         "\n[Cash]\nlogLevel = 3\n"
                         "\n[PAYMENT]\nA = 1\nB = 2\n"));
    // Only the bits for group and others are checked, and all four must be off.
    EXPECT_EQ(QFileInfo(current).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

TEST_F(ConfigFileTest, DumpInUtf8)
{
    ASSERT_TRUE(m_config->init(file(QStringLiteral("config.ini"), QStringLiteral("[CASH]\nName = Касса №1\n"))));
    // Without this read the name would not be in the dump at all. The input is Windows-1251 and
    // the output UTF-8, so the text has to be converted on its way through.
    m_config->getString(QStringLiteral("CASH"), QStringLiteral("Name"), QString());
    const QString current = m_dir.file(QStringLiteral("current.ini"));
    ASSERT_TRUE(m_config->dumpToFile(current));
    EXPECT_TRUE(readAll(current).contains(QStringLiteral("Name = Касса №1\n").toUtf8()));
}

TEST_F(ConfigFileTest, DumpFailuresAreReportedAndLogged)
{
    // Values are recorded even when no file has been loaded, so there is something to dump here.
    m_config->getInt(QStringLiteral("CASH"), QStringLiteral("LogLevel"), 7);

    // A name that cannot be removed: a folder with something in it.
    const QString blocked = m_dir.file(QStringLiteral("current.ini"));
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    // The old file is removed before the new one is opened, so this case fails at the first step
    // and the message speaks of deleting.
    EXPECT_FALSE(m_config->dumpToFile(blocked));
    EXPECT_TRUE(log().contains(QStringLiteral("; ERRR; INIT:ConfigFile::dumpToFile; Не удалось удалить файл '%1': (").arg(blocked)));

    // Nothing exists under this name, so there is nothing to remove and the failure comes at
    // opening. It also shows that missing parent folders are not created.
    const QString unreachable = m_dir.file(QStringLiteral("no/such/folder/current.ini"));
    EXPECT_FALSE(m_config->dumpToFile(unreachable));
    EXPECT_TRUE(log().contains(QStringLiteral("; ERRR; INIT:ConfigFile::dumpToFile; Не удалось открыть файл '%1': (").arg(unreachable)));
}

} // namespace
