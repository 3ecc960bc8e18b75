// The shift's document store: its state file across restarts and damage,
// the shift switch and the unsent hand-over, and the engine's questions.

#include "storecases.h"

#include "core/durablefile.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace storecases;

namespace {

// Drives the document store through real files in a scratch folder and compares what it keeps,
// restores and hands over with values worked out by hand. The fixture's open() sets up a store; a
// restart is played by letting one store go out of scope and opening another on the same state
// path, so data passes between them through the disk. addDocument is the main entry: it saves the
// state, switches the shift and, with the report server on, starts a sending run. Later tests
// cover the numbering and discount questions, and the last two set the store against a sending
// thread.
const QString kShift = QStringLiteral("150301");

class DocumentStorageTest : public ::testing::Test
{
protected:
    // The state path is a folder rather than a single file: tests list the set-aside folders
    // directly inside it.
    QString statePath() const { return dir.file(QStringLiteral("storage/documents")); }
    // A store configured as the engine configures it, without the server.
    std::unique_ptr<DocumentStorage> open(bool mongo = false, const QString &unsent = QString())
    {
        // The order of calls matters. The cash number 3 is set before init, so a number found in
        // the stored state can replace it. The unsent folders are set after init, so restoring a
        // state must work before the queue's place is known.
        auto storage = std::make_unique<DocumentStorage>();
        storage->setCashNumber(3);
        storage->setReportsPath(dir.file(QStringLiteral("reports")));
        storage->init(statePath());
        storage->setUseMongoServer(mongo);
        // An empty argument selects the usual unsent folder; the hand-over test passes a path that
        // cannot be created instead.
        storage->setUnsentStorage(unsent.isEmpty() ? dir.file(QStringLiteral("unsent")) : unsent);
        storage->setUnsentBadStorage(dir.file(QStringLiteral("unsent/bad")));
        return storage;
    }
    QStringList unsentFiles() const
    {
        // QDir::Files leaves out the bad subfolder, and sorting by name lets the result be
        // compared with a literal list.
        return QDir(dir.file(QStringLiteral("unsent"))).entryList({QStringLiteral("*.bson")}, QDir::Files, QDir::Name);
    }

