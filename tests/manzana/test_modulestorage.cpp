// The Manzana module storage: round trip, bounds, damaged records, failures.
#include "manzana/chequestorage.h"
#include "manzana/datasource.h"
#include "manzana/modulestorage.h"

#include "core/basestoring.h"

#include "support/damagedstore.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSignalSpy>

#include <gtest/gtest.h>

using manzana::DataSource;
using manzana::ModuleStorage;

namespace {

// Gives a source one known value per field of interest, so the tests can name the figures they
// expect back. Money is in hundredths (10000 is 100.00) and the discount in thousandths of a
// percent (12500 is 12.500). A changed value here has to be changed in the tests that compare with
// it.
void fillSource(DataSource &d)
{
    d.setCardNumber(QStringLiteral("7000123456781234"));
    d.setFirstName(QStringLiteral("Иван"));
    d.setLastName(QStringLiteral("Сидоров"));
    d.setAge(33);
    d.setChequeSumm(CashCurrency(10000));
    d.setChequeDiscount(12500);
    d.setAvailablePayment(CashCurrency(3000));
    // The available payment is set before this amount because it bounds the range: 3000 is
    // expected back as the maximum, and 2000 lies within it, so clamping leaves it alone.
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
    // The coupon carries the code "1" and is later expected among the applicable numbers.
    coupon.setApplicabilityCode(QStringLiteral("1"));
    d.setCoupons({coupon});
}

// The data files' bytes by name (the index files left out).
QMap<QString, QByteArray> dataFiles(const QString &folder)
{
    QMap<QString, QByteArray> out;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files)) {
        // Index files are told apart by "_F" in the name alone. Subfolders are not entered, so
        // records moved into a "damaged_" folder do not show up here.
        if (f.fileName().contains(QLatin1String("_F")))
            continue;
        QFile file(f.filePath());
        // A file that cannot be opened is left out without a failure, so to the caller it looks
        // like a file that is not there.
        if (file.open(QIODevice::ReadOnly))
            out.insert(f.filePath(), file.readAll());
    }
    return out;
}

// The data file a save wrote: the one that is new or changed since BEFORE
// (two saves can fall in one millisecond, so file times cannot tell).
QString writtenDataFile(const QString &folder, const QMap<QString, QByteArray> &before)
{
    const QMap<QString, QByteArray> after = dataFiles(folder);
    // Keys are full paths and come in sorted order, and the first difference wins. The answer is
    // therefore clear only if a single save lies between the two snapshots. A save that leaves the
    // same bytes under the same name gives an empty string, which the caller has to check.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()) || before.value(it.key()) != it.value())
            return it.key();
    return QString();
}

TEST(ManzanaModuleStorage, SavedStateComesBackAfterARestart)
{
    // The first storage and its source end with the inner scope, so what the second pair shows can
    // only have come from the folder.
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
    // The bonus amount is the value put into the amount range, while the maximum checked next is
    // the available payment.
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
    // Pins the layout on disk: a round trip alone would still pass if writer and reader changed
    // together, yet records already stored would no longer load.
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
    // The record is read through the plain store, past ModuleStorage, so the comparison sees the
    // bytes and not the module's reading of them.
    BaseStoring store;
    ASSERT_TRUE(store.setName(path));
    ASSERT_TRUE(store.beginRead());
    const QByteArray payload = store.readStream().device()->readAll();
    store.endRead();

    QByteArray expected;
    QDataStream out(&expected, QIODevice::WriteOnly);
    // The stream version decides how Qt encodes some types, so the expected bytes must use the
    // store's own version.
    out.setVersion(BaseStoring::kStreamVersion);
    // The casts fix the width of each field: the age takes eight bytes as qint64, the figures
    // below four as qint32. A null QString is written as a length marker without text, so unset
    // text still takes its place.
    out << QStringLiteral("7000") << QStringLiteral("Иван") << QString() << QString() << QString() << qint64(33);
    out << qint32(0) << qint32(12500) << qint32(0);                          // 7-9
    out << qint32(0) << qint32(0) << qint32(0) << qint32(0) << qint32(0);    // 10-14
    // The last figure is the available payment, field 17. The record has no field names, so a
    // field put in or left out would shift everything after it.
    out << qint32(0) << qint32(0) << qint32(3000);                           // 15-17
    out << QString() << QString() << QString() << qint64(0) << true;         // 18-22
    out << qint32(2000) << qint32(0);                                        // 23-24
    out << qint32(0);                                                        // 25 items
    // One coupon entry with the code "1" is expected although this test sets no coupon.
    out << qint32(1) << QStringLiteral("") << QString() << QString() << QString() << QStringLiteral("1"); // 26
    out << qint32(0) << QString();                                           // 27-28
    // Compared as hex text so that a mismatch prints readable bytes.
    EXPECT_EQ(payload.toHex().toStdString(), expected.toHex().toStdString());
}

