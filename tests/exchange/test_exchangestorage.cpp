/*
 * Checks what the exchange folder remembers from one start to the next: the names of the files in
 * use, the deliveries still waiting, and which replaced files are deleted. The first tests drive
 * exchange::Storage directly, the later ones go through exchange::Module on the same kind of
 * folder. A restart is played by opening a new object on that folder, so what it answers has come
 * from the disk. The number passed with a name selects its kind: 0 goods, 1 users, 4 an update,
 * which gets no stored name.
 */
#include "support/logcapture.h"
#include "support/testsupport.h"

#include "core/durablefile.h"
#include "core/filebackend.h"
#include "core/dataactivationqueue.h"
#include "exchange/exchangemodule.h"
#include "exchange/exchangestorage.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <gtest/gtest.h>

using testsupport::ScratchDir;
using testsupport::writeAll;

namespace {

// A record as a later program version would write it.
class LaterRecord : public SafeStorage
{
public:
    // The 2 is the record version, one above the version 1 that exchange::Storage writes, which is
    // what makes the storage refuse this record.
    LaterRecord() : SafeStorage(nullptr, 2) {}
    bool readPayload(QDataStream &, QDataStream &, quint16) override { return true; }
    // The same strings go to both streams, so the digest covers what the file holds and the
    // refusal comes from the version, not from a damaged record.
    void writePayload(QDataStream &file, QDataStream &digest) override
    {
        for (int i = 0; i < 5; ++i) {
            file << QStringLiteral("later");
            digest << QStringLiteral("later");
        }
    }
};

// Same length and order as the list from names(). QString compares null and empty strings as
// equal, so an empty name read back from a record matches too.
const QStringList kEmpty{QString(), QString(), QString(), QString()};

QStringList names(const exchange::Storage &s)
{
    return {s.baseDataFilename(), s.authDataFilename(), s.imgDataFilename(), s.configurationFilename()};
}

class ExchangeStorageTest : public ::testing::Test
{
protected:
    QString folder() const { return m_dir.file(QStringLiteral("exchange")); }

