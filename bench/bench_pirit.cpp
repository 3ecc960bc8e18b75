// A 100-line sale through the printer front and the Pirit driver against
// the simulator at 115200 baud, with the lists the sale queues (readiness
// check, opening with its status probes, the items, the payments in cash and
// by card, the close).
// Its time is compared with what the printer and the line cannot go below:
// the time the bytes of exactly these exchanges (frames, answers)
// need on the line plus the time the printer spends answering. The limit is 1.2.
#include "serialsaledesk.h"

#include "fiscal/pirit/fp_pirit.h"
#include "piritsim/piritsimulator.h"
#include "receipt/paymenttypes.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int kLines = 100;
constexpr int kBaud = 115200;
constexpr qint32 kPrice = 4550;
constexpr qint32 kCard = 100000;

double g_worst = 0;

using Desk = SerialSaleDesk<PiritSimulator>;

void BM_PiritSale(benchmark::State &state)
{
    addPaymentType(cashPaymentTypeName(), 0, 0, false);
    addPaymentType(QStringLiteral("Card"), 1, 1, false);
    const int answerDelayMs = int(state.range(0));
    measureDocumentRun<Desk>(
        state,
        [answerDelayMs](Desk &desk) {
            return desk.start(kBaud, answerDelayMs, QStringLiteral("PIRIT"), QStringLiteral("PIRIT_2F"),
                              [](const FiscalPrinter &, bool debug, const QString &folder) {
                                  return new FP_Pirit(debug, folder);
                              });
        },
        [](Desk &desk) { return queueCardAndCashSale(*desk.front, kLines, kPrice, kCard); },
        [](const Desk &desk) { return desk.sim.fiscalDocuments(); }, g_worst);
}
BENCHMARK(BM_PiritSale)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::fprintf(stderr, "100-line Pirit sale at %d baud, time / (wire + answer time), worst: %.3f (limit 1.2)\n",
                 kBaud, g_worst);
    benchmark::Shutdown();
    return 0;
}
