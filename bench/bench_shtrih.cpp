// A 100-line receipt through the Shtrih-M exchange against the simulator at
// 115200 baud: the time it takes against the time its bytes need on the line
// plus the time the device spends answering. The limit is 1.2.
#include "fiscal/fp_shtrihcmd.h"
#include "fiscal/shtrihcommands.h"
#include "shtrihsim/shtrihsimulator.h"
#include "tests/fiscal/testshtrihexchange.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

constexpr int kLines = 100;
constexpr int kBaud = 115200;
constexpr quint32 kPassword = 30;

double g_worstRatio = 0;

FiscalCommandList receiptList()
{
    FiscalCommandList list;
    const QByteArray text = QByteArray("Goods item with a long name").leftJustified(40, '\0');
    for (int i = 0; i < kLines; ++i) {
        list.appendCommand(new FP_ShtrihCmd<EmptyFunctor>(
            shtrihCommand80(kPassword, CashQuantity(1000), CashCurrency(100 + i), 1, 0, text), CFA_CONTINUE));
    }
    list.appendCommand(new FP_ShtrihCmd<EmptyFunctor>(
        shtrihCommand85(kPassword, CashCurrency(1'000'000), CashCurrency(0), CashCurrency(0), CashCurrency(0), 0,
                        QByteArray(40, '\0')),
        CFA_CONTINUE));
    return list;
}

void BM_ShtrihReceipt100Lines(benchmark::State &state)
{
    const int answerDelayMs = int(state.range(0));
    QTemporaryDir dir;
    for (auto _ : state) {
        state.PauseTiming();
        ShtrihSimulator sim;
        sim.setBaudRate(kBaud);
        sim.setAnswerDelayMs(answerDelayMs);
        sim.setShiftOpen(true);
        sim.setPrintingPolls(0);
        if (!sim.start()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        TestShtrihExchange ex(false, dir.path());
        if (!ex.init(sim.portName(), kBaud)) {
            state.SkipWithError("port not opened");
            return;
        }
        FiscalCommandList list = receiptList();
        int code = -1;
        bool done = false;
        QObject::connect(&ex, &AbstractFiscal::queueFinished, [&](int c, const QString &) {
            code = c;
            done = true;
        });
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        ex.startQueue(list);
        while (!done && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const double elapsedMs = double(clock.nsecsElapsed()) / 1e6;

        state.PauseTiming();
        if (!done || code != 0 || sim.fiscalReceipts().size() != 1) {
            state.SkipWithError("the receipt did not go through");
            return;
        }
        const double expectedMs = sim.wireTimeMs() + double(sim.answerDelayTotalMs());
        const double ratio = elapsedMs / expectedMs;
        g_worstRatio = qMax(g_worstRatio, ratio);
        state.counters["wire_ms"] = sim.wireTimeMs();
        state.counters["answer_ms"] = double(sim.answerDelayTotalMs());
        state.counters["ratio"] = ratio;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShtrihReceipt100Lines)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("100-line receipt at %d baud: worst time / (wire time + answer time) = %.3f (limit 1.2)\n", kBaud,
                g_worstRatio);
    benchmark::Shutdown();
    return 0;
}
