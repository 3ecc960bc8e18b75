// The document sending thread with the real document store against the
// wire-protocol peer: what it upserts, what it marks and what it reports.

#include "mongopeer.h"
#include "storecases.h"

#include "reportsystem/docsendingthread.h"

#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace storecases;

namespace {

// Drives the sending thread over a real store and compares two records of each run: the update
// commands the peer logged and the indexes the store marked as sent. The fixture fills the store
// with five sales; a test then primes the peer through control commands, calls run() and reads
// both records. The peer's log grows through a whole test, so the updates of a second run follow
// those of the first. The last two tests work without the fixture and let the store start its own
// sending.
const QString kShift = QStringLiteral("150301");
const char *kTs = "260101_100000_000";

class DocSendingThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.started());
        storage.setCashNumber(3);
        storage.setReportsPath(dir.file(QStringLiteral("reports")));
        storage.init(dir.file(QStringLiteral("storage/documents")));
        // The tests compare the peer's whole update log, so the thread built in run() has to be
        // the only sender; the store itself must stay quiet while it is filled.
        storage.setUseMongoServer(false);
        storage.setUnsentStorage(dir.file(QStringLiteral("unsent")));
        storage.setUnsentBadStorage(dir.file(QStringLiteral("unsent/bad")));
        // Docnum n lands at index n - 1, and sentIndexes() counts on that.
        for (int docnum = 1; docnum <= 5; ++docnum)
            storage.addDocument(sale(kShift, 3, docnum));
    }
    // The server holds these documents of the shift.
    void hold(const QList<int> &docnums)
    {
        QStringList docs;
        for (int d : docnums)
            docs << QStringLiteral(R"({"shift": "150301", "cash": 3, "docnum": %1, "ts": "%2"})").arg(d).arg(QLatin1String(kTs));
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(peer.control(QStringLiteral(R"({"preload": [%1]})").arg(docs.join(',')).toUtf8()));
    }
    // One run; its result.
    bool run()
    {
        DocSendingThread thread(kShift, 3, peer.host(), QStringLiteral("vendra"), QStringLiteral("rep"), &storage);
        // The spy has to be connected before start(), or a quick run could finish unseen. It
        // records in the emitting thread, so the result is read only after wait() has returned.
        QSignalSpy finished(&thread, &DocSendingThread::signalFinishResult);
        thread.start();
        EXPECT_TRUE(thread.wait(20000));
        EXPECT_EQ(finished.size(), 1);
        // A run that gave no signal counts as false.
        return !finished.isEmpty() && finished.first().first().toBool();
    }
    // The docnums of the update commands the peer got, in order.
    QList<int> upserted() const
    {
        QList<int> out;
        static const QRegularExpression q(QStringLiteral(R"re("q" : \{ "shift" : "150301", "cash" : \{ "\$numberInt" : "3" \}, "docnum" : \{ "\$numberInt" : "(\d+)" \})re"));
        // An update for another shift or cash number does not match, and its empty capture becomes
        // 0. It thus shows up as a wrong entry in the list instead of vanishing from it.
        for (const QString &update : peer.commands(QStringLiteral("update")))
            out << q.match(update).captured(1).toInt();
        return out;
    }
    QList<int> sentIndexes() const
    {
        QList<int> out;
        // Gives docnums, not indexes: a mark at index 3 is returned as 4.
        for (int i = 0; i < storage.documentCount(); ++i) {
            if (storage.isSent(i))
                out << i + 1;
        }
        return out;
    }

    // Members are destroyed in reverse order, so the store goes first, while the peer and the
    // directory it uses still exist.
    testsupport::ScratchDir dir;
    MongoPeer peer;
    DocumentStorage storage;
};

