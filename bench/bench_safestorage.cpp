// One save of a 100 KB checked record (data file written and fsync'ed,
// index written and fsync'ed, folder fsync'ed) against writing and
// fsync'ing the same bytes once; prints the ratio of the two.

#include "core/durablefile.h"
#include "core/safestorage.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kRecordBytes = 100 * 1024;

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
    for (auto _ : state) {
        if (!store.save())
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * kRecordBytes);
}
BENCHMARK(BM_SafeStorageSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PlainWriteAndFsync(benchmark::State &state)
{
    QTemporaryDir dir;
    const QByteArray bytes(kRecordBytes, 'x');
    QFile file(dir.filePath(QStringLiteral("plain")));
    for (auto _ : state) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
            || !DurableFile::syncFile(file))
            state.SkipWithError("write failed");
        file.close();
    }
    state.SetBytesProcessed(state.iterations() * kRecordBytes);
}
BENCHMARK(BM_PlainWriteAndFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Keeps the time per iteration of each benchmark for the ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto save = reporter.times.find("BM_SafeStorageSave/real_time");
    const auto plain = reporter.times.find("BM_PlainWriteAndFsync/real_time");
    if (save != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
        std::fprintf(stderr, "SafeStorage save / plain write+fsync of %d bytes: %.2f\n", kRecordBytes,
                     save->second / plain->second);
    benchmark::Shutdown();
    return 0;
}
