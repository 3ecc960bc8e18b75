/*
 * Checks the life of a cash register's day: its opening by the first receipt, Z reports, the
 * change of date around midnight, cashiers' working time and the saved state. The fixture replaces
 * both clocks, so a test moves time with at() and then calls the Shift. Receipts go through
 * receipt(), which asks openIfClosed() first and books only if that allows it; the sales table
 * passed along is emptied when a new day starts. Results are read from the Shift, its stored
 * bytes, the log and the ids collected in newShifts.
 */
#include "core/basestoring.h"
#include "core/durablefile.h"
#include "core/journal.h"
#include "core/logwriter.h"
#include "core/utcclock.h"
#include "receipt/paymenttypes.h"
#include "receipt/receiptitem.h"
#include "receipt/salesstorage.h"
#include "receipt/shift.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTextCodec>

#include <gtest/gtest.h>

namespace {

using testsupport::hex;

// Qt's stored form of a text: byte count, then UTF-16 big-endian.
QByteArray text16(const QString &s)
{
    QByteArray out;
    QDataStream d(&out, QIODevice::WriteOnly);
    d.setVersion(11);
    // A null QString is written as the marker ffffffff and not as length zero, which is why unset
    // texts show up that way in the expected bytes.
    d << s;
    return out;
}

class ShiftTest : public ::testing::Test
{
protected:
    // The clocks, log and journal are set before the first storage is opened, so whatever that
    // logs lands in the scratch folder under the test's time.
    void SetUp() override
    {
        setNow(QDateTime(QDate(2026, 12, 27), QTime(10, 0)));
        LogWriter::setDirectory(dir.path());
        LogWriter::setProgramName(QStringLiteral("t"));
        LogWriter::setLevel(LOG_DEBG);
        journalSetDirectory(dir.file(QStringLiteral("journal")));
        sales.init(dir.file(QStringLiteral("storage/sales")));
    }
    void TearDown() override
    {
        // The shift clock holds a pointer to this fixture, so it must be dropped before the
        // fixture is destroyed. The other settings are global too and would carry over into the
        // next test.
        setShiftClock({});
        UtcClock::setSource({});
        journalSetFilePrefix(QString());
        LogWriter::setProgramName(QString());
    }
    // The shift reads local time, the cashier counters seconds since 1970.
    void setNow(const QDateTime &t)
    {
        now = t;
        setShiftClock([this] { return now; });
        // The counter time keeps step with the local time: 10:00 on the 27th is kUtcBase, and
        // 10:05 is 300 seconds more, 0x6b49d32c. The value is captured by copy, so time moves only
        // through another setNow().
        const qint64 utc = kUtcBase + QDateTime(QDate(2026, 12, 27), QTime(10, 0)).secsTo(t);
        UtcClock::setSource([utc] { return utc; });
    }
    void at(int day, int hour, int minute, int second = 0) { setNow(QDateTime(QDate(2026, 12, day), QTime(hour, minute, second))); }
    std::unique_ptr<Shift> makeShift()
    {
        // The callback collects the name of each newly started day, in order.
        auto shift = std::make_unique<Shift>([this](const QString &id) { newShifts << id; });
        shift->initStorage(statePath());
        shift->setCashNumber(3);
        return shift;
    }
    QString statePath() const { return dir.file(QStringLiteral("storage/shift")); }
    QString log() const
    {
        return QTextCodec::codecForName("Windows-1251")->toUnicode(testsupport::readAll(dir.file(QStringLiteral("t.log"))));
    }
    QByteArray stateBytes() const
    {
        BaseStoring store;
        store.setName(statePath());
        // Drops the 4 leading bytes. Unlike a sales record, this one carries no digest at its end,
        // so the rest compares directly with the stream that writeShift() produces.
        return testsupport::readAll(store.dataFileName(store.currentGeneration())).mid(4);
    }
    PaymentSet cash(qint32 kopecks)
    {
        PaymentSet p;
        p.setAmount(0, CashCurrency(kopecks));
        return p;
    }
    // Follows the order a sale needs: openIfClosed() may open the waiting record or start a new
    // day, and only then is the receipt booked. If it refuses, nothing is registered and false
    // comes back; the limit flag is passed on either way.
    bool receipt(Shift &shift, qint32 net, bool *limit = nullptr)
    {
        bool limitReached = false;
        const bool goOn = shift.openIfClosed(limitReached, &sales);
        if (limit)
            *limit = limitReached;
        if (goOn)
            shift.registerReceipt(cash(net), CashCurrency(net), CashCurrency(0), 0, false);
        return goOn;
    }

