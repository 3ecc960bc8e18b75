// A 100-line receipt (80 items, the receipt limit, and 20 printed lines)
// through the printer front and the Mercury driver against the simulator at
// 115200 baud. Its time is compared with what the device and the line
// cannot go below: the time the bytes of exactly these frames, ACKs and
// answers need on the line, plus the time the device spends answering.
// The limit is 1.2.
#include "serialsaledesk.h"

#include "fiscal/mercury/fp_mercury.h"
#include "mercurysim/mercurysimulator.h"
#include "receipt/paymenttypes.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int kItems = 80;
constexpr int kPrintedLines = 20;
constexpr int kBaud = 115200;
constexpr qint32 kPrice = 4550;
const QString kPassword = QStringLiteral("1234");

double g_worst = 0;

using Desk = SerialSaleDesk<MercurySimulator>;

bool queueReceipt(Desk &desk)
{
    FiscalPrinter &front = *desk.front;
    bool ok = front.openDocument(FDK_SALE, QStringLiteral("Ivanova I.I."), QString());
    for (int i = 0; i < kItems; ++i) {
        ok = front.printRecItem(QStringLiteral("Goods item number %1").arg(i), CashCurrency(kPrice), CashQuantity(1000),
                                1, 1, 1, QString(), 0, 0, QString())
             && ok;
    }
    for (int i = 0; i < kPrintedLines; ++i)
        ok = front.printLine_(QStringLiteral("Printed line %1").arg(i), false) && ok;
    PaymentSet paid;
    paid.setAmount(0, CashCurrency(kPrice * kItems));
    return front.endFiscalDocument(paid, CashCurrency(), QString(), QString()) && ok;
}

void BM_MercuryReceipt(benchmark::State &state)
{
    addPaymentType(cashPaymentTypeName(), 0, 0, false);
    const int answerDelayMs = int(state.range(0));
    measureDocumentRun<Desk>(
        state,
        [answerDelayMs](Desk &desk) {
            desk.sim.setPassword(kPassword.toLatin1());
            return desk.start(kBaud, answerDelayMs, QStringLiteral("MERCURY"), QStringLiteral("MERCURY_MSK"),
                              [](const FiscalPrinter &front, bool debug, const QString &folder) {
                                  auto *driver = new FP_Mercury(debug, folder);
                                  driver->setPassword(front.devicePasswordText());
                                  return driver;
                              },
                              kPassword);
        },
        queueReceipt, [](const Desk &desk) { return int(desk.sim.documents().size()); }, g_worst);
}
BENCHMARK(BM_MercuryReceipt)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::fprintf(
        stderr,
        "100-line receipt (%d items, %d lines) at %d baud, time / (wire + answer time), worst: %.3f (limit 1.2)\n",
        kItems, kPrintedLines, kBaud, g_worst);
    benchmark::Shutdown();
    return 0;
}
