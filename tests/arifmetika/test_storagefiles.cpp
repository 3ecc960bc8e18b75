// The five cache files of the storage folder: what set-up reads of sound
// and damaged files, what a save writes, and a power cut during a save.

#include "arifmetika/storage.h"
#include "cachefiles.h"
#include "core/durablefile.h"
#include "core/filebackend.h"
#include "support/logcapture.h"
#include "support/powercut.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>

using namespace arifmetika;
using namespace cachefiles;

namespace {

// Fixed and in UTC, so bytes built from it and times read back compare equal in any time zone. It
// is both the stamp inside the files and the time a test clock gives.
const QDateTime kStamp(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);

ProviderCategory category(const char *id)
{
    ProviderCategory c;
    c.id = QString::fromUtf8(id);
    c.description = QStringLiteral("кат. ") + c.id;
    c.order = 1;
    return c;
}

Provider provider(const char *id)
{
    Provider p;
    p.id = QString::fromUtf8(id);
    p.name = QStringLiteral("Поставщик ") + p.id;
    p.hasOnePaymentProperty = true;
    return p;
}

// Amount and registered follow from the id, so neighbouring payments differ in both: payment(1)
// has amount 100 and is not registered, payment(2) has 200 and is. A swapped record would show.
Payment payment(qint64 id)
{
    Payment p;
    p.paymentId = id;
    p.amount = CashCurrency(int(id) * 100);
    p.registered = id % 2 == 0;
    p.provider = provider("p");
    return p;
}

// Tests put their files into folder before setStoragePath(), which reads them during the call. The
// logs get a folder of their own, so they do not mix with the cache files.
class StorageFiles : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return folder.path() + QLatin1Char('/') + name; }
    // Two categories and three providers, each list with its digest file. Damage tests call this
    // first and then overwrite what they damage, so a changed result comes from the damage. A
    // failed ASSERT ends this helper, not the calling test.
    void putSoundCatalogue()
    {
        ASSERT_TRUE(put(folder.path(), Storage::categoryDigestFileName(), digestFile(kCategoryDigest, "cd", kStamp)));
        ASSERT_TRUE(put(folder.path(), Storage::providerDigestFileName(), digestFile(kProviderDigest, "pd", kStamp)));
        ASSERT_TRUE(put(folder.path(), Storage::categoryFileName(),
                        header(kCategory) + list(QVector<ProviderCategory>{category("1"), category("2")})));
        ASSERT_TRUE(put(folder.path(), Storage::providerFileName(),
                        header(kProvider) + list(QVector<Provider>{provider("a"), provider("b"), provider("c")})));
    }
    QStringList asideFolders() const
    {
        return QDir(folder.path()).entryList({DurableFile::asidePrefix() + QLatin1Char('*')}, QDir::Dirs);
    }

    LogCapture log;
    testsupport::ScratchDir logs;
    testsupport::ScratchDir folder;
};

TEST_F(StorageFiles, SoundFilesAreReadWhole)
{
    putSoundCatalogue();
    ASSERT_TRUE(put(folder.path(), Storage::paymentFileName(),
                    header(kPayment) + list(QVector<Payment>{payment(1), payment(2)}) + dateTime(kStamp)));
    Storage storage(logs.path());
    storage.setStoragePath(folder.path());

    EXPECT_EQ(storage.categoryDigest(), QStringLiteral("cd"));
    EXPECT_EQ(storage.providerDigest(), QStringLiteral("pd"));
    EXPECT_EQ(storage.providerDigestTime(), kStamp);
    ASSERT_EQ(storage.categoryCount(), 2);
    EXPECT_EQ(storage.categoryAt(1).description, QStringLiteral("кат. 2"));
    ASSERT_EQ(storage.providerCount(), 3);
    EXPECT_EQ(storage.providerAt(2).name, QStringLiteral("Поставщик c"));
    ASSERT_EQ(storage.paymentList().size(), 2);
    EXPECT_EQ(storage.paymentList().at(1).paymentId, 2);
    EXPECT_TRUE(storage.paymentList().at(1).registered);
    EXPECT_EQ(storage.paymentListTime(), kStamp);
    EXPECT_TRUE(asideFolders().isEmpty());

    Provider found;
    EXPECT_TRUE(storage.findProvider(QStringLiteral("b"), found));
    EXPECT_EQ(found.name, QStringLiteral("Поставщик b"));
    // The name set beforehand shows that a failed search leaves the caller's object as it was.
    Provider untouched;
    untouched.name = QStringLiteral("kept");
    EXPECT_FALSE(storage.findProvider(QStringLiteral("zz"), untouched));
    EXPECT_EQ(untouched.name, QStringLiteral("kept"));
    ProviderCategory c;
    EXPECT_TRUE(storage.findCategory(QStringLiteral("1"), c));
    EXPECT_EQ(c.description, QStringLiteral("кат. 1"));
}

