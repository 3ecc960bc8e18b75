/*
 * Checks that a receipt outlives its process: which bytes its changes leave on disk and what a new
 * Receipt makes of them. A typical test lets one Receipt save into the fixture's scratch
 * directory, destroys it, perhaps damages the generation files through BaseStoring, then restores
 * a second Receipt from the same path. A writer calls restoreFromFile before it registers
 * anything, because that call gives the receipt its path. Format tests build records by hand with
 * Bytes and compare them with the newest generation or pass them to ReceiptStateCodec. The last
 * test kills a forked writer and counts what survived.
 */
#include "receipt/receipt.h"

#include "core/basestoring.h"
#include "core/durablefile.h"
#include "core/logwriter.h"
#include "core/roundmethod.h"
#include "receipt/nodiscountengine.h"
#include "receipt/paymenttypes.h"
#include "support/testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The fixed vatRate of 2000 ends up in the stored item, so changing it here also changes the bytes
// the golden test expects.
GoodsRecord goods(const QString &code, qint32 price, qint32 flags = 0)
{
    GoodsRecord g;
    g.code = code;
    g.name = QStringLiteral("Goods ") + code;
    g.price = CashCurrency(price);
    g.flags = flags;
    g.vatRate = PerCent(2000);
    return g;
}

// Quantity counts thousandths: 2000 of an article priced 5990 comes to 11980. Operation 0 sells, 1
// takes pieces back from an earlier line. The goods code is passed as the barcode too, which is
// why a stored item shows it twice.
bool reg(Receipt &r, const GoodsRecord &g, qint32 quantity, int operation = 0)
{
    return r.registerItem(g.code, g, CashQuantity(quantity), CashierRecord(), RightsEntry(), operation, false, false,
                          QString(), QString(), -1, 0, QString());
}

// The payload of the current generation (without the sequence word).
QByteArray currentPayload(const QString &path)
{
    BaseStoring store;
    // With no generation on disk the result is empty, so a comparison with expected bytes fails
    // cleanly.
    if (!store.setName(path) || store.currentGeneration() < 0)
        return QByteArray();
    return testsupport::readAll(store.dataFileName(store.currentGeneration())).mid(4);
}

// Accepts every code that starts with "CARD" and records what it was asked.
class RecordingEngine : public NoDiscountEngine
{
public:
    using NoDiscountEngine::NoDiscountEngine;
    void process(const QDateTime &time, int position, bool applyChangeRound) override
    {
        // Recorded before the base class runs, so the list keeps the order in which the receipt
        // made its calls.
        calls << QStringLiteral("process %1").arg(position);
        NoDiscountEngine::process(time, position, applyChangeRound);
    }
    bool offerCode(const QString &code, const QDateTime &) override
    {
        // The base class is not asked: the prefix alone decides, and refused codes are recorded as
        // well.
        calls << QStringLiteral("offer ") + code;
        return code.startsWith(QLatin1String("CARD"));
    }
    // Recorded so that an unexpected reset shows up when a test compares the whole call list.
    void resetDiscounts() override { calls << QStringLiteral("reset"); }
    QStringList calls;
};

// Encodes in the stored form, field by field, for the golden comparisons.
struct Bytes
{
    // Must stay declared above the stream: members are initialised in declaration order, and the
    // stream opens on this array's address.
    QByteArray data;
    QDataStream s{&data, QIODevice::WriteOnly};
    // Qt encodes types such as QDateTime differently from one stream version to another, so the
    // version is pinned to the one the stored form uses.
    Bytes() { s.setVersion(11); }
    // The digest covers the body only. Streaming it as a QByteArray puts a four-byte length in
    // front, 00 00 00 10, so 20 bytes are added in all.
    QByteArray withDigest()
    {
        QByteArray out = data;
        // Append makes the writing start behind the copied body; without it the digest would go to
        // offset 0.
        QDataStream t(&out, QIODevice::WriteOnly | QIODevice::Append);
        t.setVersion(11);
        t << QCryptographicHash::hash(data, QCryptographicHash::Md5);
        return out;
    }
};

