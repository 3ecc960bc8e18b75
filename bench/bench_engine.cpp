// The engine at shop scale, with 200,000 goods handed to the start-up load:
// - start-up: from the construction of Cash through Cash::init until the
//   activation of the set ended and its posted events were delivered, in a
//   fresh folder; reports the time to ready by step (construction; the
//   settings pass, each of its steps apart; the activation still running
//   after it; the events), split at the step of the start-up load (what
//   comes before it, and the load to ready), the resident memory it added, and the ratio of the time to ready to the same
//   goods activated alone; the limit is 1.5. The system's root store, whose
//   read the web-service clients start on a thread of their own, is reported
//   apart: what a first request at ready would still wait for it, and one
//   read of it alone. The same over the stores an earlier start left (a
//   restart);
// - the 100th item of a receipt from the scanned code to the painted line:
//   the receipt line (lookup, checks, registration, the receipt's state file
//   synced to disk), then the posted events and update requests the window
//   is left with, delivered until none is left, as the event loop would.
//   Reports each stage (dispatch with its save, refresh, paint) beside the
//   total, and one plain save of the same state bytes timed in the same
//   iteration; the limit is twice the plain save.

#include "core/authcodetable.h"
#include "core/basestoring.h"
#include "core/cashcontroller.h"
#include "core/dataactivationqueue.h"
#include "core/logwriter.h"
#include "engine/cash.h"
#include "engine/settingsreader.h"
#include "exchange/fileparser.h"
#include "platform/rootcertificates.h"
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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kGoods = 200000;

using Clock = std::chrono::steady_clock;

// Times the outermost delivery of every event, the paints apart: an update
// request is where a window paints its dirty region.
class TimingApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (depth > 0) {
            ++delivered;
            return QApplication::notify(receiver, event);
        }
        ++depth;
        ++delivered;
        const bool paint = event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint;
        const auto start = Clock::now();
        const bool done = QApplication::notify(receiver, event);
        (paint ? paintSeconds : otherSeconds) += std::chrono::duration<double>(Clock::now() - start).count();
        --depth;
        return done;
    }

    // Delivers what is posted and due until a pass delivers nothing.
    void drain()
    {
        for (;;) {
            const qint64 before = delivered;
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            if (delivered == before)
                return;
        }
    }

    void resetTimes() { paintSeconds = otherSeconds = 0; }

    double paintSeconds = 0;
    double otherSeconds = 0;

private:
    int depth = 0;
    qint64 delivered = 0;
};

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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

constexpr double kStartUpLimitVsActivation = 1.5;
constexpr int kActivationRuns = 3;

// The held goods handed to the live catalogue the way the activation job
// does it, with nothing else running.
double activationAlone()
{
    FileParser parser;
    GoodsCatalogue target;
    parser.holdBaseData(makeGoods());
    const auto start = Clock::now();
    parser.parseFile(QString(), ExchangeGoods);
    parser.activateGoods(target);
    const double taken = seconds(start, Clock::now());
    GoodsCatalogue::waitForSearchIndex();
    return taken;
}

// The settings step that starts the activation of the stored data.
const std::string kLoadStep = "restoreStoredData";

// The steps of one start-up to ready, in seconds.
struct StartUpSteps
{
    double constructed = 0;
    double initialised = 0;
    double activated = 0;
    double ready = 0;
    // What a first request at ready still waits for the root store.
    double rootStoreLeft = 0;
    qint64 addedBytes = 0;
    // The settings pass step by step, in its order.
    std::vector<std::pair<std::string, double>> settingsSteps;
};

// One start-up in the working folder with the goods held for the start-up
// load, to ready.
StartUpSteps startUp(std::unique_ptr<GoodsCatalogue> goods)
{
    StartUpSteps steps;
    SettingsReader::setStepTimes([&steps](const char *step, Clock::duration taken) {
        steps.settingsSteps.emplace_back(step, std::chrono::duration<double>(taken).count());
    });
    const qint64 before = residentBytes();
    const auto start = Clock::now();
    Cash cash;
    const auto afterConstruction = Clock::now();
    cash.fileParser().holdBaseData(std::move(goods));
    cash.init(QStringLiteral("config.ini"), QString(), QString());
    const auto afterSettings = Clock::now();
    QThreadPool::globalInstance()->waitForDone();
    const auto afterActivation = Clock::now();
    QCoreApplication::processEvents();
    const auto end = Clock::now();
    SettingsReader::setStepTimes({});
    benchmark::DoNotOptimize(platform::systemRootCertificates().size());
    steps.rootStoreLeft = seconds(end, Clock::now());
    steps.constructed = seconds(start, afterConstruction);
    steps.initialised = seconds(afterConstruction, afterSettings);
    steps.activated = seconds(afterSettings, afterActivation);
    steps.ready = seconds(start, end);
    steps.addedBytes = residentBytes() - before;
    benchmark::DoNotOptimize(cash.catalogue()->size());
    GoodsCatalogue::waitForSearchIndex();
    return steps;
}

