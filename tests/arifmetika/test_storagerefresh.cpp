// The catalogue refresh against the service on loopback: which lists a
// round downloads, what it stores, and ticks of the refresh timer.

#include "arifmetika/storage.h"
#include "cachefiles.h"
#include "servicepeer.h"
#include "support/logcapture.h"

#include "core/filebackend.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>

using namespace arifmetika;
using namespace cachefiles;
using namespace servicepeer;

namespace {

// Stamp of the digests that putStoredCatalogue() writes. The test clock stands a day later, so
// this catalogue is due unless a test moves now closer.
const QDateTime kStored(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);

Provider oldProvider()
{
    Provider p;
    p.id = QStringLiteral("old");
    return p;
}

// A test usually puts its files, changes the served answers if needed, calls start(), begins a
// round with checkRefresh() or tick(), and lets round() wait for it. Storage is made in start()
// and not in SetUp(), because setStoragePath() reads the files and they must be there first.
class StorageRefresh : public ::testing::Test
{
protected:
    void SetUp() override
    {
        useNoSystemRoots();
        peer = startPeer();
        serve("pd-1", "cd-1");
    }
    // Only the digests vary; the lists are two providers and one category each time. A later call
    // replaces earlier answers, so a test that wants a special answer for a list sets it after
    // serve().
    void serve(const char *providerDigest, const char *categoryDigest)
    {
        peer->answer("GET", "/terminals/17/providersDigest",
                     jsonReply(QByteArray("{\"digest\": \"") + providerDigest + "\"}"));
        peer->answer("GET", "/terminals/17/providerCategoriesDigest",
                     jsonReply(QByteArray("{\"digest\": \"") + categoryDigest + "\"}"));
        peer->answer("GET", "/terminals/17/providers", jsonReply(R"([{"id": "a", "name": "A"}, {"id": "b"}])"));
        peer->answer("GET", "/terminals/17/providerCategories",
                     jsonReply(R"([{"id": "1", "description": "Связь", "order": 1}])"));
    }
    // The digests equal those SetUp() serves, so a round downloads nothing until serve() is called
    // with others. One provider is stored against two served, which makes a download visible in
    // providerCount().
    void putStoredCatalogue()
    {
        ASSERT_TRUE(put(folder.path(), Storage::providerDigestFileName(), digestFile(kProviderDigest, "pd-1", kStored)));
        ASSERT_TRUE(put(folder.path(), Storage::categoryDigestFileName(), digestFile(kCategoryDigest, "cd-1", kStored)));
        ASSERT_TRUE(put(folder.path(), Storage::providerFileName(),
                        header(kProvider) + list(QVector<Provider>{oldProvider()})));
        ASSERT_TRUE(put(folder.path(), Storage::categoryFileName(),
                        header(kCategory)
                            + list(QVector<ProviderCategory>{ProviderCategory(), ProviderCategory::allCategories()})));
    }
    void start()
    {
        storage = std::make_unique<Storage>(logs.path());
        configure(*storage, *peer);
        storage->setClock([this] { return now; });
        storage->setStoragePath(folder.path());
        providerSignals = std::make_unique<QSignalSpy>(storage.get(), &Storage::signalProviderDataChanged);
        categorySignals = std::make_unique<QSignalSpy>(storage.get(), &Storage::signalCategoryDataChanged);
        // A test may call start() more than once, and entries of an earlier Storage must not stay.
        // The connections come after setStoragePath(), so the list holds what rounds report and
        // nothing from set-up.
        signalOrder.clear();
        QObject::connect(storage.get(), &Storage::signalProviderDataChanged, [this] { signalOrder << "providers"; });
        QObject::connect(storage.get(), &Storage::signalCategoryDataChanged, [this] { signalOrder << "categories"; });
    }
    // The paths the round asked for, once it has asked for count of them.
    QStringList round(int count)
    {
        // Waits for at least count, so a surplus request shows up in the returned list. Requests
        // add up over rounds unless a test clears them; round(6).mid(3) is thus the second round
        // of three.
        EXPECT_TRUE(testsupport::waitFor([&] { return peer->requests.size() >= count; }, 8000));
        // The count is met when the last request arrives, so the pause also gives its answer time
        // to be stored before the test looks at Storage and the files.
        testsupport::idleFor(150); // room for a request too many
        QStringList paths;
        for (const auto &r : peer->requests)
            paths << QString::fromLatin1(r.path()).remove(QStringLiteral("/terminals/17/"));
        return paths;
    }
    QByteArray file(const QString &name) const { return testsupport::readAll(folder.file(name)); }
    // Delivers the event at once with the id of the refresh timer, so a test need not wait for the
    // real interval.
    void tick()
    {
        QTimerEvent event(storage->refreshTimerId());
        QCoreApplication::sendEvent(storage.get(), &event);
    }