    // Belongs to the fixture, not to a store, so the files outlive each store that open() returns
    // and a second one can restore them.
    testsupport::ScratchDir dir;
};

// Pins the stored bytes, because a change of layout would make states already on disk unreadable.
// The payload is read through CompressedStoring, so the comparison is made on the uncompressed
// stream.
TEST_F(DocumentStorageTest, TheStateFileHoldsTheHeaderAndEachDocumentsFlagAndObject)
{
    auto storage = open();
    ReceiptDocument *first = sale(kShift, 3, 1, 10);
    // The BSON is taken before the document is handed over, since the test does not touch the
    // pointer once the store has it.
    const QByteArray firstBson = bsonOf(*first);
    storage->addDocument(first);
    ReportDocument *second = report(kShift, 3, 2, ReportSystem::DK_XREPORT);
    const QByteArray secondBson = bsonOf(*second);
    storage->addDocument(second);

    CompressedStoring store;
    ASSERT_TRUE(store.setName(statePath()));
    ASSERT_TRUE(store.beginRead());
    const QByteArray payload = store.readStream().device()->readAll();
    store.endRead();

    // The header in big-endian order: cash number 3, a string of 0x0c = 12 bytes holding the six
    // UTF-16 characters of 150301, then the record count 2.
    QByteArray expected = testsupport::hex("00000003 0000000c 0031 0035 0030 0033 0030 0031 00000002");
    // A record is a flag byte (00, unsent), a four-byte length and the BSON object. The length
    // goes in as zeros first and is patched on the next line.
    expected += testsupport::hex("00") + QByteArray(4, 0) + firstBson;
    // The length field sits just before the object, so its offset is the total size less the
    // object's size less 4. The envelope length is big-endian, while the length inside the BSON is
    // little-endian.
    qToBigEndian<quint32>(quint32(firstBson.size()), expected.data() + expected.size() - firstBson.size() - 4);
    expected += testsupport::hex("00") + QByteArray(4, 0) + secondBson;
    qToBigEndian<quint32>(quint32(secondBson.size()), expected.data() + expected.size() - secondBson.size() - 4);
    EXPECT_EQ(payload.toHex(' ').toStdString(), expected.toHex(' ').toStdString());
    // Each object is whole: its own length first.
    EXPECT_EQ(qFromLittleEndian<qint32>(firstBson.constData()), firstBson.size());
}

// The inner block ends the first store before the second opens the same path, so the checks see
// what was saved and not what was still in memory.
TEST_F(DocumentStorageTest, ARestartRestoresTheListTheShiftAndTheSentFlags)
{
    {
        auto storage = open();
        for (int n = 1; n <= 3; ++n)
            storage->addDocument(sale(kShift, 5, n, n));
        // Marking alone is not relied on to reach the disk here; the addition that follows writes
        // the flag out together with document 4.
        storage->markSent(1);
        storage->addDocument(sale(kShift, 5, 4, 4)); // saves the flag
    }
    auto storage = open();
    EXPECT_EQ(docnums(*storage), QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(sentFlags(*storage), QList<bool>({true, false, false, false}));
    EXPECT_EQ(storage->shiftId(), kShift);
    EXPECT_EQ(storage->cashNumber(), 5) << "the stored cash number replaces the configured one";
    // lastSent is an index, not a document number: document 1 is entry 0.
    EXPECT_EQ(storage->lastSent(), 0);
    EXPECT_TRUE(storage->hasUnsentDocuments());
}

// After a restart lastSent has to be rebuilt from the flags, as the end of the unbroken run of
// sent entries at the head. With true, true, false, true the run stops at index 1, and the later
// true keeps its flag without moving lastSent. A list that starts unsent, or is empty, gives -1.
TEST_F(DocumentStorageTest, RestoredSentFlagsGiveTheRunOfSentEntriesAtTheHead)
{
    const struct
    {
        QList<bool> sent;
        int lastSent;
        // False for an empty list as well as for a fully sent one.
        bool hasUnsent;
    } cases[] = {{{true, true, false, true}, 1, true},
                 {{true, true, true}, 2, false},
                 {{false, true}, -1, true},
                 {{}, -1, false}};
    for (const auto &c : cases) {
        QList<Record> records;
        for (int i = 0; i < c.sent.size(); ++i) {
            // Only the bytes are wanted, so the document stays owned by the test and is freed at
            // the end of the pass.
            std::unique_ptr<BaseDocument> document(sale(kShift, 3, i + 1));
            records.append({c.sent.at(i), bsonOf(*document)});
        }
        ASSERT_TRUE(writeState(statePath(), 3, kShift, records.size(), records));
        auto storage = open();
        EXPECT_EQ(sentFlags(*storage), c.sent);
        EXPECT_EQ(storage->lastSent(), c.lastSent) << c.sent.size();
        EXPECT_EQ(storage->hasUnsentDocuments(), c.hasUnsent) << c.sent.size();
    }
}

// Reading goes record by record and stops at the first bad one, keeping what came before. In each
// case one set-aside folder must remain, so the damaged data is still there to be examined.
TEST_F(DocumentStorageTest, ADamagedStateRestoresTheRecordsBeforeTheDamageAndKeepsTheFiles)
{
    std::unique_ptr<BaseDocument> a(sale(kShift, 3, 1));
    std::unique_ptr<BaseDocument> b(sale(kShift, 3, 2));
    const QByteArray good = bsonOf(*a);
    const QByteArray other = bsonOf(*b);
    QByteArray longer = other;
    // A BSON object starts with its own length. Raising that by one while the envelope keeps the
    // true size makes the two disagree, though the record is otherwise complete.
    qToLittleEndian<qint32>(other.size() + 1, longer.data());
    QByteArray cut;
    {
        // Builds a record header that promises the whole object; only its first 10 bytes follow,
        // so the stream ends in the middle of the record.
        QDataStream out(&cut, QIODevice::WriteOnly);
        out << quint8(0) << quint32(other.size());
    }
    cut += other.left(10);

    const struct
    {
        const char *what;
        // The count written to the header, given apart from the records so that it can contradict
        // them. With 0x7FFFFFFF and two records the end of the data has to stop the loop, and
        // nothing may be reserved by the count. With -1 not even the good record is restored.
        qint32 count;
        QList<Record> records;
        QByteArray tail;
        QList<int> restored;
    } cases[] = {
        {"cut record", 2, {{false, good}}, cut, {1}},
        {"disagreeing BSON length", 2, {{false, good}, {false, longer}}, {}, {1}},
        {"huge count with two records", 0x7FFFFFFF, {{false, good}, {false, other}}, {}, {1, 2}},
        {"negative count", -1, {{false, good}}, {}, {}},
        {"object too short", 2, {{false, good}, {false, QByteArray("\x05\0\0\0\0", 5)}}, {}, {1}},
    };
    for (const auto &c : cases) {
        testsupport::ScratchDir scratch;
        const QString path = scratch.file(QStringLiteral("documents"));
        ASSERT_TRUE(writeState(path, 3, kShift, c.count, c.records, c.tail)) << c.what;
        DocumentStorage storage;
        storage.init(path);
        EXPECT_EQ(docnums(storage), c.restored) << c.what;
        EXPECT_EQ(QDir(path).entryList({DurableFile::asidePrefix() + QLatin1Char('*')}, QDir::Dirs).size(), 1)
            << c.what << ": the damaged files are kept";
    }
}

// A document whose BSON form cannot be built.
class UnstorableDocument : public BaseDocument
{
public:
    UnstorableDocument(int docnum)
        : BaseDocument(QStringLiteral("150301"), 3, docnum, docnum, 0, QString(), ReportSystem::DK_SALE, QString(),
                       QDateTime(), QString())
    {
    }
    void writeXml(QXmlStreamWriter &writer) const override
    {
        // The XML form still works, so the document can appear in the shift's report even though
        // it cannot be stored in the state.
        writeCommonXml(writer);
        writer.writeEndElement();
    }
    bool readXml(QXmlStreamReader &) override { return false; }
    // Makes saving this one record fail by exception, which the store has to absorb without losing
    // the records around it.
    void toBSON(bson_t *) const override { throw std::logic_error("no BSON form"); }
    bool fromBSON(const bson_t *) override { return false; }
};

// The record count stands ahead of the records in the state. If it counted the document that could
// not be built, it would say 3 with two records behind it, and the next start would take the file
// for damaged and set it aside.
TEST_F(DocumentStorageTest, TheStateCountsOnlyTheRecordsItWrites)
{
    {
        auto storage = open();
        storage->addDocument(sale(kShift, 3, 1));
        storage->addDocument(new UnstorableDocument(2));
        storage->addDocument(sale(kShift, 3, 3));
        EXPECT_EQ(storage->documentCount(), 3) << "the list keeps it for the shift's report";
    }
    auto storage = open();
    EXPECT_EQ(docnums(*storage), QList<int>({1, 3}));
    // The largest restored number is 3, so the next is 4 even though number 2 is missing.
    EXPECT_EQ(storage->nextDocumentNumber(), 4);
    EXPECT_TRUE(QDir(statePath()).entryList({DurableFile::asidePrefix() + QLatin1Char('*')}, QDir::Dirs).isEmpty())
        << "a state without the unstorable document is whole";
}

// The two additions leave two generations: the older holds document 1, the newest holds 1 and 2.
// With the newest cut short, the older one is used whole, so document 2 is gone and the next
// number is 2 again.
TEST_F(DocumentStorageTest, ADamagedNewestGenerationGivesWayToTheOlderOne)
{
    {
        auto storage = open();
        storage->addDocument(sale(kShift, 3, 1));
        storage->addDocument(sale(kShift, 3, 2));
    }
    // The newest generation loses its end.
    CompressedStoring store;
    ASSERT_TRUE(store.setName(statePath()));
    // The store itself names the file to damage, so the test does not depend on how generations
    // alternate.
    QFile newest(store.dataFileName(store.currentGeneration()));
    ASSERT_TRUE(newest.resize(newest.size() - 20));

    auto storage = open();
    EXPECT_EQ(docnums(*storage), QList<int>({1}));
    EXPECT_EQ(storage->nextDocumentNumber(), 2);
}

// A document with another shift or cash number starts a new list. The old one goes into a file
// named after its own shift, not the arriving one. With no report server, or with nothing in the
// list, no file is made.
TEST_F(DocumentStorageTest, TheShiftSwitchHandsThePreviousListToTheUnsentQueue)
{
    const struct
    {
        const char *what;
        bool mongo;
        bool emptyFirst;
        QString shift;
        int cash;
        // Entries left after the third document: 3 when it joins the two before it, 1 when it
        // starts a new list.
        int left;
        QStringList files;
    } cases[] = {
        {"same shift and cash", true, false, kShift, 3, 3, {}},
        {"another shift", true, false, QStringLiteral("150302"), 3, 1, {QStringLiteral("150301.bson")}},
        {"another cash number", true, false, kShift, 4, 1, {QStringLiteral("150301.bson")}},
        {"empty list", true, true, QStringLiteral("150302"), 7, 1, {}},
        {"no report server", false, false, QStringLiteral("150302"), 3, 1, {}},
    };
    for (const auto &c : cases) {
        testsupport::ScratchDir scratch;
        DocumentStorage storage;
        storage.setReportsPath(scratch.file(QStringLiteral("reports")));
        storage.init(scratch.file(QStringLiteral("documents")));
        storage.setUseMongoServer(c.mongo);
        storage.setUnsentStorage(scratch.file(QStringLiteral("unsent")));
        storage.setUnsentBadStorage(scratch.file(QStringLiteral("unsent/bad")));
        if (!c.emptyFirst) {
            storage.addDocument(sale(kShift, 3, 1));
            storage.addDocument(sale(kShift, 3, 2));
            // One entry is marked sent so that the file can show that sent entries are handed over
            // too.
            storage.markSent(1);
        }
        storage.addDocument(sale(c.shift, c.cash, 3));
        EXPECT_EQ(storage.documentCount(), c.left) << c.what;
        EXPECT_EQ(storage.shiftId(), c.shift) << c.what;
        EXPECT_EQ(storage.cashNumber(), c.cash) << c.what;
        EXPECT_EQ(QDir(scratch.file(QStringLiteral("unsent"))).entryList({QStringLiteral("*.bson")}, QDir::Files), c.files)
            << c.what;
        if (c.files.isEmpty())
            continue;
        // Every entry, the sent one too, as length-prefixed objects.
        QFile file(scratch.file(QStringLiteral("unsent/") + c.files.first()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QDataStream in(&file);
        QList<int> numbers;
        // QDataStream reads a QByteArray as a four-byte length and then that many bytes, which
        // matches the queue file's framing.
        while (!in.atEnd()) {
            QByteArray bytes;
            in >> bytes;
            bson_t object;
            // bson_init_static only points at the bytes, so they must stay alive while the object
            // is read; both live for one pass of the loop.
            ASSERT_TRUE(bson_init_static(&object, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())));
            numbers << ReportSystem::bsonInt(&object, "docnum");
        }
        EXPECT_EQ(numbers, QList<int>({1, 2})) << c.what;
    }
}

// A shift that cannot be written to the queue is kept as a pending hand-over inside the state
// file. It must survive a restart, stay out of the current numbering, and leave the state once its
// file is written.
TEST_F(DocumentStorageTest, APreviousShiftWhoseFileFailsWaitsAcrossARestartUntilItIsWritten)
{
    // The unsent folder cannot be made: its parent is a file.
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("blocked")), "x"));
    const QString blocked = dir.file(QStringLiteral("blocked/unsent"));
    {
        // The server is on here, as without it the old list would be dropped and there would be no
        // hand-over to fail.
        auto storage = open(true, blocked);
        QSignalSpy errors(storage.get(), &DocumentStorage::signalWriteError);
        storage->addDocument(sale(kShift, 3, 1));
        storage->addDocument(sale(kShift, 3, 2));
        storage->addDocument(sale(QStringLiteral("150302"), 3, 1));
        EXPECT_GE(errors.count(), 1);
        EXPECT_EQ(storage->pendingHandovers(), 1);
        EXPECT_EQ(docnums(*storage), QList<int>({1})) << "the numbers see only the current list";
        // The new shift holds only document 1, so the answer is 2; counting the waiting list,
        // which goes up to 2, would give 3.
        EXPECT_EQ(storage->nextDocumentNumber(), 2);
        storage->addDocument(sale(QStringLiteral("150302"), 3, 2)); // retried, fails again
        // Still 1: a failed retry neither drops the waiting shift nor queues it twice.
        EXPECT_EQ(storage->pendingHandovers(), 1);
    }
    {
        // Restored as a hand-over, without touching the queue before it is set up.
        auto storage = open(true, blocked);
        EXPECT_EQ(storage->pendingHandovers(), 1);
        EXPECT_EQ(docnums(*storage), QList<int>({1, 2}));
        EXPECT_EQ(storage->shiftId(), QStringLiteral("150302"));
        // Giving the store a usable folder and starting maintenance is enough to flush the
        // hand-over; no further document is needed.
        storage->setUnsentStorage(dir.file(QStringLiteral("unsent")));
        storage->startMaintenance();
        EXPECT_EQ(storage->pendingHandovers(), 0);
        EXPECT_EQ(unsentFiles(), QStringList({QStringLiteral("150301.bson")}));
    }
    // Opened once more to show that the flush also saved the state. Otherwise the shift would be
    // restored as pending and written to the queue a second time.
    auto storage = open(true);
    EXPECT_EQ(storage->pendingHandovers(), 0) << "the written hand-over left the state file";
    EXPECT_EQ(docnums(*storage), QList<int>({1, 2}));
}