    static constexpr qint64 kUtcBase = 1800000000; // 0x6b49d200
    // Declared before sales, so the folder object is destroyed after the storage that uses it.
    testsupport::ScratchDir dir;
    QDateTime now;
    SalesStorage sales;
    QStringList newShifts;
};

TEST_F(ShiftTest, GoldenShiftState)
{
    // Each further payment type would add to the stored totals, so the byte layout below holds for
    // exactly one.
    ASSERT_EQ(paymentTypeCount(), 1);
    auto shift = makeShift();
    // The doubled blank in the name is reduced to one before it is stored, as the expected bytes
    // show.
    shift->switchCashier(CashierRecord(QStringLiteral("Иванов  И."), 7, QStringLiteral("K")));
    at(27, 10, 5);
    ASSERT_TRUE(receipt(*shift, 12345));
    shift->registerCashIn(CashCurrency(500));

    // Used twice below, for the day and for its single record, whose totals are equal as long as
    // there is just one. 12345 is 0x3039 and the cash-in of 500 is 0x1f4.
    const QByteArray totalsAfter = hex("00000001"           // receipts
                                       "000001f4 00000001"  // cash-in
                                       "00000000 00000000"  // cash-out
                                       "00000000 00000000"  // opening, closing
                                       "00003039 00000000"  // net, discount
                                       "00003039 00000001 00000000" // payments: cash, uses, no other types
                                       "00003039 00000001"  // sales
                                       "00000000 00000000"  // refunds
                                       "00000000 00000000"); // voids, corrections
    const QByteArray julian = hex("00258eda"); // 2026-12-27
    // The opening time is stored as milliseconds since midnight: 10:05:00 is 36300000, or
    // 0x0229e4e0. A record that is not closed has day 0 and time ffffffff. The cashier logged in
    // at 10:00, so the receipt five minutes later finds 300 seconds worked.
    const QByteArray expected = text16(QStringLiteral("261227")) + hex("00000002 00000000 00000003") + totalsAfter +
                                hex("01 00 00000000") + julian + hex("0229e4e0 ff") // opened 10:05:00 local
                                + hex("00000000 ffffffff ff")                    // not closed
                                + totalsAfter + text16(QString()) + hex("ffffffff") + text16(QString()) +
                                hex("00000000")                                      // no further records
                                + hex("00000001") + text16(QStringLiteral("Иванов И.")) + hex("00000007") +
                                text16(QStringLiteral("K")) + hex("0000012c 6b49d32c 00000001") // 300 s worked, running
                                + hex("ffffffff");                                   // no printer factory number
    EXPECT_EQ(stateBytes(), expected) << stateBytes().toHex().constData();
}

TEST_F(ShiftTest, GoldenReportFile)
{
    auto shift = makeShift();
    ASSERT_TRUE(shift->setReportsPath(dir.file(QStringLiteral("reports"))));
    ReceiptItem sold;
    sold.goods.code = QStringLiteral("A");
    sold.quantity = CashQuantity(1000);
    sold.goods.price = CashCurrency(250);
    sales.addItems({sold});
    ASSERT_TRUE(shift->registerZReport(CashCurrency(100), &sales));
    // The name joins the day's name and the cash number, padded to two digits. A longer number is
    // kept whole, so 123 gives 261227_123.
    const QString name = dir.file(QStringLiteral("reports/261227_03.rep"));
    EXPECT_EQ(shift->reportFileName(), name);
    QByteArray state;
    {
        QBuffer buffer(&state);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        out.setVersion(12);
        shift->writeShift(out);
    }
    // The report file is the state as saved, then the sales table's report form.
    EXPECT_EQ(state, stateBytes());
    // One unit at 2.50 gives the total 0xfa, then quantity 0x3e8 and sum 0xfa for code A. The
    // sales entries must still be in the table when the Z report is written.
    EXPECT_EQ(testsupport::readAll(name), state + hex("000000fa" "00000002 0041 000003e8 000000fa 00000000"));
    shift->setCashNumber(123);
    EXPECT_TRUE(shift->reportFileName().endsWith(QStringLiteral("261227_123.rep")));

    shift->setDisableReport(true);
    // The earlier file has to go first, or it would hide whether the disabled report wrote one.
    // The cash number returns to 3 so that the checked name is the one a report would get.
    QFile::remove(name);
    shift->setCashNumber(3);
    EXPECT_TRUE(shift->registerZReport(CashCurrency(100), &sales));
    EXPECT_FALSE(QFile::exists(name));
    shift->setDisableReport(false);
    // With reports enabled the sales table is required, and a null pointer makes the Z report
    // fail.
    EXPECT_FALSE(shift->registerZReport(CashCurrency(100), nullptr));
}

TEST_F(ShiftTest, StateWithoutSessionsOrFurtherRecordsEndsWithTwoZeroCounts)
{
    auto shift = makeShift();
    shift->setDocumentNumber(5);
    // The last three words are the count of further records, the count of cashier sessions and the
    // unset printer number. The bytes come from disk, so the setter has saved by itself.
    EXPECT_TRUE(stateBytes().endsWith(hex("00000000 00000000 ffffffff")));
    EXPECT_TRUE(stateBytes().startsWith(text16(QStringLiteral("261227")) + hex("00000005")));
}

// Cash put in before the first receipt goes to a record that is still waiting to be opened. The
// receipt opens that same record, so the money stays in the day's totals and the opening time is
// that of the receipt, 10:30.
TEST_F(ShiftTest, FirstReceiptStartsTheDayAndBooksTheMorningCashIn)
{
    auto shift = makeShift();
    ASSERT_TRUE(shift->registerCashIn(CashCurrency(100000)));
    at(27, 10, 30);
    ASSERT_TRUE(receipt(*shift, 5000));
    // The day's name did not change, so the waiting record opened instead of a new shift.
    EXPECT_TRUE(newShifts.isEmpty());
    EXPECT_EQ(shift->dayTotals().cashInSum, CashCurrency(100000));
    EXPECT_EQ(shift->dayTotals().netSum, CashCurrency(5000));
    EXPECT_TRUE(shift->isOpen());
    EXPECT_EQ(shift->currentRecord().openTime, QDateTime(QDate(2026, 12, 27), QTime(10, 30)));
}

// Walks one register through two changes of date. The midnight window is left at its default of
// 1800 seconds, so 23:50, 23:55, 00:10 and 00:15 fall inside it, while 08:00 and later do not.
TEST_F(ShiftTest, DayChangesAndMidnightRules)
{
    auto shift = makeShift();
    sales.addItems({ReceiptItem()});
    at(27, 23, 50);
    bool limit = false;
    // A day opened shortly before midnight bears the next date...
    ASSERT_TRUE(receipt(*shift, 1000, &limit));
    EXPECT_EQ(shift->shiftId(), QStringLiteral("261228"));
    EXPECT_EQ(newShifts, QStringList{QStringLiteral("261228")});
    EXPECT_FALSE(limit);
    EXPECT_TRUE(sales.table().isEmpty());
    // Starting a day also moves the journal to a file named after it.
    EXPECT_EQ(journalFileName(), QStringLiteral("261228_01.log"));
    // ...and a receipt on the open record near midnight warns and goes on.
    at(27, 23, 55);
    EXPECT_TRUE(receipt(*shift, 1000, &limit));
    EXPECT_TRUE(limit);

    // A Z report just after midnight, then a receipt still inside the window:
    // the day keeps its name, so its totals and sales stay.
    at(28, 0, 10);
    sales.addItems({ReceiptItem()});
    shift->registerZReport(CashCurrency(2000), &sales);
    at(28, 0, 15);
    EXPECT_TRUE(receipt(*shift, 300, &limit));
    EXPECT_FALSE(limit);
    EXPECT_EQ(newShifts.size(), 1);
    // All three receipts belong to one day: 1000 + 1000 + 300. The Z report between them closed a
    // record but not the day.
    EXPECT_EQ(shift->dayTotals().netSum, CashCurrency(2300));
    EXPECT_EQ(sales.table().size(), 1);
    // The cash amount given to the Z report becomes the opening amount of the next record.
    EXPECT_EQ(shift->currentRecord().totals.openingAmount, CashCurrency(2000));
    EXPECT_EQ(shift->records().size(), 2);

    // Outside the window an open record of an outdated day requires a Z report.
    at(28, 9, 0);
    shift->registerZReport(CashCurrency(0), &sales);
    at(28, 10, 0);
    EXPECT_TRUE(receipt(*shift, 100, &limit));
    at(29, 8, 0);
    // The name 261228 is outdated by now and the record is still open, so the receipt is refused.
    // The limit flag stays false, since it belongs to the warning and not to the refusal.
    EXPECT_FALSE(receipt(*shift, 100, &limit));
    EXPECT_FALSE(limit);

    // After it, the next receipt starts the new day afresh.
    shift->registerZReport(CashCurrency(0), &sales);
    // The closed record no longer holds the old day back: the name changes, totals and records
    // start again, and the sales table is emptied.
    EXPECT_TRUE(receipt(*shift, 700, &limit));
    EXPECT_EQ(shift->shiftId(), QStringLiteral("261229"));
    EXPECT_EQ(newShifts.last(), QStringLiteral("261229"));
    EXPECT_EQ(shift->dayTotals().netSum, CashCurrency(700));
    EXPECT_EQ(shift->records().size(), 1);
    EXPECT_EQ(shift->currentRecord().openTime, now);
    EXPECT_TRUE(sales.table().isEmpty());
}

// A Z report ends a record, not the day. It raises the shift number and leaves a waiting record,
// which the next receipt opens with the 1000 that remained in the drawer; the day's total goes on
// to 1000 + 250.
TEST_F(ShiftTest, ZReportThenReceiptOnTheSameDayOpensTheWaitingRecord)
{
    auto shift = makeShift();
    ASSERT_TRUE(receipt(*shift, 1000));
    at(27, 14, 0);
    shift->registerZReport(CashCurrency(1000), &sales);
    EXPECT_EQ(shift->shiftNumber(), 1);
    EXPECT_FALSE(shift->isOpen());
    at(27, 15, 0);
    ASSERT_TRUE(receipt(*shift, 250));
    EXPECT_EQ(shift->records().size(), 2);
    EXPECT_TRUE(shift->records()[0].isClosed());
    EXPECT_EQ(shift->currentRecord().number, 1);
    EXPECT_EQ(shift->currentRecord().totals.openingAmount, CashCurrency(1000));
    EXPECT_EQ(shift->currentRecord().openTime, now);
    EXPECT_EQ(shift->dayTotals().netSum, CashCurrency(1250));
    EXPECT_EQ(shift->shiftId(), QStringLiteral("261227"));
}

TEST_F(ShiftTest, AfterAZAnyDocumentOfTheNextDayBeginsIt)
{
    auto shift = makeShift();
    // Without a Z nothing is begun: the open day waits for its Z.
    ASSERT_TRUE(receipt(*shift, 1000));
    at(28, 9, 0);
    // The date has changed, but the open record blocks the new day until its Z report.
    EXPECT_FALSE(shift->startDayAfterZ(&sales));
    EXPECT_EQ(shift->shiftId(), QStringLiteral("261227"));

    at(27, 14, 0);
    shift->registerZReport(CashCurrency(1000), &sales);
    // The same day after the Z: the day, its records and totals stay.
    at(27, 15, 0);
    EXPECT_FALSE(shift->startDayAfterZ(&sales));
    shift->registerCashIn(CashCurrency(500));
    EXPECT_EQ(shift->shiftId(), QStringLiteral("261227"));
    EXPECT_EQ(shift->records().size(), 2) << "the closed record and the one waiting";
    EXPECT_EQ(shift->dayTotals().netSum, CashCurrency(1000));
    EXPECT_TRUE(newShifts.isEmpty() || newShifts == QStringList{QStringLiteral("261227")});
    // Taken as a snapshot because the first receipt may or may not have reported a day name; the
    // later check then looks just at what startDayAfterZ() adds.
    const QStringList before = newShifts;

    // The next morning's cash-in begins that day, as its first receipt would.
    at(28, 8, 0);
    // Both conditions hold now: the last record is closed and the date has moved on. Totals,
    // record list and record number start from zero.
    EXPECT_TRUE(shift->startDayAfterZ(&sales));
    EXPECT_EQ(shift->shiftId(), QStringLiteral("261228"));
    EXPECT_EQ(newShifts, before + QStringList{QStringLiteral("261228")});
    EXPECT_EQ(shift->dayTotals().netSum, CashCurrency(0));
    EXPECT_EQ(shift->dayTotals().cashInSum, CashCurrency(0));
    EXPECT_EQ(shift->records().size(), 1) << "one fresh record";
    EXPECT_EQ(shift->currentRecord().number, 0);
    // Begun once: the day's next documents and its first receipt go on in it.
    shift->registerCashIn(CashCurrency(700));
    // The day's name is already current, so a second call changes nothing and the 700 just paid in
    // is kept.
    EXPECT_FALSE(shift->startDayAfterZ(&sales));
    ASSERT_TRUE(receipt(*shift, 250));
    EXPECT_EQ(shift->shiftId(), QStringLiteral("261228"));
    EXPECT_EQ(shift->dayTotals().cashInSum, CashCurrency(700));
    EXPECT_EQ(shift->dayTotals().netSum, CashCurrency(250));
}

TEST_F(ShiftTest, LongShiftWarning)
{
    struct Case
    {
        int day, hour, minute, second;
        // Opened at 10:00, the shift is 23 h 50 min old at 09:50 the next day, and that is the
        // first second that warns. One second earlier it does not.
        bool limit;
    } cases[] = {{28, 9, 50, 0, true}, {28, 9, 49, 59, false}};
    for (const Case &c : cases) {
        // A folder per case, so the second shift does not load the state left by the first.
        testsupport::ScratchDir other;
        at(27, 10, 0);
        Shift shift;
        shift.initStorage(other.file(QStringLiteral("shift")));
        // A month-long day name, so only the warning decides.
        shift.setShiftIdFormat(QStringLiteral("yyMM"));
        // Brings the day's name into the new format before the first receipt. Both dates then read
        // 2612, and no change of day gets in the way.
        shift.refreshShiftId();
        ASSERT_TRUE(receipt(shift, 100));
        at(c.day, c.hour, c.minute, c.second);
        bool limit = false;
        // The warning does not stop the sale: the call returns true in both cases.
        EXPECT_TRUE(shift.openIfClosed(limit, &sales));
        EXPECT_EQ(limit, c.limit) << c.minute << ":" << c.second;
    }
}

// Working time is kept per cashier and not per login, so three logins of two people leave two
// sessions.
TEST_F(ShiftTest, CashierSessionsSurviveARestart)
{
    const CashierRecord ivanov(QStringLiteral("Иванов"), 7, QString());
    const CashierRecord petrov(QStringLiteral("Петров"), 8, QString());
    {
        auto shift = makeShift();
        shift->switchCashier(ivanov);
        at(27, 10, 10);
        shift->switchCashier(petrov);
        at(27, 10, 15);
        shift->switchCashier(ivanov);
        at(27, 10, 20);
        shift->registerLogOut();
        ASSERT_EQ(shift->sessions().size(), 2);
        // Ten minutes from 10:00 and five from 10:15 make 15; the other cashier has the five in
        // between.
        EXPECT_EQ(shift->sessions()[0].counter().total(), 15 * 60);
        EXPECT_EQ(shift->sessions()[1].counter().total(), 5 * 60);
    }
    auto restarted = makeShift();
    EXPECT_EQ(restarted->currentSessionIndex(), -1);
    at(27, 11, 0);
    CashierSession session;
    session.setCashier(petrov);
    // The login finds the stored session of the same cashier and continues it at index 1 instead
    // of adding a third.
    restarted->registerLogIn(session);
    EXPECT_EQ(restarted->currentSessionIndex(), 1);
    at(27, 11, 1);
    restarted->save();
    // Saving brings the running counter up to date: 5 minutes from before plus 1 since 11:00. The
    // time logged out does not count.
    EXPECT_EQ(restarted->sessions()[1].counter().total(), 6 * 60);
}

TEST_F(ShiftTest, CashierOfTheRecordOnlyUntilTheFirstSale)
{
    auto shift = makeShift();
    EXPECT_TRUE(shift->setCashier(CashierRecord(QStringLiteral("  Иванов   Иван "), 7, QString())));
    EXPECT_EQ(shift->cashier().name, QStringLiteral("Иванов Иван"));
    ASSERT_TRUE(receipt(*shift, 100));
    // Once a receipt is booked, the record keeps the cashier it was sold under, and a change is
    // refused.
    EXPECT_FALSE(shift->setCashier(CashierRecord(QStringLiteral("Петров"), 8, QString())));
    EXPECT_EQ(shift->cashier().id, 7);
}

TEST_F(ShiftTest, SettingsAreCheckedAndReportsFolderIsOnePath)
{
    Shift shift;
    // The interval is set in minutes and read back in seconds: 45 gives 2700. A refused value
    // leaves the old one in force.
    EXPECT_FALSE(shift.setMidnightInterval(0));
    EXPECT_EQ(shift.midnightInterval(), 1800);
    EXPECT_TRUE(shift.setMidnightInterval(45));
    EXPECT_EQ(shift.midnightInterval(), 2700);
    EXPECT_FALSE(shift.setReportsExt(QStringLiteral(" \t")));
    // Blanks are removed inside the extension too, whereas a folder path loses only its outer ones
    // and keeps the one in its name.
    EXPECT_TRUE(shift.setReportsExt(QStringLiteral(" r p ")));
    EXPECT_EQ(shift.reportsExt(), QStringLiteral("rp"));
    EXPECT_FALSE(shift.setShiftIdFormat(QString()));
    EXPECT_FALSE(shift.setReportsPath(QStringLiteral("   ")));

    const QString folder = dir.file(QStringLiteral("shop reports"));
    ASSERT_TRUE(shift.setReportsPath(QStringLiteral("  ") + folder + QStringLiteral(" ")));
    EXPECT_EQ(shift.reportsPath(), folder);
    // Setting the path also creates the folder, so a report can be written there at once.
    EXPECT_TRUE(QDir(folder).exists());
    shift.setCashNumber(3);
    shift.setReportsExt(QStringLiteral("rep"));
    ASSERT_TRUE(shift.writeReportFile(&sales));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/261227_03.rep")));
}

TEST_F(ShiftTest, StoredStateComesBackAndTheConfiguredCashNumberStays)
{
    {
        auto shift = makeShift();
        receipt(*shift, 4200);
        shift->registerVoid();
        shift->setShiftNumber(12);
        shift->setPrinterFactoryNumber(123456);
    }
    Shift restored;
    // Set before loading on purpose: the stored state holds cash number 3, and it must not replace
    // the configured 9. The other numbers and totals do come from the file.
    restored.setCashNumber(9);
    ASSERT_TRUE(restored.initStorage(statePath()));
    EXPECT_EQ(restored.cashNumber(), 9);
    EXPECT_EQ(restored.documentNumber(), 2);
    EXPECT_EQ(restored.shiftNumber(), 12);
    EXPECT_EQ(restored.printerFactoryNumber(), 123456);
    EXPECT_EQ(restored.dayTotals().netSum, CashCurrency(4200));
    EXPECT_EQ(restored.dayTotals().voidCount, 1);
    EXPECT_TRUE(restored.isOpen());
}

// Each setter saves, so the newest generation holds document number 2 and the one before it 1.
// With the newest spoilt, loading still succeeds, but from the older state, and the log tells of
// the step back.
TEST_F(ShiftTest, DamagedStateFallsBackToAnOlderGeneration)
{
    {
        auto shift = makeShift();
        shift->setDocumentNumber(1);
        shift->setDocumentNumber(2);
    }
    BaseStoring store;
    store.setName(statePath());
    const QString newest = store.dataFileName(store.currentGeneration());
    QByteArray bytes = testsupport::readAll(newest);
    // A record count far beyond the bytes that follow.
    bytes.replace(bytes.size() - 16, 4, hex("7fffffff"));
    ASSERT_TRUE(testsupport::writeAll(newest, bytes));

    Shift restored;
    ASSERT_TRUE(restored.initStorage(statePath()));
    EXPECT_EQ(restored.documentNumber(), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("is damaged, loaded the older generation")));
}

