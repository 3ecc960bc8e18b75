// The loyalty module storage: the snapshot's bytes, the round trip with its
// bounds, damaged generations and failures.
#include "loyalty/datasource.h"
#include "loyalty/modulestorage.h"

#include "core/durablefile.h"

#include "support/damagedstore.h"
#include "support/logcapture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

using loyalty::DataSource;
using loyalty::ModuleStorage;

namespace {

// Gives every stored field a known value; the byte test and kCountAt depend on these exact texts
// and their lengths. The goods are a parameter so that a test can store a count of zero.
void fill(DataSource &d, const QVector<loyalty::GoodsInfo> &goods)
{
    d.setCardNumber(QStringLiteral("12"));
    d.setAmount(CashCurrency(10000));
    d.setDiscountAmount(CashCurrency(500));
    d.setChequeAmount(CashCurrency(9500));
    d.setBalance(CashCurrency(12050));
    d.setAvailableAmount(CashCurrency(3000));
    d.setChequeText(QStringLiteral("T"));
    d.setChequeNumber(QStringLiteral("7"));
    d.setGoods(goods);
    d.setPaymentApplied(true);
    // Has to follow setAvailableAmount: 20.00 is 2000, within the 3000 available, but with the
    // bound still at zero the entry would be cut to 0.
    d.slotUpdateAmount(QStringLiteral("20.00"));
}

const QVector<loyalty::GoodsInfo> kOneLine{{QStringLiteral("5"), CashCurrency(8990), CashQuantity(2000)}};

// The data files' bytes by name (the index files left out).
QMap<QString, QByteArray> dataFiles(const QString &folder)
{
    QMap<QString, QByteArray> out;
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files)) {
        // Index files carry "_F" in their names. They have to stay out, or written() could answer
        // an index file instead of the snapshot.
        if (f.fileName().contains(QLatin1String("_F")))
            continue;
        out.insert(f.filePath(), testsupport::readAll(f.filePath()));
    }
    return out;
}

// The data file a save wrote (new or changed since before).
QString written(const QString &folder, const QMap<QString, QByteArray> &before)
{
    // A new file counts as changed because a missing key gives empty bytes. With no difference the
    // answer is an empty string, which the callers check before they use the name.
    const QMap<QString, QByteArray> after = dataFiles(folder);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            return it.key();
    return QString();
}

class LoyaltyStorageTest : public ::testing::Test
{
protected:
    // The path given to open() is also the folder the files end up in; their names begin with its
    // last part. The two methods keep these uses apart in the tests.
    QString path() const { return dir.file(QStringLiteral("storage/loyalty")); }
    QString folder() const { return dir.file(QStringLiteral("storage/loyalty")); }

    // Saves the source once and answers the data file written.
    QString saveOnce(ModuleStorage &storage)
    {
        // The listing must be taken before the save, as the written file is found only by
        // comparing the folder before and after.
        const auto before = dataFiles(folder());
        EXPECT_TRUE(storage.save());
        return written(folder(), before);
    }

    testsupport::ScratchDir dir;
};

TEST_F(LoyaltyStorageTest, SnapshotBytesAfterTheSequenceNumber)
{
    DataSource source;
    ModuleStorage storage(&source);
    storage.open(path());
    fill(source, kOneLine);
    const QString file = saveOnce(storage);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QLatin1String("loyalty")));
    // Numbers are big-endian, and a text is its length in bytes followed by UTF-16: "12" is
    // 00000004 0031 0032. The amount 10000 is 00002710, the price 8990 is 0000231e. A change of
    // field order or width fails here, and it would also make snapshots already stored unreadable.
    const QByteArray expected = QByteArray::fromHex(
        "00000004" "00310032"                 // card "12"
        "00002710" "000001f4" "0000251c"      // amount, discount, cheque amount
        "00002f12" "00000bb8"                 // balance, available
        "00000002" "0054" "00000002" "0037"   // cheque text "T", cheque number "7"
        "00000001"                            // one goods line
        "00000002" "0035" "0000231e" "000007d0"
        "01"                                  // payment applied
        "000007d0");                          // entered 20.00
    // The first four bytes are the sequence number and are left out. Comparing as hex keeps a
    // failure readable.
    EXPECT_EQ(testsupport::readAll(file).mid(4).toHex(), expected.toHex());
}

