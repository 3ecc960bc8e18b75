// Adding a document to a shift that holds 10,000 (the state file and the
// shift's XML report are both rewritten whole) against one plain compressed
// record-file save of the same payload plus one replacement of a file with
// the same XML bytes. The limit is 1.5 times the plain writes. The first
// addition to an empty shift and the bytes each addition writes at 1,000 and
// 10,000 documents are printed too.
#include "core/compressedstoring.h"
#include "core/durablefile.h"
#include "reportsystem/documentstorage.h"
#include "reportsystem/receiptdocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Three Google Benchmark cases drive a DocumentStorage in a temporary folder and leave their
// results in the globals below, which main turns into the summary on stderr once the run is over.
// storeOf prepares the folder: it puts a ready state file where the storage will look for it, then
// opens the storage there. The timed part then hands saleNo receipts to addDocument. The
// comparison case reads back what that addition left on disk and writes the same bytes without the
// storage.
const QString kShift = QStringLiteral("150301");

// Seconds, one entry per iteration of the comparison case. They outlive the benchmark function
// because main computes its medians after the run.
std::vector<double> additionTimes;
std::vector<double> plainTimes;
double firstAddition = 0;
// Slot 0 belongs to the 1,000-document run, slot 1 to any other size. A slot stays 0 if its run
// was filtered out.
qint64 bytesAt[2] = {0, 0};

// The caller owns the result: writeState wraps it in a unique_ptr, while the benchmarks pass it to
// addDocument and never delete it.
BaseDocument *saleNo(int k)
{
    auto *document = new ReceiptDocument(kShift, 3, k, k, k, QStringLiteral("guid-%1").arg(k), ReportSystem::DK_SALE,
                                         QStringLiteral("00000000001234567890"),
                                         QDateTime(QDate(2026, 1, 1), QTime(10, 0)).addSecs(k), QStringLiteral("2.99"));
    document->addUser(QStringLiteral("Иванова"), QStringLiteral("Кассир"), 0, false);
    for (int line = 0; line < 5; ++line) {
        // Prices depend only on k and line, so runs are repeatable, and they stay within 1000 to
        // 9999. For k = 1 and line = 2: 1000 + (7 + 26) % 9000 = 1033.
        const int price = 1000 + (k * 7 + line * 13) % 9000;
        document->addItem(DocReceiptItem(QDateTime(QDate(2026, 1, 1), QTime(10, 0)), QString::number(100000 + line),
                                         QStringLiteral("46000000%1").arg(10000 + line), CashCurrency(price),
                                         CashCurrency(price), CashQuantity(1000), CashCurrency(price),
                                         CashCurrency(price), PerCent(2000), CashCurrency(price / 6), CashCurrency(),
                                         CashCurrency(), QStringLiteral("Товар номер %1").arg(line), false, false,
                                         QString(), QString(), QString(), CashCurrency(), CashCurrency(), CashCurrency(),
                                         QString()));
    }
    document->addPayment(QStringLiteral("Наличными"), CashCurrency(5000), 0, QString(), QString(), QString(), QString());
    return document;
}

QByteArray bsonOf(const BaseDocument &document)
{
    bson_t *builder = bson_new();
    document.toBSON(builder);
    // The pointer and length constructor of QByteArray copies the bytes, so the result stays valid
    // after bson_destroy frees the builder's buffer.
    const QByteArray bytes(reinterpret_cast<const char *>(bson_get_data(builder)), int(builder->len));
    bson_destroy(builder);
    return bytes;
}

// A state of n documents written straight into the record file: filling a
// store by n additions would rewrite it n times.
void writeState(const QString &path, int n)
{
    CompressedStoring store;
    store.setName(path);
    store.beginWrite();
    QDataStream &out = store.writeStream();
    // The count goes ahead of the records, so it must equal the number the loop writes. Each
    // record is a quint8 and a QByteArray, which QDataStream stores with its length in front, so
    // documents of different sizes can follow one another.
    out << qint32(3) << kShift << qint32(n);
    for (int k = 1; k <= n; ++k) {
        std::unique_ptr<BaseDocument> document(saleNo(k));
        out << quint8(0) << bsonOf(*document);
    }
    store.endWrite();
}

std::unique_ptr<DocumentStorage> storeOf(const QString &folder, int n)
{
    const QString path = folder + QStringLiteral("/storage/documents");
    // With n = 0 nothing is written and the storage starts on an absent file. Otherwise the file
    // has to be complete before init is given its path.
    if (n > 0)
        writeState(path, n);
    auto storage = std::make_unique<DocumentStorage>();
    storage->setReportsPath(folder + QStringLiteral("/reports"));
    storage->init(path);
    storage->setUseMongoServer(false);
    return storage;
}

