/*
 * Tests the persistent document counters: a number with a fixed count of digits plus a date text
 * or a flag, stored on each change. Every change goes to the next numbered data file, state_0,
 * state_1 and so on, while state_F0 and state_F1 form the index. Tests therefore count the changes
 * to know which file to read, and start a second counter with a different initial value to prove
 * that a figure came from disk. ShiftDocNumber wraps such a counter and reports failed writes by a
 * signal.
 */
#include "core/logwriter.h"
#include "core/shiftdocnumber.h"
#include "core/uniqueid.h"
#include "storagetestsupport.h"
#include "support/testsupport.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using testsupport::hex;
using testsupport::readAll;
using testsupport::writeAll;

namespace {

class UniqueIdTest : public storagetest::LoggedTest
{
protected:

    QString path() const { return dir.file(QStringLiteral("storage/state")); }
    QString file(const char *name) const { return path() + QLatin1Char('/') + QLatin1String(name); }
    // Joins both index files, so comparing two results shows whether anything was stored in
    // between.
    QByteArray index() const
    {
        return readAll(file("state_F0")) + "|" + readAll(file("state_F1"));
    }

};

TEST_F(UniqueIdTest, EmptyFolderKeepsTheInitialValueAndToday)
{
    // The constructor's number counts only while the folder holds no record; a stored one replaces
    // it.
    ShiftDocCounter id(1);
    EXPECT_TRUE(id.setStoragePath(path()));
    EXPECT_EQ(id.value(), 1u);
    EXPECT_EQ(id.dateText(), QDate::currentDate().toString(QStringLiteral("yyMMdd")));
    EXPECT_EQ(id.toString(), QStringLiteral("00001"));
    EXPECT_FALSE(log().contains("CRIT"));
}

TEST_F(UniqueIdTest, RecordLayoutAndRestart)
{
    {
        // Opening an empty folder writes nothing, so the date goes to state_0 and the increment to
        // state_1, the file checked below.
        ShiftDocCounter id(41);
        id.setStoragePath(path());
        id.setDateText(QStringLiteral("251231")); // not today, so it is written
        id.increment();
    }
    // value 42, then the text as UTF-16 big-endian with its byte length
    EXPECT_EQ(readAll(file("state_1")), hex("00000000 0000002a 0000000c 0032 0035 0031 0032 0033 0031"));
    ShiftDocCounter id(1);
    ASSERT_TRUE(id.setStoragePath(path()));
    EXPECT_EQ(id.value(), 42u);
    EXPECT_EQ(id.toString(), QStringLiteral("00042"));
    EXPECT_EQ(id.dateText(), QStringLiteral("251231"));
}

TEST_F(UniqueIdTest, CountingRules)
{
    struct Case {
        const char *name;
        unsigned start;
        std::function<void(ShiftDocCounter &)> act;
        unsigned value;
        const char *text;
    };
    // The counter runs from 1 to 99999 and wraps to 1, so increment does not give 0. setValue
    // follows another rule: it caps 123456 at 99999 and accepts 0.
    const Case cases[] = {
        {"increment", 7, [](ShiftDocCounter &c) { c.increment(); }, 8, "00008"},
        {"increment wraps at the maximum", 99999, [](ShiftDocCounter &c) { c.increment(); }, 1, "00001"},
        {"increment from 0", 0, [](ShiftDocCounter &c) { c.increment(); }, 1, "00001"},
        {"increment above the maximum", 4000000000u, [](ShiftDocCounter &c) { c.increment(); }, 1, "00001"},
        {"setValue caps", 5, [](ShiftDocCounter &c) { c.setValue(123456); }, 99999, "99999"},
        {"setValue 0 stays 0", 5, [](ShiftDocCounter &c) { c.setValue(0); }, 0, "00000"},
        {"setValue", 5, [](ShiftDocCounter &c) { c.setValue(1234); }, 1234, "01234"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchDir scratch;
        ShiftDocCounter id(c.start);
        id.setStoragePath(scratch.file(QStringLiteral("n")));
        c.act(id);
        EXPECT_EQ(id.value(), c.value);
        EXPECT_EQ(id.toString(), QString::fromLatin1(c.text));
        // No case expects 77, so a value that was not read from disk would show.
        ShiftDocCounter reread(77);
        reread.setStoragePath(scratch.file(QStringLiteral("n")));
        EXPECT_EQ(reread.value(), c.value) << "every change is written";
    }
}

TEST_F(UniqueIdTest, StartNewDateResetsOnlyForAnotherShift)
{
    ShiftDocCounter id(1);
    id.setStoragePath(path());
    id.setDateText(QStringLiteral("250101"));
    id.setValue(57);
    const QByteArray before = index();

    // The stored date is already 250101, so the number runs on and the call returns false.
    EXPECT_FALSE(id.startNewDate(QStringLiteral("250101")));
    EXPECT_EQ(id.value(), 57u);
    EXPECT_EQ(index(), before) << "nothing is written";

    // Another date puts the number back to 1 but leaves the old date in place. The caller must
    // follow with setDateText, or the next call with 250102 would reset the number again.
    EXPECT_TRUE(id.startNewDate(QStringLiteral("250102")));
    EXPECT_EQ(id.value(), 1u);
    EXPECT_EQ(id.dateText(), QStringLiteral("250101")) << "the caller stores the new id";
    EXPECT_NE(index(), before);

    id.setDateText(QStringLiteral("250102"));
    const QByteArray stored = index();
    id.setDateText(QStringLiteral("250102"));
    EXPECT_EQ(index(), stored) << "the same text writes nothing";

    ShiftDocCounter reread(9);
    reread.setStoragePath(path());
    EXPECT_EQ(reread.value(), 1u);
    EXPECT_EQ(reread.dateText(), QStringLiteral("250102"));
}

TEST_F(UniqueIdTest, UnreadableCurrentGenerationFallsBackToAnOlderOne)
{
    {
        ShiftDocCounter id(10);
        id.setStoragePath(path());
        id.increment(); // 11, generation 0
        id.increment(); // 12, generation 1
    }
    QByteArray current = readAll(file("state_1"));
    // Dropping three bytes cuts into the date text at the end of the record. The counter then
    // takes generation 0 with 11 and logs a CRIT line.
    ASSERT_TRUE(writeAll(file("state_1"), current.left(current.size() - 3)));
    ShiftDocCounter id(1);
    id.setStoragePath(path());
    EXPECT_EQ(id.value(), 11u);
    EXPECT_TRUE(log().contains("; CRIT; "));

    // Five bytes are too short for a record, so now neither generation can be read.
    ASSERT_TRUE(writeAll(file("state_0"), hex("ffffffff 00")));
    ShiftDocCounter none(5);
    none.setStoragePath(path());
    EXPECT_EQ(none.value(), 5u) << "nothing readable: the counter keeps its initial value";
}

TEST_F(UniqueIdTest, AutoVoidCounterKeepsItsFlag)
{
    {
        // This counter has six digits: 999999 is its maximum and the next value is 000001.
        AutoVoidCounter c(999999);
        c.setStoragePath(path());
        EXPECT_FALSE(c.data());
        c.increment();
        EXPECT_EQ(c.toString(), QStringLiteral("000001"));
        // For this type setDateText stores the flag, one byte after the number. It is the second
        // change, hence state_1 below.
        c.setDateText(true);
    }
    EXPECT_EQ(readAll(file("state_1")), hex("00000000 00000001 01"));
    AutoVoidCounter c(3);
    c.setStoragePath(path());
    EXPECT_EQ(c.value(), 1u);
    EXPECT_TRUE(c.data());
}

TEST_F(UniqueIdTest, ConcurrentIncrementsAreNotLost)
{
    ShiftDocCounter id(0);
    id.setStoragePath(path());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Four threads with 25 increments each must give 100; a lost update would leave less.
        // toString mixes reads in with the writes.
        threads.emplace_back([&id] {
            for (int i = 0; i < 25; ++i) {
                id.increment();
                (void)id.toString();
            }
        });
    }
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(id.value(), 100u);
    ShiftDocCounter reread(0);
    reread.setStoragePath(path());
    EXPECT_EQ(reread.value(), 100u);
}

TEST_F(UniqueIdTest, ShiftDocNumberForwardsAndPassesWriteErrorsOn)
{
    ShiftDocNumber number(1);
    ASSERT_TRUE(number.setStoragePath(path()));
    number.setDateText(QStringLiteral("251231")); // generation 0
    number.increment();                           // generation 1
    EXPECT_EQ(number.value(), 2u);
    EXPECT_EQ(number.toString(), QStringLiteral("00002"));
    EXPECT_EQ(number.dateText(), QStringLiteral("251231"));

    // The next data file cannot be written.
    const QString blocker = path() + QStringLiteral("/state_2");
    // A folder that bears the name of the next data file makes it impossible to open that file for
    // writing.
    ASSERT_TRUE(QDir().mkdir(blocker));
    QSignalSpy spy(&number, &ShiftDocNumber::signalWriteError);
    QString shownText;
    // A slot that reads the counter straight away must not deadlock.
    QObject::connect(&number, &ShiftDocNumber::signalWriteError, [&] { shownText = number.toString(); });
    number.increment();
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), path());
    EXPECT_EQ(shownText, QStringLiteral("00003")) << "the value keeps the new state";

    ASSERT_TRUE(QDir().rmdir(blocker));
    // With the folder gone the write succeeds, and the signal count stays at 1.
    EXPECT_TRUE(number.startNewDate(QStringLiteral("260101")));
    EXPECT_EQ(number.value(), 1u);
    EXPECT_EQ(spy.size(), 1);
}

} // namespace
