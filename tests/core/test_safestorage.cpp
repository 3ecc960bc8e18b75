/*
 * Exercises SafeStorage through two small subclasses on real files: a save writes a new numbered
 * generation, and init loads the newest one that verifies. The tests save through one object and
 * load through another, as a restart would, and damage files in between where needed. Here init
 * returns true when it loaded a record; a new store and a store with nothing left to load both
 * give false, but only the second leaves a damaged_ folder and a CRIT log line. Generation 0 is
 * the empty record that init writes, so the first save is generation 1.
 */
#include "core/logwriter.h"
#include "core/safestorage.h"
#include "storagetestsupport.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::hex;
using testsupport::readAll;
using testsupport::writeAll;

namespace {

// A small record: a list of notes, versions 0 and 1 known.
class NotesStorage : public SafeStorage
{
public:
    NotesStorage()
        : SafeStorage(nullptr, 1)
    {
    }

    QStringList notes;
    // When false, the digest streams get nothing, and the record must still verify.
    bool feedDigest = true;

    // Apart from reading a record, the class has no other way to empty notes.
    bool clear() override
    {
        notes.clear();
        return SafeStorage::clear();
    }
    bool readPayload(QDataStream &file, QDataStream &digest, quint16 version) override
    {
        // Refuses before touching notes, so an unknown version leaves the list as it was.
        if (version > 1)
            return false;
        file >> notes;
        if (feedDigest)
            digest << notes;
        return true;
    }
    void writePayload(QDataStream &file, QDataStream &digest) override
    {
        file << notes;
        if (feedDigest)
            digest << notes;
    }
};

// Writes a hash the way a careless subclass would: in iteration order to
// the file, and to the digest stream only some of it.
class HashStorage : public SafeStorage
{
public:
    HashStorage()
        : SafeStorage(nullptr, 1)
    {
    }

    QHash<QString, qint32> sales;

    bool readPayload(QDataStream &file, QDataStream &digest, quint16) override
    {
        file >> sales;
        // Feeds the entry count while writePayload feeds nothing, so the two digest streams
        // disagree: reading 500 entries feeds one number against none at the save.
        digest << qint32(sales.size());
        return true;
    }
    void writePayload(QDataStream &file, QDataStream &) override { file << sales; }
};

// The scratch folder dir and the log() text come from the base class. The store's folder is named
// sales, and so its files begin with sales_.
class SafeStorageTest : public storagetest::LoggedTest
{
protected:

    QString path() const { return dir.file(QStringLiteral("storage/sales")); }
    QString file(const QString &name) const { return path() + QLatin1Char('/') + name; }
    QStringList asideFolders() const
    {
        return QDir(path()).entryList({QStringLiteral("damaged_*")}, QDir::Dirs);
    }
    // Each list becomes one generation, in order, starting at 1 in a fresh folder. It returns void
    // because ASSERT_TRUE cannot be used in a function that returns a value.
    void saveNotes(const QList<QStringList> &saves)
    {
        NotesStorage s;
        s.init(path());
        for (const QStringList &n : saves) {
            s.notes = n;
            ASSERT_TRUE(s.save());
        }
    }

};

TEST_F(SafeStorageTest, NewDirectoryWritesAnEmptyRecord)
{
    NotesStorage s;
    EXPECT_FALSE(s.init(path()));
    EXPECT_TRUE(s.notes.isEmpty());
    const QByteArray covered = hex("0001 00000000"); // version 1, empty list
    // The whole file is 30 bytes: 4 leading bytes, 6 covered ones, the digest length (0x10 = 16)
    // and the 16 MD5 bytes. The leading four are not part of the hash.
    EXPECT_EQ(readAll(file(QStringLiteral("sales_0"))),
              hex("ffffffff") + covered + hex("00000010") + QCryptographicHash::hash(covered, QCryptographicHash::Md5));
    EXPECT_TRUE(asideFolders().isEmpty());
    EXPECT_FALSE(log().contains("CRIT")) << "a new store is not a damaged one";
}

TEST_F(SafeStorageTest, SavedRecordLoadsAfterARestart)
{
    saveNotes({{QStringLiteral("a")}, {QStringLiteral("b"), QStringLiteral("в")}});
    NotesStorage s;
    EXPECT_TRUE(s.init(path()));
    EXPECT_EQ(s.notes, (QStringList{QStringLiteral("b"), QStringLiteral("в")}));
    EXPECT_EQ(s.path(), path());
}

// If the digest came from what the subclass streams, both halves would fail to load, because
// writer and reader feed different things.
TEST_F(SafeStorageTest, DigestCoversTheBytesAsWrittenNotWhatTheSubclassFedIt)
{
    {
        NotesStorage s;
        s.feedDigest = false;
        s.init(path());
        s.notes = QStringList{QStringLiteral("x")};
        ASSERT_TRUE(s.save());
    }
    NotesStorage s;
    EXPECT_TRUE(s.init(path()));
    EXPECT_EQ(s.notes, QStringList{QStringLiteral("x")});

    // A hash of many entries, read back in whatever order, still verifies.
    {
        HashStorage h;
        h.init(dir.file(QStringLiteral("hash/sales")));
        for (int i = 0; i < 500; ++i)
            h.sales.insert(QStringLiteral("item%1").arg(i), i);
        ASSERT_TRUE(h.save());
    }
    HashStorage h;
    EXPECT_TRUE(h.init(dir.file(QStringLiteral("hash/sales"))));
    EXPECT_EQ(h.sales.size(), 500);
}

TEST_F(SafeStorageTest, DamagedCurrentRecordFallsBackToTheNewestGoodGeneration)
{
    struct Case {
        const char *name;
        std::function<QByteArray(QByteArray)> damage;
    };
    // Bytes 4-5 hold the version, 6-9 the list count and 10-13 the byte length of the first note.
    // Changing b[12] thus turns the length of "newest" from 0x0000000c (6 UTF-16 units) into
    // 0x0000010c. The byte at size - 17 is the low byte of the digest length, just before the 16
    // digest bytes.
    const Case cases[] = {
        {"payload byte changed", [](QByteArray b) { b[12] = char(b[12] ^ 0x01); return b; }},
        {"digest byte changed", [](QByteArray b) { b[b.size() - 1] = char(b[b.size() - 1] ^ 0x80); return b; }},
        {"version 2", [](QByteArray b) { b[5] = 2; return b; }},
        {"cut short", [](QByteArray b) { return b.left(b.size() - 3); }},
        {"digest length 15", [](QByteArray b) { b[b.size() - 17] = 15; return b; }},
        {"only the sequence", [](QByteArray b) { return b.left(4); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row from an empty folder, so that numbering begins at 0 again and sales_3 is
        // the newest record.
        QDir(path()).removeRecursively();
        saveNotes({{QStringLiteral("old")}, {QStringLiteral("middle")}, {QStringLiteral("newest")}});
        // generations: 0 empty record, 1 old, 2 middle, 3 newest (current)
        const QString current = file(QStringLiteral("sales_3"));
        ASSERT_TRUE(writeAll(current, c.damage(readAll(current))));

        NotesStorage s;
        EXPECT_TRUE(s.init(path()));
        EXPECT_EQ(s.notes, QStringList{QStringLiteral("middle")});
        EXPECT_TRUE(log().contains("generation 3 is damaged, loaded the older generation 2"));
        EXPECT_TRUE(asideFolders().isEmpty());

        // The next save goes past the damaged one and is what loads next.
        s.notes = QStringList{QStringLiteral("after")};
        ASSERT_TRUE(s.save());
        NotesStorage again;
        EXPECT_TRUE(again.init(path()));
        EXPECT_EQ(again.notes, QStringList{QStringLiteral("after")});
    }
}

TEST_F(SafeStorageTest, SeveralDamagedGenerationsAreSkippedNewestFirst)
{
    saveNotes({{QStringLiteral("one")}, {QStringLiteral("two")}, {QStringLiteral("three")}});
    for (const char *g : {"sales_3", "sales_2"}) {
        const QString f = file(QString::fromLatin1(g));
        QByteArray b = readAll(f);
        // Byte 10 is the top byte of the first note's length, so "two" now claims 0x20000006 bytes
        // instead of 6.
        b[10] = char(b[10] ^ 0x20);
        ASSERT_TRUE(writeAll(f, b));
    }
    NotesStorage s;
    EXPECT_TRUE(s.init(path()));
    EXPECT_EQ(s.notes, QStringList{QStringLiteral("one")});
}

// Generation 0 has to be damaged as well, or its empty record would verify and init would return
// true.
TEST_F(SafeStorageTest, NothingVerifiesKeepsTheFilesAsideBeforeStartingEmpty)
{
    saveNotes({{QStringLiteral("only")}});
    // Generation 0 holds the empty record of the new store, 1 the save.
    for (const char *g : {"sales_0", "sales_1"}) {
        const QString f = file(QString::fromLatin1(g));
        QByteArray b = readAll(f);
        b[5] = 9; // version 9
        ASSERT_TRUE(writeAll(f, b));
    }
    // Both copies are taken before init, to compare with the kept files and to show that sales_1
    // is not overwritten.
    const QByteArray damaged = readAll(file(QStringLiteral("sales_1")));
    const QByteArray index = readAll(file(QStringLiteral("sales_F0")));

    NotesStorage s;
    // Content from before the init must not survive it when no record loads.
    s.notes = QStringList{QStringLiteral("stale")};
    EXPECT_FALSE(s.init(path()));
    EXPECT_TRUE(s.notes.isEmpty());

    const QStringList aside = asideFolders();
    ASSERT_EQ(aside.size(), 1);
    const QString kept = file(aside.first()) + QLatin1Char('/');
    EXPECT_EQ(readAll(kept + QStringLiteral("sales_1")), damaged);
    EXPECT_EQ(readAll(kept + QStringLiteral("sales_F0")), index);
    EXPECT_TRUE(QFileInfo::exists(kept + QStringLiteral("sales_0")));
    const QByteArray line = log();
    EXPECT_TRUE(line.contains("; CRIT; ")) << line.constData();
    EXPECT_TRUE(line.contains("no older generation verifies"));

    // The empty record went to the next generation; the damaged ones stay.
    EXPECT_EQ(readAll(file(QStringLiteral("sales_1"))), damaged);
    // True this time: the empty list now comes from a record that verifies, not from a failed
    // load.
    NotesStorage again;
    EXPECT_TRUE(again.init(path()));
    EXPECT_TRUE(again.notes.isEmpty());
}

// The index file is still there, which sets this apart from a new store: init returns false in
// both cases, but here a folder is put aside and CRIT is logged.
TEST_F(SafeStorageTest, IndexNamingAMissingRecordIsDamageToo)
{
    saveNotes({{QStringLiteral("a")}});
    ASSERT_TRUE(QFile::remove(file(QStringLiteral("sales_0"))));
    ASSERT_TRUE(QFile::remove(file(QStringLiteral("sales_1"))));
    NotesStorage s;
    EXPECT_FALSE(s.init(path()));
    EXPECT_EQ(asideFolders().size(), 1);
    EXPECT_TRUE(log().contains("; CRIT; "));
}

TEST_F(SafeStorageTest, UnwritableRecordSignalsWriteError)
{
    NotesStorage s;
    s.init(path());
    // The next generation's data file cannot be opened for writing.
    ASSERT_TRUE(QDir().mkdir(file(QStringLiteral("sales_1"))));
    // Must be connected before save, which emits the signal during the call.
    QSignalSpy spy(&s, &SafeStorage::signalWriteError);
    s.notes = QStringList{QStringLiteral("lost?")};
    EXPECT_FALSE(s.save());
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), path());
    EXPECT_EQ(s.notes, QStringList{QStringLiteral("lost?")}) << "the payload keeps the new state";
}

} // namespace