TEST_F(DocumentStorageTest, AnUnsentFileNeverReplacesOneThatWaits)
{
    auto storage = open(true);
    QDir().mkpath(dir.file(QStringLiteral("unsent/bad")));
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("unsent/150301.bson")), "waiting"));
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("unsent/bad/150301_1.bson")), "bad"));
    storage->addDocument(sale(kShift, 3, 1));
    // Changing the cash number there and back gives two switches within one shift, so both files
    // want the same base name.
    storage->addDocument(sale(kShift, 4, 1));
    storage->addDocument(sale(kShift, 3, 2));
    EXPECT_EQ(unsentFiles(),
              QStringList({QStringLiteral("150301.bson"), QStringLiteral("150301_2.bson"), QStringLiteral("150301_3.bson")}));
    EXPECT_EQ(testsupport::readAll(dir.file(QStringLiteral("unsent/150301.bson"))), QByteArray("waiting"));
}

// The answer is the largest number plus one rather than the count plus one: eight documents ending
// in 12 give 13, not 9.
TEST_F(DocumentStorageTest, NextDocumentNumberFollowsTheLargestStoredNumber)
{
    auto storage = open();
    EXPECT_EQ(storage->nextDocumentNumber(), 1);
    for (int n = 1; n <= 7; ++n)
        storage->addDocument(sale(kShift, 3, n));
    EXPECT_EQ(storage->nextDocumentNumber(), 8);
    // A gap (a record that was dropped) never brings a number back.
    storage->addDocument(sale(kShift, 3, 12));
    EXPECT_EQ(storage->nextDocumentNumber(), 13);
}

