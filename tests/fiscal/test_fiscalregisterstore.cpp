/*
 * Checks FiscalRegisterStore, which keeps sale and refund sums and counts per section and payment
 * code and saves them to disk. Amounts gather in a pending receipt through addSale, addRefund and
 * voidAmount until bookReceipt spreads them over the tables or dropPending discards them.
 * Persistence is tested by opening a second store under the same name, which loads the saved
 * tables on construction. The damage tests flip single bytes between the two stores and expect
 * either an older generation or an empty store.
 */
#include "fiscal/fiscalregisterstore.h"
#include "support/logcapture.h"
#include "qtprint.h"

#include "core/basestoring.h"
#include "core/durablefile.h"
#include "support/testsupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {

// Takes kopecks, the unit the tables are stored in.
CashCurrency rub(qint32 kopecks)
{
    return CashCurrency(kopecks);
}

struct StoreTest : ::testing::Test
{
    testsupport::ScratchDir dir;
    QString name() const { return dir.path() + "/storage/fiscal"; }

    // The data files of the store, oldest first, newest last.
    QStringList dataFiles() const
    {
        BaseStoring files;
        files.setName(name());
        QStringList out;
        for (int g : files.generationsNewestFirst())
            out.prepend(files.dataFileName(g));
        return out;
    }
    // Files that cannot be used are moved into folders with this prefix, so the number of folders
    // tells how often that happened.
    QStringList asideFolders() const
    {
        return QDir(name()).entryList({DurableFile::asidePrefix() + "*"}, QDir::Dirs);
    }
    // ASSERT macros need a function returning void, and a failure here ends only this helper, not
    // the calling test. XOR with 1 is sure to change the byte, so the damage cannot be a no-op.
    static void flipByte(const QString &path, int offset)
    {
        QByteArray bytes = testsupport::readAll(path);
        ASSERT_GT(bytes.size(), offset);
        bytes[offset] = char(bytes[offset] ^ 0x01);
        ASSERT_TRUE(testsupport::writeAll(path, bytes));
    }
};

} // namespace

TEST_F(StoreTest, ReceiptsSpreadOverSectionsAndPaymentCodes)
{
    struct Item {
        int index;
        qint32 amount;
    };
    struct Cell {
        int index;
        int code;
        qint32 sum;
        int count;
    };
    struct Case {
        const char *what;
        QList<Item> items;
        // Paid amounts by payment code 0 to 3, as handed over by the buyer, so they may exceed the
        // items.
        std::array<qint32, 4> paid;
        qint32 discount;
        QList<Cell> cells; // every non-empty sale cell
    };
    // Non-cash codes are used first and cash covers the rest: for 80.00 paid with 50.00 and 50.00,
    // code 1 gets 50.00 and code 0 only 30.00. A discount eats sections from the first on: 2.00
    // off 1.00 and 10.00 empties section 1 and leaves 9.00 in section 2. An emptied section gets
    // no count.
    const Case cases[] = {
        {"cash and card", {{1, 10000}}, {6000, 4000, 0, 0}, 0, {{1, 0, 6000, 1}, {1, 1, 4000, 1}}},
        {"two sections, cash", {{0, 3000}, {2, 7000}}, {10000, 0, 0, 0}, 0, {{0, 0, 3000, 1}, {2, 0, 7000, 1}}},
        {"change not booked", {{0, 15000}}, {20000, 0, 0, 0}, 0, {{0, 0, 15000, 1}}},
        {"cash part after card", {{0, 8000}}, {5000, 5000, 0, 0}, 0, {{0, 0, 3000, 1}, {0, 1, 5000, 1}}},
        {"discount from section 1", {{0, 1000}, {1, 2000}}, {2990, 0, 0, 0}, 10, {{0, 0, 990, 1}, {1, 0, 2000, 1}}},
        {"card above the total", {{0, 1000}}, {0, 1500, 0, 0}, 0, {{0, 1, 1000, 1}}},
        {"discount above section 1", {{0, 100}, {1, 1000}}, {900, 0, 0, 0}, 200, {{1, 0, 900, 1}}},
    };
    for (const Case &k : cases) {
        // Tables persist, so each case needs its own directory or it would start with the sums of
        // the case before.
        testsupport::ScratchDir d;
        FiscalRegisterStore store(d.path() + "/fiscal");
        for (const Item &i : k.items)
            store.addSale(i.index, rub(i.amount));
        store.bookReceipt(rub(k.paid[0]), rub(k.paid[1]), rub(k.paid[2]), rub(k.paid[3]), rub(k.discount));
        EXPECT_EQ(store.pendingKind(), FiscalRegisterStore::PendingNone) << k.what;
        // All 64 cells are compared, not just the listed ones, so an amount booked in a wrong cell
        // is caught as well.
        for (int s = 0; s < 16; ++s) {
            for (int c = 0; c < 4; ++c) {
                Cell want{s, c, 0, 0};
                for (const Cell &cell : k.cells) {
                    if (cell.index == s && cell.code == c)
                        want = cell;
                }
                EXPECT_EQ(store.saleSum(s, c), rub(want.sum)) << k.what << " cell " << s << "," << c;
                EXPECT_EQ(store.saleCount(s, c), want.count) << k.what << " cell " << s << "," << c;
                EXPECT_EQ(store.refundSum(s, c), rub(0)) << k.what;
            }
        }
    }
}