class StateFileTest : public ::testing::Test
{
protected:
    // The rounding method is set through a free function, outside the fixture, so each test sets
    // it again and does not depend on what ran before.
    void SetUp() override { setRoundMethod(ROUND_45); }
    // This names a directory, not a file: the generations lie inside it as cheque_0 and so on.
    QString path() const { return dir.path() + QStringLiteral("/cheque"); }
    testsupport::ScratchDir dir;
};

// The 24 bytes are 2 for version 8, 2 for a zero that marks the empty receipt, 4 for the digest
// length and 16 for the MD5. Nothing else is stored while the receipt is empty.
TEST_F(StateFileTest, FirstStartSavesTheEmptyReceiptAs24Bytes)
{
    testsupport::ScratchDir logs;
    LogWriter::setDirectory(logs.path());
    // The program name decides the log's file name, here vendra.log. It is static state, so it is
    // cleared again once the log has been read.
    LogWriter::setProgramName(QStringLiteral("vendra"));
    LogWriter::setLevel(LOG_DEBG);
    Receipt receipt(nullptr, 1, nullptr);
    ASSERT_TRUE(receipt.restoreFromFile(path()));
    const QString log = QString::fromUtf8(testsupport::readAll(logs.file(QStringLiteral("vendra.log"))));
    // A missing state file is logged exactly once and is no failure: restoreFromFile still returns
    // true.
    EXPECT_EQ(log.count(QStringLiteral("Receipt::restoreCheque; Can't open cheque state file.")), 1) << log.toStdString();
    LogWriter::setProgramName(QString());
    EXPECT_EQ(receipt.itemCount(), 0);
    // The MD5 is taken over the first four bytes alone; the length in front of it is not part of
    // the digest.
    const QByteArray expected = testsupport::hex("00 08 00 00 00 00 00 10")
                                + QCryptographicHash::hash(testsupport::hex("00 08 00 00"), QCryptographicHash::Md5);
    EXPECT_EQ(currentPayload(path()), expected);
    // The sequence word in front of the payload, which currentPayload cuts off; the first
    // generation carries all ones.
    EXPECT_EQ(testsupport::readAll(path() + QStringLiteral("/cheque_0")).left(4), testsupport::hex("ff ff ff ff"));

    // Reading it back changes nothing and writes nothing.
    Receipt again(nullptr, 1, nullptr);
    // Set before the restore on purpose: an empty record holds no cash number, so neither reading
    // it nor reading it again may overwrite the 9.
    again.setCashNumber(9);
    ASSERT_TRUE(again.restoreFromFile(path()));
    EXPECT_TRUE(again.restoreCheque());
    EXPECT_EQ(again.cashNumber(), 9);
    BaseStoring store;
    store.setName(path());
    // A save would have moved the receipt on to another generation; still 0 means that both
    // restores only read.
    EXPECT_EQ(store.currentGeneration(), 0);
}