// The device's number is checked against the last document only if that is a sale or refund that
// was not voided. The receipts here carry document number 1 and total number 120, and it is the
// 120 that is compared.
TEST_F(DocumentStorageTest, VerifyDocnumComparesTheDeviceWithTheLastCashReceipt)
{
    const struct
    {
        const char *what;
        int lastType; // -2: nothing stored
        bool cancelled;
        int device;
        bool result;
    } cases[] = {
        {"empty list", -2, false, 121, true},
        {"X report last", ReportSystem::DK_XREPORT, false, 121, true},
        {"sale, same number", ReportSystem::DK_SALE, false, 120, true},
        {"sale, other number", ReportSystem::DK_SALE, false, 121, false},
        {"refund, other number", ReportSystem::DK_REFUND, false, 119, false},
        {"void sale", ReportSystem::DK_SALE, true, 121, true},
    };
    for (const auto &c : cases) {
        DocumentStorage storage;
        // The X report is picked out first, since its type would also pass the test below and be
        // built as a receipt; -2 passes neither and leaves the store empty.
        if (c.lastType == ReportSystem::DK_XREPORT) {
            storage.addDocument(report(kShift, 3, 1, ReportSystem::DK_XREPORT));
        } else if (c.lastType >= 0) {
            ReceiptDocument *document = sale(kShift, 3, 1, 120, 0, c.lastType);
            document->setCancelled(c.cancelled);
            storage.addDocument(document);
        }
        EXPECT_EQ(storage.verifyDocnum(c.device), c.result) << c.what;
        // A mismatch is reported once: asking again with the same device number gives true, even
        // in the cases that first gave false.
        EXPECT_TRUE(storage.verifyDocnum(c.device)) << c.what << ": the same number again is not checked";
    }
}