TEST_F(DocSendingThreadTest, OnlyTheDocumentsTheServerLacksAreUpsertedAfterOneFindOfTheShift)
{
    hold({1, 2, 3});
    EXPECT_TRUE(run());
    EXPECT_EQ(upserted(), (QList<int>{4, 5}));
    EXPECT_EQ(peer.commands(QStringLiteral("find")),
              QStringList{MongoPeer::canonical(R"({"find": "rep", "filter": {"shift": "150301", "cash": 3},
                                                   "projection": {"_id": 0, "docnum": 1, "ts": 1}})")});
    // Marks go in order: 1 to 3 were never marked here, so 4 and 5 wait.
    EXPECT_EQ(sentIndexes(), QList<int>());
}

TEST_F(DocSendingThreadTest, AServerHoldingEveryDocumentGetsNoUpsertAndTheRunReportsFalse)
{
    hold({1, 2, 3, 4, 5});
    EXPECT_FALSE(run());
    EXPECT_TRUE(upserted().isEmpty());
}

TEST_F(DocSendingThreadTest, ARefusedDocumentStaysUnsentAndTheNextRunSendsIt)
{
    ASSERT_TRUE(peer.control(R"({"refuse": [4]})"));
    EXPECT_TRUE(run());
    EXPECT_EQ(upserted(), (QList<int>{1, 2, 3, 4, 5}));
    // 5 was upserted too, but marking stops at the first gap, which is the refused 4.
    EXPECT_EQ(sentIndexes(), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(storage.hasUnsentDocuments());

    ASSERT_TRUE(peer.control(R"({"refuse": []})"));
    EXPECT_TRUE(run());
    // The log still holds the first five updates; the second run adds 4 alone, since 5 had already
    // reached the server though it has no mark here.
    EXPECT_EQ(upserted(), (QList<int>{1, 2, 3, 4, 5, 4}));
    EXPECT_EQ(sentIndexes(), (QList<int>{1, 2, 3, 4}));
}

TEST_F(DocSendingThreadTest, AServerGoneMidRunLeavesTheRestUnmarked)
{
    ASSERT_TRUE(peer.control(R"({"dropAfter": 2})"));
    // The result is true although three of the five documents did not get through, so true cannot
    // be read as "all sent".
    EXPECT_TRUE(run());
    EXPECT_EQ(upserted(), (QList<int>{1, 2}));
    EXPECT_EQ(sentIndexes(), (QList<int>{1, 2}));
}

TEST_F(DocSendingThreadTest, ACursorFailingMidReadKeepsThePairsReadSoFar)
{
    hold({1, 2, 3});
    ASSERT_TRUE(peer.control(R"({"cursorError": 2})"));
    EXPECT_TRUE(run());
    // 3 came in no batch, so it is sent again; the upsert makes that harmless.
    EXPECT_EQ(upserted(), (QList<int>{3, 4, 5}));
}

TEST(DocSendingStoreTest, TheZReportSignalComesOnlyAfterAConfirmedRun)
{
    testsupport::ScratchDir dir;
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    struct Case
    {
        const char *mode;
        bool signalled;
    };
    for (const Case &c : {Case{"writeErrors", false}, Case{"normal", true}}) {
        ASSERT_TRUE(peer.control(QStringLiteral(R"({"mode": "%1"})").arg(QLatin1String(c.mode)).toUtf8()));
        // Both cases share one peer and its log is not emptied, so the wait below looks for growth
        // beyond this count.
        const int before = peer.commands(QStringLiteral("update")).size();
        DocumentStorage storage;
        storage.setCashNumber(3);
        // Each mode has its own directory, so index 0 is the report added in this round.
        storage.init(dir.file(QStringLiteral("storage/%1").arg(QLatin1String(c.mode))));
        storage.setReportsPath(dir.file(QStringLiteral("reports")));
        storage.setMongoHostName(peer.host());
        storage.setDataBaseName(QStringLiteral("vendra"));
        storage.setCollectionName(QStringLiteral("rep"));
        storage.setUnsentStorage(dir.file(QStringLiteral("unsent")));
        QSignalSpy zreport(&storage, &DocumentStorage::signalZreportSent);
        storage.addDocument(report(kShift, 3, 1));
        ASSERT_TRUE(testsupport::waitFor([&] { return peer.commands(QStringLiteral("update")).size() > before; }, 10000));
        // The result is ignored on purpose: with write errors no signal is expected and the wait
        // runs its full second.
        testsupport::waitFor([&] { return !zreport.isEmpty(); }, 1000);
        EXPECT_EQ(zreport.size(), c.signalled ? 1 : 0) << c.mode;
        if (c.signalled && !zreport.isEmpty()) {
            EXPECT_EQ(zreport.first().at(0).toString(), kShift);
            EXPECT_EQ(zreport.first().at(1).toInt(), 3);
            EXPECT_TRUE(storage.isSent(0));
        } else {
            EXPECT_FALSE(storage.isSent(0));
        }
    }
}

TEST(DocSendingStoreTest, DestroyingTheStoreWhileItsThreadWaitsOnASilentServerEndsWithinTheTimeOut)
{
    testsupport::ScratchDir dir;
    MongoPeer peer;
    ASSERT_TRUE(peer.started());
    ASSERT_TRUE(peer.control(R"({"mode": "silent"})"));
    QElapsedTimer timer;
    {
        // The inner block exists so that its closing brace destroys the store while the timer
        // runs.
        DocumentStorage storage;
        storage.setCashNumber(3);
        storage.init(dir.file(QStringLiteral("storage/documents")));
        storage.setReportsPath(dir.file(QStringLiteral("reports")));
        storage.setMongoHostName(peer.host());
        storage.setDataBaseName(QStringLiteral("vendra"));
        storage.setCollectionName(QStringLiteral("rep"));
        storage.addDocument(sale(kShift, 3, 1));
        // A command at the peer proves that the sending has begun; without this wait the store
        // might be destroyed before there is anything to wait for.
        ASSERT_TRUE(testsupport::waitFor([&] { return !peer.commands().isEmpty(); }, 10000));
        timer.start();
    }
    // The ping waits out the 3 s socket time-out at most.
    EXPECT_LT(timer.elapsed(), 4500);
    // The count must stand still after the destruction, which shows that no sending outlives the
    // store.
    const int seen = peer.commands().size();
    QThread::msleep(300);
    EXPECT_EQ(peer.commands().size(), seen);
}

} // namespace
