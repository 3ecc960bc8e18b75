// The Manzana module storage: round trip, bounds, damaged records, failures.
#include "manzana/datasource.h"
#include "manzana/modulestorage.h"

#include "core/basestoring.h"

#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using manzana::DataSource;
using manzana::ModuleStorage;

namespace {

void fillSource(DataSource &d)
{
    d.setCardNumber(QStringLiteral("7000123456781234"));
    d.setFirstName(QStringLiteral("Иван"));
    d.setLastName(QStringLiteral("Сидоров"));
    d.setAge(33);
    d.setChequeSumm(CashCurrency(10000));
    d.setChequeDiscount(12500);
    d.setAvailablePayment(CashCurrency(3000));
    d.amountRange().setValueClamped(CashCurrency(2000));
    d.setChequeMessage(QStringLiteral("slip"));
    d.setTransactionId(4711);
    d.setFinal(true);
    d.setBalanceCardBalance(CashCurrency(12050));
    manzana::ChequeItem<> item;
    item.setPositionNumber(1);
    item.setWriteoffBonus(CashCurrency(2000));
    item.appendExtendedAttribute(manzana::ExtendedAttribute<>(QStringLiteral("k"), QStringLiteral("v")));
    d.setItems({item});
    d.setExtendedAttributes({manzana::ExtendedAttribute<>(QStringLiteral("a"), QStringLiteral("b"))});
    manzana::Coupon<> coupon;
    coupon.setNumber(QStringLiteral("C1"));
    coupon.setApplicabilityCode(QStringLiteral("1"));
    d.setCoupons({coupon});
}

// Two saves may fall within one tick of the file clock: then the later
// generation (the larger number in a fresh folder) is the newer one.
QString newestDataFile(const QString &folder)
{
    QFileInfo newest;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files)) {
        if (f.fileName().contains(QLatin1String("_F")))
            continue;
        if (newest.filePath().isEmpty() || f.lastModified() > newest.lastModified()
            || (f.lastModified() == newest.lastModified() && f.fileName() > newest.fileName()))
            newest = f;
    }
    return newest.filePath();
}

TEST(ManzanaModuleStorage, SavedStateComesBackAfterARestart)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("manzana"));
    {
        DataSource source;
        ModuleStorage storage(nullptr, &source);
        storage.open(path);
        fillSource(source);
        ASSERT_TRUE(storage.save());
    }
    DataSource source;
    ModuleStorage storage(nullptr, &source);
    storage.open(path);
    EXPECT_EQ(source.cardNumber(), QStringLiteral("7000123456781234"));
    EXPECT_EQ(source.firstName(), QStringLiteral("Иван"));
    EXPECT_EQ(source.age(), 33);
    EXPECT_EQ(source.chequeDiscount(), 12500);
    EXPECT_EQ(source.bonusAmount(), CashCurrency(2000));
    EXPECT_EQ(source.amountRange().maximum(), CashCurrency(3000));
    EXPECT_EQ(source.transactionId(), 4711);
    EXPECT_TRUE(source.isFinal());
    EXPECT_EQ(source.balanceCardBalance(), CashCurrency(12050));
    ASSERT_EQ(source.items().size(), 1);
    EXPECT_EQ(source.items()[0].writeoffBonus(), CashCurrency(2000));
    EXPECT_EQ(source.items()[0].extendedAttributes()[0].value(), QStringLiteral("v"));
    EXPECT_EQ(source.extendedAttributes().size(), 1);
    EXPECT_EQ(source.applicableCouponNumbers(), QStringList{QStringLiteral("C1")});
}