// Pins the version 8 layout byte by byte. A change of field order, width or stream version fails
// here, and such a change would make records already on disk unreadable under the same version
// number.
TEST_F(StateFileTest, GoldenBytesOfReceiptWithItemsCodesAndPayments)
{
    addPaymentType(QStringLiteral("Карта"), 2, 1, false);
    Receipt receipt(nullptr, 1, nullptr);
    auto engine = std::make_unique<RecordingEngine>(&receipt);
    receipt.setDiscountEngine(std::move(engine));
    ASSERT_TRUE(receipt.restoreFromFile(path()));
    receipt.setCashier(CashierRecord(QStringLiteral("Petrov"), 4, QStringLiteral("TX")), QStringLiteral("CODE"));
    receipt.setCashNumber(2);
    receipt.setDocumentNumber(17);
    receipt.setShiftId(QStringLiteral("260301"));
    // Codes are filed under the number of items present when they were entered: CARD9 under 0,
    // CARD7 and CARD3 under 1.
    ASSERT_TRUE(receipt.addDiscountCode(QStringLiteral("CARD9"))); // before the first item
    GoodsRecord milk = goods(QStringLiteral("101"), 5990);
    milk.restrictionMask = 4;
    ASSERT_TRUE(reg(receipt, milk, 2000));
    ASSERT_TRUE(receipt.addDiscountCode(QStringLiteral("CARD7")));
    ASSERT_TRUE(receipt.addDiscountCode(QStringLiteral("CARD3")));
    PaymentSet card;
    // Two pieces at 5990 make 11980, so the card covers the whole receipt.
    card.setAmount(1, CashCurrency(11980));
    ASSERT_TRUE(receipt.setApproved(card));
    receipt.setRestrictionGroupState(3, 2);
    receipt.addRefundSourceLine(RefundSourceLine(1, QStringLiteral("101"), 5990, 1000, QStringLiteral("M")));
    // The last change before the comparison. No test calls a save explicitly; the setters must
    // have written the file themselves.
    receipt.setCustomerAddress(QStringLiteral("a@b.ru"));

    // The registration time comes from the clock, so it is read back from the receipt, as are the
    // start time and the UUID further down.
    const ReceiptItem item = receipt.itemAt(0);
    Bytes b;
    // The second word is 1 here and 0 for an empty receipt, whose record ends right after it.
    b.s << qint16(8) << qint16(1) << receipt.startTime() << qint8(0) << qint32(0) << qint32(0);
    // The codes by item count, sorted by the count.
    b.s << quint32(2) << qint32(0) << quint32(1) << QStringLiteral("CARD9") << qint32(1) << quint32(2)
        << QStringLiteral("CARD7") << QStringLiteral("CARD3");
    // The same codes once more as a flat list in the order of entry, without item counts.
    b.s << quint32(3) << QStringLiteral("CARD9") << QStringLiteral("CARD7") << QStringLiteral("CARD3");
    // The leading string is the place of the document identifier in older records; version 8
    // leaves it null and stores a UUID further down.
    b.s << QString() << QStringLiteral("Petrov") << qint32(4) << QStringLiteral("TX") << QStringLiteral("CODE")
        << qint32(2) << qint32(17) << QStringLiteral("260301");
    // The item count, then the item. The 4 is the goods' restrictionMask, the first 2000 the
    // quantity and the later 2000 the VAT rate. QString() is a null string, which QDataStream
    // encodes differently from an empty one.
    b.s << quint32(1) << QStringLiteral("101") << QStringLiteral("Goods 101") << qint32(5990) << qint32(0) << qint32(4)
        << qint32(0) << qint32(2000) << qint32(0) << QStringLiteral("101") << qint8(1) << qint8(0) << qint8(0)
        << qint8(0) << item.registrationTime << QString() << qint32(-1) << QString() << QString() << qint32(0)
        << QString() << QString() << qint32(2000) << qint32(-1) << qint8(0) << QString();
    // One approved payment, stored as the amount followed by its payment index.
    b.s << qint32(0) << qint32(0) << quint32(1) << qint32(11980) << qint32(1);
    b.s << qint32(0) << QStringLiteral("a@b.ru") << receipt.receiptUuid();
    b.s << qint32(0) << qint32(0) << quint32(1) << qint32(0) << qint32(0);
    // One refund source line, then one restriction group with its state; each list starts with its
    // own count.
    b.s << quint32(1) << qint32(1) << QStringLiteral("101") << qint32(5990) << qint32(1000) << QStringLiteral("M");
    b.s << quint32(1) << qint32(3) << qint32(2);
    // Compared as hex so that a mismatch prints readable text.
    EXPECT_EQ(currentPayload(path()).toHex(), b.withDigest().toHex());
}

// A service payment's line comes back with the goods: the engine matches it
// with the module's waiting payment, and a receipt the device registered
// before a stop is booked with it.
TEST_F(StateFileTest, RestoreKeepsServicePaymentLines)
{
    GoodsRecord service = goods(QStringLiteral("arifmetika"), 10250);
    // The line break inside the name has to survive the round trip, since the name is compared as
    // a whole below.
    service.name = QStringLiteral("Мобильная связь 9001234567\nСчет: 9001234567");
    {
        Receipt receipt(nullptr, 1, nullptr);
        ASSERT_TRUE(receipt.restoreFromFile(path()));
        receipt.setShiftId(QStringLiteral("260301"));
        ASSERT_TRUE(reg(receipt, goods(QStringLiteral("1"), 100), 1000));
        ASSERT_TRUE(reg(receipt, service, 1000));
        ASSERT_TRUE(receipt.hasServicePayments());
    }
    Receipt restored(nullptr, 1, nullptr);
    ASSERT_TRUE(restored.restoreFromFile(path()));
    ASSERT_EQ(restored.itemCount(), 2);
    EXPECT_EQ(restored.itemAt(1).section, 2);
    EXPECT_EQ(restored.itemAt(1).goods.name, service.name);
    // Section 2 holds the service line alone, while receiptTotal(0) also includes the ordinary
    // goods of section 1: 100 + 10250.
    EXPECT_EQ(restored.sectionTotal(2).value(), 10250);
    EXPECT_EQ(restored.receiptTotal(0).value(), 100 + 10250);
}

