/*
 * Tests UnsentFile, a queue of unsent requests kept in memory and saved to one file. The file
 * starts with a magic number, a stream version, a queue version and the saved time, goes on with
 * the request count and the requests, and ends with a digest of all that. open loads an existing
 * file; if the file is missing or refused, it writes the list in memory instead, after keeping a
 * refused file in an aside folder. load alone only reports failure and changes nothing. The tests
 * build files byte by byte, so the layout is fixed here as well.
 */
#include "core/durablefile.h"
#include "core/logwriter.h"
#include "core/unsentfile.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using testsupport::readAll;
using testsupport::writeAll;

namespace {

constexpr quint32 MANZANA_MAGIC = 0x504F534D; // "POSM"
constexpr quint32 LOYMAX_MAGIC = 0x504F534C;  // "POSL"

// A request the way a module keeps one: a body, a text and a number.
struct SampleRequest
{
    QByteArray body;
    QString text;
    quint16 attempts = 0;
    // QList needs this operator to compare whole request lists.
    bool operator==(const SampleRequest &o) const { return body == o.body && text == o.text && attempts == o.attempts; }
};

QDataStream &operator<<(QDataStream &out, const SampleRequest &r)
{
    // The fields carry no tags, so writing and reading must use the same order. A change here
    // changes the file layout and no longer fits GOLDEN.
    return out << r.body << r.text << r.attempts;
}

QDataStream &operator>>(QDataStream &in, SampleRequest &r)
{
    return in >> r.body >> r.text >> r.attempts;
}

using Queue = UnsentFile<SampleRequest>;

// A queue of version 1 holding one request, saved on 2026-12-27 at 10:00 local time.
const QByteArray GOLDEN = QByteArray::fromHex("504f534d" "0c" "01" "00258eda" "02255100" "ff"
                                              "00000001" "00000003616263" "00000004041e043a" "0007"
                                              "00000010" "c48266d75c963d0774c1c9e2f065d9ef");

class UnsentFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Directory and program name of LogWriter are process-wide, so each test points them at
        // its own scratch folder, and TearDown clears the name.
        LogWriter::setDirectory(scratch.file(QStringLiteral("log")));
        LogWriter::setProgramName(QStringLiteral("unsent"));
    }
    void TearDown() override { LogWriter::setProgramName(QString()); }

    QString folder() const { return scratch.file(QStringLiteral("storage/manzana")); }
    QString path() const { return folder() + QStringLiteral("/unsent.dat"); }
    QString logText() const { return QString::fromUtf8(readAll(LogWriter::filePath())); }
    QStringList asideFolders() const
    {
        return QDir(folder()).entryList({DurableFile::asidePrefix() + QLatin1Char('*')}, QDir::Dirs);
    }
    // A queue that already holds two requests in memory.
    static Queue filled()
    {
        Queue q(MANZANA_MAGIC, 1);
        q.requests() << SampleRequest{"first", QStringLiteral("чек 1"), 1}
                     << SampleRequest{"second", QStringLiteral("чек 2"), 2};
        return q;
    }

    testsupport::ScratchDir scratch;
};

TEST_F(UnsentFileTest, NewQueueHoldsTheDefaultMagicAndNothingElse)
{
    Queue q;
    EXPECT_EQ(q.magic(), 0x504F5340u);
    EXPECT_EQ(q.version(), 0);
    EXPECT_TRUE(q.requests().isEmpty());
    EXPECT_TRUE(q.savedTime().isNull());
    EXPECT_TRUE(q.directory().isEmpty());
    EXPECT_TRUE(q.fileName().isEmpty());
}

TEST_F(UnsentFileTest, OpenMakesTheFolderAndAnEmptyLoymaxQueueIs39Bytes)
{
    Queue q(LOYMAX_MAGIC, 1);
    // The trailing /./ checks that the path is cleaned: filePath must equal the plain form.
    ASSERT_TRUE(q.open(QStringLiteral("unsent.dat"), folder() + QStringLiteral("/./")));
    EXPECT_EQ(q.filePath(), path());
    const QByteArray bytes = readAll(path());
    // 4 bytes of magic, 1 + 1 of versions, 9 of time and 4 of count make 19; the digest with its
    // length adds 20, which gives 39.
    ASSERT_EQ(bytes.size(), 39);
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("504f534c" "0c" "01"));
    QDataStream time(bytes.mid(6, 9));
    // The time must be read with the stream version it was written with, since QDateTime's
    // encoding depends on it.
    time.setVersion(QDataStream::Qt_4_6);
    QDateTime saved;
    time >> saved;
    EXPECT_EQ(saved, q.savedTime());
    EXPECT_EQ(bytes.mid(15, 8), QByteArray::fromHex("00000000" "00000010"));
    // The digest covers the first 19 bytes, everything before its own length field.
    EXPECT_EQ(bytes.right(16), Queue::checksum(bytes.left(19)));
    EXPECT_TRUE(asideFolders().isEmpty()); // nothing was there to keep
}