// What set-up keeps of one damaged list file; its digest is forgotten, so
// the next round downloads the list.
struct DamageCase
{
    const char *description;
    QByteArray (*bytes)();
    int kept;
};

QByteArray twoProviders()
{
    return list(QVector<Provider>{provider("a"), provider("b")});
}

// Records are kept up to the first one that cannot be read. Three bytes off the end fall into the
// second record, which leaves one; two bytes of the four-byte count leave none. With the count
// 0x7FFFFFFF the data ends after both real records, so two stay; a reader that reserved memory by
// that count would ask for over two billion records. A wrong magic or version costs the whole
// file, although its records are sound.
const DamageCase kDamageCases[] = {
    {"cut inside the second record", [] { return header(kProvider) + twoProviders().left(twoProviders().size() - 3); },
     1},
    {"cut inside the count", [] { return header(kProvider) + QByteArray("\0\0", 2); }, 0},
    {"cut inside the header", [] { return header(kProvider).left(6); }, 0},
    {"foreign magic", [] { return header(kCategory) + twoProviders(); }, 0},
    {"newer version", [] { return header(kProvider, 101) + twoProviders(); }, 0},
    {"count far beyond the data",
     [] { return header(kProvider) + StreamBytes().i32(0x7FFFFFFF).data() + twoProviders().mid(4); }, 2},
    {"empty file", [] { return QByteArray(); }, 0},
};

class DamagedProviderFile : public StorageFiles, public ::testing::WithParamInterface<DamageCase>
{
};

// The digest file on disk is still sound here. Were "pd" kept, it could match the service's digest
// and the damaged list would pass for current, so digest and time are dropped together. This holds
// even where both records could be read, as with the count far beyond the data.
TEST_P(DamagedProviderFile, KeepsTheWholeRecordsAndForgetsTheDigest)
{
    putSoundCatalogue();
    ASSERT_TRUE(put(folder.path(), Storage::providerFileName(), GetParam().bytes()));
    Storage storage(logs.path());
    storage.setStoragePath(folder.path());
    EXPECT_EQ(storage.providerCount(), GetParam().kept);
    EXPECT_TRUE(storage.providerDigest().isNull());
    EXPECT_FALSE(storage.providerDigestTime().isValid());
    EXPECT_TRUE(storage.isRefreshDue());
    EXPECT_EQ(storage.categoryDigest(), QStringLiteral("cd")) << "the other list is sound";
}

// GoogleTest takes only letters, digits and underscores in a case name and needs each name to be
// unique, so the description with its spaces goes through caseName() together with the index.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedProviderFile, ::testing::ValuesIn(kDamageCases),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

TEST_F(StorageFiles, ANewerOrCutCategoryFileForgetsTheCategoryDigest)
{
    // Version 101 loses a complete record. In the other file left(10) leaves the four-byte count
    // and six bytes of the single record, so no whole category remains there either.
    const QByteArray categories[] = {
        header(kCategory, 101) + list(QVector<ProviderCategory>{category("1")}),
        header(kCategory) + list(QVector<ProviderCategory>{category("1")}).left(10),
    };
    for (const QByteArray &bytes : categories) {
        // Written anew on each turn and before the damaged file; the other order would overwrite
        // the damage.
        putSoundCatalogue();
        ASSERT_TRUE(put(folder.path(), Storage::categoryFileName(), bytes));
        Storage storage(logs.path());
        storage.setStoragePath(folder.path());
        EXPECT_EQ(storage.categoryCount(), 0);
        EXPECT_TRUE(storage.categoryDigest().isNull());
        EXPECT_EQ(storage.providerDigest(), QStringLiteral("pd"));
        EXPECT_EQ(storage.categoryAt(0).order, -1) << "an empty list answers with defaults";
    }
}