// Codes and items are kept apart in the file, yet a discount engine has to see them in their
// original order. The item count stored with each code makes that possible: CARD0 goes before item
// 0, CARD2 after two items.
TEST_F(StateFileTest, RestoreReplaysItemsAndCodesInEntryOrder)
{
    addPaymentType(QStringLiteral("Карта"), 2, 1, false);
    QString uuid;
    QList<QDateTime> times;
    {
        Receipt receipt(nullptr, 1, nullptr);
        receipt.setDiscountEngine(std::make_unique<RecordingEngine>(&receipt));
        ASSERT_TRUE(receipt.restoreFromFile(path()));
        receipt.setShiftId(QStringLiteral("260301"));
        ASSERT_TRUE(receipt.addDiscountCode(QStringLiteral("CARD0")));
        ASSERT_TRUE(reg(receipt, goods(QStringLiteral("1"), 100), 1000));
        // One and a half units at 200 make 300, which brings the receipt to 500 with the two lines
        // at 100.
        ASSERT_TRUE(reg(receipt, goods(QStringLiteral("2"), 200, 0x1), 1500));
        ASSERT_TRUE(receipt.addDiscountCode(QStringLiteral("CARD2")));
        ASSERT_TRUE(reg(receipt, goods(QStringLiteral("1"), 100), 1000));
        PaymentSet card;
        card.setAmount(1, CashCurrency(500));
        ASSERT_TRUE(receipt.setApproved(card));
        uuid = receipt.receiptUuid();
        times << receipt.itemAt(0).registrationTime << receipt.itemAt(2).registrationTime << receipt.startTime();
    }
    Receipt restored(nullptr, 1, nullptr);
    // The receipt takes ownership, so this raw pointer is only valid while the receipt lives and
    // keeps this engine.
    auto *engine = new RecordingEngine(&restored);
    // Has to come before restoreFromFile, which is the call that replays items and codes into the
    // engine.
    restored.setDiscountEngine(std::unique_ptr<DiscountEngine>(engine));
    ASSERT_TRUE(restored.restoreFromFile(path()));
    // The comparison is exact, so a reset, a repeated offer or a second process call for an item
    // would fail it.
    EXPECT_EQ(engine->calls, QStringList({QStringLiteral("offer CARD0"), QStringLiteral("process 0"),
                                          QStringLiteral("process 1"), QStringLiteral("offer CARD2"),
                                          QStringLiteral("process 2")}));
    EXPECT_EQ(restored.itemCount(), 3);
    // Three items but two print lines: the first and third share code and price and print as one.
    EXPECT_EQ(restored.printLineCount(), 2);
    EXPECT_EQ(restored.sectionTotal(1).value(), 100 * 2 + 300);
    EXPECT_EQ(restored.receiptUuid(), uuid);
    // Time rules of discounts see the same local times again.
    EXPECT_EQ(restored.itemAt(0).registrationTime, times.at(0));
    EXPECT_EQ(restored.itemAt(2).registrationTime.toString(Qt::ISODateWithMs), times.at(1).toString(Qt::ISODateWithMs));
    EXPECT_EQ(restored.startTime(), times.at(2));
    EXPECT_EQ(restored.shiftId(), QStringLiteral("260301"));
    EXPECT_EQ(restored.approvedPayments().amount(1).value(), 500);
    EXPECT_EQ(restored.discountCodes(), QStringList({QStringLiteral("CARD0"), QStringLiteral("CARD2")}));
}

