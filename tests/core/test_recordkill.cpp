// A writer process is killed (SIGKILL) at random moments while it saves
// records in a loop; after every kill the store must hold the last record
// the writer announced or the one after it, whole.

#include "killwriter/killrecord.h"

#include "core/basestoring.h"
#include "core/compressedstoring.h"
#include "core/durablefile.h"
#include "core/unsentfile.h"
#include "support/killrun.h"
#include "support/testsupport.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

constexpr int kKills = 200;

// Reads the newest record the way a restarting program would: false when
// the store holds no record at all; a damaged record fails the test.
using Reader = std::function<bool(const QString &path, quint32 *k)>;

bool readRecordStore(BaseStoring &store, const QString &path, quint32 *k)
{
    EXPECT_TRUE(store.setName(path));
    if (!store.beginRead())
        return false;
    const bool whole = killrecord::read(store.readStream(), k);
    store.endRead();
    EXPECT_TRUE(whole) << "damaged record in " << path.toStdString();
    return whole;
}

// The unsent queue in the folder path, opened as its module opens it; a
// damaged file would have been kept aside by the open.
bool readUnsentQueue(const QString &path, quint32 *k)
{
    UnsentFile<killrecord::Request> queue(killrecord::UNSENT_MAGIC, killrecord::UNSENT_VERSION);
    EXPECT_TRUE(queue.open(QString::fromLatin1(killrecord::unsentFileName()), path));
    const QStringList aside = QDir(path).entryList({DurableFile::asidePrefix() + QLatin1Char('*')}, QDir::Dirs);
    EXPECT_TRUE(aside.isEmpty()) << "damaged queue in " << path.toStdString();
    if (queue.requests().isEmpty())
        return false;
    *k = queue.requests().last().k;
    return true;
}

struct KillCase {
    const char *mode;
    Reader read;
};

void PrintTo(const KillCase &c, std::ostream *os)
{
    *os << c.mode;
}

class RecordKillTest : public ::testing::TestWithParam<KillCase>
{
};

TEST_P(RecordKillTest, EveryRestartFindsTheLastOrThePreviousRecord)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file(QStringLiteral("store/state"));
    QRandomGenerator random(20261227);
    quint32 expected = 0; // newest record known to be on disk
    int killedWhileWriting = 0;

    for (int run = 0; run < kKills; ++run) {
        const killrun::Run killed = killrun::killAtRandom(
            QStringLiteral(VENDRA_KILLWRITER), {QString::fromLatin1(GetParam().mode), path}, random, 12000);
        ASSERT_TRUE(killed.failure.isEmpty()) << killed.failure.toStdString();
        const bool ready = killed.ready;
        if (ready)
            ASSERT_EQ(quint32(killed.restored), expected) << "the writer found another record than the last check";
        const quint32 announced = killed.announced < 0 ? expected : quint32(killed.announced);
        quint32 found = 0;
        const bool any = GetParam().read(path, &found);
        if (testing::Test::HasFailure())
            FAIL() << "run " << run;
        if (!any) {
            ASSERT_EQ(announced, 0u) << "run " << run << ": the records are gone";
            ASSERT_EQ(expected, 0u);
            continue;
        }
        ASSERT_TRUE(found == announced || (ready && found == announced + 1))
            << "run " << run << ": found record " << found << ", last announced " << announced;
        if (found != expected)
            ++killedWhileWriting;
        expected = found;
    }
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("store/state"))).entryList({QStringLiteral("damaged_*")}, QDir::Dirs).isEmpty())
        << "no record was ever found damaged";
    // The kills must really have hit a working writer.
    // A loose bound: under a loaded machine fewer kills land inside a save.
    EXPECT_GT(killedWhileWriting, kKills / 10);
    std::printf("%d of %d kills fell after a save; last record %u\n", killedWhileWriting, kKills, expected);
}

INSTANTIATE_TEST_SUITE_P(Stores, RecordKillTest,
                         ::testing::Values(KillCase{"base",
                                                    [](const QString &path, quint32 *k) {
                                                        BaseStoring store;
                                                        return readRecordStore(store, path, k);
                                                    }},
                                           KillCase{"compressed",
                                                    [](const QString &path, quint32 *k) {
                                                        CompressedStoring store;
                                                        return readRecordStore(store, path, k);
                                                    }},
                                           KillCase{"unsent", &readUnsentQueue},
                                           KillCase{"safe",
                                                    [](const QString &path, quint32 *k) {
                                                        killrecord::Storage store;
                                                        const bool verified = store.init(path);
                                                        *k = store.k;
                                                        // A new store saves its empty record (0).
                                                        return verified && store.k != 0;
                                                    }}),
                         [](const ::testing::TestParamInfo<KillCase> &info) {
                             return std::string(info.param.mode);
                         });

} // namespace