// The reverse of a damaged list: the lists are sound and stay, while the digests are lost. The
// provider digest carries the category magic, and the category digest lacks its last four bytes.
// Lost digests make the refresh due.
TEST_F(StorageFiles, DamagedDigestFilesAreIgnored)
{
    putSoundCatalogue();
    ASSERT_TRUE(put(folder.path(), Storage::providerDigestFileName(), digestFile(kCategoryDigest, "pd", kStamp)));
    QByteArray cut = digestFile(kCategoryDigest, "cd", kStamp);
    cut.chop(4);
    ASSERT_TRUE(put(folder.path(), Storage::categoryDigestFileName(), cut));
    Storage storage(logs.path());
    storage.setStoragePath(folder.path());
    EXPECT_TRUE(storage.providerDigest().isNull());
    EXPECT_FALSE(storage.categoryDigestTime().isValid());
    EXPECT_EQ(storage.providerCount(), 3);
    EXPECT_TRUE(storage.isRefreshDue());
}

struct PaymentDamage
{
    const char *description;
    QByteArray (*bytes)();
    int kept;
};

QByteArray twoPayments()
{
    return list(QVector<Payment>{payment(1), payment(2)});
}

// The two payments with the count of one list inside the second one's
// provider replaced: the list after its account mask "MASK2".
QByteArray twoPaymentsWithMaskCount(qint32 count)
{
    // Only the second payment has this mask, so the first match of its encoded text lies in that
    // record.
    Payment second = payment(2);
    second.provider.accountMask = QStringLiteral("MASK2");
    QByteArray bytes = list(QVector<Payment>{payment(1), second});
    const QByteArray mask = StreamBytes().text(second.provider.accountMask);
    // First byte behind the encoded mask, where the list's four-byte count begins. The replacement
    // is four bytes too, so what follows keeps its place and the count is the only damage.
    const int at = bytes.indexOf(mask) + mask.size();
    return bytes.replace(at, 4, StreamBytes().i32(count).data());
}

// As a qint32, 0x80000000 is -2147483648. A bad count inside the second payment costs that payment
// but not the first, hence 1; nine bytes off the end do the same. Three damaged files still give
// both payments: the one with a byte after the stamp, the one without a stamp, and the one that
// counts 1000000 over two records.
const PaymentDamage kPaymentDamage[] = {
    // A single flipped bit: the sign of the second payment's empty list.
    {"a nested count made negative",
     [] { return header(kPayment) + twoPaymentsWithMaskCount(qint32(0x80000000u)) + dateTime(kStamp); }, 1},
    {"a nested count beyond the data",
     [] { return header(kPayment) + twoPaymentsWithMaskCount(0x7FFFFFFF) + dateTime(kStamp); }, 1},
    {"bytes after the time stamp", [] { return header(kPayment) + twoPayments() + dateTime(kStamp) + QByteArray(1, '\0'); }, 2},
    {"cut inside the second payment", [] { return header(kPayment) + twoPayments().left(twoPayments().size() - 9); },
     1},
    {"cut before the time stamp", [] { return header(kPayment) + twoPayments(); }, 2},
    {"foreign", [] { return header(kProvider) + twoPayments() + dateTime(kStamp); }, 0},
    {"newer", [] { return header(kPayment, 101) + twoPayments() + dateTime(kStamp); }, 0},
    {"count far beyond",
     [] { return header(kPayment) + StreamBytes().i32(1000000).data() + twoPayments().mid(4); }, 2},
};

class DamagedPaymentFile : public StorageFiles, public ::testing::WithParamInterface<PaymentDamage>
{
};

// The damaged file must survive byte for byte in one new folder, even when both payments could be
// read from it. bytes() is called once for writing and again for comparing, so a case has to build
// the same bytes each time.
TEST_P(DamagedPaymentFile, IsKeptAsideAndThePaymentsReadStay)
{
    ASSERT_TRUE(put(folder.path(), Storage::paymentFileName(), GetParam().bytes()));
    Storage storage(logs.path());
    storage.setStoragePath(folder.path());
    EXPECT_EQ(storage.paymentList().size(), GetParam().kept);
    const QStringList aside = asideFolders();
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(testsupport::readAll(folder.path() + QLatin1Char('/') + aside.first() + QStringLiteral("/paylist.dat")),
              GetParam().bytes());
    EXPECT_FALSE(log.matching({QStringLiteral("CRIT"), QStringLiteral("paylist.dat")}).isEmpty()) << log.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedPaymentFile, ::testing::ValuesIn(kPaymentDamage),
                         [](const auto &info) { return testsupport::caseName(info.param.description, info.index); });