// Each registration saves a new generation, so the newest file holds two items and the one before
// it holds one. Losing the newest costs the last item, not the receipt.
TEST_F(StateFileTest, DamagedNewestFallsBackToTheOlderGeneration)
{
    {
        Receipt receipt(nullptr, 1, nullptr);
        ASSERT_TRUE(receipt.restoreFromFile(path()));
        ASSERT_TRUE(reg(receipt, goods(QStringLiteral("1"), 100), 1000));
        ASSERT_TRUE(reg(receipt, goods(QStringLiteral("2"), 200), 1000));
    }
    BaseStoring store;
    ASSERT_TRUE(store.setName(path()));
    const QString newest = store.dataFileName(store.currentGeneration());
    QByteArray bytes = testsupport::readAll(newest);
    // XOR with a non-zero value is certain to change the byte, whatever it was, so the digest no
    // longer fits.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
    ASSERT_TRUE(testsupport::writeAll(newest, bytes));

    Receipt restored(nullptr, 1, nullptr);
    ASSERT_TRUE(restored.restoreFromFile(path()));
    EXPECT_EQ(restored.itemCount(), 1);
    EXPECT_EQ(restored.itemAt(0).goods.code, QStringLiteral("1"));
    // The damaged file is still there untouched.
    EXPECT_EQ(testsupport::readAll(newest), bytes);
}

// Reports exactly one UUID as closed, the one put into its public field, and all others as open.
class AllClosed : public ClosedReceiptCheck
{
public:
    bool isClosed(const QString &uuid) const override { return uuid == closed; }
    QString closed;
};

// Falling back to an older generation could bring a finished sale back to be sold again. The
// restore therefore asks the ClosedReceiptCheck about the UUID and starts a new receipt if it is
// closed.
TEST_F(StateFileTest, OlderGenerationOfAClosedReceiptIsNotOffered)
{
    QString uuid;
    {
        Receipt receipt(nullptr, 1, nullptr);
        ASSERT_TRUE(receipt.restoreFromFile(path()));
        ASSERT_TRUE(reg(receipt, goods(QStringLiteral("1"), 100), 1000));
        uuid = receipt.receiptUuid();
        receipt.reset(); // closed: the empty receipt is the newest record
    }
    BaseStoring store;
    ASSERT_TRUE(store.setName(path()));
    const QString newest = store.dataFileName(store.currentGeneration());
    QByteArray bytes = testsupport::readAll(newest);
    // Four sequence bytes come first, so index 5 is the low byte of the version: 8 becomes 9 and
    // the record of the empty receipt cannot be read.
    bytes[5] = char(bytes[5] ^ 0x01);
    ASSERT_TRUE(testsupport::writeAll(newest, bytes));

    // Declared before the receipt that gets its address, so it is destroyed after it.
    AllClosed closed;
    closed.closed = uuid;
    Receipt restored(nullptr, 1, nullptr);
    restored.setClosedReceiptCheck(&closed);
    ASSERT_TRUE(restored.restoreFromFile(path()));
    EXPECT_EQ(restored.itemCount(), 0);
    EXPECT_NE(restored.receiptUuid(), uuid);
}

// With no readable generation left, the restore still succeeds: the old files move into a single
// set-aside directory, and a new empty record takes their place.
TEST_F(StateFileTest, NothingReadableIsSetAsideAndStartsEmpty)
{
    {
        Receipt receipt(nullptr, 1, nullptr);
        ASSERT_TRUE(receipt.restoreFromFile(path()));
        ASSERT_TRUE(reg(receipt, goods(QStringLiteral("1"), 100), 1000));
    }
    BaseStoring store;
    ASSERT_TRUE(store.setName(path()));
    // All generations have to be spoiled; one readable file would be used as a fallback.
    for (int g : store.generationsNewestFirst()) {
        QByteArray bytes = testsupport::readAll(store.dataFileName(g));
        bytes[4] = char(0x7f); // version 0x7f08: unknown
        ASSERT_TRUE(testsupport::writeAll(store.dataFileName(g), bytes));
    }
    Receipt restored(nullptr, 1, nullptr);
    ASSERT_TRUE(restored.restoreFromFile(path()));
    EXPECT_EQ(restored.itemCount(), 0);
    const QStringList aside = QDir(path()).entryList({DurableFile::asidePrefix() + QStringLiteral("*")}, QDir::Dirs);
    EXPECT_EQ(aside.size(), 1);
    EXPECT_EQ(currentPayload(path()).left(4), testsupport::hex("00 08 00 00"));
}

