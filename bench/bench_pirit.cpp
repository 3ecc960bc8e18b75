// A 100-line sale through the printer front and the Pirit driver against
// the simulator at 115200 baud, with the lists the sale queues (readiness
// check, opening with its status probes, the items, the payments in cash and
// by card, the close).
// Its time is compared with what the printer and the line cannot go below:
// the time the bytes of exactly these exchanges (frames, answers)
// need on the line plus the time the printer spends answering. The limit is 1.2.
#include "fiscal/fiscalprinter.h"
#include "fiscal/pirit/fp_pirit.h"
#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"
#include "receipt/printeroperations.h"
#include "piritsim/piritsimulator.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int kLines = 100;
constexpr int kBaud = 115200;
constexpr qint32 kPrice = 4550;
constexpr qint32 kCard = 100000;

double g_worst = 0;

struct Desk
{
    QTemporaryDir dir;
    PiritSimulator sim;
    std::unique_ptr<FiscalPrinter> front;
    int done = 0;
    int failures = 0;

    bool start(int answerDelayMs)
    {
        sim.setBaudRate(kBaud);
        sim.setAnswerDelayMs(answerDelayMs);
        if (!sim.start())
            return false;
        front = std::make_unique<FiscalPrinter>();
        front->setDriverCreator(QStringLiteral("PIRIT"), [](bool debug, const QString &folder, const QString &) {
            return static_cast<AbstractFiscal *>(new FP_Pirit(debug, folder));
        });
        if (!front->init(QStringLiteral("PIRIT"), QStringLiteral("PIRIT_2F"), sim.portName(), kBaud, false, dir.path()))
            return false;
        QObject::connect(front.get(), &FiscalPrinter::commandDone, [this](int) { ++done; });
        QObject::connect(front.get(), &FiscalPrinter::setErrMessage, [this](const QString &, int) { ++failures; });
        return front->getPrinterReady() && runQueued();
    }

    bool runQueued()
    {
        const int before = done;
        QEventLoop loop;
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        const QMetaObject::Connection ended = QObject::connect(front.get(), &FiscalPrinter::commandDone, &loop, &QEventLoop::quit);
        const QMetaObject::Connection failed = QObject::connect(front.get(), &FiscalPrinter::setErrMessage, &loop, &QEventLoop::quit);
        if (front->startIfReadyPrint() && done == before && failures == 0)
            loop.exec();
        QObject::disconnect(ended);
        QObject::disconnect(failed);
        return done > before && failures == 0;
    }

    bool queueSale()
    {
        bool ok = front->openDocument(FDK_SALE, QStringLiteral("Ivanova I.I."), QString());
        for (int i = 0; i < kLines; ++i)
            ok = front->printRecItem(QStringLiteral("Goods item number %1 with a long name").arg(i), CashCurrency(kPrice),
                                     CashQuantity(1000), 1, 1, 1, QString(), 0, 0, QString())
                 && ok;
        PaymentSet paid;
        paid.setAmount(0, CashCurrency(kPrice * kLines - kCard));
        paid.setAmount(1, CashCurrency(kCard));
        ok = front->endFiscalDocument(paid, CashCurrency(), QString(), QString()) && ok;
        return front->closeDocument(true) && ok;
    }
};

void BM_PiritSale(benchmark::State &state)
{
    addPaymentType(cashPaymentTypeName(), 0, 0, false);
    addPaymentType(QStringLiteral("Card"), 1, 1, false);
    for (auto _ : state) {
        state.PauseTiming();
        Desk desk;
        if (!desk.start(int(state.range(0)))) {
            state.SkipWithError("the desk did not start");
            return;
        }
        const int receipts = desk.sim.fiscalDocuments();
        if (!desk.queueSale()) {
            state.SkipWithError("the sale was not queued");
            return;
        }
        const double wire = desk.sim.line().wireTimeMs();
        const double answer = desk.sim.line().answerTimeTotalMs();
        QElapsedTimer clock;
        state.ResumeTiming();
        clock.start();
        const bool ok = desk.runQueued();
        const double elapsedMs = double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (!ok || desk.sim.fiscalDocuments() != receipts + 1) {
            state.SkipWithError("the sale did not go through");
            return;
        }
        const double deviceMs = (desk.sim.line().wireTimeMs() - wire) + (desk.sim.line().answerTimeTotalMs() - answer);
        const double ratio = elapsedMs / deviceMs;
        state.counters["wire_ms"] = desk.sim.line().wireTimeMs() - wire;
        state.counters["answer_ms"] = desk.sim.line().answerTimeTotalMs() - answer;
        state.counters["ratio"] = ratio;
        g_worst = qMax(g_worst, ratio);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PiritSale)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("100-line Pirit sale at %d baud, time / (wire + answer time), worst: %.3f (limit 1.2)\n", kBaud, g_worst);
    benchmark::Shutdown();
    return 0;
}