TEST_F(StoreTest, PendingReceiptKeepsToItsKind)
{
    FiscalRegisterStore store(name());
    // The first line decides the kind of the pending receipt. From here on sales are ignored, and
    // a void reduces the refund: 5.00 - 1.00 = 4.00.
    store.addRefund(0, rub(500));
    store.addSale(0, rub(700)); // a sale in a refund receipt is not booked
    store.voidAmount(0, rub(100));
    EXPECT_EQ(store.pending(0), rub(400));
    store.bookReceipt(rub(400), rub(0), rub(0), rub(0), rub(0));
    EXPECT_EQ(store.refundSum(0, 0), rub(400));
    EXPECT_EQ(store.refundCount(0, 0), 1);
    EXPECT_EQ(store.saleTotal(0), rub(0));

    store.voidAmount(1, rub(100)); // no receipt yet: nothing to void
    EXPECT_EQ(store.pending(1), rub(0));
    store.addSale(1, rub(300));
    store.addRefund(1, rub(900));
    store.dropPending();
    EXPECT_EQ(store.pending(1), rub(0));
    EXPECT_EQ(store.pendingKind(), FiscalRegisterStore::PendingNone);
}

TEST_F(StoreTest, TablesSurviveARestartButThePendingReceiptDoesNot)
{
    {
        // The inner scope destroys this store before the next one opens, so the values read later
        // can only come from disk.
        FiscalRegisterStore store(name());
        store.addSale(3, rub(12345));
        store.bookReceipt(rub(12345), rub(0), rub(0), rub(0), rub(0));
        store.addSale(3, rub(1));
    }
    FiscalRegisterStore again(name());
    EXPECT_EQ(again.saleSum(3, 0), rub(12345));
    EXPECT_EQ(again.saleCount(3, 0), 1);
    // 12345 and not 12346: the last kopeck was pending and never booked.
    EXPECT_EQ(again.saleTotal(0), rub(12345));
    EXPECT_EQ(again.pendingKind(), FiscalRegisterStore::PendingNone);
    EXPECT_EQ(again.pending(3), rub(0));
}

TEST_F(StoreTest, ResetWritesVersionZeroCellsAndTheirDigest)
{
    FiscalRegisterStore store(name());
    store.addSale(0, rub(100));
    store.bookReceipt(rub(100), rub(0), rub(0), rub(0), rub(0));
    store.resetAll();
    const QByteArray file = testsupport::readAll(dataFiles().last());
    // Two bytes of version, then 16 sections x 4 codes = 64 cells of 12 bytes: 2 + 768 = 770.
    QByteArray cells = QByteArray::fromHex("0001") + QByteArray(64 * 12, '\0');
    ASSERT_EQ(cells.size(), 770);
    // Hex 10 is 16, the length of the MD5 digest that follows. The digest covers the version and
    // the cells but not the sequence number in front.
    const QByteArray expected =
        cells + QByteArray::fromHex("00000010") + QCryptographicHash::hash(cells, QCryptographicHash::Md5);
    EXPECT_EQ(file.mid(4).toHex(), expected.toHex()); // after the record file's sequence number
}