TEST_F(StateFileTest, OlderVersionsAreRead)
{
    // A version-3 record: base item part plus the two marks, no later fields.
    Bytes b;
    // The 1 only says that the record is not empty. The number of items comes later as its own
    // 32-bit count, here 2.
    b.s << qint16(3) << qint16(1) << QDateTime(QDate(2026, 3, 1), QTime(9, 0)) << qint8(0) << qint32(0) << qint32(0);
    // The older identifier sits where version 8 writes a null string. No UUID is stored, so the
    // restored receipt gets one of the usual 36 characters.
    b.s << quint32(0) << quint32(0) << QStringLiteral("260301010017") << QStringLiteral("Anna") << qint32(5)
        << QString() << QString() << qint32(1) << qint32(0) << QStringLiteral("260301");
    b.s << quint32(2);
    for (const char *code : {"7", ""}) {
        // The item ends with its two marks. The VAT rate and the fields after it are missing, and
        // the attribute then reads as -1.
        b.s << QString::fromLatin1(code) << QStringLiteral("Beer") << qint32(9900) << qint32(0) << qint32(0)
            << qint32(0) << qint32(1000) << qint32(0) << QStringLiteral("460") << qint8(0) << qint16(0) << qint8(0)
            << QDateTime(QDate(2026, 3, 1), QTime(9, 1)) << QString() << qint32(-1) << QString() << QString()
            << qint32(0) << QStringLiteral("EXCISE") << QStringLiteral("MARK");
    }
    b.s << qint32(0) << qint32(0) << quint32(0) << qint32(0);
    {
        BaseStoring store;
        ASSERT_TRUE(store.setName(path()));
        ASSERT_TRUE(store.beginWrite());
        const QByteArray payload = b.withDigest();
        // writeRawData adds no length, unlike streaming the QByteArray, so the payload lands
        // exactly as built. The sequence word is the store's own business.
        store.writeStream().writeRawData(payload.constData(), payload.size());
        ASSERT_TRUE(store.endWrite());
    }
    Receipt restored(nullptr, 1, nullptr);
    ASSERT_TRUE(restored.restoreFromFile(path()));
    ASSERT_EQ(restored.itemCount(), 1); // the line without a code is dropped
    EXPECT_EQ(restored.itemAt(0).exciseMark, QStringLiteral("EXCISE"));
    EXPECT_EQ(restored.itemAt(0).productMark, QStringLiteral("MARK"));
    EXPECT_EQ(restored.itemAt(0).itemAttribute(), -1);
    EXPECT_EQ(restored.documentNumber(), 1); // a stored 0 reads as 1
    EXPECT_EQ(restored.receiptUuid().size(), 36);
    EXPECT_EQ(restored.cashierName(), QStringLiteral("Anna"));
}

// The two payloads differ in version and in digest filler. Neither digest fits, so UnknownVersion
// for the first shows that the version is judged ahead of the digest.
TEST_F(StateFileTest, UnknownVersionAndBadDigestAreRefused)
{
    for (QByteArray payload : {testsupport::hex("00 09 00 00 00 00 00 10") + QByteArray(16, '\0'),
                               testsupport::hex("00 08 00 00 00 00 00 10") + QByteArray(16, '\1')}) {
        ReceiptStateRecord rec;
        int version = -1;
        const auto result = ReceiptStateCodec::decode(payload, rec, &version);
        // The version is reported even when decoding is refused, and it selects the expected
        // result here.
        EXPECT_EQ(result, version == 9 ? ReceiptStateCodec::UnknownVersion : ReceiptStateCodec::Damaged);
    }
    // A count the bytes cannot hold is refused before anything is allocated,
    // even behind a good digest.
    Bytes b;
    // This count belongs to the first list, the discount codes. Nothing follows it except the
    // digest, far too little for 0x7fffffff entries.
    b.s << qint16(8) << qint16(1) << QDateTime() << qint8(0) << qint32(0) << qint32(0) << quint32(0x7fffffff);
    ReceiptStateRecord rec;
    EXPECT_EQ(ReceiptStateCodec::decode(b.withDigest(), rec), ReceiptStateCodec::Damaged);
}

