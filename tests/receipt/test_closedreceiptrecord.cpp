/*
 * Exercises the small file that remembers the last closed receipt, so that a restarted program
 * knows how far its processing got. An entry is written first, then its stage is advanced and
 * booking steps or a sales sequence are noted against the receipt's UUID. Several tests open a
 * second ClosedReceiptRecord on the same folder to show that the state comes from the file and not
 * from memory. The rest cover the byte layout, older versions, damaged files and failed writes.
 */
#include "receipt/closedreceiptrecord.h"

#include "core/durablefile.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Leaves the sales note and the booking steps at their defaults, which is what lets the older file
// versions compare equal to it.
ClosedReceiptRecord::Entry sample()
{
    ClosedReceiptRecord::Entry e;
    e.receiptUuid = QStringLiteral("2f1d9a3c-0000-4000-8000-000000000001");
    e.documentId = QStringLiteral("261227010012");
    e.documentNumber = 12;
    e.receiptType = 1;
    e.deviceDocumentCounter = 345;
    e.stage = ClosedReceiptRecord::HandedToPrinter;
    return e;
}

} // namespace

TEST(ClosedReceiptRecord, FileLayout)
{
    ClosedReceiptRecord::Entry entry = sample();
    entry.salesNoted = true;
    entry.salesSequence = 7;
    entry.shiftReceiptCount = 3;
    entry.bookingSteps = ClosedReceiptRecord::ShiftCountNoted | ClosedReceiptRecord::JournalLineStarted;
    const QByteArray bytes = ClosedReceiptRecord::encode(entry);
    // magic "VCRC", version 3, two Qt 4.6 strings, four 32-bit numbers, the
    // sales note (a byte and a 32-bit number), the booking steps (the shift's
    // receipt count and the step bits, 32 bits each), MD5 of all before it
    EXPECT_EQ(bytes.left(6), testsupport::hex("56 43 52 43 00 03"));
    // The 29 bytes are 4 × 4 for the numbers, 5 for the sales note and 8 for the booking steps; 16
    // more hold the digest. Numbers are big-endian, so counter 345 appears as 00 00 01 59. The
    // digest is taken from the bytes themselves here and is left for decode to check.
    EXPECT_EQ(bytes.right(16 + 29),
              testsupport::hex("00 00 00 0c 00 00 00 01 00 00 01 59 00 00 00 01 01 00 00 00 07 00 00 00 03 00 00 00 03")
                  + bytes.right(16));
    ClosedReceiptRecord::Entry back;
    ASSERT_TRUE(ClosedReceiptRecord::decode(bytes, back));
    EXPECT_EQ(back, entry);
}

TEST(ClosedReceiptRecord, FilesOfTheEarlierVersionsStillRead)
{
    // Version 2 added the sales note (5 bytes), version 3 the booking steps (8 bytes).
    struct Case
    {
        char version;
        int chop;
    };
    // Each case cuts off the fields its version did not have yet: 13 bytes for version 1, 8 for
    // version 2.
    for (const Case c : {Case{0x01, 5 + 8}, Case{0x02, 8}}) {
        QByteArray body = ClosedReceiptRecord::encode(sample());
        // The 16 bytes of the old digest go as well, because it covers the version byte and the
        // fields being removed.
        body.chop(16 + c.chop);
        // The version takes two bytes after the four of the magic; index 5 is its low byte.
        body[5] = c.version;
        body.append(QCryptographicHash::hash(body, QCryptographicHash::Md5));
        ClosedReceiptRecord::Entry back;
        ASSERT_TRUE(ClosedReceiptRecord::decode(body, back)) << int(c.version);
        EXPECT_EQ(back, sample());
        // -1 means that no count was stored, which a reader can tell from a real count of 0.
        EXPECT_EQ(back.shiftReceiptCount, -1);
        EXPECT_EQ(back.bookingSteps, 0u);
    }
}

TEST(ClosedReceiptRecord, BookingStepsAreKeptInTheFile)
{
    testsupport::ScratchDir dir;
    ClosedReceiptRecord record;
    record.setFolder(dir.path());
    ASSERT_TRUE(record.write(sample()));
    const QString uuid = sample().receiptUuid;
    // A step is taken only for the receipt on record; another UUID is refused.
    EXPECT_FALSE(record.noteBookingStep(QStringLiteral("another"), ClosedReceiptRecord::ShiftCountNoted, 4));
    ASSERT_TRUE(record.noteBookingStep(uuid, ClosedReceiptRecord::ShiftCountNoted, 4));
    // No count is passed this time, and the 4 noted before must survive, as the reread below
    // checks.
    ASSERT_TRUE(record.noteBookingStep(uuid, ClosedReceiptRecord::JournalLineStarted));
    ClosedReceiptRecord reread;
    reread.setFolder(dir.path());
    EXPECT_TRUE(reread.hasBookingStep(ClosedReceiptRecord::ShiftCountNoted));
    EXPECT_TRUE(reread.hasBookingStep(ClosedReceiptRecord::JournalLineStarted));
    EXPECT_EQ(reread.entry().shiftReceiptCount, 4);
}