TEST_F(ShiftTest, StateWithNoGoodGenerationIsSetAsideAndNothingApplied)
{
    {
        auto shift = makeShift();
        shift->setDocumentNumber(77);
    }
    BaseStoring store;
    store.setName(statePath());
    // Each generation that exists is cut short by three bytes, so there is no older one to fall
    // back to.
    for (int g = 0; g < BaseStoring::kGenerations; ++g) {
        const QString file = store.dataFileName(g);
        if (QFile::exists(file)) {
            QByteArray bytes = testsupport::readAll(file);
            ASSERT_TRUE(testsupport::writeAll(file, bytes.left(bytes.size() - 3)));
        }
    }
    Shift restored;
    EXPECT_FALSE(restored.initStorage(statePath()));
    // Nothing read from the broken files may stay behind: the document number is 0 instead of 77,
    // and the day's name comes from the clock. The unreadable state is kept in one set-aside
    // folder within the storage folder.
    EXPECT_EQ(restored.documentNumber(), 0);
    EXPECT_EQ(restored.shiftId(), QStringLiteral("261227"));
    EXPECT_TRUE(log().contains(QStringLiteral("CRIT")));
    const QStringList aside = QDir(dir.file(QStringLiteral("storage/shift")))
                                  .entryList(QStringList{DurableFile::asidePrefix() + QLatin1Char('*')}, QDir::Dirs);
    EXPECT_EQ(aside.size(), 1);
}

