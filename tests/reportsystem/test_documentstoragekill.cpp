// A writer process adding documents to a store is killed (SIGKILL) at
// random moments; every restart must find the last announced list or the
// one after it, whole, with its sent flags.

#include "core/durablefile.h"
#include "reportsystem/documentstorage.h"
#include "support/killrun.h"
#include "support/testsupport.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Serves twice: as the number of rounds and, through kKills / 10, as the floor of the last check,
// so that more than 20 of 200 kills must follow an addition.
constexpr int kKills = 200;

// All rounds share one folder. A round kills a writer, reopens the store in this process and hands
// the count it found to the next round through `expected`.
TEST(DocumentStorageKillTest, EveryRestartFindsTheLastOrThePreviousCompleteList)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("storage/documents"));
    QRandomGenerator random(20261228);
    int expected = 0;
    int killedAfterAdding = 0;

    for (int run = 0; run < kKills; ++run) {
        const killrun::Run killed = killrun::killAtRandom(QStringLiteral(VENDRA_STOREWRITER), {path}, random, 15000);
        ASSERT_TRUE(killed.failure.isEmpty()) << killed.failure.toStdString();
        const bool ready = killed.ready;
        if (ready)
            ASSERT_EQ(killed.restored, expected) << "run " << run << ": the writer found another list";
        // A negative count means that no addition was announced, so the list must still be the one
        // the round began with.
        const int announced = killed.announced < 0 ? expected : int(killed.announced);

        DocumentStorage storage;
        storage.init(path);
        const int found = storage.documentCount();
        // A kill can fall between storing a document and announcing it, hence the one extra
        // document, granted only to a writer that got ready.
        ASSERT_TRUE(found == announced || (ready && found == announced + 1))
            << "run " << run << ": found " << found << " documents, last announced " << announced;
        // With 7 documents found, (7 - 1) / 2 = 3, so entries 0 to 2 must be marked sent and
        // entries 3 to 6 must not.
        const int sent = found == 0 ? 0 : (found - 1) / 2;
        for (int i = 0; i < found; ++i) {
            ASSERT_EQ(storage.documentAt(i)->documentNumber(), i + 1) << "run " << run;
            ASSERT_EQ(storage.isSent(i), i < sent) << "run " << run << ", entry " << i;
        }
        if (found != expected)
            ++killedAfterAdding;
        expected = found;
    }
    EXPECT_TRUE(QDir(path).entryList({DurableFile::asidePrefix() + QLatin1Char('*')}, QDir::Dirs).isEmpty())
        << "no state was ever found damaged";
    // Without this floor the test would also pass if the kills kept falling before anything was
    // added.
    EXPECT_GT(killedAfterAdding, kKills / 10);
    std::printf("%d of %d kills fell after an addition; %d documents at the end\n", killedAfterAdding, kKills, expected);
}

} // namespace
