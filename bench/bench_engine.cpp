// The engine at shop scale, with 200,000 goods handed to the start-up load:
// - start-up: Cash::init until the activation of the set ended; reports the
//   time to ready and the resident memory it added;
// - the 100th item of a receipt through the receipt line (lookup, checks,
//   registration, the receipt's state file on disk, the item models) with
//   the main window's real receipt screen drawn after it on the offscreen
//   platform; reports the time per item beside the 16 ms of one frame.

#include "core/authcodetable.h"
#include "core/cashcontroller.h"
#include "core/logwriter.h"
#include "engine/cash.h"
#include "receipt/goodscatalogue.h"
#include "receipt/receipt.h"
#include "ui/cashmainwidget.h"
#include "ui/models/chequeitemmodel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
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

QString barcodeOf(int i)
{
    return QString::number(4600000000000LL + i);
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
        goods->addBarcode(code, barcodeOf(i), 1, false);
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

// One frame at 60 Hz: the cashier sees the item before the next frame.
constexpr double kFrameMs = 16.0;

constexpr int kItemsBefore = 99;

void BM_HundredthItem(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir.path());
    LogWriter::setLevel(LOG_ERRR);
    {
        Cash cash;
        cash.fileParser().holdBaseData(makeGoods());
        auto users = std::make_unique<AuthCodeTable>();
        users->addRights(1, QStringLiteral("Кассир"), 0x3FFFF);
        users->addUser(QStringLiteral("Иванова"), QStringLiteral("123456"), QString(), 1, QString());
        cash.fileParser().holdAuthData(std::move(users));
        cash.init(QStringLiteral("config.ini"), QString(), QString());
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();

        CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
        window.setCash(&cash);
        window.resize(1024, 768);
        window.show();
        window.tryLogin(QStringLiteral("123456"));
        QCoreApplication::processEvents();
        if (window.currentStateId() != FSM_CHEQUE) {
            state.SkipWithError("the cashier is not on the receipt screen after the login");
        } else {
            Receipt &receipt = *cash.receipt();
            int next = 0;
            double totalMs = 0;
            int items = 0;
            for (auto _ : state) {
                receipt.reset();
                for (int i = 0; i < kItemsBefore; ++i)
                    cash.dispatchCode(barcodeOf(next++ % kGoods));
                const QString code = barcodeOf(next++ % kGoods);
                const auto start = std::chrono::steady_clock::now();
                const bool taken = cash.dispatchCode(code);
                // The queued view refresh, then the receipt screen painted.
                QCoreApplication::processEvents();
                window.repaint();
                const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                state.SetIterationTime(elapsed);
                totalMs += elapsed * 1000.0;
                ++items;
                if (!taken || receipt.itemCount() != kItemsBefore + 1
                    || cash.chequeItemModel()->rowCount() != kItemsBefore + 1 || !QFile::exists(receipt.stateFilePath())) {
                    state.SkipWithError("an item was not registered");
                    break;
                }
            }
            if (items > 0) {
                state.counters["item_ms"] = totalMs / items;
                state.counters["frame_ms"] = kFrameMs;
            }
            receipt.reset();
        }
        QThreadPool::globalInstance()->waitForDone();
    }
    QDir::setCurrent(saved);
}
BENCHMARK(BM_HundredthItem)->UseManualTime()->Iterations(30)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The window needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