TEST_F(ShiftTest, FirstStartOnAnEmptyFolderIsNoFailure)
{
    Shift shift;
    EXPECT_TRUE(shift.initStorage(statePath()));
    EXPECT_FALSE(log().contains(QStringLiteral("CRIT")));

    // A plain file where a folder is needed makes the path unusable whatever rights the test runs
    // with. It separates a storage that cannot work from one that is merely empty, which counts as
    // success.
    const QString blocker = dir.file(QStringLiteral("file"));
    ASSERT_TRUE(testsupport::writeAll(blocker, "x"));
    Shift unusable;
    EXPECT_FALSE(unusable.initStorage(blocker + QStringLiteral("/shift")));
}

TEST_F(ShiftTest, FailedSaveIsSignalled)
{
    Shift shift;
    QSignalSpy spy(&shift, &Shift::signalWriteError);
    const QString blocker = dir.file(QStringLiteral("file"));
    ASSERT_TRUE(testsupport::writeAll(blocker, "x"));
    shift.initStorage(blocker + QStringLiteral("/shift"));
    EXPECT_FALSE(shift.registerCashIn(CashCurrency(100)));
    // The cash-in stays counted in memory even though saving failed; the false result and the
    // signal report the failed write, not a refused operation.
    EXPECT_EQ(shift.dayTotals().cashInCount, 1);
    // Opening the storage on the bad path may have signalled as well, so the test asks for at
    // least one signal and looks at the last.
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).toString(), blocker + QStringLiteral("/shift"));
}