TEST_F(StorageFiles, AMissingFolderIsMadeAndNothingIsSetAside)
{
    const QString nested = folder.path() + QStringLiteral("/storage/arifmetika");
    Storage storage(logs.path());
    storage.setStoragePath(nested);
    EXPECT_TRUE(QFileInfo(nested).isDir());
    EXPECT_EQ(storage.providerCount(), 0);
    EXPECT_TRUE(storage.isRefreshDue());
    EXPECT_TRUE(log.matching({QStringLiteral("CRIT")}).isEmpty());
}

TEST_F(StorageFiles, SavingThePaymentListWritesItsFileGolden)
{
    Storage storage(logs.path());
    storage.setClock([] { return kStamp; });
    storage.setStoragePath(folder.path());
    QVector<Payment> payments{payment(1), payment(2)};
    // Set in memory only: the expected bytes come from twoPayments(), which leaves the flag alone,
    // so equal bytes show that the file does not carry it. The restarted Storage reads false.
    payments[0].stateReceived = true;
    ASSERT_TRUE(storage.savePaymentList(payments));
    EXPECT_EQ(testsupport::readAll(path(Storage::paymentFileName())).toHex(' '),
              (header(kPayment) + twoPayments() + dateTime(kStamp)).toHex(' '));
    EXPECT_EQ(storage.paymentListTime(), kStamp);

    Storage restarted(logs.path());
    restarted.setStoragePath(folder.path());
    ASSERT_EQ(restarted.paymentList().size(), 2);
    EXPECT_FALSE(restarted.paymentList().at(0).stateReceived);
    EXPECT_EQ(restarted.paymentList().at(1).amount, CashCurrency(200));
}

// The system refuses every new file (CI's root writes into a read-only folder).
class RefusingBackend : public FileBackend
{
public:
    // Refuses by O_CREAT and passes other opens on, so existing files can still be read. Like the
    // system call, it returns -1 with the reason in errno.
    int open(const QString &path, int flags, mode_t mode) override
    {
        if (flags & O_CREAT) {
            errno = EACCES;
            return -1;
        }
        return FileBackend::open(path, flags, mode);
    }
};

TEST_F(StorageFiles, APaymentListThatCannotBeWrittenIsReported)
{
    Storage storage(logs.path());
    storage.setStoragePath(folder.path());
    // Puts a list of one payment on disk, so the refused save has an older file to leave alone.
    ASSERT_TRUE(storage.savePaymentList({payment(1)}));
    QSignalSpy errors(&storage, &Storage::signalWriteError);

    RefusingBackend refusing;
    FileBackend *previous = FileBackend::install(&refusing);
    const bool saved = storage.savePaymentList({payment(1), payment(2)});
    // The previous backend goes back before the first check that could leave the test early,
    // because the installed pointer must not outlive the local object.
    FileBackend::install(previous);

    EXPECT_FALSE(saved);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QDir::cleanPath(path(Storage::paymentFileName())));
    EXPECT_EQ(storage.paymentList().size(), 2) << "the payments stay in memory";
    EXPECT_EQ(log.matching({QStringLiteral("CRIT"), QStringLiteral("paylist.dat")}).size(), 1) << log.text().toStdString();

    Storage restarted(logs.path());
    restarted.setStoragePath(folder.path());
    EXPECT_EQ(restarted.paymentList().size(), 1) << "the old list is untouched";
}

// Record n: a list of n payments.
class PaymentListSubject : public powercut::Subject
{
public:
    QString name() const override { return QStringLiteral("arifmetika::Storage paylist.dat"); }
    bool open(const QString &folder) override
    {
        m_storage = std::make_unique<Storage>(m_logs.path());
        m_storage->setStoragePath(folder + QStringLiteral("/arifmetika"));
        return true;
    }
    bool save(int n) override
    {
        QVector<Payment> list;
        for (int i = 1; i <= n; ++i)
            list.append(payment(i));
        return m_storage->savePaymentList(list);
    }
    // Reads with a Storage of its own, as after a restart, so only what reached the disk counts.
    // The size is the record number: ids 1, 2 give 2 and an empty list gives 0, while ids out of
    // sequence, such as 1, 3, give kDamaged.
    int restore(const QString &folder) override
    {
        testsupport::ScratchDir logs;
        Storage storage(logs.path());
        storage.setStoragePath(folder + QStringLiteral("/arifmetika"));
        const QVector<Payment> list = storage.paymentList();
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).paymentId != i + 1)
                return kDamaged;
        return list.size();
    }

