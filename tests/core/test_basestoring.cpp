/*
 * Pins down the on-disk format and crash recovery of a store that rotates its records through four
 * data files, called generations, and alternates between two index files. A write puts the record
 * and its sequence number into the next generation, then writes the other index file and removes
 * the old one. On opening, setName takes the position from the indexes or, when they do not help,
 * from the sequence numbers in the data files. Tests plant or damage those files, reopen the store
 * and compare bytes, generations and sequence. The last part runs the shared record recovery over
 * the plain and the compressed store.
 */
#include "core/basestoring.h"
#include "core/compressedstoring.h"
#include "core/recordrecovery.h"
#include "storagetestsupport.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

using testsupport::hex;
using testsupport::readAll;
using testsupport::writeAll;

namespace {

// Builds the expected index file: four 32-bit little-endian words. The third names the index file
// to be written next, so state_F0 carries 1 and state_F1 carries 0. The last is the sequence of
// the current record, one behind what store.sequence() returns.
QByteArray indexBytes(qint32 current, qint32 next, qint32 nextIndex, quint32 sequence)
{
    QByteArray out(16, '\0');
    const qint32 words[4] = {current, next, nextIndex, qint32(sequence)};
    for (int i = 0; i < 4; ++i)
        qToLittleEndian<qint32>(words[i], out.data() + 4 * i);
    return out;
}

// Builds the expected data file: the sequence number in big-endian order, unlike the index,
// followed by the payload. With no payload it serves as the four-byte prefix to compare against.
QByteArray dataBytes(quint32 sequence, const QByteArray &payload = QByteArray())
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(sequence, out.data());
    return out + payload;
}

class BaseStoringTest : public ::testing::Test
{
protected:
    // Neither folder level exists at first, so setName has to create both. The last component,
    // "state", is also the prefix of the file names inside it.
    QString path() const { return dir.file(QStringLiteral("storage/state")); }
    QString file(const char *name) const { return path() + QLatin1Char('/') + QLatin1String(name); }
    bool exists(const char *name) const { return QFileInfo::exists(file(name)); }

    static bool writeRecord(BaseStoring &store, const QString &text) { return storagetest::writeRecord(store, text); }
    static QString readRecord(BaseStoring &store) { return storagetest::readRecord<QString>(store); }
    // Needed only by tests that plant files before a store is opened, since setName otherwise
    // creates the folder.
    void prepareFolder() const { ASSERT_TRUE(QDir().mkpath(path())); }

    testsupport::ScratchDir dir;
};

// A new store writes an index at once with sequence 0xFFFFFFFE, so its first record gets
// 0xFFFFFFFF and its second wraps to 0. Each commit leaves a single index file: state_F1 after the
// first write, state_F0 after the second.
TEST_F(BaseStoringTest, NewStoreAndFirstTwoWritesGiveTheseBytes)
{
    BaseStoring store;
    ASSERT_TRUE(store.setName(path()));
    EXPECT_EQ(readAll(file("state_F0")), indexBytes(-1, 0, 1, 0xFFFFFFFE));
    EXPECT_EQ(readAll(file("state_F0")), hex("ffffffff 00000000 01000000 feffffff"));
    EXPECT_FALSE(exists("state_F1"));
    EXPECT_FALSE(store.beginRead());

    ASSERT_TRUE(store.beginWrite());
    store.writeStream() << quint8(0xAB);
    ASSERT_TRUE(store.endWrite());
    EXPECT_EQ(readAll(file("state_0")), hex("ffffffff ab"));
    EXPECT_EQ(readAll(file("state_F1")), indexBytes(0, 1, 0, 0xFFFFFFFF));
    EXPECT_FALSE(exists("state_F0"));

    ASSERT_TRUE(store.beginWrite());
    store.writeStream() << quint8(0xCD);
    ASSERT_TRUE(store.endWrite());
    EXPECT_EQ(readAll(file("state_1")), hex("00000000 cd"));
    EXPECT_EQ(readAll(file("state_F0")), indexBytes(1, 2, 1, 0));
    EXPECT_FALSE(exists("state_F1"));

    ASSERT_TRUE(store.beginRead());
    quint8 byte = 0;
    store.readStream() >> byte;
    EXPECT_EQ(byte, 0xCD);
    // The stream version decides how Qt types are laid out in the payload, so it belongs to the
    // file format just as the bytes above do.
    EXPECT_EQ(store.readStream().version(), 11);
}