TEST(ShiftTotals, ReceiptsByType)
{
    ShiftTotals t(CashCurrency(50));
    const PaymentSet none;
    // Type 0 counts as a sale, 2 as a refund and 4 as a correction. Each of them also raises the
    // receipt count and the net sum, which gives 100 + 40 + 7 = 147.
    t.addReceipt(none, CashCurrency(100), CashCurrency(5), 0, false);
    t.addReceipt(none, CashCurrency(40), CashCurrency(0), 2, true);
    t.addReceipt(none, CashCurrency(7), CashCurrency(0), 4, false);
    t.addCashIn(CashCurrency(30));
    t.addCashOut(CashCurrency(10));
    EXPECT_EQ(t.receiptCount, 3);
    EXPECT_EQ(t.saleSum, CashCurrency(100));
    EXPECT_EQ(t.refundSum, CashCurrency(40));
    EXPECT_EQ(t.refundCount, 1);
    EXPECT_EQ(t.correctionCount, 1);
    EXPECT_EQ(t.netSum, CashCurrency(147));
    // The balance is net less discount, plus cash-in, less cash-out: 162. The opening amount of 50
    // is not part of it, and the empty payment sets do not matter.
    EXPECT_EQ(t.cashBalance(), CashCurrency(147 - 5 + 30 - 10));
    // A reset clears the opening amount too; it does not return to the 50 given at construction.
    t.reset();
    EXPECT_EQ(t.openingAmount, CashCurrency(0));
    EXPECT_EQ(t.receiptCount, 0);
}

} // namespace