// The counters and the summary line of a start-up, against the same goods
// activated alone and one read of the root store alone.
void reportStartUp(benchmark::State &state, const StartUpSteps &steps, const char *what)
{
    // The system's root store read anew, as the clients' worker reads it.
    platform::setRootCertificateStore({});
    const auto storeStart = Clock::now();
    benchmark::DoNotOptimize(platform::systemRootCertificates().size());
    const double rootStore = seconds(storeStart, Clock::now());

    std::vector<double> alone;
    for (int i = 0; i < kActivationRuns; ++i)
        alone.push_back(activationAlone());
    const double activation = median(alone);
    const double ratio = steps.ready / activation;
    const double events = steps.ready - steps.constructed - steps.initialised - steps.activated;
    // Ready is what comes before the start-up load (the construction and
    // the settings steps up to the load's) and the load from its step on:
    // the activation it starts runs beside the later steps.
    double beforeLoad = steps.constructed;
    for (const auto &step : steps.settingsSteps) {
        if (step.first == kLoadStep)
            break;
        beforeLoad += step.second;
    }
    const double load = steps.ready - beforeLoad;

    state.counters["construction_ms"] = steps.constructed * 1e3;
    state.counters["rootStore_ms"] = rootStore * 1e3;
    state.counters["rootStoreLeft_ms"] = steps.rootStoreLeft * 1e3;
    state.counters["settings_ms"] = steps.initialised * 1e3;
    state.counters["activationWait_ms"] = steps.activated * 1e3;
    state.counters["events_ms"] = events * 1e3;
    state.counters["beforeLoad_ms"] = beforeLoad * 1e3;
    state.counters["load_ms"] = load * 1e3;
    state.counters["ready_ms"] = steps.ready * 1e3;
    state.counters["activationAlone_ms"] = activation * 1e3;
    state.counters["ratio"] = ratio;
    state.counters["memory_MiB"] = double(steps.addedBytes) / 1048576.0;
    // The settings pass by step; the human line names the ones over a
    // millisecond, the longest first.
    std::vector<std::pair<std::string, double>> longest;
    for (const auto &step : steps.settingsSteps) {
        state.counters["settings." + step.first + "_ms"] = step.second * 1e3;
        if (step.second >= 1e-3)
            longest.push_back(step);
    }
    std::sort(longest.begin(), longest.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    std::string named;
    for (const auto &step : longest) {
        char text[96];
        std::snprintf(text, sizeof text, "%s%s %.1f", named.empty() ? "" : ", ", step.first.c_str(),
                      step.second * 1e3);
        named += text;
    }
    std::fprintf(stderr,
                 "%s with %d goods to ready: %.1f ms (construction %.1f; settings %.1f; activation after them "
                 "%.1f; events %.1f), the goods activated alone: median %.1f ms, ratio %.2f (limit %.1f) %s; the root "
                 "store, read on its own thread: %.1f ms left at ready, %.1f ms a read alone\n",
                 what, kGoods, steps.ready * 1e3, steps.constructed * 1e3, steps.initialised * 1e3,
                 steps.activated * 1e3, events * 1e3, activation * 1e3, ratio, kStartUpLimitVsActivation,
                 ratio <= kStartUpLimitVsActivation ? "OK" : "OVER", steps.rootStoreLeft * 1e3, rootStore * 1e3);
    std::fprintf(stderr, "  %s: %.1f ms before the start-up load, %.1f ms from its step to ready; settings steps over 1 ms: %s\n",
                 what, beforeLoad * 1e3, load * 1e3, named.empty() ? "none" : named.c_str());
}

// The desk's first start: every store writes its first files.
void BM_StartUpWithGoods(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir.path());
    LogWriter::setLevel(LOG_ERRR);
    StartUpSteps steps;
    // One run: the goods are built before the timed part.
    auto goods = makeGoods();
    for (auto _ : state)
        steps = startUp(std::move(goods));
    QDir::setCurrent(saved);
    reportStartUp(state, steps, "start-up");
}
BENCHMARK(BM_StartUpWithGoods)->Iterations(1)->Unit(benchmark::kMillisecond);