    LogCapture log;
    testsupport::ScratchDir logs;
    testsupport::ScratchDir folder;
    std::unique_ptr<testsupport::HttpPeer> peer;
    // Declared after peer and the folders, so Storage is destroyed before the service it talks to
    // and the folders it uses.
    std::unique_ptr<Storage> storage;
    std::unique_ptr<QSignalSpy> providerSignals;
    std::unique_ptr<QSignalSpy> categorySignals;
    QStringList signalOrder;
    QDateTime now = kStored.addDays(1);
};

TEST_F(StorageRefresh, AFirstStartDownloadsAndStoresBothLists)
{
    start();
    EXPECT_TRUE(storage->isRefreshDue());
    storage->checkRefresh();
    // Both digests are asked for first, then the lists they call for. With nothing stored neither
    // digest can match, which makes four requests.
    EXPECT_EQ(round(4), (QStringList{"providersDigest", "providerCategoriesDigest", "providers", "providerCategories"}));
    EXPECT_EQ(signalOrder, (QStringList{"providers", "categories"}));

    ASSERT_EQ(storage->providerCount(), 2);
    EXPECT_EQ(storage->providerAt(0).name, QStringLiteral("A"));
    // One category was served; Storage adds the second entry, the one with id "-1".
    ASSERT_EQ(storage->categoryCount(), 2);
    EXPECT_EQ(storage->categoryAt(1).id, QStringLiteral("-1"));
    EXPECT_EQ(storage->providerDigest(), QStringLiteral("pd-1"));
    EXPECT_EQ(storage->categoryDigestTime(), now);
    EXPECT_FALSE(storage->isRefreshDue());

    EXPECT_EQ(file(Storage::providerDigestFileName()).toHex(), digestFile(kProviderDigest, "pd-1", now).toHex());
    EXPECT_EQ(file(Storage::categoryDigestFileName()).toHex(), digestFile(kCategoryDigest, "cd-1", now).toHex());
    EXPECT_EQ(file(Storage::providerFileName()).toHex(),
              (header(kProvider) + list(QVector<Provider>{storage->providerAt(0), storage->providerAt(1)})).toHex());
    EXPECT_EQ(file(Storage::categoryFileName()).toHex(),
              (header(kCategory) + list(QVector<ProviderCategory>{storage->categoryAt(0), storage->categoryAt(1)})).toHex());

    // Gets no service settings, so its lists come from the files. It counts two categories and not
    // three: the added entry is in the file and is not added again on reading.
    Storage restarted(logs.path());
    restarted.setClock([this] { return now; });
    restarted.setStoragePath(folder.path());
    EXPECT_EQ(restarted.providerCount(), 2);
    EXPECT_EQ(restarted.categoryCount(), 2);
    EXPECT_FALSE(restarted.isRefreshDue());
}

TEST_F(StorageRefresh, UnchangedDigestsOnlyRenewTheirTimeStamps)
{
    putStoredCatalogue();
    // Taken before start(), to show that a round without changes leaves the list file byte for
    // byte while the digest files get a new stamp.
    const QByteArray providers = file(Storage::providerFileName());
    start();
    EXPECT_TRUE(storage->isRefreshDue()) << "a day old";
    storage->checkRefresh();
    EXPECT_EQ(round(2), (QStringList{"providersDigest", "providerCategoriesDigest"}));
    EXPECT_TRUE(signalOrder.isEmpty());
    EXPECT_EQ(file(Storage::providerDigestFileName()), digestFile(kProviderDigest, "pd-1", now));
    EXPECT_EQ(file(Storage::categoryDigestFileName()), digestFile(kCategoryDigest, "cd-1", now));
    EXPECT_EQ(file(Storage::providerFileName()), providers);
    EXPECT_FALSE(storage->isRefreshDue());
}

TEST_F(StorageRefresh, AProviderFileCutShortIsDownloadedBesideAValidDigest)
{
    putStoredCatalogue();
    const QByteArray whole = header(kProvider) + list(QVector<Provider>{Provider(), Provider()});
    // Five bytes off the end fall into the second record, so one provider is read. The stored
    // "pd-1" equals the served digest and would call the list current; it is downloaded because
    // set-up forgot that digest. The category digest still matches, hence three requests and not
    // four.
    ASSERT_TRUE(put(folder.path(), Storage::providerFileName(), whole.left(whole.size() - 5)));
    start();
    EXPECT_EQ(storage->providerCount(), 1);
    storage->checkRefresh();
    EXPECT_EQ(round(3), (QStringList{"providersDigest", "providerCategoriesDigest", "providers"}));
    EXPECT_EQ(signalOrder, QStringList{"providers"});
    EXPECT_EQ(storage->providerCount(), 2);
    EXPECT_EQ(storage->providerDigest(), QStringLiteral("pd-1"));
}

TEST_F(StorageRefresh, OneChangedDigestDownloadsItsListOnly)
{
    const struct
    {
        const char *providerDigest;
        const char *categoryDigest;
        QStringList lists;
    } cases[] = {{"pd-2", "cd-1", {"providers"}}, {"pd-1", "cd-2", {"providerCategories"}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.providerDigest);
        // The first turn leaves its requests and a renewed catalogue behind; both are reset, so
        // the second turn starts from the same state.
        peer->requests.clear();
        putStoredCatalogue();
        serve(c.providerDigest, c.categoryDigest);
        start();
        storage->checkRefresh();
        EXPECT_EQ(round(3), QStringList({"providersDigest", "providerCategoriesDigest"}) + c.lists);
        EXPECT_EQ(signalOrder, c.lists.first() == "providers" ? QStringList{"providers"} : QStringList{"categories"});
        EXPECT_EQ(storage->providerDigest(), QString::fromLatin1(c.providerDigest));
        EXPECT_EQ(storage->categoryDigest(), QString::fromLatin1(c.categoryDigest));
    }
}

TEST_F(StorageRefresh, AFailedListRequestChangesNothingAndTheNextRoundRepeatsIt)
{
    putStoredCatalogue();
    serve("pd-2", "cd-1");
    // Set after serve(), which would put the good list back. The digest request still succeeds
    // with "pd-2", so the round fails between learning the new digest and having its list.
    peer->answer("GET", "/terminals/17/providers", jsonReply("{}", 503));
    const QByteArray providers = file(Storage::providerFileName());
    const QByteArray digest = file(Storage::providerDigestFileName());
    start();
    storage->checkRefresh();
    EXPECT_EQ(round(3), (QStringList{"providersDigest", "providerCategoriesDigest", "providers"}));
    EXPECT_TRUE(signalOrder.isEmpty());
    EXPECT_EQ(file(Storage::providerFileName()), providers);
    EXPECT_EQ(file(Storage::providerDigestFileName()), digest);
    EXPECT_EQ(storage->providerCount(), 1);
    // Digest and stamp must both stay old. With "pd-2" kept, the next round would see no change
    // and skip the list; with a new stamp, the provider digest would not be due.
    EXPECT_EQ(storage->providerDigest(), QStringLiteral("pd-1"));
    EXPECT_EQ(storage->providerDigestTime(), kStored);
    EXPECT_EQ(log.matching({QStringLiteral("arifmetikaStorage:arifmetika::Storage::processResult"),
                            QStringLiteral("result: 503: Service Unavailable")})
                  .size(),
              1)
        << log.text().toStdString();
    EXPECT_TRUE(storage->isRefreshDue());

    // Replaces the 503. The next round starts with the digests again and does not resume at the
    // failed list; requests 4 to 6 are its own.
    serve("pd-2", "cd-1");
    tick();
    EXPECT_EQ(round(6).mid(3), (QStringList{"providersDigest", "providerCategoriesDigest", "providers"}));
    EXPECT_EQ(storage->providerDigest(), QStringLiteral("pd-2"));
}

// No new file can be made in the storage folder.
class RefusingBackend : public FileBackend
{
public:
    int open(const QString &path, int flags, mode_t mode) override
    {
        if (flags & O_CREAT) {
            errno = EACCES;
            return -1;
        }
        return FileBackend::open(path, flags, mode);
    }
};

TEST_F(StorageRefresh, AListThatCannotBeStoredIsUsedButItsDigestStaysBehind)
{
    putStoredCatalogue();
    serve("pd-2", "cd-1");
    start();
    RefusingBackend refusing;
    // Installed after start(), so the stored catalogue is read through the normal backend. It
    // stays until round() returns, because the list is saved when its answer arrives and not
    // within checkRefresh().
    FileBackend *previous = FileBackend::install(&refusing);
    storage->checkRefresh();
    const QStringList asked = round(3);
    FileBackend::install(previous);
    EXPECT_EQ(asked, (QStringList{"providersDigest", "providerCategoriesDigest", "providers"}));
    EXPECT_EQ(signalOrder, QStringList{"providers"});
    EXPECT_EQ(storage->providerCount(), 2) << "the new list is used";
    // Had the digest moved on to "pd-2", a restart would read the old list from disk and take it
    // for current. Staying at "pd-1" makes the next round download it again.
    EXPECT_EQ(storage->providerDigest(), QStringLiteral("pd-1"));
    EXPECT_FALSE(log.matching({QStringLiteral("provider.dat"), QStringLiteral("not written")}).isEmpty())
        << log.text().toStdString();

    storage->checkRefresh();
    EXPECT_EQ(round(6).mid(3), (QStringList{"providersDigest", "providerCategoriesDigest", "providers"}))
        << "the next due round downloads it again";
    EXPECT_EQ(storage->providerDigest(), QStringLiteral("pd-2"));
}

TEST_F(StorageRefresh, ATickDuringAPendingRoundSkipsIt)
{
    // The peer takes the request and gives no answer, which holds the round at its first step. The
    // second digest is not asked for until the first is answered, so the count stays at one.
    testsupport::HttpAnswer silent;
    silent.silent = true;
    peer->answer("GET", "/terminals/17/providersDigest", silent);
    start();
    tick();
    ASSERT_TRUE(testsupport::waitFor([&] { return peer->requests.size() == 1; }, 5000));
    const int timer = storage->refreshTimerId();
    EXPECT_NE(timer, 0) << "the timer runs on during a round";
    tick();
    testsupport::idleFor(200);
    EXPECT_EQ(peer->requests.size(), 1);
    EXPECT_EQ(log.matching({QStringLiteral("still running")}).size(), 1);
    EXPECT_NE(storage->refreshTimerId(), 0);

    // An id that is not the refresh timer's. Without a comparison of ids this event would log
    // "still running" a second time.
    QTimerEvent foreign(storage->refreshTimerId() + 1000);
    QCoreApplication::sendEvent(storage.get(), &foreign);
    EXPECT_EQ(log.matching({QStringLiteral("still running")}).size(), 1) << "other timers are not the refresh's";
}

TEST_F(StorageRefresh, ATickWhenNothingIsDueAsksNothing)
{
    putStoredCatalogue();
    // One minute after the stamp lies within the sync period, so the tick ends without a request;
    // the pause leaves room for one to show.
    now = kStored.addSecs(60);
    start();
    EXPECT_FALSE(storage->isRefreshDue());
    tick();
    testsupport::idleFor(200);
    EXPECT_TRUE(peer->requests.isEmpty());
}

} // namespace