// What one addition wrote: the newest state data file and the report.
qint64 writtenBytes(const DocumentStorage &storage, const QString &folder)
{
    CompressedStoring probe;
    // The name must match the path built in storeOf. A separate CompressedStoring is used just to
    // find which data file is current.
    probe.setName(folder + QStringLiteral("/storage/documents"));
    return QFileInfo(probe.dataFileName(probe.currentGeneration())).size()
           + QFileInfo(storage.reportFilePath()).size();
}

// Takes a copy, so sorting leaves the caller's samples in order. An even count yields the upper
// middle value: of 10 samples, the sixth smallest. Empty input gives 0, which main tests for.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_FirstAddition(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        // Built after dir, so it is destroyed before the temporary folder is removed. The set-up
        // stays outside the timed span, but building the receipt falls inside it.
        auto storage = storeOf(dir.path(), 0);
        const auto t0 = Clock::now();
        storage->addDocument(saleNo(1));
        const double t = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(t);
        firstAddition = t;
    }
}

void BM_BytesPerAddition(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        QTemporaryDir dir;
        // One document fewer is preloaded, so the addition itself brings the shift to n: 999
        // stored, then number 1,000.
        auto storage = storeOf(dir.path(), n - 1);
        storage->addDocument(saleNo(n));
        bytesAt[n == 1000 ? 0 : 1] = writtenBytes(*storage, dir.path());
        state.counters["bytes"] = double(bytesAt[n == 1000 ? 0 : 1]);
    }
}

// Each iteration adds one more document to the shift of 10,000, then writes
// the same payload and XML bytes plainly; interleaving keeps both under the
// same disk load.
void BM_Addition10001AgainstPlainWrites(benchmark::State &state)
{
    QTemporaryDir dir;
    auto storage = storeOf(dir.path(), 10000);
    CompressedStoring plain;
    plain.setName(dir.path() + QStringLiteral("/plain/documents"));
    const QString plainXml = dir.path() + QStringLiteral("/plain/report.xml");
    // Tracks the number of the last document added: the first iteration adds 10,001, the tenth
    // 10,010. It should equal documentCount after each addition.
    int k = 10000;
    for (auto _ : state) {
        auto t0 = Clock::now();
        storage->addDocument(saleNo(++k));
        const double add = std::chrono::duration<double>(Clock::now() - t0).count();

        state.PauseTiming();
        CompressedStoring probe;
        probe.setName(dir.path() + QStringLiteral("/storage/documents"));
        probe.beginRead();
        const QByteArray payload = probe.readStream().device()->readAll();
        probe.endRead();
        QFile report(storage->reportFilePath());
        report.open(QIODevice::ReadOnly);
        const QByteArray xml = report.readAll();
        state.ResumeTiming();

        t0 = Clock::now();
        plain.beginWrite();
        // Raw bytes without a length prefix, so the plain file holds exactly the payload read back
        // above.
        plain.writeStream().writeRawData(payload.constData(), payload.size());
        const bool saved = plain.endWrite() && DurableFile::replaceFile(plainXml, xml);
        const double writes = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!saved || storage->documentCount() != k)
            state.SkipWithError("a write failed");
        state.SetIterationTime(add);
        additionTimes.push_back(add);
        plainTimes.push_back(writes);
    }
    state.counters["plain_ms"] = median(plainTimes) * 1e3;
    state.counters["ratio"] = median(additionTimes) / median(plainTimes);
}

BENCHMARK(BM_FirstAddition)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);
// No manual time here, so the reported milliseconds include filling the store; the byte counter is
// the result.
BENCHMARK(BM_BytesPerAddition)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Addition10001AgainstPlainWrites)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::fprintf(stderr, "first addition to an empty shift: %.1f us\n", firstAddition * 1e6);
    std::fprintf(stderr, "bytes written per addition: %lld at 1,000 documents, %lld at 10,000\n", bytesAt[0],
                 bytesAt[1]);
    const double add = median(additionTimes);
    const double plain = median(plainTimes);
    // Stays 0 when the comparison case did not run, which also avoids dividing by zero. The
    // verdict is only printed: the exit code is 0 either way.
    if (plain > 0)
        std::fprintf(stderr,
                     "10,001st addition: median %.1f ms, plain state save and report replacement of the same bytes: "
                     "median %.1f ms, ratio %.3f (limit 1.5) %s\n",
                     add * 1e3, plain * 1e3, add / plain, add / plain < 1.5 ? "OK" : "OVER");
    return 0;
}