// A start over the stores an earlier start left. That one ran in this
// process, so what a process sets up once (fonts, network plug-ins, TLS) is
// not in this construction; the root store is put back, so it is read again.
void BM_RestartWithGoods(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir.path());
    LogWriter::setLevel(LOG_ERRR);
    startUp(std::make_unique<GoodsCatalogue>());
    platform::setRootCertificateStore({});
    StartUpSteps steps;
    auto goods = makeGoods();
    for (auto _ : state)
        steps = startUp(std::move(goods));
    QDir::setCurrent(saved);
    reportStartUp(state, steps, "restart");
}
BENCHMARK(BM_RestartWithGoods)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kItemsBefore = 99;
constexpr double kLimitVsPlainSave = 2.0;

void BM_HundredthItem(benchmark::State &state)
{
    auto &app = *static_cast<TimingApplication *>(QCoreApplication::instance());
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
        app.drain();

        CashMainWidget window(QStringLiteral("USUAL_SCREEN"));
        window.setCash(&cash);
        window.resize(1024, 768);
        window.show();
        window.tryLogin(QStringLiteral("123456"));
        app.drain();
        if (window.currentStateId() != FSM_CHEQUE) {
            state.SkipWithError("the cashier is not on the receipt screen after the login");
        } else {
            Receipt &receipt = *cash.receipt();
            BaseStoring plain;
            plain.setName(dir.path() + QStringLiteral("/plain"));
            BaseStoring probe;
            QByteArray stateBytes;
            std::vector<double> totals, dispatches, refreshes, paints, plainSaves;
            int next = 0;
            for (auto _ : state) {
                // The earlier items as the till takes them: each shown
                // before the next code comes.
                receipt.reset();
                app.drain();
                for (int i = 0; i < kItemsBefore; ++i) {
                    cash.dispatchCode(barcodeOf(next++ % kGoods));
                    app.drain();
                }
                const QString code = barcodeOf(next++ % kGoods);
                app.resetTimes();
                const auto start = Clock::now();
                const bool taken = cash.dispatchCode(code);
                const auto dispatched = Clock::now();
                app.drain();
                const auto shown = Clock::now();
                const double total = std::chrono::duration<double>(shown - start).count();
                const double dispatch = std::chrono::duration<double>(dispatched - start).count();
                state.SetIterationTime(total);
                if (!taken || receipt.itemCount() != kItemsBefore + 1
                    || cash.chequeItemModel()->rowCount() != kItemsBefore + 1 || !QFile::exists(receipt.stateFilePath())) {
                    state.SkipWithError("an item was not registered");
                    break;
                }
                probe.setName(receipt.stateFilePath());
                QFile f(probe.dataFileName(probe.currentGeneration()));
                if (f.open(QIODevice::ReadOnly))
                    stateBytes = f.readAll().mid(4);
                const auto plainStart = Clock::now();
                plain.beginWrite();
                plain.writeStream().writeRawData(stateBytes.constData(), stateBytes.size());
                if (!plain.endWrite()) {
                    state.SkipWithError("plain save failed");
                    break;
                }
                plainSaves.push_back(std::chrono::duration<double>(Clock::now() - plainStart).count());
                totals.push_back(total);
                dispatches.push_back(dispatch);
                paints.push_back(app.paintSeconds);
                refreshes.push_back(std::max(0.0, total - dispatch - app.paintSeconds));
            }
            if (!totals.empty()) {
                const double plainSave = median(plainSaves);
                state.counters["total_ms"] = median(totals) * 1e3;
                state.counters["dispatch_ms"] = median(dispatches) * 1e3;
                state.counters["refresh_ms"] = median(refreshes) * 1e3;
                state.counters["paint_ms"] = median(paints) * 1e3;
                state.counters["plainSave_ms"] = plainSave * 1e3;
                state.counters["stateBytes"] = double(stateBytes.size());
                state.counters["ratio"] = median(totals) / plainSave;
                std::fprintf(
                    stderr,
                    "100th item, scan to painted line: median %.2f ms (dispatch with save %.2f, refresh %.2f, "
                    "paint %.2f), plain save of the same %d bytes: median %.2f ms, ratio %.2f (limit %.1f) %s\n",
                    median(totals) * 1e3, median(dispatches) * 1e3, median(refreshes) * 1e3, median(paints) * 1e3,
                    int(stateBytes.size()), plainSave * 1e3, median(totals) / plainSave, kLimitVsPlainSave,
                    median(totals) / plainSave <= kLimitVsPlainSave ? "OK" : "OVER");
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
    TimingApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