private:
    // Declared before m_storage, so the log folder outlives the Storage that was given its path.
    testsupport::ScratchDir m_logs;
    std::unique_ptr<Storage> m_storage;
};

TEST(PaymentListPowerCut, EveryCutLeavesTheOldOrTheNewList)
{
    LogCapture log;
    PaymentListSubject subject;
    const powercut::Report report = powercut::run(subject);
    EXPECT_TRUE(report.faults.isEmpty()) << report.faults.join(QLatin1Char('\n')).toStdString();
    // An empty fault list would also come from a run that cut nowhere; the lower bound on steps
    // rules that out.
    EXPECT_GE(report.steps, 3 * 3);
}

// Six entries make rows 0 to 5. Row 6 is the first past the end and -1 the first before the start;
// both fall back to entry 5, not to the defaults that an empty list gives.
TEST_F(StorageFiles, CategoryRowsOutsideTheListGiveTheLastEntry)
{
    QVector<ProviderCategory> six{category("1"), category("2"), category("3"), category("4"), category("5"),
                                  ProviderCategory::allCategories()};
    ASSERT_TRUE(put(folder.path(), Storage::categoryFileName(), header(kCategory) + list(six)));
    Storage storage(logs.path());
    storage.setStoragePath(folder.path());
    ASSERT_EQ(storage.categoryCount(), 6);
    for (const int row : {-1, 6, 100}) {
        EXPECT_EQ(storage.categoryAt(row).id, QStringLiteral("-1")) << row;
        EXPECT_EQ(storage.categoryAt(row).description, QStringLiteral("ВСЕ КАТЕГОРИИ"));
    }
    EXPECT_EQ(storage.categoryAt(0).id, QStringLiteral("1"));
}

TEST_F(StorageFiles, RefreshIsDueWhenADigestIsOlderThanTheSyncPeriod)
{
    putSoundCatalogue();
    Storage storage(logs.path());
    storage.setSyncPeriod(1);
    storage.setStoragePath(folder.path());
    // setSyncPeriod() takes minutes, and the timer runs at a quarter of the period: 60 s / 4 =
    // 15000 ms.
    EXPECT_EQ(storage.refreshInterval(), 15000);
    // At 60 s the age equals the period and is not yet due; at 61 s it exceeds it. A clock set
    // back by an hour gives a negative age, which is not due either.
    const struct
    {
        int secondsLater;
        bool due;
    } cases[] = {{0, false}, {60, false}, {61, true}, {-3600, false}};
    for (const auto &c : cases) {
        storage.setClock([&c] { return kStamp.addSecs(c.secondsLater); });
        EXPECT_EQ(storage.isRefreshDue(), c.due) << c.secondsLater;
    }
}

TEST_F(StorageFiles, ASyncPeriodBelowOneMinuteKeepsAnHour)
{
    Storage storage(logs.path());
    storage.setSyncPeriod(0);
    // Zero is refused with one warning and the period stays at 3600 s, so the interval below is
    // 3600 s / 4 = 900000 ms.
    EXPECT_EQ(storage.syncPeriod(), 3600);
    EXPECT_EQ(log.matching({QStringLiteral("WARN"), QStringLiteral("SyncPeriodMin")}).size(), 1);
    storage.setStoragePath(folder.path());
    EXPECT_EQ(storage.refreshInterval(), 900000);
    EXPECT_NE(storage.refreshTimerId(), 0);
}

// A null string brings the default back even after another header was set. No storage path is
// needed for this.
TEST(StorageHeader, AnEmptyHeaderGivesTheDefault)
{
    testsupport::ScratchDir logs;
    Storage storage(logs.path());
    EXPECT_EQ(storage.providerHeader(), QStringLiteral("Поставщик услуги"));
    storage.setProviderHeader(QStringLiteral("Получатель"));
    EXPECT_EQ(storage.providerHeader(), QStringLiteral("Получатель"));
    storage.setProviderHeader(QString());
    EXPECT_EQ(storage.providerHeader(), QStringLiteral("Поставщик услуги"));
}

} // namespace
