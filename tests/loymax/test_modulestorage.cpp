// The dialogue record across a restart: its stream form byte for byte, the
// fall-back to older generations, damaged counts, unwritable folders.

#include "loymax/modulestorage.h"

#include "support/damagedstore.h"
#include "support/logcapture.h"
#include "support/recordfiles.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <memory>

#include <gtest/gtest.h>

#include <optional>

using namespace loymax;

namespace {

const QDateTime kWhen(QDate(2024, 3, 5), QTime(14, 7, 9, 123));

DialogueRecord fullRecord()
{
    DialogueRecord r;
    r.cardNumber = QStringLiteral("2775001234567890");
    r.maskedNumber = QStringLiteral("277500******7890");
    r.holder = QStringLiteral("Иванов");
    r.amountBeforeDiscount = 100000;
    r.discountAmount = 5000;
    r.amountAfterDiscount = 95000;
    r.balance = 123456;
    r.availableAmount = 30000;
    r.accruedAmount = 950;
    r.firstText = QStringLiteral("\nАвторизация карты: УСПЕШНО");
    r.secondText = QStringLiteral("\nПополнение карты: УСПЕШНО");
    r.paymentTransactionId = 9007199254740993LL;
    r.accrualTransactionId = -1;
    r.refundTransactionId = 7;
    r.furtherInteger = -3;
    r.purchaseId = QStringLiteral("P1");
    r.cashier = QStringLiteral("Петрова");
    r.cheque.chequeNumber = QStringLiteral("0042");
    r.cheque.chequeDate = kWhen;
    r.cheque.lines.append(ChequeLine{1, CashCurrency(15000), QStringLiteral("Молоко"), QStringLiteral("4607"),
                                     CashCurrency(7500), CashQuantity(2000), CashCurrency(150),
                                     QStringLiteral("promo"), CashCurrency(-50)});
    r.pays.append(Pay{QStringLiteral("Card"), CashCurrency(95000), QStringLiteral("i")});
    r.operationIds << QStringLiteral("OP1") << QStringLiteral("OP2");
    r.paymentDone = true;
    r.bonusAmount = 30000;
    return r;
}

QByteArray streamed(const DialogueRecord &r)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(BaseStoring::kStreamVersion);
    out << r;
    return bytes;
}

// A module storage with a record standing in for the data source.
struct Store
{
    explicit Store(const QString &path)
        : storage(nullptr)
    {
        storage.setAccess([this] { return current; }, [this](const DialogueRecord &r) { applied = r; });
        QObject::connect(&storage, &ModuleStorage::signalWriteError,
                         [this](const QString &name) { writeErrors << name; });
        storage.setPath(path);
    }
    ModuleStorage storage;
    DialogueRecord current;
    std::optional<DialogueRecord> applied;
    QStringList writeErrors;
};

TEST(LoymaxModuleStorageTest, TheRecordIsStreamedFieldByFieldInItsOrder)
{
    DialogueRecord r;
    r.cardNumber = QStringLiteral("7");
    r.amountBeforeDiscount = 1;
    r.discountAmount = 2;
    r.amountAfterDiscount = 3;
    r.balance = 4;
    r.availableAmount = 5;
    r.accruedAmount = 6;
    r.paymentTransactionId = 0x0102030405060708LL;
    r.accrualTransactionId = 9;
    r.refundTransactionId = 10;
    r.furtherInteger = 11;
    r.cheque.chequeDate = kWhen;
    r.operationIds << QStringLiteral("A");
    r.paymentDone = true;
    r.bonusAmount = 12;
    QByteArray date;
    {
        QDataStream out(&date, QIODevice::WriteOnly);
        out.setVersion(BaseStoring::kStreamVersion);
        out << kWhen;
    }
    const QByteArray expected =
        testsupport::hex("00 00 00 02 00 37" // card number "7"
                         "ff ff ff ff ff ff ff ff" // masked number, holder: none
                         "00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 00 00 00 06"
                         "ff ff ff ff ff ff ff ff"                         // the two texts
                         "01 02 03 04 05 06 07 08 00 00 00 00 00 00 00 09" // payment, accrual ids
                         "00 00 00 00 00 00 00 0a 00 00 00 0b"             // refund id, further integer
                         "ff ff ff ff ff ff ff ff ff ff ff ff")            // purchase, cashier, cheque number
        + date
        + testsupport::hex("00 00 00 00 00 00 00 00"    // no lines, no pays
                           "00 00 00 01 00 00 00 02 00 41" // one operation id "A"
                           "01 00 00 00 0c");              // payment done, bonus amount
    EXPECT_EQ(streamed(r).toHex(' '), expected.toHex(' '));

    const DialogueRecord empty;
    EXPECT_EQ(streamed(empty).right(4 * 3 + 5), testsupport::hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
}

TEST(LoymaxModuleStorageTest, WhatWasSavedComesBackAfterARestart)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("storage/loymax"));
    {
        Store first(path);
        EXPECT_FALSE(first.applied); // nothing stored yet: nothing touched
        EXPECT_FALSE(first.storage.load());
        first.current = fullRecord();
        ASSERT_TRUE(first.storage.save());
        EXPECT_TRUE(first.writeErrors.isEmpty());
    }
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("storage/loymax/loymax_F0")))
                || QFile::exists(dir.file(QStringLiteral("storage/loymax/loymax_F1"))));
    Store second(path);
    ASSERT_TRUE(second.applied);
    EXPECT_EQ(streamed(*second.applied), streamed(fullRecord()));
    EXPECT_EQ(second.applied->cheque.lines.first().name, QStringLiteral("Молоко"));
    EXPECT_EQ(second.applied->operationIds, (QStringList{QStringLiteral("OP1"), QStringLiteral("OP2")}));
}