    LogCapture log;
    ScratchDir m_dir;
};

TEST_F(ExchangeStorageTest, AFirstStartWritesAnEmptyRecordInAPrivateFolder)
{
    exchange::Storage storage;
    // False means that no usable record was found, not that the folder is unusable: the same call
    // has already saved an empty record, which the second open() finds.
    EXPECT_FALSE(storage.open(folder()));
    EXPECT_EQ(names(storage), kEmpty);
    EXPECT_EQ(QFile::permissions(folder()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::ExeOther
                                              | QFileDevice::ExeGroup | QFileDevice::WriteOther | QFileDevice::WriteGroup),
              0);
    exchange::Storage again;
    EXPECT_TRUE(again.open(folder())) << "the empty record was saved";
}

TEST_F(ExchangeStorageTest, TheNamesAreBackAfterARestart)
{
    {
        exchange::Storage storage;
        storage.open(folder());
        // Nothing here calls a save, so the names must be on the disk by the time the block ends.
        storage.setBaseDataFilename(QStringLiteral("/x/goods.dat"));
        storage.setAuthDataFilename(QStringLiteral("/x/users.dat"));
        storage.setImgDataFilename(QStringLiteral("/x/Картинки.dat"));
        storage.setConfigurationFilename(QStringLiteral("/x/config.dat"));
    }
    exchange::Storage storage;
    ASSERT_TRUE(storage.open(folder()));
    EXPECT_EQ(names(storage), (QStringList{QStringLiteral("/x/goods.dat"), QStringLiteral("/x/users.dat"),
                                           QStringLiteral("/x/Картинки.dat"), QStringLiteral("/x/config.dat")}));
    // One line for the single call above: opening the second storage must not log another run of
    // the setter.
    EXPECT_EQ(log.matching({QStringLiteral("; DEBG; exchange::Storage:exchange::Storage::setBaseDataFilename; Exit")})
                  .size(),
              1);
}

TEST_F(ExchangeStorageTest, ALaterVersionIsSetAsideAndTheNamesStartEmpty)
{
    {
        LaterRecord later;
        ASSERT_TRUE(QDir().mkpath(folder()));
        later.init(folder());
        ASSERT_TRUE(later.save());
    }
    exchange::Storage storage;
    EXPECT_FALSE(storage.open(folder()));
    EXPECT_EQ(names(storage), kEmpty);
    // A record set aside gets a folder of its own whose name starts with asidePrefix(), so the
    // search is for folders, not files.
    const QStringList aside =
        QDir(folder()).entryList({DurableFile::asidePrefix() + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(aside.size(), 1) << "the later record is kept";
    EXPECT_FALSE(QDir(folder() + QLatin1Char('/') + aside.first()).entryList(QDir::Files).isEmpty());

    exchange::Storage restarted;
    EXPECT_TRUE(restarted.open(folder())) << "an empty record of version 1 replaced it";
    EXPECT_EQ(names(restarted), kEmpty);
}

// The exchange folder keeps only the files in use.
TEST_F(ExchangeStorageTest, AReplacedFileOfTheFolderIsDeleted)
{
    exchange::Module module;
    module.setStoragePath(folder());
    const QString first = folder() + QStringLiteral("/goods1.dat");
    const QString second = folder() + QStringLiteral("/goods2.dat");
    const QString outside = m_dir.file(QStringLiteral("goods3.dat"));
    for (const QString &f : {first, second, outside})
        ASSERT_TRUE(writeAll(f, "data"));

    module.setDataFilename(first, 0);
    module.setDataFilename(first, 0);
    EXPECT_TRUE(QFileInfo::exists(first)) << "the same name again keeps its file";
    module.setDataFilename(second, 0);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_EQ(module.baseDataFilename(), second);
    module.setDataFilename(outside, 0);
    EXPECT_FALSE(QFileInfo::exists(second));
    // The file behind second went in the step before. setDataFilename() takes the name all the
    // same, and the call is here to replace the outside one.
    module.setDataFilename(second, 0);
    EXPECT_TRUE(QFileInfo::exists(outside)) << "files outside the folder are not the folder's to delete";

    const QString users = folder() + QStringLiteral("/users.dat");
    ASSERT_TRUE(writeAll(users, "data"));
    module.setDataFilename(users, 1);
    EXPECT_EQ(module.authDataFilename(), users);
    EXPECT_EQ(module.baseDataFilename(), second) << "each kind has its own name";
}

// A delivery noted before the back office hears of it waits, across a
// restart, until it is in use or failed to parse.
TEST_F(ExchangeStorageTest, ADeliveryWaitsUntilItIsInUse)
{
    const QString goods = folder() + QStringLiteral("/goods.dat");
    const QString users = folder() + QStringLiteral("/users.dat");
    const QString update = folder() + QStringLiteral("/update.dat");
    ASSERT_TRUE(QDir().mkpath(folder()));
    for (const QString &f : {goods, users, update})
        ASSERT_TRUE(writeAll(f, "data"));
    {
        exchange::Module module;
        module.setStoragePath(folder());
        EXPECT_TRUE(module.recordDelivery(goods, ExchangeGoods));
        EXPECT_TRUE(module.recordDelivery(users, ExchangeUsers));
        EXPECT_TRUE(module.recordDelivery(update, ExchangeUpdate)) << "an update is handed on at once";
    }
    exchange::Module module;
    module.setStoragePath(folder());
    using Waiting = QList<QPair<QString, int>>;
    // Goods were recorded first but are listed after users, so the order is not that of delivery.
    // The update is missing because it does not wait.
    EXPECT_EQ(module.waitingDeliveries(), (Waiting{{users, ExchangeUsers}, {goods, ExchangeGoods}}));
    // The two ways out of the list: goods come into use, users are given up. Both have to survive
    // the restart below.
    EXPECT_TRUE(module.setDataFilename(goods, ExchangeGoods));
    module.forgetDelivery(users, ExchangeUsers);
    EXPECT_TRUE(module.waitingDeliveries().isEmpty());
    EXPECT_EQ(module.baseDataFilename(), goods);
    exchange::Module restarted;
    restarted.setStoragePath(folder());
    EXPECT_TRUE(restarted.waitingDeliveries().isEmpty());
    EXPECT_EQ(restarted.baseDataFilename(), goods);
}

// A disk that takes no more bytes.
class FullDisk : public FileBackend
{
public:
    // Fails the way the system call does, with -1 and errno set. Nothing else is overridden, so
    // other file operations keep the behaviour of FileBackend.
    qint64 write(int, const char *, qint64) override
    {
        errno = ENOSPC;
        return -1;
    }
};

// A name that could not be recorded must not cost the file the record still
// names: the desk would start without its goods, or its users, until the
// back office delivers again.
TEST_F(ExchangeStorageTest, AFailedSaveKeepsTheReplacedFileNamedAcrossARestart)
{
    const int kinds[] = {0, 1};
    for (const int kind : kinds) {
        SCOPED_TRACE(kind);
        // Both passes share one folder, so the kind goes into the file names to keep the second
        // pass clear of the first.
        const QString first = folder() + QStringLiteral("/first%1.dat").arg(kind);
        const QString second = folder() + QStringLiteral("/second%1.dat").arg(kind);
        auto named = [kind](const exchange::Module &m) { return kind == 0 ? m.baseDataFilename() : m.authDataFilename(); };
        {
            exchange::Module module;
            module.setStoragePath(folder());
            ASSERT_TRUE(writeAll(first, "the data in use"));
            ASSERT_TRUE(writeAll(second, "the new data"));
            module.setDataFilename(first, kind);
            ASSERT_EQ(named(module), first);

            FullDisk full;
            // install() hands back the backend it replaces. It is put back right after the one
            // call under test, since full dies with this block and the next pass has to save
            // normally.
            FileBackend *previous = FileBackend::install(&full);
            module.setDataFilename(second, kind);
            FileBackend::install(previous);
            EXPECT_TRUE(QFileInfo::exists(first)) << "deleted although its successor was not recorded";
            EXPECT_EQ(named(module), first) << "the name in memory is the one on the disk";
            EXPECT_EQ(log.matching({QStringLiteral("CRIT"), QStringLiteral("could not be recorded"), second}).size(), 1)
                << log.text().toStdString();
        }
        exchange::Module restarted;
        restarted.setStoragePath(folder());
        EXPECT_EQ(named(restarted), first);
        EXPECT_EQ(testsupport::readAll(first), QByteArray("the data in use"));
    }
}

TEST_F(ExchangeStorageTest, AParsedUpdateDownloadIsDeletedAndNotStored)
{
    exchange::Module module;
    module.setStoragePath(folder());
    const QString update = folder() + QStringLiteral("/update.dat");
    const QString outside = m_dir.file(QStringLiteral("update.dat"));
    ASSERT_TRUE(writeAll(update, "data"));
    ASSERT_TRUE(writeAll(outside, "data"));
    // Taken after the folder was opened, so the comparison at the end shows that neither update
    // changed a name.
    const QStringList before = names(module.storage());
    module.setDataFilename(update, 4);
    module.setDataFilename(outside, 4);
    EXPECT_FALSE(QFileInfo::exists(update));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_EQ(names(module.storage()), before);
}

} // namespace