TEST_F(LoyaltyStorageTest, AnAppliedPaymentComesBackLimitedToTheAvailableAmount)
{
    {
        // The inner scope destroys the first source and storage, so what is checked below can only
        // come from the files.
        DataSource source;
        ModuleStorage storage(&source);
        storage.open(path());
        fill(source, kOneLine);
        ASSERT_TRUE(storage.save());
        // Entered above what is available: stored as it is.
        source.setAvailableAmount(CashCurrency(90000));
        // The bound is raised to let 50000 in and then lowered again, which leaves the current
        // amount as it is. That is how an entry above the available amount gets into a snapshot.
        source.slotUpdateAmount(QStringLiteral("500.00"));
        source.setAvailableAmount(CashCurrency(3000));
        ASSERT_EQ(source.currentAmount(), CashCurrency(50000));
        ASSERT_TRUE(storage.save());
    }
    DataSource source;
    ModuleStorage storage(&source);
    storage.open(path());
    EXPECT_EQ(source.cardNumber(), QStringLiteral("12"));
    EXPECT_EQ(source.amount(), CashCurrency(10000));
    EXPECT_EQ(source.discountAmount(), CashCurrency(500));
    EXPECT_EQ(source.chequeAmount(), CashCurrency(9500));
    EXPECT_EQ(source.balance(), CashCurrency(12050));
    EXPECT_EQ(source.availableAmount(), CashCurrency(3000));
    // The snapshot has no field for the maximum; it is set again from the available amount, and
    // the stored 50000 is then cut to 3000.
    EXPECT_EQ(source.payAmount().maximum(), CashCurrency(3000));
    EXPECT_EQ(source.currentAmount(), CashCurrency(3000));
    EXPECT_EQ(source.chequeText(), QStringLiteral("T"));
    EXPECT_EQ(source.chequeNumber(), QStringLiteral("7"));
    EXPECT_EQ(source.goods(), kOneLine);
    EXPECT_TRUE(source.isPaymentApplied());
}

TEST_F(LoyaltyStorageTest, AResetSnapshotRestoresNothing)
{
    {
        DataSource source;
        ModuleStorage storage(&source);
        storage.open(path());
        fill(source, {});
        ASSERT_TRUE(storage.save());
        // The older generation still holds an applied payment. The reset state must be saved as a
        // newer one, and loading has to prefer it, or the finished payment would come back.
        source.reset();
        ASSERT_TRUE(storage.save());
    }
    DataSource source;
    ModuleStorage storage(&source);
    storage.open(path());
    EXPECT_FALSE(source.isPaymentApplied());
    EXPECT_TRUE(source.cardNumber().isEmpty());
    EXPECT_TRUE(source.goods().isEmpty());
    EXPECT_EQ(source.currentAmount(), CashCurrency(0));
}

TEST_F(LoyaltyStorageTest, SaveWithoutAPathReportsTheWriteError)
{
    DataSource source;
    ModuleStorage storage(&source);
    QSignalSpy errors(&storage, &ModuleStorage::signalWriteError);
    // open() was not called, so there is nowhere to write. The caller learns of it twice, by the
    // return value and by one signal, and load() fails as well.
    EXPECT_FALSE(storage.save());
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(storage.load());
}

TEST_F(LoyaltyStorageTest, NothingStoredLeavesTheSourceAsItIs)
{
    DataSource source;
    source.setCardNumber(QStringLiteral("9"));
    ModuleStorage storage(&source);
    storage.open(path());
    // With no files, open() does not touch the source. This differs from files that exist but
    // cannot be read, where the source is emptied.
    EXPECT_EQ(source.cardNumber(), QStringLiteral("9"));
}

// Damaged newest generations: cut, with a count the file cannot hold, with
// a negative count, and with bytes after the last field.
struct DamageCase
{
    const char *name;
    // Takes the whole file, sequence number included, and answers the bytes to write back in its
    // place.
    std::function<QByteArray(const QByteArray &)> damage;
    bool older; // the older generation is loaded; else the damaged one reads
};

// Offset of the goods count in a file of fill()'s snapshot.
constexpr int kCountAt = 4 + 8 + 5 * 4 + 6 + 6;

// Overwrites the four bytes of the goods count and leaves the length as it was. The offset is 4
// for the sequence number, 8 for the card, 20 for five amounts and 6 for each of the two texts, 44
// in all; it holds for card "34" too, as that is as long as "12".
QByteArray withCount(QByteArray bytes, const char *hex)
{
    bytes.replace(kCountAt, 4, QByteArray::fromHex(hex));
    return bytes;
}

class LoyaltyStorageDamageTest : public LoyaltyStorageTest, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(LoyaltyStorageDamageTest, NeverAppliedInPart)
{
    QString newest;
    {
        DataSource source;
        ModuleStorage storage(&source);
        storage.open(path());
        fill(source, {});
        // The two generations differ in card and payment flag: "12" not applied, then "34"
        // applied. The checks can so tell which one was loaded, and a mixture of both would show.
        source.setPaymentApplied(false);
        ASSERT_TRUE(storage.save());
        source.setPaymentApplied(true);
        source.setCardNumber(QStringLiteral("34"));
        newest = saveOnce(storage);
    }
    ASSERT_FALSE(newest.isEmpty());
    // Only the newest file is damaged; the older generation stays whole and is there to fall back
    // on.
    ASSERT_TRUE(testsupport::writeAll(newest, GetParam().damage(testsupport::readAll(newest))));
    DataSource source;
    ModuleStorage storage(&source);
    storage.open(path());
    if (GetParam().older) {
        EXPECT_EQ(source.cardNumber(), QStringLiteral("12"));
        EXPECT_FALSE(source.isPaymentApplied());
    } else {
        EXPECT_EQ(source.cardNumber(), QStringLiteral("34"));
        EXPECT_TRUE(source.isPaymentApplied());
        EXPECT_TRUE(source.goods().isEmpty());
    }
}