// A version 0 record has no digest, so running out of bytes is the only sign of damage. Its second
// word is the number of items itself, here 2, and no separate count precedes them.
TEST_F(StateFileTest, LegacyVersionZeroIsAppliedOnlyWhenComplete)
{
    Bytes b;
    b.s << qint16(0) << qint16(2) << QDateTime(QDate(2026, 3, 1), QTime(9, 0)) << qint32(0) << qint32(0) << qint32(0);
    b.s << quint32(0) << quint32(0) << QStringLiteral("short") << QStringLiteral("Anna") << qint32(5) << QString()
        << QString() << qint32(3) << qint32(8) << QStringLiteral("260301");
    // Only the code, name, barcode and registration time are taken from this item below; price,
    // quantity and the rest are written as literals.
    ReceiptItem it(goods(QStringLiteral("7"), 100), QStringLiteral("7"), QString(), CashQuantity(1000), 0, 1,
                   QDateTime(QDate(2026, 3, 1), QTime(9, 1)), QString());
    auto writeItem = [&](QDataStream &s) {
        s << it.goods.code << it.goods.name << qint32(100) << qint32(0) << qint32(0) << qint32(0) << qint32(1000)
          << qint32(0) << it.barcode << qint8(1) << qint16(0) << qint8(0) << it.registrationTime << QString()
          << qint32(-1) << QString() << QString() << qint32(0) << QString() << QString() << qint32(2000)
          << qint32(-1) << qint8(0) << QString();
    };
    writeItem(b.s);
    // A QByteArray copy keeps its content when the original is written to, so this one stays at
    // one item of the announced two.
    const QByteArray truncated = b.data; // the second item is missing
    writeItem(b.s);
    b.s << qint32(0) << qint32(0) << quint32(0);
    ReceiptStateRecord rec;
    EXPECT_EQ(ReceiptStateCodec::decode(truncated, rec), ReceiptStateCodec::Damaged);
    ASSERT_EQ(ReceiptStateCodec::decode(b.data, rec), ReceiptStateCodec::Ok);
    EXPECT_EQ(rec.items.size(), 2);
    EXPECT_FALSE(rec.documentIdTaken);
    EXPECT_EQ(rec.documentNumber, 8);
}

// A failed save must not stop the sale: registerItem still returns true, and the failure reaches
// listeners as one signal carrying the path.
TEST_F(StateFileTest, WriteFailureIsReported)
{
    Receipt receipt(nullptr, 1, nullptr);
    QSignalSpy errors(&receipt, &BaseCheque::signalWriteError);
    ASSERT_TRUE(receipt.restoreFromFile(path()));
    // The next generation's data file cannot be opened for writing.
    BaseStoring store;
    ASSERT_TRUE(store.setName(path()));
    // A directory under the name of the next data file makes opening it fail. This comes after the
    // restore, because the first save decides which generation is next.
    ASSERT_TRUE(QDir().mkpath(store.dataFileName(store.nextGeneration())));
    EXPECT_TRUE(reg(receipt, goods(QStringLiteral("1"), 100), 1000)); // registration still succeeds
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.first().first().toString(), path());
}

