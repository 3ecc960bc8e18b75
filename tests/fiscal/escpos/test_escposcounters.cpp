// The emulated register's counters: the record's bytes, the booking rules,
// a restart, and damaged records.

#include "fiscal/escpos/escposcounters.h"
#include "support/logcapture.h"
#include "core/durablefile.h"
#include "core/utcclock.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using testsupport::hex;

namespace {

CashCurrency rub(int kopecks) { return CashCurrency(kopecks); }

class EscposCountersTest : public ::testing::Test
{
protected:
    void TearDown() override { UtcClock::setSource(nullptr); }
    QString name() const { return dir.file(QStringLiteral("storage/fp_escpos")); }
    // The store keeps its files in the folder of its name.
    QString dataFile(int g) const { return QStringLiteral("%1/fp_escpos_%2").arg(name()).arg(g); }

    testsupport::ScratchDir dir;
    LogCapture log;
};

TEST_F(EscposCountersTest, RecordHoldsTheGoldenBytesAndTheirDigest)
{
    EscposCounters c(name());
    c.cashInDrawer = rub(12345);
    c.shiftOpenTime = QDateTime(QDate(2026, 12, 27), QTime(10, 0), Qt::UTC);
    c.documentCounter = 7;
    c.receiptState = EscposCounters::RefundReceipt;
    c.receiptDepartments[0] = rub(2500);
    c.receiptDepartments[1] = rub(100);
    c.receiptDiscount = rub(50);
    c.shiftSalesByDepartment[0] = rub(10000);
    c.shiftRefundsByDepartment[15] = rub(300);
    c.shiftSalesByPayment[0] = rub(9000);
    c.shiftSalesByPayment[1] = rub(1000);
    c.shiftRefundsByPayment[3] = rub(300);
    c.shiftDiscounts = rub(-20);
    c.shiftSaleReceipts = 3;
    c.shiftRefundReceipts = 1;
    c.shiftVoidedReceipts = 2;
    c.shiftCashInSum = rub(5000);
    c.shiftCashOutSum = rub(1000);
    c.shiftCashIns = 1;
    c.shiftCashOuts = 1;
    c.totalSaleReceipts = 9999;
    c.totalRefundReceipts = 12;
    c.totalVoidedReceipts = 4;
    c.totalCashIns = 5;
    c.totalCashOuts = 6;
    c.xReportCount = 8;
    c.zReportCount = 9;

    auto zeros = [](int words) { return QByteArray(4 * words, '\0'); };
    const QByteArray expected = hex("00 01")                                  // version
                                + hex("00 00 30 39")                          // cash in drawer
                                + hex("00 25 8e da 02 25 51 00 02")           // 27.12.2026 10:00, last byte 02: UTC
                                + hex("00 07")                                // document counter
                                + hex("01")                                   // refund receipt open
                                + hex("00 00 09 c4 00 00 00 64") + zeros(14)  // receipt departments
                                + hex("00 00 00 32")                          // receipt discount
                                + hex("00 00 27 10") + zeros(15)              // shift sales by department
                                + zeros(15) + hex("00 00 01 2c")              // shift refunds by department
                                + hex("00 00 23 28 00 00 03 e8") + zeros(2)   // shift sales by payment
                                + zeros(3) + hex("00 00 01 2c")               // shift refunds by payment
                                + hex("ff ff ff ec")                          // shift discounts
                                + hex("00 03 00 01 00 02")                    // shift receipts
                                + hex("00 00 13 88 00 00 03 e8")              // cash in and out sums
                                + hex("00 01 00 01")                          // cash in and out documents
                                + hex("27 0f 00 0c 00 04 00 05 00 06")        // running totals
                                + hex("00 08 00 09");                         // X and Z reports
    ASSERT_EQ(expected.size(), EscposCounters::kRecordBytes);
    EXPECT_EQ(c.recordBytes(), expected);

    ASSERT_TRUE(c.save());
    const QByteArray file = testsupport::readAll(dataFile(c.currentGeneration()));
    const QByteArray digest = QCryptographicHash::hash(expected, QCryptographicHash::Md5);
    EXPECT_EQ(file.mid(4), expected + hex("00 00 00 10") + digest); // after the sequence number

    // Read back as written.
    EscposCounters again(name());
    EXPECT_EQ(again.recordBytes(), expected);
    EXPECT_EQ(again.shiftOpenTime.toSecsSinceEpoch(), c.shiftOpenTime.toSecsSinceEpoch());
}

TEST_F(EscposCountersTest, FreshStartIsZerosWithAClosedShiftAndWritesTheFirstRecord)
{
    EscposCounters c(name());
    EXPECT_EQ(c.receiptState, EscposCounters::NoReceipt);
    EXPECT_FALSE(c.isShiftOpen());
    EXPECT_EQ(c.cashInDrawer.value(), 0);
    EXPECT_EQ(c.documentCounter, 0);
    ASSERT_GE(c.currentGeneration(), 0);
    EXPECT_TRUE(QFile::exists(dataFile(c.currentGeneration())));
    EXPECT_TRUE(log.matching({QStringLiteral("CRIT")}).isEmpty());
    EXPECT_TRUE(QDir(name()).entryList({DurableFile::asidePrefix() + QLatin1Char('*')}, QDir::Dirs).isEmpty());
}

struct BookingCase
{
    const char *name;
    std::function<void(EscposCounters &)> setUp;
    std::function<bool(EscposCounters &)> booking;
    bool result;
    std::function<void(const EscposCounters &)> check;
};

TEST_F(EscposCountersTest, BookingRules)
{
    auto sale = [](int kopecks, int department = 1) {
        return [=](EscposCounters &c) { c.addSaleItem(rub(kopecks), department); };
    };
    const QList<BookingCase> cases = {
        {"cash 150.00 for a total of 100.00 books 100.00", sale(10000),
         [](EscposCounters &c) { return c.closeReceipt(rub(15000), rub(0), rub(0), rub(0)); }, true,
         [](const EscposCounters &c) {
             EXPECT_EQ(c.cashInDrawer.value(), 10000);
             EXPECT_EQ(c.shiftSalesByPayment[0].value(), 10000);
             EXPECT_EQ(c.shiftSalesByDepartment[0].value(), 10000);
             EXPECT_EQ(c.shiftSaleReceipts, 1);
             EXPECT_EQ(c.totalSaleReceipts, 1);
             EXPECT_EQ(c.documentCounter, 1);
             EXPECT_EQ(c.receiptState, EscposCounters::NoReceipt);
             EXPECT_TRUE(c.isShiftOpen());
         }},
        {"card 80.00 and cash 50.00 book 20.00 cash", sale(10000),
         [](EscposCounters &c) { return c.closeReceipt(rub(5000), rub(8000), rub(0), rub(0)); }, true,
         [](const EscposCounters &c) {
             EXPECT_EQ(c.cashInDrawer.value(), 2000);
             EXPECT_EQ(c.shiftSalesByPayment[0].value(), 2000);
             EXPECT_EQ(c.shiftSalesByPayment[1].value(), 8000);
         }},
        {"card 120.00 and cash 10.00 book no cash", sale(10000),
         [](EscposCounters &c) { return c.closeReceipt(rub(1000), rub(12000), rub(0), rub(0)); }, true,
         [](const EscposCounters &c) { EXPECT_EQ(c.cashInDrawer.value(), 0); }},
        {"cash short of the total is booked as given", sale(10000),
         [](EscposCounters &c) { return c.closeReceipt(rub(4000), rub(0), rub(0), rub(0)); }, true,
         [](const EscposCounters &c) { EXPECT_EQ(c.cashInDrawer.value(), 4000); }},
        {"discount comes off department 1",
         [](EscposCounters &c) {
             c.addSaleItem(rub(6000), 1);
             c.addSaleItem(rub(4500), 2);
             c.addDiscount(rub(500));
         },
         [](EscposCounters &c) { return c.closeReceipt(rub(10000), rub(0), rub(0), rub(0)); }, true,
         [](const EscposCounters &c) {
             EXPECT_EQ(c.shiftSalesByDepartment[0].value(), 5500);
             EXPECT_EQ(c.shiftSalesByDepartment[1].value(), 4500);
             EXPECT_EQ(c.shiftDiscounts.value(), 500);
             EXPECT_EQ(c.cashInDrawer.value(), 10000);
         }},
        {"department 0 and 17 book into department 1",
         [](EscposCounters &c) {
             c.addSaleItem(rub(100), 0);
             c.addSaleItem(rub(200), 17);
             c.addSaleItem(rub(300), 16);
         },
         [](EscposCounters &) { return true; }, true,
         [](const EscposCounters &c) {
             EXPECT_EQ(c.receiptDepartments[0].value(), 300);
             EXPECT_EQ(c.receiptDepartments[15].value(), 300);
         }},
        {"refund receipt takes its cash out of the drawer",
         [](EscposCounters &c) {
             c.cashInDrawer = rub(50000);
             c.addRefundItem(rub(3000), 2);
             c.addDiscount(rub(100));
         },
         [](EscposCounters &c) { return c.closeReceipt(rub(5000), rub(0), rub(0), rub(0)); }, true,
         [](const EscposCounters &c) {
             EXPECT_EQ(c.cashInDrawer.value(), 50000 - 2900);
             EXPECT_EQ(c.shiftRefundsByDepartment[1].value(), 3000); // the discount is not subtracted
             EXPECT_EQ(c.shiftRefundsByPayment[0].value(), 2900);
             EXPECT_EQ(c.shiftRefundReceipts, 1);
             EXPECT_EQ(c.totalRefundReceipts, 1);
             EXPECT_EQ(c.shiftDiscounts.value(), 100);
         }},
        {"sale receipt number 9999 is followed by 0",
         [](EscposCounters &c) {
             c.totalSaleReceipts = 9999;
             c.documentCounter = 9999;
             c.addSaleItem(rub(100), 1);
         },
         [](EscposCounters &c) { return c.closeReceipt(rub(100), rub(0), rub(0), rub(0)); }, true,
         [](const EscposCounters &c) {
             EXPECT_EQ(c.totalSaleReceipts, 0);
             EXPECT_EQ(c.documentCounter, 0);
         }},
        {"refund item on an open sale receipt is refused", sale(100),
         [](EscposCounters &c) { return c.addRefundItem(rub(50), 1); }, false,
         [](const EscposCounters &c) {
             EXPECT_EQ(c.receiptState, EscposCounters::SaleReceipt);
             EXPECT_EQ(c.receiptDepartmentTotal().value(), 100);
         }},
        {"storno and discount need an open receipt", [](EscposCounters &) {},
         [](EscposCounters &c) { return c.voidItem(rub(1), 1) || c.addDiscount(rub(1)) || c.voidReceipt(); }, false,
         [](const EscposCounters &c) { EXPECT_EQ(c.totalVoidedReceipts, 0); }},
        {"close without an open receipt is refused", [](EscposCounters &) {},
         [](EscposCounters &c) { return c.closeReceipt(rub(100), rub(0), rub(0), rub(0)); }, false,
         [](const EscposCounters &c) { EXPECT_EQ(c.documentCounter, 0); }},
        {"void counts the receipt and keeps the document number", sale(100),
         [](EscposCounters &c) { return c.voidReceipt(); }, true,
         [](const EscposCounters &c) {
             EXPECT_EQ(c.receiptState, EscposCounters::NoReceipt);
             EXPECT_EQ(c.receiptDepartmentTotal().value(), 0);
             EXPECT_EQ(c.shiftVoidedReceipts, 1);
             EXPECT_EQ(c.totalVoidedReceipts, 1);
             EXPECT_EQ(c.documentCounter, 0);
         }},
        {"X report while a receipt is open is refused", sale(100),
         [](EscposCounters &c) { return c.registerXReport(); }, false,
         [](const EscposCounters &c) { EXPECT_EQ(c.xReportCount, 0); }},
        {"cash in", [](EscposCounters &) {}, [](EscposCounters &c) { return c.registerCashIn(rub(7000)); }, true,
         [](const EscposCounters &c) {
             EXPECT_EQ(c.cashInDrawer.value(), 7000);
             EXPECT_EQ(c.shiftCashInSum.value(), 7000);
             EXPECT_EQ(c.shiftCashIns, 1);
             EXPECT_EQ(c.totalCashIns, 1);
             EXPECT_EQ(c.documentCounter, 1);
         }},
        {"cash out of exactly the drawer leaves 0", [](EscposCounters &c) { c.cashInDrawer = rub(7000); },
         [](EscposCounters &c) { return c.registerCashOut(rub(7000)); }, true,
         [](const EscposCounters &c) {
             EXPECT_EQ(c.cashInDrawer.value(), 0);
             EXPECT_EQ(c.shiftCashOutSum.value(), 7000);
             EXPECT_EQ(c.totalCashOuts, 1);
         }},
        {"cash out of one kopeck more is refused", [](EscposCounters &c) { c.cashInDrawer = rub(7000); },
         [](EscposCounters &c) { return c.registerCashOut(rub(7001)); }, false,
         [](const EscposCounters &c) {
             EXPECT_EQ(c.cashInDrawer.value(), 7000);
             EXPECT_EQ(c.documentCounter, 0);
         }},
        {"Z report closes the shift and keeps the running values",
         [](EscposCounters &c) {
             c.addSaleItem(rub(10000), 1);
             c.closeReceipt(rub(10000), rub(0), rub(0), rub(0));
             c.registerCashIn(rub(500));
         },
         [](EscposCounters &c) { return c.registerZReport(); }, true,
         [](const EscposCounters &c) {
             EXPECT_FALSE(c.isShiftOpen());
             EXPECT_EQ(c.shiftOpenTime.toSecsSinceEpoch(), 0);
             EXPECT_EQ(c.shiftSalesByDepartment[0].value(), 0);
             EXPECT_EQ(c.shiftSaleReceipts, 0);
             EXPECT_EQ(c.shiftCashInSum.value(), 0);
             EXPECT_EQ(c.cashInDrawer.value(), 10500);
             EXPECT_EQ(c.totalSaleReceipts, 1);
             EXPECT_EQ(c.documentCounter, 3);
             EXPECT_EQ(c.zReportCount, 1);
         }},
    };
    int n = 0;
    for (const BookingCase &c : cases) {
        SCOPED_TRACE(c.name);
        EscposCounters counters(name() + QString::number(n++));
        c.setUp(counters);
        EXPECT_EQ(c.booking(counters), c.result);
        c.check(counters);
    }
}

TEST_F(EscposCountersTest, ShiftOver24hFromTheFirstBookedReceipt)
{
    qint64 now = 1800000000;
    UtcClock::setSource([&] { return now; });
    EscposCounters c(name());
    EXPECT_FALSE(c.isShiftOver24h());
    c.addSaleItem(rub(100), 1);
    c.closeReceipt(rub(100), rub(0), rub(0), rub(0));
    EXPECT_EQ(c.shiftOpenTime.toSecsSinceEpoch(), now);
    now += 24 * 3600 - 1;
    c.addSaleItem(rub(100), 1);
    c.closeReceipt(rub(100), rub(0), rub(0), rub(0));
    EXPECT_EQ(c.shiftOpenTime.toSecsSinceEpoch(), 1800000000); // the first receipt's time stays
    EXPECT_FALSE(c.isShiftOver24h());
    now += 1;
    EXPECT_TRUE(c.isShiftOver24h());
}

TEST_F(EscposCountersTest, RestartContinuesWithTheSameNumbersAndOpenReceipt)
{
    {
        EscposCounters c(name());
        c.addSaleItem(rub(10000), 1);
        c.closeReceipt(rub(10000), rub(0), rub(0), rub(0));
        c.addSaleItem(rub(2500), 3);
    }
    EscposCounters c(name());
    EXPECT_EQ(c.cashInDrawer.value(), 10000);
    EXPECT_EQ(c.totalSaleReceipts, 1);
    EXPECT_EQ(c.documentCounter, 1);
    EXPECT_EQ(c.receiptState, EscposCounters::SaleReceipt);
    EXPECT_EQ(c.receiptDepartments[2].value(), 2500);
    EXPECT_TRUE(c.isShiftOpen());
}

TEST_F(EscposCountersTest, DamagedNewestGenerationFallsBackToThePreviousOne)
{
    struct Case { const char *name; std::function<void(QByteArray &)> damage; };
    const Case cases[] = {
        {"a changed byte", [](QByteArray &b) { b[4 + 10] = char(b[4 + 10] ^ 0x01); }},
        {"cut short", [](QByteArray &b) { b.truncate(100); }},
        {"another version", [](QByteArray &b) { b[5] = 2; }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString storage = name() + QString::number(n++);
        QString file;
        {
            EscposCounters counters(storage);
            counters.registerCashIn(rub(100));
            counters.registerCashIn(rub(200)); // the newest record: 300.00
            file = counters.dataFileName(counters.currentGeneration());
        }
        QByteArray bytes = testsupport::readAll(file);
        c.damage(bytes);
        ASSERT_TRUE(testsupport::writeAll(file, bytes));

        EscposCounters counters(storage);
        EXPECT_EQ(counters.cashInDrawer.value(), 100);
        EXPECT_EQ(counters.totalCashIns, 1);
        // The damaged file is still there, unchanged, for inspection.
        EXPECT_EQ(testsupport::readAll(file), bytes);
    }
    EXPECT_FALSE(log.matching({QStringLiteral("CRIT"), QStringLiteral("loaded the older generation")}).isEmpty());
}

TEST_F(EscposCountersTest, AllGenerationsDamagedAreKeptAsideAndCountingStartsFromZeros)
{
    {
        EscposCounters counters(name());
        counters.registerCashIn(rub(100));
    }
    QStringList damagedFiles;
    QList<QByteArray> damaged;
    for (int g = 0; g < BaseStoring::kGenerations; ++g) {
        if (!QFile::exists(dataFile(g)))
            continue;
        QByteArray bytes = testsupport::readAll(dataFile(g));
        bytes[20] = char(bytes[20] ^ 0x40);
        ASSERT_TRUE(testsupport::writeAll(dataFile(g), bytes));
        damagedFiles << dataFile(g);
        damaged << bytes;
    }
    ASSERT_FALSE(damagedFiles.isEmpty());

    EscposCounters counters(name());
    EXPECT_EQ(counters.cashInDrawer.value(), 0);
    EXPECT_EQ(counters.totalCashIns, 0);
    const QStringList aside = QDir(name()).entryList({DurableFile::asidePrefix() + QLatin1Char('*')}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(testsupport::readAll(QStringLiteral("%1/%2/%3").arg(name(), aside.first(), QFileInfo(damagedFiles.first()).fileName())),
              damagedFiles.isEmpty() ? QByteArray() : damaged.first());
    EXPECT_FALSE(log.matching({QStringLiteral("; CRIT; ")}).isEmpty());
}

TEST_F(EscposCountersTest, FailedSaveIsLoggedAndSignalledAndTheValuesStay)
{
    EscposCounters counters(name());
    QSignalSpy failed(&counters, &EscposCounters::signalWriteError);
    // The next generation's name is taken by a folder: the file cannot be written.
    ASSERT_TRUE(QDir().mkpath(dataFile(counters.nextGeneration())));
    EXPECT_TRUE(counters.registerCashIn(rub(100))); // the booking stands
    EXPECT_EQ(counters.cashInDrawer.value(), 100);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().at(0).toString(), name());
    EXPECT_FALSE(log.matching({QStringLiteral("; CRIT; EscposCounters:EscposCounters::save; "), name()}).isEmpty());
}

} // namespace