TEST(ClosedReceiptRecord, SalesCountOnlyForTheBookedReceiptOnceTheTableSavedAfterTheNote)
{
    testsupport::ScratchDir dir;
    ClosedReceiptRecord record;
    record.setFolder(dir.path());
    ASSERT_TRUE(record.write(sample()));
    const QString uuid = sample().receiptUuid;
    // The order matters: a sales sequence is accepted only after the receipt has been advanced to
    // Booked.
    EXPECT_FALSE(record.noteSalesSequence(uuid, 5)) << "not booked yet";
    ASSERT_TRUE(record.advance(ClosedReceiptRecord::Booked));
    EXPECT_FALSE(record.noteSalesSequence(QStringLiteral("another"), 5));
    ASSERT_TRUE(record.noteSalesSequence(uuid, 5));
    // The noted 5 is the sequence at the time of the note. The same value means no save since
    // then, while 6 means the table was saved with this receipt in it.
    EXPECT_FALSE(record.salesCounted(uuid, 5)) << "the table has not saved since";
    EXPECT_TRUE(record.salesCounted(uuid, 6));
    EXPECT_TRUE(record.salesCounted(uuid, 0)) << "across the wrap of the sequence";
    EXPECT_FALSE(record.salesCounted(QStringLiteral("another"), 6));

    ClosedReceiptRecord restarted;
    restarted.setFolder(dir.path());
    EXPECT_TRUE(restarted.salesCounted(uuid, 6));
}

TEST(ClosedReceiptRecord, StagesOnlyMoveForwardAndSurviveARestart)
{
    testsupport::ScratchDir dir;
    ClosedReceiptRecord record;
    record.setFolder(dir.path());
    EXPECT_FALSE(record.hasEntry());
    EXPECT_FALSE(record.isClosed(sample().receiptUuid));
    EXPECT_FALSE(record.advance(ClosedReceiptRecord::Booked)); // nothing to advance

    ASSERT_TRUE(record.write(sample()));
    EXPECT_TRUE(record.advance(ClosedReceiptRecord::Booked));
    // Going back is refused, and the refusal does not block the later step to Done.
    EXPECT_FALSE(record.advance(ClosedReceiptRecord::HandedToPrinter));
    EXPECT_TRUE(record.advance(ClosedReceiptRecord::Done));

    ClosedReceiptRecord restarted;
    restarted.setFolder(dir.path());
    ASSERT_TRUE(restarted.hasEntry());
    EXPECT_EQ(restarted.entry().stage, int(ClosedReceiptRecord::Done));
    EXPECT_TRUE(restarted.isClosed(sample().receiptUuid));
    EXPECT_FALSE(restarted.isClosed(QStringLiteral("another")));
    EXPECT_FALSE(restarted.isClosed(QString()));
}

TEST(ClosedReceiptRecord, DamagedFileIsKeptAsideAndGivesNoEntry)
{
    testsupport::ScratchDir dir;
    const QString path = QDir(dir.path()).filePath(ClosedReceiptRecord::fileName());
    QByteArray bytes = ClosedReceiptRecord::encode(sample());
    // Byte 10 is the first data byte of the UUID string, after 6 bytes of magic and version and 4
    // of string length. The structure stays readable, so the digest is what gives the damage away.
    bytes[10] = char(bytes[10] ^ 0x01);
    ASSERT_TRUE(testsupport::writeAll(path, bytes));

    ClosedReceiptRecord record;
    record.setFolder(dir.path());
    EXPECT_FALSE(record.hasEntry());
    // The damaged file is moved into a folder with the aside prefix, hence the search for
    // directories.
    const QStringList aside = QDir(dir.path()).entryList({DurableFile::asidePrefix() + QStringLiteral("*")}, QDir::Dirs);
    EXPECT_EQ(aside.size(), 1);

    // A truncated or oversized file is no record either.
    ClosedReceiptRecord::Entry e;
    EXPECT_FALSE(ClosedReceiptRecord::decode(ClosedReceiptRecord::encode(sample()).left(20), e));
    EXPECT_FALSE(ClosedReceiptRecord::decode(QByteArray(5000, 'x'), e));
}

TEST(ClosedReceiptRecord, FailedWriteKeepsThePreviousRecord)
{
    testsupport::ScratchDir dir;
    ClosedReceiptRecord record;
    record.setFolder(dir.path() + QStringLiteral("/missing/folder"));
    // The folder does not exist, so nothing can be saved, and the entry must not be kept in memory
    // as if it had been.
    EXPECT_FALSE(record.write(sample()));
    EXPECT_FALSE(record.hasEntry());
}