TEST(ManzanaModuleStorage, StoredFiguresAreBounded)
{
    // Figures out of range must not reach the till's sums after a restart: a discount of 150000
    // (150 percent) comes back as 100000, and a bonus of 99999 as 3000, the available payment from
    // fillSource.
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("manzana"));
    {
        DataSource source;
        ModuleStorage storage(nullptr, &source);
        storage.open(path);
        fillSource(source);
        source.setChequeDiscount(150000);
        // Uses setValue where fillSource uses setValueClamped, to hand in a figure above the
        // maximum.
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
    // Works in three steps: two saves with different names, then a cut in the newer file only,
    // then a cut in all data files. The first name tells which generation was loaded.
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("manzana"));
    QString newest;
    {
        DataSource source;
        ModuleStorage storage(nullptr, &source);
        storage.open(path);
        fillSource(source);
        ASSERT_TRUE(storage.save());
        const QMap<QString, QByteArray> first = dataFiles(path);
        // The new name also makes the second record differ from the first, which writtenDataFile
        // needs to find it.
        source.setFirstName(QStringLiteral("Пётр"));
        ASSERT_TRUE(storage.save());
        newest = writtenDataFile(path, first);
    }
    ASSERT_FALSE(newest.isEmpty());
    {
        QFile f(newest);
        // ReadWrite keeps the contents on opening; WriteOnly alone would empty the file before the
        // cut.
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
    // A value set beforehand shows that open clears the source when no record is whole, and does
    // not merely leave it untouched.
    source.setFirstName(QStringLiteral("before"));
    ModuleStorage storage(nullptr, &source);
    storage.open(path);
    EXPECT_TRUE(source.firstName().isEmpty());
    EXPECT_TRUE(source.cardNumber().isEmpty());
    EXPECT_FALSE(source.isFinal());
    // The unreadable files are not deleted: a "damaged_" folder inside the storage folder must
    // exist afterwards.
    EXPECT_FALSE(QDir(path).entryList(QStringList{QStringLiteral("damaged_*")}, QDir::Dirs).isEmpty());
}

TEST(ManzanaModuleStorage, AFolderThatCannotBeMadeReportsEverySave)
{
    testsupport::ScratchDir dir;
    // "plain" is an ordinary file, so no folder can be made beneath it, whatever rights the test
    // runs with.
    ASSERT_TRUE(testsupport::writeAll(dir.file(QStringLiteral("plain")), "x"));
    const QString path = dir.file(QStringLiteral("plain/manzana"));
    DataSource source;
    ModuleStorage storage(nullptr, &source);
    // The spy is connected before open, so a count of 2 means one signal for each failed save and
    // none from open itself.
    QSignalSpy errors(&storage, &ModuleStorage::signalWriteError);
    storage.open(path);
    EXPECT_FALSE(storage.save());
    EXPECT_FALSE(storage.save());
    ASSERT_EQ(errors.size(), 2);
}

// The cheque request with its two flags in the store beside the module's:
// back as saved, and a folder of before it loads nothing.
TEST(ManzanaChequeStorage, TheChequeAndItsFlagsComeBackAndAnOlderFolderHasNone)
{
    testsupport::ScratchDir dir;
    // The same folder is passed to both storages; the cheque storage derives its own path from it,
    // ending in "cheque".
    const QString folder = dir.file(QStringLiteral("storage/manzana"));
    {
        DataSource d;
        ModuleStorage storage(nullptr, &d);
        storage.open(folder);
        fillSource(d);
        ASSERT_TRUE(storage.save());
    }
    manzana::ChequeStorage::State state;
    state.commitPending = false;
    {
        manzana::ChequeStorage cheque;
        EXPECT_FALSE(cheque.open(folder, &state));
        EXPECT_FALSE(state.commitPending) << "nothing stored: the state stays";
        // Opening the cheque storage first must not disturb the module's record, so that record is
        // loaded again afterwards.
        DataSource d;
        ModuleStorage storage(nullptr, &d);
        storage.open(folder);
        EXPECT_EQ(d.transactionId(), 4711) << "the module's record loads as before";
    }
    manzana::ChequeStorage::State saved;
    saved.request.setNumber(QStringLiteral("01_7_000042"));
    // Soft differs from Fiscal, the type a request reads back with when none was set, so a lost
    // type would be noticed.
    saved.request.setChequeType(manzana::Soft);
    saved.request.setPaidByBonus(CashCurrency(3000));
    saved.request.setCard(manzana::Card<>(manzana::Card<>::CardNumber, QStringLiteral("2775123")));
    manzana::ChequeItem<> item;
    item.setPositionNumber(1);
    item.setArticle(QStringLiteral("7007"));
    saved.request.setItems({item});
    saved.commitPending = true;
    saved.delayedRequest = true;
    {
        manzana::ChequeStorage cheque;
        // The storage is opened before saving because open is what tells it the folder. The result
        // is not checked, as nothing has been stored yet.
        cheque.open(folder, &state);
        ASSERT_TRUE(cheque.save(saved));
        EXPECT_EQ(QFileInfo(cheque.path()).fileName(), QStringLiteral("cheque"));
    }
    manzana::ChequeStorage cheque;
    manzana::ChequeStorage::State back;
    // Set to the opposite of the saved flag, so that true at the end must have come from the
    // store.
    back.delayedRequest = false;
    ASSERT_TRUE(cheque.open(folder, &back));
    EXPECT_EQ(back.request.number(), QStringLiteral("01_7_000042"));
    EXPECT_EQ(back.request.paidByBonus(), CashCurrency(3000));
    EXPECT_EQ(back.request.card().number(), QStringLiteral("2775123"));
    ASSERT_EQ(back.request.items().size(), 1);
    EXPECT_EQ(back.request.items().first().article(), QStringLiteral("7007"));
    EXPECT_EQ(back.request.chequeType(), manzana::Soft);
    EXPECT_TRUE(back.commitPending);
    EXPECT_TRUE(back.delayedRequest);
}

