/*
 * Checks how sold items are summed per goods code, written to disk, reported and read back after a
 * restart. The tests build lines with item(), feed them to SalesStorage and compare its table, its
 * total and the record bytes that recordBody() takes from the current generation. init() comes
 * first in each test, because it gives the storage the path it loads from and saves to. The last
 * test fills the same storage through a Receipt instead of through addItems().
 */
#include "core/basestoring.h"
#include "receipt/receipt.h"
#include "receipt/receiptitem.h"
#include "receipt/salesstorage.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using testsupport::hex;

// Prices are in hundredths and quantities in thousandths, so a line is worth price * quantity /
// 1000: 2000 and 1500 make 3000, shown as 30.00 for 1.500 units. Operation types 1 and 3 subtract
// in the tests below, 0 and 2 add.
ReceiptItem item(const QString &code, qint32 price, qint32 quantity, int operationType = 0)
{
    GoodsRecord goods;
    goods.code = code;
    goods.price = CashCurrency(price);
    return ReceiptItem(goods, QString(), QString(), CashQuantity(quantity), operationType, 1, QDateTime(), QString());
}

// Version word and payload of the current record, after its digest checked.
QByteArray recordBody(const QString &path)
{
    BaseStoring store;
    store.setName(path);
    const QByteArray file = testsupport::readAll(store.dataFileName(store.currentGeneration()));
    // The smallest record is 26 bytes: 4 leading bytes, a 2-byte version, then a 4-byte digest
    // length and the 16 digest bytes. A shorter or missing file gives an empty array, which
    // matches no expected body.
    if (file.size() < 4 + 2 + 20)
        return QByteArray();
    const QByteArray body = file.mid(4, file.size() - 4 - 20);
    // The digest covers the version word and the payload, but neither the 4 leading bytes nor its
    // own length word. The text returned on a mismatch makes the caller's byte comparison fail
    // with a readable reason.
    if (file.mid(file.size() - 20, 4) != hex("00 00 00 10") ||
        file.right(16) != QCryptographicHash::hash(body, QCryptographicHash::Md5))
        return QByteArray("digest mismatch");
    return body;
}

class Receiver : public SalesInfoReceiver
{
public:
    void addSalesInfo(const QString &code, const CashCurrency &sum, const CashQuantity &quantity) override
    {
        // Keeps the calls in the order they arrive, so a comparison of the list also checks the
        // order of the entries.
        lines << QStringLiteral("%1 %2 %3").arg(code, sum.toString(), quantity.toString());
    }
    QStringList lines;
};

class SalesStorageTest : public ::testing::Test
{
protected:
    QString path() const { return dir.file(QStringLiteral("storage/sales")); }
    testsupport::ScratchDir dir;
};

// The items go in as B, A, A and come out sorted by code, with both A lines merged: 20.00 - 5.00 =
// 15.00, or 0x5dc. The record has a version word; the report form has none, but starts with the
// total and adds a zero word after each entry.
TEST_F(SalesStorageTest, GoldenRecordAndReportForm)
{
    SalesStorage sales;
    sales.init(path());
    ASSERT_TRUE(sales.addItems({item(QStringLiteral("B"), 2000, 1500), item(QStringLiteral("A"), 1000, 2000),
                                item(QStringLiteral("A"), 1000, 500, 1)}));
    EXPECT_EQ(recordBody(path()), hex("0001"                          // version
                                      "00000002"                      // entries, in code order
                                      "00000002 0041 000005dc 000005dc" // A: 2.000 - 0.500, 20.00 - 5.00
                                      "00000002 0042 000005dc 00000bb8" // B: 1.500, 30.00
                                      ));
    QByteArray report;
    QBuffer buffer(&report);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    // A fixed stream version keeps the bytes the same whatever default the Qt in use has.
    out.setVersion(12);
    sales.writeReport(out);
    EXPECT_EQ(report, hex("00001194"                                   // running total 45.00
                          "00000002 0041 000005dc 000005dc 00000000"
                          "00000002 0042 000005dc 00000bb8 00000000"));
    Receiver doc;
    sales.fillSalesInfo(doc);
    EXPECT_EQ(doc.lines, (QStringList{QStringLiteral("A 15.00 1.500"), QStringLiteral("B 30.00 1.500")}));
}

TEST_F(SalesStorageTest, CorrectionsSubtractAndRefundsAdd)
{
    SalesStorage sales;
    sales.init(path());
    sales.addItems({item(QStringLiteral("A"), 2000, 1500)});
    sales.addItems({item(QStringLiteral("A"), 2000, 500, 3)});
    // 1500 - 500 thousandths leave 1000, and 30.00 - 10.00 leave 20.00.
    EXPECT_EQ(sales.table().value(QStringLiteral("A")).quantity, CashQuantity(1000));
    EXPECT_EQ(sales.table().value(QStringLiteral("A")).sum, CashCurrency(2000));
    EXPECT_EQ(sales.total(), CashCurrency(2000));
    // A refund line (operation 2) adds like a sale.
    sales.addItems({item(QStringLiteral("A"), 2000, 1000, 2)});
    EXPECT_EQ(sales.table().value(QStringLiteral("A")).quantity, CashQuantity(2000));
    // Down to zero the entry stays.
    sales.addItems({item(QStringLiteral("A"), 2000, 2000, 1)});
    ASSERT_TRUE(sales.table().contains(QStringLiteral("A")));
    EXPECT_EQ(sales.table().value(QStringLiteral("A")).sum, CashCurrency(0));
    Receiver doc;
    sales.fillSalesInfo(doc);
    EXPECT_EQ(doc.lines, QStringList{QStringLiteral("A 0.00 0.000")});
}

