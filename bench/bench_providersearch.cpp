// Provider search of the service-payment pages: one change of the typed
// account over a catalogue of 5,000 providers, each with its account mask
// and input masks, until the match code of every row is known (the provider
// page sorts by the codes at every comparison, so each is computed once per
// filter). Also reported: reading the known codes again, for comparison.

#include "arifmetika/storage.h"
#include "core/logwriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// The size of the generated file and the bound of each row loop, so the loops touch exactly the
// rows written, 0 to 4999.
constexpr int kProviders = 5000;

// Shops see a few hundred distinct mask sets shared by many providers.
arifmetika::Provider syntheticProvider(int i)
{
    arifmetika::Provider p;
    p.id = QString::number(100000 + i);
    p.name = QStringLiteral("Поставщик %1").arg(i);
    p.categoryId = QString::number(i % 20);
    p.hasOnePaymentProperty = i % 10 != 0;
    const int digits = 6 + i % 7;
    // Row 0 gets "^1\d{5}$" and row 10 gets "^2\d{8}$". The first digit repeats every 9 rows and
    // the length every 7, so the mask texts repeat every 63 rows.
    p.accountMask = QStringLiteral("^%1\\d{%2}$").arg(i % 9 + 1).arg(digits - 1);
    // For row 0 the first pair turns 812345 into 112345, which fits that row's account mask. The
    // replacement puts the row's own first digit in place of the 8, and the captured count is
    // digits - 1 so that the lengths agree.
    p.userInputMask = {arifmetika::TextPair(QStringLiteral("^8(\\d{%1})$").arg(digits - 1),
                                            QStringLiteral("%1\\1").arg(i % 9 + 1)),
                       arifmetika::TextPair(QStringLiteral("^(\\d+)$"), QStringLiteral("\\1")),
                       arifmetika::TextPair(QStringLiteral("^\\+7(\\d{10})$"), QStringLiteral("\\1"))};
    p.needAccountRangeCheck = i % 3 == 0;
    p.accountRanges = {arifmetika::TextPair(QStringLiteral("1000000"), QStringLiteral("5999999"))};
    return p;
}

struct Catalogue
{
    Catalogue()
    {
        // Switched off before the storage exists, so that log output does not enter the measured
        // times.
        LogWriter::setLevel(LOG_OFF);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream out(&buffer);
        out << qint32(0x504F5344) << qint32(100);
        // The version is fixed before the records go out, so that their encoding does not follow
        // the Qt the benchmark is built with. The integers above are encoded alike in every
        // version.
        out.setVersion(11);
        out << qint32(kProviders);
        for (int i = 0; i < kProviders; ++i)
            out << syntheticProvider(i);
        QFile file(QDir(folder.path()).filePath(QStringLiteral("provider.dat")));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // Closed, and so flushed, before the storage is pointed at the folder below.
        file.close();
        storage = std::make_unique<arifmetika::Storage>(logs.path());
        storage->setStoragePath(folder.path());
    }
    // Members are destroyed in reverse order: the storage goes first, while both of its folders
    // still exist.
    QTemporaryDir folder;
    QTemporaryDir logs;
    std::unique_ptr<arifmetika::Storage> storage;
};

Catalogue &catalogue()
{
    // Built on the first call, which both benchmarks make ahead of their timed loops. They share
    // one storage, so a filter set by one is still set when the other starts.
    static Catalogue c;
    return c;
}

void BM_FilterChangeOver5000Providers(benchmark::State &state)
{
    arifmetika::Storage &storage = *catalogue().storage;
    const QString typed[] = {QStringLiteral("81234567"), QStringLiteral("3123456"), QStringLiteral("+79001234567")};
    int n = 0;
    qint64 matched = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Rotating the three texts means that no iteration sets the filter the previous one left.
        storage.setAccountFilter(typed[n++ % 3]);
        for (int row = 0; row < kProviders; ++row)
            matched += storage.providerMatch(row) < arifmetika::Storage::MatchUntested;
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["providers"] = kProviders;
    state.counters["matched_per_change"] = double(matched) / state.iterations();
}

void BM_KnownCodesReadAgain(benchmark::State &state)
{
    arifmetika::Storage &storage = *catalogue().storage;
    storage.setAccountFilter(QStringLiteral("81234567"));
    // An untimed pass that works out every code for this filter, so that the loop below only reads
    // known ones.
    for (int row = 0; row < kProviders; ++row)
        storage.providerMatch(row);
    for (auto _ : state) {
        qint64 sum = 0;
        for (int row = 0; row < kProviders; ++row)
            sum += storage.providerMatch(row);
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

// Manual time counts just the span given to SetIterationTime. Thirty iterations give each of the
// three typed texts ten turns.
BENCHMARK(BM_FilterChangeOver5000Providers)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KnownCodesReadAgain)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