// Only 10 and 20 count, giving 30. The 50 lies before the Z report, the 7 belongs to a voided sale
// and the 3 to a refund.
TEST_F(DocumentStorageTest, SalesDiscountCountsTheSalesSinceTheLastZReport)
{
    DocumentStorage storage;
    storage.addDocument(sale(kShift, 3, 1, 1, 50));
    storage.addDocument(report(kShift, 3, 2));
    storage.addDocument(sale(kShift, 3, 3, 3, 10));
    ReceiptDocument *voided = sale(kShift, 3, 4, 4, 7);
    voided->setCancelled(true);
    storage.addDocument(voided);
    storage.addDocument(sale(kShift, 3, 5, 5, 3, ReportSystem::DK_REFUND));
    storage.addDocument(sale(kShift, 3, 6, 6, 20));
    EXPECT_EQ(storage.salesDiscountSinceZreport().value(), 30);
}

// A mark takes effect only on the entry right after the last sent one. Marking 2 first changes
// nothing, 1 then 3 stops after 1, and a repeated 1 does no harm, so sent entries stay an unbroken
// head of the list.
TEST_F(DocumentStorageTest, MarkSentMovesOnlyAlongTheList)
{
    const struct
    {
        QList<int> marks;
        QList<bool> sent;
        bool hasUnsent;
    } cases[] = {
        {{1}, {true, false, false}, true},
        {{2}, {false, false, false}, true},
        {{1, 3}, {true, false, false}, true},
        {{1, 2, 3}, {true, true, true}, false},
        {{1, 1, 2}, {true, true, false}, true},
    };
    for (const auto &c : cases) {
        DocumentStorage storage;
        for (int n = 1; n <= 3; ++n)
            storage.addDocument(sale(kShift, 3, n));
        for (int docnum : c.marks)
            storage.markSent(docnum);
        EXPECT_EQ(sentFlags(storage), c.sent);
        EXPECT_EQ(storage.hasUnsentDocuments(), c.hasUnsent);
    }
}