TEST_F(StoreTest, CellLayoutIsSaleSumCountRefundSumCount)
{
    FiscalRegisterStore store(name());
    // Four different bytes make the byte order visible: the sum must be stored with the highest
    // byte first.
    store.addSale(1, rub(0x01020304));
    store.bookReceipt(rub(0), rub(0), rub(0), rub(0x01020304), rub(0));
    const QByteArray file = testsupport::readAll(dataFiles().last());
    // Sequence number and version take 6 bytes, then cells run by section and by code within it: 6
    // + 7 x 12 = 90.
    const int cell = 4 + 2 + (1 * 4 + 3) * 12; // section 2, payment code 3
    // Sale sum in 4 bytes, sale count in 2, then the same pair for refunds, here zero.
    EXPECT_EQ(file.mid(cell, 12).toHex(), QByteArray("010203040001000000000000"));
}

TEST_F(StoreTest, DamagedRecordFallsBackToTheOlderGeneration)
{
    LogCapture log;
    {
        FiscalRegisterStore store(name());
        store.addSale(0, rub(1000));
        store.bookReceipt(rub(1000), rub(0), rub(0), rub(0), rub(0));
        store.addSale(0, rub(2000));
        store.bookReceipt(rub(2000), rub(0), rub(0), rub(0), rub(0));
    }
    // This hits the low byte of the sale count and turns 2 into 3. The record still looks
    // plausible, so only the digest can expose it.
    flipByte(dataFiles().last(), 4 + 2 + 5); // a byte of the first cell
    FiscalRegisterStore again(name());
    EXPECT_EQ(again.saleSum(0, 0), rub(1000)); // the receipt before the last one
    EXPECT_EQ(again.saleCount(0, 0), 1);
    // Falling back to an older record is not a reason to move files away.
    EXPECT_TRUE(asideFolders().isEmpty());
    EXPECT_EQ(log.matching({"CRIT", "older generation"}).size(), 1);
}

TEST_F(StoreTest, OtherVersionIsNotTakenAndNotOverwrittenAtOnce)
{
    {
        FiscalRegisterStore store(name());
        store.addSale(0, rub(1000));
        store.bookReceipt(rub(1000), rub(0), rub(0), rub(0), rub(0));
        store.addSale(0, rub(500));
        store.bookReceipt(rub(500), rub(0), rub(0), rub(0), rub(0));
    }
    const QString newest = dataFiles().last();
    // Offset 5 is the low byte of the version, right after the 4-byte sequence number.
    flipByte(newest, 5); // version 1 becomes 0
    FiscalRegisterStore again(name());
    // The older generation holds only the first receipt; the rejected one would have given 15.00.
    EXPECT_EQ(again.saleSum(0, 0), rub(1000));
}

TEST_F(StoreTest, NothingVerifiesFilesGoAsideAndTheStoreStartsEmpty)
{
    LogCapture log;
    {
        FiscalRegisterStore store(name());
        store.addSale(0, rub(1000));
        store.bookReceipt(rub(1000), rub(0), rub(0), rub(0), rub(0));
    }
    // Each generation has to be damaged, since one intact file would be enough for a fallback.
    for (const QString &f : dataFiles())
        flipByte(f, 4 + 2 + 3);
    FiscalRegisterStore again(name());
    EXPECT_EQ(again.saleSum(0, 0), rub(0));
    // One folder for the whole incident, however many files were damaged.
    EXPECT_EQ(asideFolders().size(), 1);
    EXPECT_FALSE(log.matching({"CRIT", "fiscal"}).isEmpty());
    // Started empty and saved: the next start reads the empty record quietly.
    FiscalRegisterStore third(name());
    EXPECT_TRUE(third.load());
    // Still one folder: the third start found a valid record and moved nothing.
    EXPECT_EQ(asideFolders().size(), 1);
}

TEST_F(StoreTest, MissingFileIsAQuietNewStore)
{
    // Capturing starts before the store is built, because loading and any complaint about it
    // happen in the constructor.
    LogCapture log;
    FiscalRegisterStore store(name());
    EXPECT_EQ(store.saleTotal(0), rub(0));
    EXPECT_TRUE(asideFolders().isEmpty());
    EXPECT_TRUE(log.matching({"CRIT"}).isEmpty());
    EXPECT_FALSE(dataFiles().isEmpty()); // the empty tables were saved
}
