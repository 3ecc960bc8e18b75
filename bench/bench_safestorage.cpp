// One save of a 100 KB checked record (data file written and fsync'ed,
// index written and fsync'ed, folder fsync'ed) against writing and
// fsync'ing the same bytes once; prints the ratio of the two.

#include "core/durablefile.h"
#include "core/safestorage.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr int kRecordBytes = 100 * 1024;

using Clock = std::chrono::steady_clock;

// Real time per iteration of the last run of each benchmark, for the ratio.
double g_saveSeconds = 0;
double g_plainSeconds = 0;

double perIteration(Clock::time_point start, const benchmark::State &state)
{
    return state.iterations() > 0
               ? std::chrono::duration<double>(Clock::now() - start).count() / double(state.iterations())
               : 0;
}

class BlobStorage : public SafeStorage
{
public:
    BlobStorage()
        : SafeStorage(nullptr, 1)
    {
    }
    QByteArray blob;

    bool readPayload(QDataStream &file, QDataStream &, quint16) override
    {
        file >> blob;
        return true;
    }
    void writePayload(QDataStream &file, QDataStream &) override { file << blob; }
};

QByteArray payload()
{
    // Sequence, version, length, digest length and digest around the blob.
    QByteArray b(kRecordBytes - (4 + 2 + 4 + 4 + 16), Qt::Uninitialized);
    for (int i = 0; i < b.size(); ++i)
        b[i] = char((i * 131) >> 3);
    return b;
}

void BM_SafeStorageSave(benchmark::State &state)
{
    QTemporaryDir dir;
    BlobStorage store;
    store.init(dir.filePath(QStringLiteral("record")));
    store.blob = payload();
    const auto start = Clock::now();
    for (auto _ : state) {
        if (!store.save())
            state.SkipWithError("save failed");
    }
    g_saveSeconds = perIteration(start, state);
    state.SetBytesProcessed(state.iterations() * kRecordBytes);
}
BENCHMARK(BM_SafeStorageSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlainWriteAndFsync(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray bytes(kRecordBytes, 'x');
    QFile file(dir.filePath(QStringLiteral("plain")));
    const auto start = Clock::now();
    for (auto _ : state) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
            || !DurableFile::syncFile(file))
            state.SkipWithError("write failed");
        file.close();
    }
    g_plainSeconds = perIteration(start, state);
    state.SetBytesProcessed(state.iterations() * kRecordBytes);
}
BENCHMARK(BM_PlainWriteAndFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_saveSeconds > 0 && g_plainSeconds > 0)
        std::fprintf(stderr, "SafeStorage save / plain write+fsync of %d bytes: %.2f\n", kRecordBytes,
                     g_saveSeconds / g_plainSeconds);
    benchmark::Shutdown();
    return 0;
}