// Values are forced into 1 to 180 days. A zero or negative setting becomes 1, and 181 becomes 180.
TEST_F(DocumentStorageTest, KeepDaysAreClamped)
{
    const int cases[][2] = {{0, 1}, {-5, 1}, {1, 1}, {14, 14}, {180, 180}, {181, 180}};
    DocumentStorage storage;
    for (const auto &c : cases) {
        storage.setReserveReportKeepDays(c[0]);
        EXPECT_EQ(storage.reserveReportKeepDays(), c[1]) << c[0];
    }
}

// Types 0 and 1 must give receipts, 4 and 5 reports, and 2 and 3 something that is not a report;
// -2, -1 and 6 lie just outside the range and give null.
TEST_F(DocumentStorageTest, TheFactoryMakesTheKindTheTypeNames)
{
    for (int type = -2; type <= 6; ++type) {
        std::unique_ptr<BaseDocument> document(DocumentStorage::createDocument(type));
        const bool known = type >= 0 && type <= 5;
        EXPECT_EQ(document != nullptr, known) << type;
        if (!known)
            continue;
        const bool kindMatches = type <= 1   ? dynamic_cast<ReceiptDocument *>(document.get()) != nullptr
                                 : type <= 3 ? dynamic_cast<ReportDocument *>(document.get()) == nullptr
                                             : dynamic_cast<ReportDocument *>(document.get()) != nullptr;
        EXPECT_TRUE(kindMatches) << type;
    }
    std::unique_ptr<BaseDocument> original(sale(kShift, 3, 9, 99));
    const QByteArray bytes = bsonOf(*original);
    bson_t object;
    ASSERT_TRUE(bson_init_static(&object, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())));
    BaseDocument *read = nullptr;
    // A null output pointer and an unknown type are refused by returning false.
    EXPECT_FALSE(DocumentStorage::documentFromBson(&object, 0, nullptr));
    EXPECT_FALSE(DocumentStorage::documentFromBson(&object, 9, &read));
    ASSERT_TRUE(DocumentStorage::documentFromBson(&object, 0, &read));
    // The caller owns the document that was read, so it is wrapped before the checks.
    std::unique_ptr<BaseDocument> owned(read);
    EXPECT_EQ(read->documentNumber(), 9);
    EXPECT_EQ(read->totalDocNum.value(), 99);
}