// A restored receipt must show lines that changed after they were first saved, not their earlier
// values. Either order ends in the same four lines, but the final save is caused by a different
// change.
TEST_F(StateFileTest, EveryChangedLineIsSavedAnew)
{
    // Once with the quantity change last, once with the correction last.
    for (bool correctionLast : {false, true}) {
        // A new folder for each pass; otherwise the second pass would continue the receipt of the
        // first.
        testsupport::ScratchDir folder;
        const QString where = folder.path() + QStringLiteral("/cheque");
        {
            Receipt receipt(nullptr, 1, nullptr);
            ASSERT_TRUE(receipt.restoreFromFile(where));
            ASSERT_TRUE(reg(receipt, goods(QStringLiteral("1"), 100), 1000));
            ASSERT_TRUE(reg(receipt, goods(QStringLiteral("2"), 200), 3000));
            if (correctionLast)
                receipt.setItemQuantity(0, CashQuantity(4000));
            // Taking back 1 of 3 pieces turns one line into two, 1 piece marked TakenBack and 2
            // left over, and adds a correction line at the end.
            ASSERT_TRUE(reg(receipt, goods(QStringLiteral("2"), 200), 1000, 1)); // splits the line of 3 pieces
            if (!correctionLast)
                receipt.setItemQuantity(0, CashQuantity(4000));
        }
        Receipt restored(nullptr, 1, nullptr);
        ASSERT_TRUE(restored.restoreFromFile(where));
        ASSERT_EQ(restored.itemCount(), 4);
        EXPECT_EQ(restored.itemAt(0).quantity.value(), 4000);
        EXPECT_EQ(restored.itemAt(1).quantity.value(), 1000);
        EXPECT_EQ(restored.itemAt(1).flags, int(ReceiptItem::TakenBack));
        EXPECT_EQ(restored.itemAt(2).quantity.value(), 2000);
        EXPECT_EQ(restored.itemAt(2).flags, 0);
        EXPECT_EQ(restored.itemAt(3).flags, int(ReceiptItem::CorrectionLine));
        // 4 x 100, then 1 x 200 taken back and 2 x 200 kept, less 200 for the correction: 800.
        EXPECT_EQ(restored.sectionTotal(1).value(), 400 + 200 + 400 - 200);
    }
}

// The child sends one byte after each registration that has returned, and the parent kills it at a
// random moment. Items add up over the rounds, because each child goes on from the state the last
// one left.
TEST_F(StateFileTest, KilledDuringRegistrationKeepsEveryReturnedItem)
{
    // A fixed seed repeats the chosen kill points and delays; the exact moment still depends on
    // scheduling.
    std::mt19937 rng(20260301);
    int previous = 0;
    for (int round = 0; round < 6; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Receipt receipt(nullptr, 1, nullptr);
            receipt.restoreFromFile(path());
            // Starting at the restored count makes each code equal to its line index, which the
            // parent uses to find gaps or swapped lines.
            for (int i = receipt.itemCount();; ++i) {
                reg(receipt, goods(QString::number(i), 100 + i), 1000);
                const char done = 1;
                // Sent only after reg has returned, so the parent never counts an item that was
                // still being saved.
                if (write(fds[1], &done, 1) != 1)
                    _exit(1);
            }
        }
        // The parent has to give up its own write end; otherwise the reading loop after the kill
        // would never see the end of the pipe.
        close(fds[1]);
        const int killAfter = std::uniform_int_distribution<int>(3, 25)(rng);
        int returned = 0;
        char c;
        while (returned < killAfter && read(fds[0], &c, 1) == 1)
            ++returned;
        // Let the next registration get under way before the kill.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
        kill(child, SIGKILL);
        // Collects the bytes sent between the first loop and the kill; without them the lower
        // bound would be too low.
        while (read(fds[0], &c, 1) == 1)
            ++returned;
        close(fds[0]);
        int status = 0;
        // Once the child has been reaped, nothing else writes to the files that are restored next.
        waitpid(child, &status, 0);

        Receipt restored(nullptr, 1, nullptr);
        ASSERT_TRUE(restored.restoreFromFile(path()));
        // With 10 items before and 5 bytes received, 15 or 16 are allowed. The extra one is a
        // registration that was saved but killed before its byte was sent.
        const int expectedAtLeast = previous + returned;
        EXPECT_GE(restored.itemCount(), expectedAtLeast) << "round " << round;
        EXPECT_LE(restored.itemCount(), expectedAtLeast + 1) << "round " << round;
        for (int i = 0; i < restored.itemCount(); ++i)
            ASSERT_EQ(restored.itemAt(i).goods.code, QString::number(i));
        // Takes the restored count, not the expected one, so that an unreported item is not missed
        // in the next round.
        previous = restored.itemCount();
    }
}

} // namespace