// With no goods the file has 53 bytes. Cutting the last 4 removes just the entered amount, so
// every field before it still reads well; cutting at 44 ends the file right before the count. The
// first case shows that a snapshot is not applied until its last field has been read.
const DamageCase kDamages[] = {
    {"CutAfterThePaymentFlag", [](const QByteArray &b) { return b.left(b.size() - 4); }, true},
    {"CutInTheMiddle", [](const QByteArray &b) { return b.left(kCountAt); }, true},
    {"CountBeyondTheFile", [](const QByteArray &b) { return withCount(b, "7fffffff"); }, true},
    // A negative count would read the rest out of step: damage.
    {"NegativeCountReadsNoGoods", [](const QByteArray &b) { return withCount(b, "ffffffff"); }, true},
    {"BytesAfterTheLastField", [](const QByteArray &b) { return b + QByteArray(4, '\0'); }, true},
};

// The case name becomes part of the test name, so gtest needs it to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Damage, LoyaltyStorageDamageTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<DamageCase> &i) { return std::string(i.param.name); });

TEST_F(LoyaltyStorageTest, NoWholeGenerationEmptiesTheSourceAndSetsTheFilesAside)
{
    {
        DataSource source;
        ModuleStorage storage(&source);
        storage.open(path());
        fill(source, kOneLine);
        ASSERT_TRUE(storage.save());
        // The second save adds another generation, so that more than one file has to be found
        // damaged before the store gives up.
        ASSERT_TRUE(storage.save());
    }
    const auto files = dataFiles(folder());
    ASSERT_GE(files.size(), 2);
    // Ten bytes end inside the card number: 4 of sequence number, 4 of length and 2 of the 4 bytes
    // of text.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        ASSERT_TRUE(testsupport::writeAll(it.key(), it.value().left(10)));
    DataSource source;
    // A value set beforehand shows that the source is really emptied and not merely left alone.
    source.setCardNumber(QStringLiteral("old"));
    ModuleStorage storage(&source);
    storage.open(path());
    EXPECT_TRUE(source.cardNumber().isEmpty());
    EXPECT_FALSE(source.isPaymentApplied());
    // The damaged files are kept in a folder of their own next to the new ones, found by its name
    // prefix.
    EXPECT_FALSE(QDir(folder()).entryList({DurableFile::asidePrefix() + QLatin1Char('*')}, QDir::Dirs).isEmpty());
    // The store works on from an empty state.
    fill(source, {});
    EXPECT_TRUE(storage.save());
    // A fresh source proves that the save after the damage can be read again, with nothing set
    // aside getting in its way.
    DataSource again;
    ModuleStorage reread(&again);
    reread.open(path());
    EXPECT_EQ(again.cardNumber(), QStringLiteral("12"));
}

} // namespace

// With no generation whole the files are moved aside, and no later save
// writes over what was set aside.
TEST_F(LoyaltyStorageTest, DamagedGenerationsAreSetAsideAndNeverOverwritten)
{
    LogCapture log;
    {
        DataSource source;
        ModuleStorage storage(&source);
        storage.open(path());
        fill(source, kOneLine);
        ASSERT_TRUE(storage.save());
        ASSERT_TRUE(storage.save());
    }
    DataSource source;
    source.setCardNumber(QStringLiteral("old"));
    ModuleStorage storage(&source);
    // A fatal check inside the helper would return only from the helper; this wrapper ends the
    // test as well. The helper is handed the folder, a step that opens the storage and a step that
    // saves.
    ASSERT_NO_FATAL_FAILURE(testsupport::expectDamageSetAsideAndKept(
        folder(),
        [&] {
            storage.open(path());
            EXPECT_TRUE(source.cardNumber().isEmpty());
            EXPECT_TRUE(source.goods().isEmpty());
            // A new card number makes the later saves differ from the damaged ones, which held
            // "12", so the last check can tell them apart.
            source.setCardNumber(QStringLiteral("34"));
        },
        [&] { return storage.save(); }));
    DataSource again;
    ModuleStorage reread(&again);
    reread.open(path());
    EXPECT_EQ(again.cardNumber(), QStringLiteral("34"));
}
