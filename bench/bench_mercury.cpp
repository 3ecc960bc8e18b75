// A 100-line receipt (80 items, the receipt limit, and 20 printed lines)
// through the printer front and the Mercury driver against the simulator at
// 115200 baud. Its time is compared with what the device and the line
// cannot go below: the time the bytes of exactly these frames, ACKs and
// answers need on the line, plus the time the device spends answering.
// The limit is 1.2.
#include "fiscal/fiscalprinter.h"
#include "fiscal/mercury/fp_mercury.h"
#include "mercurysim/mercurysimulator.h"
#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int kItems = 80;
constexpr int kPrintedLines = 20;
constexpr int kBaud = 115200;
constexpr qint32 kPrice = 4550;
const QString kPassword = QStringLiteral("1234");

double g_worst = 0;

struct Desk
{
    QTemporaryDir dir;
    MercurySimulator sim;
    std::unique_ptr<FiscalPrinter> front;
    int done = 0;
    int failures = 0;

    bool start(int answerDelayMs)
    {
        sim.setBaudRate(kBaud);
        sim.setAnswerDelayMs(answerDelayMs);
        sim.setPassword(kPassword.toLatin1());
        if (!sim.start())
            return false;
        front = std::make_unique<FiscalPrinter>();
        FiscalPrinter *f = front.get();
        front->setDriverCreator(QStringLiteral("MERCURY"), [f](bool debug, const QString &folder, const QString &) {
            auto *driver = new FP_Mercury(debug, folder);
            driver->setPassword(f->devicePasswordText());
            return static_cast<AbstractFiscal *>(driver);
        });
        front->setDevicePasswordText(kPassword);
        if (!front->init(QStringLiteral("MERCURY"), QStringLiteral("MERCURY_MSK"), sim.portName(), kBaud, false,
                         dir.path()))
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

    bool queueReceipt()
    {
        bool ok = front->openDocument(FDK_SALE, QStringLiteral("Ivanova I.I."), QString());
        for (int i = 0; i < kItems; ++i) {
            ok = front->printRecItem(QStringLiteral("Goods item number %1").arg(i), CashCurrency(kPrice),
                                     CashQuantity(1000), 1, 1, 1, QString(), 0, 0, QString())
                 && ok;
        }
        for (int i = 0; i < kPrintedLines; ++i)
            ok = front->printLine_(QStringLiteral("Printed line %1").arg(i), false) && ok;
        PaymentSet paid;
        paid.setAmount(0, CashCurrency(kPrice * kItems));
        return front->endFiscalDocument(paid, CashCurrency(), QString(), QString()) && ok;
    }
};

void BM_MercuryReceipt(benchmark::State &state)
{
    addPaymentType(cashPaymentTypeName(), 0, 0, false);
    for (auto _ : state) {
        state.PauseTiming();
        Desk desk;
        if (!desk.start(int(state.range(0)))) {
            state.SkipWithError("the desk did not start");
            return;
        }
        if (!desk.queueReceipt()) {
            state.SkipWithError("the receipt was not queued");
            return;
        }
        const double wire = desk.sim.line().wireTimeMs();
        const double answer = desk.sim.line().answerTimeTotalMs();
        const int documents = desk.sim.documents().size();
        QElapsedTimer clock;
        state.ResumeTiming();
        clock.start();
        const bool ok = desk.runQueued();
        const double elapsedMs = double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (!ok || desk.sim.documents().size() != documents + 1) {
            state.SkipWithError("the receipt did not go through");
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
BENCHMARK(BM_MercuryReceipt)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("100-line receipt (%d items, %d lines) at %d baud, time / (wire + answer time), worst: %.3f (limit 1.2)\n",
                kItems, kPrintedLines, kBaud, g_worst);
    benchmark::Shutdown();
    return 0;
}