TEST_F(UnsentFileTest, ReadsAKnownFileAndWritesTheSameLayout)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(writeAll(path(), GOLDEN));
    Queue q(MANZANA_MAGIC, 1);
    ASSERT_TRUE(q.open(QStringLiteral("unsent.dat"), folder()));
    ASSERT_EQ(q.requests().size(), 1);
    EXPECT_EQ(q.requests()[0], (SampleRequest{"abc", QStringLiteral("Ок"), 7}));
    EXPECT_EQ(q.savedTime(), QDateTime(QDate(2026, 12, 27), QTime(10, 0), Qt::LocalTime));

    ASSERT_TRUE(q.save());
    const QByteArray again = readAll(path());
    // Only the saved time (and so the digest) differs.
    EXPECT_EQ(again.left(6), GOLDEN.left(6));
    // Starts after the 15 header bytes and stops before the 20 digest bytes: 56 - 35 = 21 bytes,
    // the count and the one request.
    EXPECT_EQ(again.mid(15, GOLDEN.size() - 35), GOLDEN.mid(15, GOLDEN.size() - 35));
    EXPECT_EQ(again.size(), GOLDEN.size());
}

TEST_F(UnsentFileTest, SavedRequestsComeBackAfterARestart)
{
    Queue q = filled();
    ASSERT_TRUE(q.open(QStringLiteral("unsent.dat"), folder()));
    ASSERT_EQ(q.requests().size(), 2); // the missing file was written from memory
    q.requests().removeFirst();
    // A body longer than 65535 bytes, a null text and the largest quint16 cover the edges of the
    // three fields.
    q.requests() << SampleRequest{QByteArray(70000, 'x'), QString(), 65535};
    ASSERT_TRUE(q.save());

    Queue restarted(MANZANA_MAGIC, 1);
    ASSERT_TRUE(restarted.open(QStringLiteral("unsent.dat"), folder()));
    EXPECT_EQ(restarted.requests(), q.requests());
    EXPECT_EQ(restarted.savedTime(), q.savedTime());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{QStringLiteral("unsent.dat")});
}

TEST_F(UnsentFileTest, FileVersionsUpToTheQueuesOwnAreRead)
{
    struct Case { quint8 fileVersion; quint8 streamVersion; bool loads; };
    // The queue has version 1 and writes stream version 12. Equal or lower numbers load; a higher
    // one in either field is refused.
    const Case cases[] = {
        {0, 12, true}, {1, 12, true}, {2, 12, false}, {1, 11, true}, {1, 13, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.fileVersion) << "/" << int(c.streamVersion));
        QByteArray body = GOLDEN.left(GOLDEN.size() - 20);
        body[4] = char(c.streamVersion);
        body[5] = char(c.fileVersion);
        QDataStream out(&body, QIODevice::Append);
        // The digest is computed anew after the version bytes change, so a refusal can only come
        // from the versions.
        out << Queue::checksum(body);
        ASSERT_TRUE(QDir().mkpath(folder()));
        ASSERT_TRUE(writeAll(path(), body));

        Queue q(MANZANA_MAGIC, 1);
        q.requests() << SampleRequest{"in memory", QString(), 0};
        // open succeeds in both cases, because a refused file is replaced by the list in memory.
        // Both lists hold one request, so only the body tells which one is there.
        EXPECT_EQ(q.open(QStringLiteral("unsent.dat"), folder()), true);
        EXPECT_EQ(q.requests().size(), 1);
        EXPECT_EQ(q.requests()[0].body, c.loads ? QByteArray("abc") : QByteArray("in memory"));
    }
}

TEST_F(UnsentFileTest, ALoymaxFileIsRefusedByTheManzanaQueueAndKeptAside)
{
    // Both queues use the same request type and version, so the magic alone keeps one from reading
    // the other's requests.
    Queue loymax(LOYMAX_MAGIC, 1);
    loymax.requests() << SampleRequest{"loymax", QString(), 3};
    ASSERT_TRUE(loymax.open(QStringLiteral("unsent.dat"), folder()));
    const QByteArray loymaxBytes = readAll(path());

    Queue manzana = filled();
    // Refused at the magic; the Loymax file is kept before it is replaced.
    ASSERT_TRUE(manzana.open(QStringLiteral("unsent.dat"), folder()));
    EXPECT_EQ(manzana.requests().size(), 2);
    EXPECT_NE(readAll(path()), loymaxBytes);
    ASSERT_EQ(asideFolders().size(), 1);
    // The aside copy must match byte for byte, since those requests are no longer in the queue's
    // own file.
    EXPECT_EQ(readAll(folder() + QLatin1Char('/') + asideFolders()[0] + QStringLiteral("/unsent.dat")), loymaxBytes);
    EXPECT_TRUE(logText().contains(QStringLiteral("; CRIT; "))) << logText().toStdString();
    EXPECT_TRUE(logText().contains(path()));
}