TEST_F(SalesStorageTest, EmptyReceiptStillSaves)
{
    SalesStorage sales;
    sales.init(path());
    BaseStoring before;
    before.setName(path());
    const quint32 sequence = before.sequence();
    ASSERT_TRUE(sales.addItems({}));
    BaseStoring after;
    after.setName(path());
    // A changed sequence number shows that a record was written although the receipt had no lines.
    EXPECT_NE(after.sequence(), sequence);
}

// A changed hash seed changes the order in which a QHash is walked, so equal bytes from both runs
// show that the record does not depend on that order.
TEST_F(SalesStorageTest, RestartKeepsTheTableWhateverTheHashOrder)
{
    {
        qSetGlobalQHashSeed(1);
        SalesStorage sales;
        sales.init(path());
        QVector<ReceiptItem> items;
        for (int i = 0; i < 200; ++i)
            items << item(QStringLiteral("code%1").arg(i), 100 + i, 1000);
        sales.addItems(items);
    }
    const QByteArray firstBody = recordBody(path());
    qSetGlobalQHashSeed(2);
    SalesStorage restored;
    ASSERT_TRUE(restored.init(path()));
    EXPECT_EQ(restored.table().size(), 200);
    EXPECT_EQ(restored.table().value(QStringLiteral("code7")).sum, CashCurrency(107));
    // The total is the sum of the restored entries.
    EXPECT_EQ(restored.total(), CashCurrency(200 * 100 + 199 * 200 / 2));
    restored.save();
    EXPECT_EQ(recordBody(path()), firstBody);
    // A seed of -1 hands the choice back to Qt, so the fixed seed does not reach later tests.
    qSetGlobalQHashSeed(-1);
}

// A record of a later version, as a newer program would write it.
class NewerSales : public SafeStorage
{
public:
    // Version 2 is one above the version word that SalesStorage writes.
    NewerSales() : SafeStorage(nullptr, 2) {}
    bool readPayload(QDataStream &, QDataStream &, quint16) override { return true; }
    // The payload goes to both streams, because the digest is made from what the second one
    // receives. Bytes sent to just one of them would leave a record whose digest does not fit.
    void writePayload(QDataStream &file, QDataStream &digest) override
    {
        file << quint32(0);
        digest << quint32(0);
    }
};

TEST_F(SalesStorageTest, NewerOrDamagedRecordStartsEmptyAndIsSavedEmpty)
{
    {
        NewerSales newer;
        newer.init(path());
        newer.save();
    }
    SalesStorage sales;
    EXPECT_FALSE(sales.init(path()));
    EXPECT_TRUE(sales.table().isEmpty());
    // No save was asked for here: init() itself replaced the unreadable record with an empty one
    // of version 1.
    EXPECT_EQ(recordBody(path()), hex("0001 00000000"));

    // An entry count the record cannot hold is refused before anything is allocated.
    sales.addItems({item(QStringLiteral("A"), 100, 1000)});
    BaseStoring store;
    store.setName(path());
    const QString file = store.dataFileName(store.currentGeneration());
    QByteArray bytes = testsupport::readAll(file);
    // The entry count sits at offset 6, after the 4 leading bytes and the 2-byte version.
    bytes.replace(6, 4, hex("7fffffff"));
    ASSERT_TRUE(testsupport::writeAll(file, bytes));
    SalesStorage damaged;
    EXPECT_FALSE(damaged.init(path()) && damaged.table().size() > 1);
    EXPECT_LE(damaged.table().size(), 1);
}

TEST_F(SalesStorageTest, ClearEmptiesAndSaves)
{
    SalesStorage sales;
    sales.init(path());
    sales.addItems({item(QStringLiteral("A"), 100, 1000)});
    ASSERT_TRUE(sales.clear());
    EXPECT_TRUE(sales.table().isEmpty());
    EXPECT_EQ(sales.total(), CashCurrency(0));
    EXPECT_EQ(recordBody(path()), hex("0001 00000000"));
}

// A commit moves the receipt's lines into the sales table and empties the receipt in memory and in
// its file.
TEST_F(SalesStorageTest, CommittingAReceiptBooksItsItemsAndResetsIt)
{
    SalesStorage sales;
    sales.init(path());
    const QString cheque = dir.file(QStringLiteral("cheque"));
    {
        Receipt receipt(nullptr, 1, nullptr);
        ASSERT_TRUE(receipt.restoreFromFile(cheque));
        receipt.appendItem(item(QStringLiteral("A"), 1000, 2000));
        receipt.appendItem(item(QStringLiteral("B"), 500, 1000));
        ASSERT_EQ(receipt.itemCount(), 2);
        EXPECT_TRUE(receipt.commitToSales(&sales));
        EXPECT_EQ(receipt.itemCount(), 0);
        EXPECT_EQ(sales.table().value(QStringLiteral("A")).sum, CashCurrency(2000));
        EXPECT_EQ(sales.total(), CashCurrency(2500));

        receipt.appendItem(item(QStringLiteral("C"), 100, 1000));
        // Without a sales storage the commit reports failure, yet the receipt is emptied all the
        // same and its line is booked nowhere.
        EXPECT_FALSE(receipt.commitToSales(nullptr));
        EXPECT_EQ(receipt.itemCount(), 0);
        EXPECT_FALSE(sales.table().contains(QStringLiteral("C")));
    }
    // The first receipt is gone by now, so this one gets its state from the file alone.
    Receipt restarted(nullptr, 1, nullptr);
    ASSERT_TRUE(restarted.restoreFromFile(cheque));
    EXPECT_EQ(restarted.itemCount(), 0);
    SalesStorage reloaded;
    ASSERT_TRUE(reloaded.init(path()));
    EXPECT_EQ(reloaded.table().size(), 2);
}

} // namespace