// The data file of the generation the index names as current.
QString currentDataFile(const QString &path)
{
    BaseStoring probe;
    probe.setName(path);
    return probe.dataFileName(probe.currentGeneration());
}

TEST(LoymaxModuleStorageTest, ANewestRecordCutShortFallsBackToTheOneBefore)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("loymax"));
    {
        Store s(path);
        s.current = fullRecord();
        ASSERT_TRUE(s.storage.save());
        s.current.cardNumber = QStringLiteral("NEWER");
        s.current.operationIds << QStringLiteral("OP3");
        ASSERT_TRUE(s.storage.save());
    }
    const QString newest = currentDataFile(path);
    QByteArray bytes = testsupport::readAll(newest);
    ASSERT_FALSE(bytes.isEmpty());
    ASSERT_TRUE(testsupport::writeAll(newest, bytes.left(bytes.size() - 3)));

    LogCapture log;
    Store back(path);
    ASSERT_TRUE(back.applied);
    EXPECT_EQ(back.applied->cardNumber, QStringLiteral("2775001234567890"));
    EXPECT_EQ(back.applied->operationIds.size(), 2);
    EXPECT_EQ(log.matching({QStringLiteral("CRIT"), QStringLiteral("older generation")}).size(), 1)
        << log.text().toStdString();
}

TEST(LoymaxModuleStorageTest, ACountLargerThanTheRecordLeavesTheDialogueEmpty)
{
    // Each list's count in turn made huge in the only record there is.
    DialogueRecord probe = fullRecord();
    probe.cheque.lines.clear();
    probe.pays.clear();
    probe.operationIds.clear();
    const QByteArray head = streamed(probe);
    // The counts sit where the record without items has its three zero counts.
    const int at = head.size() - 5 - 12;
    ASSERT_EQ(head.mid(at, 12), QByteArray(12, '\0'));
    const int linesAt = at;

    for (int which = 0; which < 3; ++which) {
        testsupport::ScratchDir dir;
        const QString path = dir.file(QStringLiteral("loymax"));
        {
            BaseStoring file;
            ASSERT_TRUE(file.setName(path));
            ASSERT_TRUE(file.beginWrite());
            QByteArray bytes = head;
            bytes.replace(linesAt + 4 * which, 4, testsupport::hex("7f ff ff ff"));
            file.writeStream().writeRawData(bytes.constData(), bytes.size());
            ASSERT_TRUE(file.endWrite());
        }
        LogCapture log;
        Store s(path);
        ASSERT_TRUE(s.applied) << which;
        EXPECT_EQ(streamed(*s.applied), streamed(DialogueRecord())) << which;
        EXPECT_FALSE(log.matching({QStringLiteral("CRIT")}).isEmpty()) << which;
        // The damaged files went aside: the next start begins clean.
        Store again(path);
        EXPECT_FALSE(again.applied) << which;
    }
}

// With no generation whole the files are moved aside, and no later save
// writes over what was set aside.
TEST(LoymaxModuleStorageTest, DamagedGenerationsAreSetAsideAndNeverOverwritten)
{
    LogCapture log;
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("loymax"));
    {
        Store s(path);
        s.current = fullRecord();
        ASSERT_TRUE(s.storage.save());
        ASSERT_TRUE(s.storage.save());
    }
    std::unique_ptr<Store> s;
    ASSERT_NO_FATAL_FAILURE(testsupport::expectDamageSetAsideAndKept(
        path,
        [&] {
            s = std::make_unique<Store>(path);
            ASSERT_TRUE(s->applied);
            EXPECT_EQ(streamed(*s->applied), streamed(DialogueRecord()));
            s->current = fullRecord();
            s->current.cardNumber = QStringLiteral("AFTER");
        },
        [&] { return s->storage.save(); }));
    Store again(path);
    ASSERT_TRUE(again.applied);
    EXPECT_EQ(again.applied->cardNumber, QStringLiteral("AFTER"));
}

TEST(LoymaxModuleStorageTest, AFolderThatCannotBeWrittenIsReportedByName)
{
    testsupport::ScratchDir dir;
    const QString folder = dir.file(QStringLiteral("storage"));
    Store s(folder + QStringLiteral("/loymax"));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(testsupport::writeAll(folder, "not a folder"));
    EXPECT_FALSE(s.storage.save());
    ASSERT_EQ(s.writeErrors.size(), 1);
    EXPECT_EQ(s.writeErrors.first(), s.storage.name());
    EXPECT_TRUE(s.storage.name().endsWith(QStringLiteral("loymax")));
}

} // namespace