// The record as the table lists it, written field by field here.
TEST(ManzanaModuleStorage, RecordBytes)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("manzana"));
    {
        DataSource source;
        ModuleStorage storage(nullptr, &source);
        storage.open(path);
        source.setCardNumber(QStringLiteral("7000"));
        source.setFirstName(QStringLiteral("Иван"));
        source.setAge(33);
        source.setChequeDiscount(12500);
        source.setAvailablePayment(CashCurrency(3000));
        source.amountRange().setValueClamped(CashCurrency(2000));
        source.setFinal(true);
        ASSERT_TRUE(storage.save());
    }
    BaseStoring store;
    ASSERT_TRUE(store.setName(path));
    ASSERT_TRUE(store.beginRead());
    const QByteArray payload = store.readStream().device()->readAll();
    store.endRead();

    QByteArray expected;
    QDataStream out(&expected, QIODevice::WriteOnly);
    out.setVersion(BaseStoring::kStreamVersion);
    out << QStringLiteral("7000") << QStringLiteral("Иван") << QString() << QString() << QString() << qint64(33);
    out << qint32(0) << qint32(12500) << qint32(0);                          // 7-9
    out << qint32(0) << qint32(0) << qint32(0) << qint32(0) << qint32(0);    // 10-14
    out << qint32(0) << qint32(0) << qint32(3000);                           // 15-17
    out << QString() << QString() << QString() << qint64(0) << true;         // 18-22
    out << qint32(2000) << qint32(0);                                        // 23-24
    out << qint32(0);                                                        // 25 items
    out << qint32(1) << QStringLiteral("") << QString() << QString() << QString() << QStringLiteral("1"); // 26
    out << qint32(0) << QString();                                           // 27-28
    EXPECT_EQ(payload.toHex().toStdString(), expected.toHex().toStdString());
}

TEST(ManzanaModuleStorage, StoredFiguresAreBounded)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("manzana"));
    {
        DataSource source;
        ModuleStorage storage(nullptr, &source);
        storage.open(path);
        fillSource(source);
        source.setChequeDiscount(150000);
        source.amountRange().setValue(CashCurrency(99999));
        ASSERT_TRUE(storage.save());
    }
    DataSource source;
    ModuleStorage storage(nullptr, &source);
    storage.open(path);
    EXPECT_EQ(source.chequeDiscount(), 100000);
    EXPECT_EQ(source.bonusAmount(), CashCurrency(3000));
}

TEST(ManzanaModuleStorage, ATruncatedRecordFallsBackToTheOlderOneElseStartsEmpty)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("manzana"));
    {
        DataSource source;
        ModuleStorage storage(nullptr, &source);
        storage.open(path);
        fillSource(source);
        ASSERT_TRUE(storage.save());
        source.setFirstName(QStringLiteral("Пётр"));
        ASSERT_TRUE(storage.save());
    }
    const QString newest = newestDataFile(path);
    ASSERT_FALSE(newest.isEmpty());
    {
        QFile f(newest);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(f.size() - 6));
    }
    {
        DataSource source;
        ModuleStorage storage(nullptr, &source);
        storage.open(path);
        EXPECT_EQ(source.firstName(), QStringLiteral("Иван"));
        EXPECT_EQ(source.items().size(), 1);
    }
    // Every generation cut short: nothing of them is applied.
    for (const QFileInfo &f : QDir(path).entryInfoList(QDir::Files)) {
        if (f.fileName().contains(QLatin1String("_F")))
            continue;
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(file.size() - 6));
    }
    DataSource source;
    source.setFirstName(QStringLiteral("before"));
    ModuleStorage storage(nullptr, &source);
    storage.open(path);
    EXPECT_TRUE(source.firstName().isEmpty());
    EXPECT_TRUE(source.cardNumber().isEmpty());
    EXPECT_FALSE(source.isFinal());
    EXPECT_FALSE(QDir(path).entryList(QStringList{QStringLiteral("damaged_*")}, QDir::Dirs).isEmpty());
}

TEST(ManzanaModuleStorage, AFolderThatCannotBeMadeReportsEverySave)
{
    testsupport::ScratchDir dir;
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("plain")), "x"));
    const QString path = dir.file(QStringLiteral("plain/manzana"));
    DataSource source;
    ModuleStorage storage(nullptr, &source);
    QSignalSpy errors(&storage, &ModuleStorage::signalWriteError);
    storage.open(path);
    EXPECT_FALSE(storage.save());
    EXPECT_FALSE(storage.save());
    ASSERT_EQ(errors.size(), 2);
}

} // namespace