// The records hold card numbers, holders' names and authorization codes:
// owner-only whatever the umask, and a file left readable by an older run
// loses the others' rights when it is written next.
TEST_F(BaseStoringTest, RecordFilesAreTheOwnersOnly)
{
    // With a umask of 0 the system removes no rights, so owner-only files can come only from the
    // store itself.
    const mode_t umaskBefore = ::umask(0);
    prepareFolder();
    // With no index present, this lone file makes generation 0 current. The four writes below
    // therefore go to 1, 2, 3 and finally back to 0, which rewrites the file that others could
    // read.
    ASSERT_TRUE(writeAll(file("state_0"), dataBytes(5)));
    ASSERT_TRUE(QFile::setPermissions(file("state_0"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                           | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    BaseStoring store;
    ASSERT_TRUE(store.setName(path()));
    ASSERT_TRUE(writeRecord(store, QStringLiteral("one")));  // generation 1
    ASSERT_TRUE(writeRecord(store, QStringLiteral("two")));  // 2
    ASSERT_TRUE(writeRecord(store, QStringLiteral("three"))); // 3
    ASSERT_TRUE(writeRecord(store, QStringLiteral("four")));  // 0, the old file
    ::umask(umaskBefore);
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QStringList names = QDir(path()).entryList(QDir::Files);
    // Four data files and one index file.
    ASSERT_EQ(names.size(), 5) << names.join(QLatin1Char(' ')).toStdString();
    // The masked bits are the ones in which Qt repeats the rights of the current user; they say
    // nothing about group or others.
    for (const QString &name : names)
        EXPECT_EQ(QFile::permissions(path() + QLatin1Char('/') + name) & ~QFileDevice::Permissions(0x0f00), owner) << name.toStdString();
}

// Three writes use generations 0 to 2 with sequences 0xFFFFFFFF, 0 and 1, so the reopened store
// continues with generation 3 and sequence 2. The fifth write wraps round to generation 0, while
// the sequence goes on to 3.
TEST_F(BaseStoringTest, RestartAfterThreeWritesContinuesFromTheIndex)
{
    {
        BaseStoring store;
        ASSERT_TRUE(store.setName(path()));
        for (const char *t : {"one", "two", "three"})
            ASSERT_TRUE(writeRecord(store, QString::fromLatin1(t)));
    }
    BaseStoring store;
    ASSERT_TRUE(store.setName(path()));
    EXPECT_EQ(store.currentGeneration(), 2);
    EXPECT_EQ(store.nextGeneration(), 3);
    EXPECT_EQ(store.sequence(), 2u);
    EXPECT_EQ(readRecord(store), QStringLiteral("three"));

    ASSERT_TRUE(writeRecord(store, QStringLiteral("four")));
    EXPECT_TRUE(readAll(file("state_3")).startsWith(hex("00000002")));
    ASSERT_TRUE(writeRecord(store, QStringLiteral("five")));
    EXPECT_TRUE(readAll(file("state_0")).startsWith(hex("00000003"))) << "generation 0 is reused";
    EXPECT_EQ(readRecord(store), QStringLiteral("five"));
}

// An index counts only if it is 16 bytes long, its generations are in range and current differs
// from next. Of two valid ones, the newer must continue the older: its current is the other's next
// and its sequence is one higher. Otherwise the data files decide by their sequence numbers.
TEST_F(BaseStoringTest, RecoveryFromIndexFilesAndDataFiles)
{
    struct Case {
        const char *name;
        QByteArray index0, index1;        // empty: absent
        // 64-bit values keep the sequence 0xFFFFFFFF apart from the marker -1.
        QList<qint64> sequences;          // per generation; -1: no file, -2: a 2-byte file
        int current, next;
        quint32 nextSequence;
    };
    const QByteArray none;
    const QList<qint64> fourFiles = {0, 1, 2, 3};
    // In the inconsistent case neither index continues the other, since sequences 7 and 9 are two
    // apart. The data files hold 10, 11, 12 and 9, so generation 2 is current, 3 is next and the
    // next sequence is 13. In the wrapped cases 0 counts as newer than 0xFFFFFFFF, so a plain
    // numeric maximum would pick the wrong file.
    const Case cases[] = {
        {"only index 1", none, indexBytes(1, 2, 0, 0), fourFiles, 1, 2, 1},
        {"index 0 follows index 1", indexBytes(2, 3, 1, 1), indexBytes(1, 2, 0, 0), fourFiles, 2, 3, 2},
        {"index 1 follows index 0", indexBytes(1, 2, 1, 0), indexBytes(2, 3, 0, 1), fourFiles, 2, 3, 2},
        {"inconsistent indexes: data decides", indexBytes(0, 1, 1, 7), indexBytes(2, 3, 0, 9), {10, 11, 12, 9}, 2, 3, 13},
        {"short index counts as absent", indexBytes(1, 2, 1, 0).left(15), none, {5, 6, 7, 4}, 2, 3, 8},
        {"index naming next as current is absent", indexBytes(1, 1, 1, 0), none, {5, 6, 7, 4}, 2, 3, 8},
        {"index with generation 9 is absent", indexBytes(9, 0, 1, 0), none, {5, 6, 7, 4}, 2, 3, 8},
        {"wrapped: 3,0,1,2", none, none, {3, 0, 1, 2}, 0, 1, 4},
        {"wrapped: max,0,1,missing", none, none, {0xFFFFFFFF, 0, 1, -1}, 2, 3, 2},
        {"wrapped: old files ignored", none, none, {0xFFFFFFFD, 0xFFFFFFFE, 0xFFFFFFFF, 0}, 3, 0, 1},
        {"plain: 5,6,7,4", none, none, {5, 6, 7, 4}, 2, 3, 8},
        {"equal sequences: higher generation", none, none, {7, 7, -1, -1}, 1, 2, 8},
        {"short data file takes no part", none, none, {3, 4, -2, -1}, 1, 2, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, because files left by an earlier one would take part in
        // the recovery.
        testsupport::ScratchDir scratch;
        const QString p = scratch.file(QStringLiteral("state"));
        ASSERT_TRUE(QDir().mkpath(p));
        if (!c.index0.isNull()) {
            ASSERT_TRUE(writeAll(p + QStringLiteral("/state_F0"), c.index0));
        }
        if (!c.index1.isNull()) {
            ASSERT_TRUE(writeAll(p + QStringLiteral("/state_F1"), c.index1));
        }
        for (int g = 0; g < 4; ++g) {
            const QString f = p + QStringLiteral("/state_%1").arg(g);
            if (c.sequences[g] == -2) {
                ASSERT_TRUE(writeAll(f, "\x01\x02"));
            } else if (c.sequences[g] >= 0) {
                ASSERT_TRUE(writeAll(f, dataBytes(quint32(c.sequences[g]), "x")));
            }
        }
        BaseStoring store;
        ASSERT_TRUE(store.setName(p));
        EXPECT_EQ(store.currentGeneration(), c.current);
        EXPECT_EQ(store.nextGeneration(), c.next);
        EXPECT_EQ(store.sequence(), c.nextSequence);
    }
}

// Sequence 0 in generation 2 follows 0xFFFFFFFF in generation 1, so age is judged across the wrap
// and the oldest is generation 3 with 0xFFFFFFFD.
TEST_F(BaseStoringTest, OlderGenerationsAreListedNewestFirstAcrossTheWrap)
{
    prepareFolder();
    const quint32 seqs[4] = {0xFFFFFFFE, 0xFFFFFFFF, 0, 0xFFFFFFFD};
    for (int g = 0; g < 4; ++g)
        ASSERT_TRUE(writeAll(path() + QStringLiteral("/state_%1").arg(g), dataBytes(seqs[g])));
    BaseStoring store;
    ASSERT_TRUE(store.setName(path()));
    ASSERT_EQ(store.currentGeneration(), 2);
    EXPECT_EQ(store.generationsNewestFirst(), (QList<int>{2, 1, 0, 3}));

    // The list follows the files on disk, not what setName saw: a generation removed while the
    // store is open drops out and can no longer be read.
    QFile::remove(file("state_1"));
    EXPECT_EQ(store.generationsNewestFirst(), (QList<int>{2, 0, 3}));
    ASSERT_TRUE(store.beginReadGeneration(0));
    store.endRead();
    EXPECT_FALSE(store.beginReadGeneration(1));
}

// An empty path is accepted by setName but switches the store off. The working directory is moved
// to the scratch folder so that a file created under a relative name would show up in the final
// listing.
TEST_F(BaseStoringTest, EmptyPathTouchesNoFile)
{
    QDir::setCurrent(dir.path());
    BaseStoring store;
    EXPECT_TRUE(store.setName(QString()));
    EXPECT_FALSE(store.beginWrite());
    EXPECT_FALSE(store.beginRead());
    EXPECT_TRUE(store.generationsNewestFirst().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// The inner block ends between beginWrite and endWrite, so the destructor has to finish the
// commit, index included, for the second store to find the record.
TEST_F(BaseStoringTest, DestructorCommitsAPendingWrite)
{
    {
        BaseStoring store;
        ASSERT_TRUE(store.setName(path()));
        ASSERT_TRUE(writeRecord(store, QStringLiteral("first")));
        ASSERT_TRUE(store.beginWrite());
        store.writeStream() << QStringLiteral("pending");
    }
    BaseStoring again;
    ASSERT_TRUE(again.setName(path()));
    EXPECT_EQ(readRecord(again), QStringLiteral("pending"));
}

// The stream status is what endWrite relies on to tell a whole record from a broken one. On
// failure generation, next generation and sequence must all stay put and the data file must go:
// left behind with a newer sequence, it could win a later scan of the data files.
TEST_F(BaseStoringTest, BadStreamIsNotCommittedAndTheRetryReusesTheGeneration)
{
    BaseStoring store;
    ASSERT_TRUE(store.setName(path()));
    ASSERT_TRUE(writeRecord(store, QStringLiteral("good")));
    const int current = store.currentGeneration();
    const quint32 sequence = store.sequence();

    ASSERT_TRUE(store.beginWrite());
    store.writeStream() << QStringLiteral("bad");
    store.writeStream().setStatus(QDataStream::WriteFailed);
    EXPECT_FALSE(store.endWrite());
    EXPECT_EQ(store.currentGeneration(), current);
    EXPECT_EQ(store.nextGeneration(), current + 1);
    EXPECT_EQ(store.sequence(), sequence);
    EXPECT_FALSE(exists("state_1")) << "a failed data file is never left for a scan to find";
    EXPECT_EQ(readRecord(store), QStringLiteral("good"));

    ASSERT_TRUE(writeRecord(store, QStringLiteral("retry")));
    // The retry takes the same file and the same sequence number as the failed attempt, so
    // failures leave no gaps.
    EXPECT_EQ(readAll(file("state_1")).left(4), dataBytes(sequence));

    // Destroying the store with a bad stream pending commits nothing either.
    {
        // The destructor commits pending writes, so it needs the same status check as endWrite;
        // the bad stream must not replace "retry".
        BaseStoring other;
        ASSERT_TRUE(other.setName(path()));
        ASSERT_TRUE(other.beginWrite());
        other.writeStream().setStatus(QDataStream::WriteFailed);
    }
    BaseStoring reread;
    ASSERT_TRUE(reread.setName(path()));
    EXPECT_EQ(readRecord(reread), QStringLiteral("retry"));
}

// Here the data file is complete and only the index fails, so unlike a bad stream the store moves
// on although endWrite returns false. The records go to generations 0, 1 and 2 with sequences
// 0xFFFFFFFF, 0 and 1. Reusing a sequence would leave a scan of the data files with two equally
// new records.
TEST_F(BaseStoringTest, FailedIndexWriteStillAdvancesTheSequence)
{
    BaseStoring store;
    ASSERT_TRUE(store.setName(path()));
    ASSERT_TRUE(QDir().mkdir(file("state_F1"))); // index file 1 cannot be opened
    EXPECT_FALSE(writeRecord(store, QStringLiteral("a")));
    EXPECT_EQ(store.currentGeneration(), 0);
    EXPECT_FALSE(writeRecord(store, QStringLiteral("b")));
    EXPECT_EQ(readAll(file("state_0")).left(4), hex("ffffffff"));
    EXPECT_EQ(readAll(file("state_1")).left(4), hex("00000000")) << "no two data files share a sequence";
    EXPECT_EQ(readAll(file("state_F0")), indexBytes(-1, 0, 1, 0xFFFFFFFE)) << "the old index stays";

    ASSERT_TRUE(QDir().rmdir(file("state_F1")));
    // The index number did not advance during the failures: state_F1 is tried again, now names
    // generation 2, and only then does state_F0 disappear.
    ASSERT_TRUE(writeRecord(store, QStringLiteral("c")));
    EXPECT_EQ(readAll(file("state_F1")), indexBytes(2, 3, 0, 1));
    EXPECT_FALSE(exists("state_F0"));
}

TEST_F(BaseStoringTest, FolderThatCannotBeCreatedLeavesTheStoreUnusable)
{
    // A plain file stands where a parent folder is needed, so creating the path fails whatever
    // rights the test runs with.
    ASSERT_TRUE(writeAll(dir.file(QStringLiteral("plainfile")), "x"));
    BaseStoring store;
    EXPECT_FALSE(store.setName(dir.file(QStringLiteral("plainfile/state"))));
    EXPECT_FALSE(store.beginWrite());
    EXPECT_FALSE(store.beginRead());
}

// The write runs in a forked child, because the file size limit applies to a whole process. Failed
// expectations in the child would not reach the parent's test result, so the outcome travels as
// bits in the exit code; 16 means that the setup itself failed.
TEST_F(BaseStoringTest, DiskFullWriteFailsAndThePreviousRecordStays)
{
    BaseStoring store;
    ASSERT_TRUE(store.setName(path()));
    ASSERT_TRUE(writeRecord(store, QStringLiteral("previous")));

    // Files may not grow beyond 4 KiB in the child.
    const int code = storagetest::runOnFullDisk(4096, [this](const std::function<void(bool)> &setFull) {
        int bits = 0;
        BaseStoring s;
        if (!s.setName(path()) || !s.beginWrite())
            return 16;
        // As UTF-16 this text takes 200000 bytes, far over the 4096 allowed, while the index and
        // the short records still fit.
        s.writeStream() << QString(100000, QLatin1Char('z'));
        if (s.endWrite())
            bits |= 1;
        if (s.currentGeneration() != 0 || s.sequence() != 0)
            bits |= 2;
        if (readRecord(s) != QStringLiteral("previous"))
            bits |= 4;
        setFull(false);
        // The retry succeeds in the same object once the limit is lifted, using generation 1, the
        // one that the failed write had tried.
        if (!writeRecord(s, QStringLiteral("after")) || s.currentGeneration() != 1)
            bits |= 8;
        return bits;
    });
    EXPECT_EQ(code, 0) << "bits: 1 reported success, 2 state moved, 4 previous lost, 8 retry failed";

    // A new store in the parent proves that the retry is on disk, with sequence 0 directly after
    // the first record's 0xFFFFFFFF.
    BaseStoring reread;
    ASSERT_TRUE(reread.setName(path()));
    EXPECT_EQ(readRecord(reread), QStringLiteral("after"));
    EXPECT_EQ(readAll(file("state_1")).left(4), hex("00000000"));
}

// setName must reset generation, index number and sequence before recovering. Were they kept from
// the first store, the new folder would start at generation 2 instead of -1.
TEST_F(BaseStoringTest, SetNameAgainRecoversTheOtherStore)
{
    BaseStoring store;
    ASSERT_TRUE(store.setName(path()));
    ASSERT_TRUE(writeRecord(store, QStringLiteral("a1")));
    ASSERT_TRUE(writeRecord(store, QStringLiteral("a2")));
    const QString other = dir.file(QStringLiteral("other/state"));
    ASSERT_TRUE(store.setName(other));
    EXPECT_EQ(store.currentGeneration(), -1);
    EXPECT_EQ(readAll(other + QStringLiteral("/state_F0")), indexBytes(-1, 0, 1, 0xFFFFFFFE))
        << "a new store starts afresh, whatever the object held before";
    EXPECT_FALSE(store.beginRead());
    ASSERT_TRUE(store.setName(path()));
    EXPECT_EQ(readRecord(store), QStringLiteral("a2"));
}

} // namespace

// --- the shared recovery of the record stores ------------------------------

namespace {

// The fixture is empty because the store is created inside the test as TypeParam; each type in
// StoreForms runs the same body.
template <typename Store>
class RecordRecoveryTest : public ::testing::Test
{
};

using StoreForms = ::testing::Types<BaseStoring, CompressedStoring>;
TYPED_TEST_SUITE(RecordRecoveryTest, StoreForms);

// A record ends with its last field, in the plain and the compressed form:
// one written whole loads, one with bytes after it is damage, and the one
// before it is taken.
TYPED_TEST(RecordRecoveryTest, ARecordEndsWithItsLastField)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("store"));
    {
        TypeParam store;
        ASSERT_TRUE(store.setName(path));
        ASSERT_TRUE(store.beginWrite());
        store.writeStream() << QStringLiteral("older") << qint32(1);
        ASSERT_TRUE(store.endWrite());
        ASSERT_TRUE(store.beginWrite());
        store.writeStream() << QStringLiteral("newest") << qint32(2);
        ASSERT_TRUE(store.endWrite());
    }
    // Each call opens a new store, so the result depends on the files alone. The callback reads
    // its two fields and returns true without checking anything, which leaves it to
    // readNewestWhole to notice damage or leftover bytes.
    const auto readBack = [&](QString *text) {
        TypeParam store;
        store.setName(path);
        return RecordRecovery::readNewestWhole(store, QStringLiteral("Test"), QStringLiteral("test"),
                                               [text](QDataStream &in) {
                                                   qint32 n = 0;
                                                   in >> *text >> n;
                                                   return true;
                                               });
    };
    QString text;
    ASSERT_TRUE(readBack(&text));
    EXPECT_EQ(text, QStringLiteral("newest"));
    {
        // This record is committed properly and is the newest, but its third field is never read
        // by the callback, so four bytes remain after the last expected one. Recovery must refuse
        // it and step back one generation to "newest".
        TypeParam store;
        ASSERT_TRUE(store.setName(path));
        ASSERT_TRUE(store.beginWrite());
        store.writeStream() << QStringLiteral("longer") << qint32(3) << qint32(4);
        ASSERT_TRUE(store.endWrite());
    }
    ASSERT_TRUE(readBack(&text));
    EXPECT_EQ(text, QStringLiteral("newest")) << "a record with bytes after its last field was taken";
}

} // namespace