TEST_F(UnsentFileTest, OpeningADamagedFileKeepsItAsideThenWritesTheListInMemory)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    QByteArray damaged = GOLDEN;
    // Byte 30 lies within the request's text, after the 19 header bytes, the 7 of the body and the
    // 4 of the text's length. The file still has a readable structure, so only the digest reveals
    // the change.
    damaged[30] = char(damaged[30] ^ 0x01);
    ASSERT_TRUE(writeAll(path(), damaged));

    Queue q = filled();
    ASSERT_TRUE(q.open(QStringLiteral("unsent.dat"), folder()));
    EXPECT_EQ(q.requests().size(), 2);
    ASSERT_EQ(asideFolders().size(), 1);
    EXPECT_EQ(readAll(folder() + QLatin1Char('/') + asideFolders()[0] + QStringLiteral("/unsent.dat")), damaged);
    // A second queue starts empty, so its two requests prove that open wrote the list from memory.
    Queue check(MANZANA_MAGIC, 1);
    ASSERT_TRUE(check.open(QStringLiteral("unsent.dat"), folder()));
    EXPECT_EQ(check.requests(), q.requests());
}

TEST_F(UnsentFileTest, DamagedFilesFailToLoadAndLeaveTheListAsItWas)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    ASSERT_TRUE(writeAll(path(), GOLDEN));
    Queue q(MANZANA_MAGIC, 1);
    ASSERT_TRUE(q.open(QStringLiteral("unsent.dat"), folder()));
    const QDateTime loadedTime = q.savedTime();

    QList<QByteArray> damaged;
    // Flips one bit in each byte in turn, from the magic to the digest's length field; none of
    // these changes may go unnoticed.
    for (int i = 0; i < GOLDEN.size() - 16; ++i) { // every byte before the digest
        QByteArray bytes = GOLDEN;
        bytes[i] = char(bytes[i] ^ 0x80);
        damaged << bytes;
    }
    // Cut after the count, an empty file, and a digest one byte short.
    damaged << GOLDEN.left(19) << QByteArray() << GOLDEN.left(GOLDEN.size() - 1);
    {
        // A list shorter than its count, with a digest that fits.
        QByteArray bytes = GOLDEN.left(GOLDEN.size() - 20);
        // Byte 18 is the low byte of the big-endian count, so the file promises two requests and
        // holds one. The digest fits, so the reader has to notice the missing data itself.
        bytes[18] = 2;
        QDataStream out(&bytes, QIODevice::Append);
        out << Queue::checksum(bytes);
        damaged << bytes;
    }
    for (int i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(writeAll(path(), damaged[i]));
        // A failed load must not leave half-read data: both the request and the saved time stay
        // from the good file.
        EXPECT_FALSE(q.load());
        ASSERT_EQ(q.requests().size(), 1);
        EXPECT_EQ(q.requests()[0].body, QByteArray("abc"));
        EXPECT_EQ(q.savedTime(), loadedTime);
    }
}

TEST_F(UnsentFileTest, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    Queue q = filled();
    ASSERT_TRUE(q.open(QStringLiteral("unsent.dat"), folder()));
    const QByteArray before = readAll(path());

    // The folder refuses new files: the temporary file cannot be made.
    ASSERT_TRUE(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Root can write despite the permissions, so a probe file shows whether the restriction works
    // for this user.
    const bool writable = QFile(folder() + QStringLiteral("/probe")).open(QIODevice::WriteOnly);
    if (writable) {
        QFile::remove(folder() + QStringLiteral("/probe"));
        // Running as root: take the folder away instead.
        QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(QFile::rename(folder(), folder() + QStringLiteral(".moved")));
    }
    // The list is emptied first, so a save that got through would change the file and fail the
    // comparison below.
    q.requests().clear();
    EXPECT_FALSE(q.save());
    if (writable)
        ASSERT_TRUE(QFile::rename(folder() + QStringLiteral(".moved"), folder()));
    // The write permission comes back so that the scratch folder can be cleaned up.
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readAll(path()), before);
    EXPECT_TRUE(logText().contains(QStringLiteral("; ERRR; UnsentFile:UnsentFile::save; "))) << logText().toStdString();
}

} // namespace
