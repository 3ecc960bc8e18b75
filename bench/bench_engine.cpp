// Engine start-up at shop scale: Cash::init with a pre-built set of 200,000
// goods handed to the start-up load, until the activation of the set ended.
// Reports the time to ready and the resident memory it added.

#include "core/logwriter.h"
#include "engine/cash.h"
#include "receipt/goodscatalogue.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <chrono>
#include <memory>

namespace {

constexpr int kGoods = 200000;

// Resident set size of this process in bytes (Linux).
qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

std::unique_ptr<GoodsCatalogue> makeGoods()
{
    auto goods = std::make_unique<GoodsCatalogue>();
    for (int i = 0; i < kGoods; ++i) {
        QMap<qint32, PriceVariant> prices;
        PriceVariant variant;
        variant.price = CashCurrency(1000 + i % 50000);
        prices.insert(0, variant);
        ProductMatch match;
        const QString code = QString::number(100000 + i);
        match.goods = GoodsRecord(code, QStringLiteral("Товар номер %1").arg(i), prices, PerCent(2000), 0, 0, QString());
        goods->addProduct(match);
        goods->addBarcode(code, QString::number(4600000000000LL + i), 1, false);
    }
    return goods;
}

void BM_StartUpWithGoods(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir.path());
    LogWriter::setLevel(LOG_ERRR);
    double seconds = 0;
    qint64 added = 0;
    // One run: the goods are built before the timed part.
    auto goods = makeGoods();
    const qint64 before = residentBytes();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Cash cash;
        cash.fileParser().holdBaseData(std::move(goods));
        cash.init(QStringLiteral("config.ini"), QString(), QString());
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        added = residentBytes() - before;
        benchmark::DoNotOptimize(cash.catalogue()->size());
    }
    QDir::setCurrent(saved);
    state.counters["ready_ms"] = seconds * 1000.0;
    state.counters["memory_MiB"] = double(added) / 1048576.0;
}
BENCHMARK(BM_StartUpWithGoods)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
