// A 100-line receipt through the fiscal front and the ATOL driver against the
// fptr10 stand-in, each library call taking 2 ms of device time: the time it
// takes against the device time the stand-in spent (its sleeps as measured,
// which wake a little late on a busy machine). The stand-in has no wire, so
// its call time is the register's answer time. The limit is 1.2.
#include "core/logwriter.h"
#include "fiscal/atol/fp_atol.h"
#include "fiscal/fiscalprinter.h"
#include "platform/fptr10/fptr10control.h"
#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kLines = 100;
constexpr int kDeviceMs = 2;

double g_worstRatio = 0;
double g_worstOverheadMs = 0;

void BM_AtolReceipt100Lines(benchmark::State &state)
{
    // The desk logs errors only unless told otherwise; debug lines would
    // measure the log writer.
    LogWriter::setLevel(LOG_ERRR);
    addPaymentType(cashPaymentTypeName(), 0, 0, false);
    addPaymentType(QStringLiteral("Карта"), 0, 1, false);
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        fptr10sim::reset();
        FiscalPrinter front;
        FP_Atol *driver = nullptr;
        front.setDriverCreator(QStringLiteral("ATOL"), [&driver](bool debug, const QString &fiscal, const QString &own) {
            driver = new FP_Atol(debug, fiscal, own);
            return static_cast<AbstractFiscal *>(driver);
        });
        if (!front.init(QStringLiteral("ATOL"), QString(), dir.filePath(QStringLiteral("atol-tasks.jsonl")), 115200,
                        false, dir.path())) {
            state.SkipWithError("driver not created");
            return;
        }
        // The lists a sale queues: login and open, each line with its status
        // query, then payments, close, document check and status.
        bool queued = front.openDocument(0, QStringLiteral("Иванова"), QString());
        for (int i = 0; i < kLines; ++i)
            queued = front.printRecItem(QStringLiteral("Товар с длинным названием %1").arg(i), CashCurrency(100 + i),
                                        CashQuantity(1000), 1, 1, 0, QString(), 0, 0, QString())
                     && queued;
        PaymentSet payments;
        payments.setAmount(0, CashCurrency(10'000'00));
        payments.setAmount(1, CashCurrency(5000));
        queued = front.endFiscalDocument(payments, CashCurrency(), QString(), QString()) && queued;
        int closes = 0;
        QObject::connect(&front, &FiscalPrinter::endReceiptDone, [&closes] { ++closes; });
        fptr10sim::setMethodTimeMs(kDeviceMs);
        fptr10sim::clearJournal();
        const long long deviceBeforeUs = fptr10sim::deviceTimeSpentUs();
        const long long nominalBeforeMs = fptr10sim::deviceTimeTotalMs();
        state.ResumeTiming();

        QEventLoop loop;
        QObject::connect(&front, &FiscalPrinter::commandDone, &loop, &QEventLoop::quit);
        QObject::connect(&front, &FiscalPrinter::setErrMessage, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        const bool started = queued && front.startTasks();
        if (started)
            loop.exec();
        const double elapsedMs = double(clock.nsecsElapsed()) / 1e6;

        state.PauseTiming();
        fptr10sim::DeviceState s = fptr10sim::deviceState();
        if (!started || closes != 1 || s.fnCounts[1] != 1) {
            state.SkipWithError("the receipt did not go through");
            return;
        }
        const double deviceMs = double(fptr10sim::deviceTimeSpentUs() - deviceBeforeUs) / 1000.0;
        const double nominalMs = double(fptr10sim::deviceTimeTotalMs() - nominalBeforeMs);
        const int calls = int(fptr10sim::journal().size());
        const double ratio = elapsedMs / deviceMs;
        const double overheadMs = (elapsedMs - deviceMs) / calls;
        g_worstRatio = qMax(g_worstRatio, ratio);
        g_worstOverheadMs = qMax(g_worstOverheadMs, overheadMs);
        state.counters["calls"] = calls;
        state.counters["device_ms"] = deviceMs;
        state.counters["nominal_ms"] = nominalMs;
        // The JSON carries the worst iteration, as the summary line does.
        state.counters["ratio"] = g_worstRatio;
        state.counters["overhead_ms_per_call"] = g_worstOverheadMs;
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AtolReceipt100Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::fprintf(stderr,
                 "100-line ATOL receipt at %d ms a call: worst time / device time = %.3f (limit 1.2), "
                 "overhead %.3f ms a call\n",
                 kDeviceMs, g_worstRatio, g_worstOverheadMs);
    benchmark::Shutdown();
    return 0;
}
