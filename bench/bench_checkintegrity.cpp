// The integrity check of a delivered goods file at shop scale: 200,000
// goods (Cyrillic names, a price and a barcode each) in the back office's
// container. Limit: within 1.3x of one MD5 pass over the file's bytes held
// in memory, with memory flat (the payload is hashed in blocks, so the
// check's peak resident size grows by far less than the file). Each figure
// is printed with its ratio to the limit (below 1 is good).

#include "benchsupport.h"
#include "datafilewriter/datafilewriter.h"
#include "exchange/notifyserver.h"

#include <benchmark/benchmark.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>

namespace {

constexpr double kLimitRatio = 1.3;
constexpr int kGoods = 200000;

const QString &goodsFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        DataFileWriter w;
        w.int32(DataFileWriter::kGoodsVersionWord);
        w.int32(kGoods);
        for (int i = 0; i < kGoods; ++i) {
            const QVariantList prices{QVariantMap{{QStringLiteral("price"), 1000 + i % 5000}}};
            const QVariantList barcodes{QVariantMap{{QStringLiteral("barcode"), ean13(460000000000LL + i)},
                                                    {QStringLiteral("factor"), 1}}};
            w.goodsRecord({{QStringLiteral("code"), QString::number(100000 + i)},
                           {QStringLiteral("name"), QStringLiteral("Молоко Простоквашино 3,2 % %1").arg(i)},
                           {QStringLiteral("prices"), prices},
                           {QStringLiteral("vat"), 2000},
                           {QStringLiteral("barcodes"), barcodes}});
        }
        QString error;
        w.goodsTail({}, &error);
        const QString file = dir.filePath(QStringLiteral("goods.dat"));
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(DataFileWriter::container(w.data(), QStringLiteral("server-hash")));
        return file;
    }();
    return path;
}

long maxResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void BM_CheckIntegrity(benchmark::State &state)
{
    const QString &path = goodsFile();
    exchange::NotifyServer server;
    double checkMs = 0;
    double md5Ms = 0;
    long growthKb = 0;
    qint64 fileBytes = 0;
    bool ok = true;
    for (auto _ : state) {
        // The check first, so that the reference pass's copy of the file
        // does not hide its peak.
        const long before = maxResidentKb();
        auto t0 = std::chrono::steady_clock::now();
        ok = ok && server.checkIntegrity(path) == QLatin1String("server-hash");
        checkMs += msSince(t0);
        growthKb = std::max(growthKb, maxResidentKb() - before);

        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        fileBytes = bytes.size();
        t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
        md5Ms += msSince(t0);
    }
    if (!ok)
        state.SkipWithError("the check refused the file");
    const double n = double(state.iterations());
    state.counters["file_mb"] = double(fileBytes) / (1024.0 * 1024.0);
    state.counters["check_ms"] = checkMs / n;
    state.counters["md5_ms"] = md5Ms / n;
    state.counters["check_vs_1.3x_md5"] = checkMs / md5Ms / kLimitRatio;
    state.counters["rss_growth_kb"] = double(growthKb);
    state.counters["rss_growth_vs_file"] = double(growthKb) * 1024.0 / double(std::max<qint64>(fileBytes, 1));
}

BENCHMARK(BM_CheckIntegrity)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