// The destructor has to wait for a sending run still in progress, or the thread would go on using
// a destroyed store. Twenty short rounds give the two a chance to overlap in different ways.
TEST_F(DocumentStorageTest, DestroyingTheStoreWaitsForItsSendingThread)
{
    // Each addition with the report server starts a sending run; the store
    // goes at once, before the run has reported.
    for (int i = 0; i < 20; ++i) {
        auto storage = open(true);
        storage->addDocument(sale(kShift, 3, 1));
    }
    // A run that reports failure leaves the documents unsent for the timer.
    auto storage = open(true);
    storage->addDocument(sale(kShift, 3, 1));
    // Lets anything the run has already posted to this thread be delivered before the flag is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(storage->hasUnsentDocuments());
}

// One thread adds while another counts, reads and marks. Faults are gathered in an atomic counter
// and checked after the join, so the sender makes no gtest assertions of its own.
TEST_F(DocumentStorageTest, TheSendingThreadSeesAConsistentListWhileDocumentsAreAdded)
{
    auto storage = open();
    constexpr int kDocuments = 300;
    std::atomic<bool> done{false};
    std::atomic<int> faults{0};
    std::thread sender([&] {
        int seen = 0;
        while (!done) {
            const int count = storage->documentCount();
            // One shift and one cash number are used throughout, so the list can only grow; a
            // smaller count would mean a torn read.
            if (count < seen)
                ++faults;
            seen = count;
            for (int i = 0; i < count; ++i) {
                bson_t object;
                if (!storage->getIndex(&object, i, true)) {
                    ++faults;
                    continue;
                }
                // Entry i is always the document numbered i + 1.
                if (ReportSystem::bsonInt(&object, "docnum") != i + 1)
                    ++faults;
                // An object filled by getIndex is the caller's to free; after a failed call there
                // is nothing to free, hence the continue above.
                bson_destroy(&object);
                storage->markSent(i + 1);
            }
            bson_t none;
            // At least 1000, which is beyond the 300 documents ever added, so this index must fail
            // however far the other thread has got.
            if (storage->getIndex(&none, count + 1000, true))
                ++faults;
        }
    });
    for (int n = 1; n <= kDocuments; ++n)
        storage->addDocument(sale(kShift, 3, n));
    done = true;
    // The join comes before the final checks, as the sender would otherwise still be moving the
    // flags.
    sender.join();
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(storage->documentCount(), kDocuments);
    // Every mark followed the list; sent entries form the head.
    const QList<bool> flags = sentFlags(*storage);
    // The sender may stop before it has marked the whole list, so no fixed number is expected.
    // Whatever the count, the flags must form a head: with 120 sent, lastSent is 119 and entries 0
    // to 119 are true.
    const int sent = int(flags.count(true));
    EXPECT_EQ(storage->lastSent(), sent - 1);
    for (int i = 0; i < flags.size(); ++i)
        EXPECT_EQ(flags.at(i), i < sent) << i;
}

} // namespace