// With no generation whole the files are moved aside, and no later save
// writes over what was set aside.
TEST(ManzanaModuleStorage, DamagedGenerationsAreSetAsideAndNeverOverwritten)
{
    LogCapture log;
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("manzana"));
    {
        DataSource source;
        ModuleStorage storage(nullptr, &source);
        storage.open(path);
        fillSource(source);
        ASSERT_TRUE(storage.save());
        // The second save adds another generation, so the damage has to reach more than one file
        // before nothing whole is left.
        ASSERT_TRUE(storage.save());
    }
    DataSource source;
    source.setFirstName(QStringLiteral("before"));
    ModuleStorage storage(nullptr, &source);
    // The helper gets the folder, a step that reopens the storage and a step that saves. The macro
    // is needed because a fatal assertion inside a called function leaves only that function, and
    // the test would run on.
    ASSERT_NO_FATAL_FAILURE(testsupport::expectDamageSetAsideAndKept(
        path,
        [&] {
            storage.open(path);
            EXPECT_TRUE(source.firstName().isEmpty());
            EXPECT_TRUE(source.cardNumber().isEmpty());
            // A new name for the next save, so the last reading can tell it from the damaged
            // records, which hold the name from fillSource.
            source.setFirstName(QStringLiteral("Пётр"));
        },
        [&] { return storage.save(); }));
    DataSource again;
    ModuleStorage reread(nullptr, &again);
    reread.open(path);
    EXPECT_EQ(again.firstName(), QStringLiteral("Пётр"));
}

TEST(ManzanaChequeStorage, DamagedGenerationsAreSetAsideAndNeverOverwritten)
{
    LogCapture log;
    testsupport::ScratchDir dir;
    const QString folder = dir.file(QStringLiteral("storage/manzana"));
    manzana::ChequeStorage::State saved;
    saved.request.setNumber(QStringLiteral("01_7_000042"));
    // The stored flag is true and the state below starts with false, so a damaged record applied
    // even in part would show.
    saved.delayedRequest = true;
    QString path;
    {
        manzana::ChequeStorage cheque;
        manzana::ChequeStorage::State state;
        cheque.open(folder, &state);
        ASSERT_TRUE(cheque.save(saved));
        ASSERT_TRUE(cheque.save(saved));
        // Taken from the storage, since its files do not lie directly in the folder passed to
        // open.
        path = cheque.path();
    }
    manzana::ChequeStorage cheque;
    manzana::ChequeStorage::State state;
    state.delayedRequest = false;
    ASSERT_NO_FATAL_FAILURE(testsupport::expectDamageSetAsideAndKept(
        path,
        [&] {
            EXPECT_FALSE(cheque.open(folder, &state));
            EXPECT_TRUE(state.request.number().isEmpty());
            EXPECT_FALSE(state.delayedRequest) << "nothing whole: the state stays";
            // The save step captures the state by reference, so it writes this number, which the
            // last reading then expects.
            saved.request.setNumber(QStringLiteral("01_7_000043"));
        },
        [&] { return cheque.save(saved); }));
    manzana::ChequeStorage again;
    manzana::ChequeStorage::State back;
    ASSERT_TRUE(again.open(folder, &back));
    EXPECT_EQ(back.request.number(), QStringLiteral("01_7_000043"));
}

} // namespace
