// A 100-line sale through the printer front and the Shtrih-M driver against
// the simulator at 115200 baud, with the lists a sale queues (readiness
// check, opening with the cashier, the items, the close). Its time is
// compared with what the device and the line cannot go below: the time the
// bytes of exactly these exchanges need on the line, plus the time the
// device spends answering, plus the pauses the device needs before a table
// write. The limit is 1.2 for a cashier already written to the device; the
// first receipt of a new cashier (which writes the cashier table) is
// reported apart. The close books the receipt into the register store, which
// syncs its file: on a busy disk that sync alone can take a few hundred
// milliseconds and shows as an outlier.
#include "serialsaledesk.h"

#include "fiscal/fp_shtrih.h"
#include "receipt/paymenttypes.h"
#include "shtrihsim/shtrihsimulator.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr int kLines = 100;
constexpr int kBaud = 115200;
constexpr qint32 kPrice = 4550;

double g_worstWritten = 0;
double g_worstNewCashier = 0;

// The printer front and its Shtrih-M driver on one end of a pseudo-terminal,
// the simulated register on the other.
using Desk = SerialSaleDesk<ShtrihSimulator>;

bool startDesk(Desk &desk, int answerDelayMs)
{
    desk.sim.setShiftOpen(true);
    return desk.start(kBaud, answerDelayMs, QStringLiteral("SHTRIHM"), QStringLiteral("SHTRIH_M_01F"), {});
}

bool queueSale(Desk &desk, const QString &cashier)
{
    FiscalPrinter &front = *desk.front;
    bool ok = front.openDocument(FDK_SALE, cashier, QString());
    for (int i = 0; i < kLines; ++i) {
        ok = front.printRecItem(QStringLiteral("Goods item number %1 with a long name").arg(i), CashCurrency(kPrice),
                                CashQuantity(1000), 1, 1, 1, QString(), 0, 0, QString())
             && ok;
    }
    PaymentSet paid;
    paid.setAmount(0, CashCurrency(kPrice * kLines));
    return front.endFiscalDocument(paid, CashCurrency(), QString(), QString()) && ok;
}

// What the device and the line need for the traffic since the marks.
struct Marks
{
    explicit Marks(const ShtrihSimulator &s)
        : sim(s), wireMs(s.wireTimeMs()), answerMs(s.answerTimeTotalMs()), received(s.receivedBodies().size())
    {
    }

    double deviceWireMs() const { return sim.wireTimeMs() - wireMs; }
    double deviceAnswerMs() const { return sim.answerTimeTotalMs() - answerMs; }
    // The driver waits before the table write, the X report and a graphic
    // line, as the device needs; that time is the device's.
    double devicePauseMs() const
    {
        int pauses = 0;
        const QList<int> commands = sim.receivedCommands().mid(received);
        for (int c : commands)
            pauses += (c == 0x1E || c == 0x40 || c == 0xC5) ? 1 : 0;
        return double(pauses) * FP_ShtrihExchange::Timings().pauseMs;
    }
    double deviceMs() const { return deviceWireMs() + deviceAnswerMs() + devicePauseMs(); }

    const ShtrihSimulator &sim;
    double wireMs;
    double answerMs;
    int received;
};

// Times one sale; false when it did not go through.
bool timedSale(benchmark::State &state, Desk &desk, const QString &cashier, double *ratio)
{
    const int receipts = desk.sim.fiscalReceipts().size();
    if (!queueSale(desk, cashier))
        return false;
    const Marks marks(desk.sim);
    bool ok = false;
    const double elapsedMs = desk.timedRun(state, &ok);
    if (!ok || desk.sim.fiscalReceipts().size() != receipts + 1
        || desk.sim.fiscalReceipts().last().items.size() != kLines)
        return false;
    *ratio = elapsedMs / marks.deviceMs();
    state.counters["wire_ms"] = marks.deviceWireMs();
    state.counters["answer_ms"] = marks.deviceAnswerMs();
    state.counters["pause_ms"] = marks.devicePauseMs();
    state.counters["ratio"] = *ratio;
    return true;
}

void BM_ShtrihSaleCashierWritten(benchmark::State &state)
{
    addPaymentType(cashPaymentTypeName(), 0, 0, false);
    for (auto _ : state) {
        state.PauseTiming();
        Desk desk;
        if (!startDesk(desk, int(state.range(0)))) {
            state.SkipWithError("the desk did not start");
            return;
        }
        // The first sale writes the cashier into the device.
        double ratio = 0;
        if (!queueSale(desk, QStringLiteral("Ivanova I.I.")) || !desk.runQueued()
            || !timedSale(state, desk, QStringLiteral("Ivanova I.I."), &ratio)) {
            state.SkipWithError("the sale did not go through");
            return;
        }
        g_worstWritten = qMax(g_worstWritten, ratio);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShtrihSaleCashierWritten)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ShtrihSaleNewCashier(benchmark::State &state)
{
    addPaymentType(cashPaymentTypeName(), 0, 0, false);
    for (auto _ : state) {
        state.PauseTiming();
        Desk desk;
        if (!startDesk(desk, int(state.range(0)))) {
            state.SkipWithError("the desk did not start");
            return;
        }
        double ratio = 0;
        if (!timedSale(state, desk, QStringLiteral("Petrova A.A."), &ratio)) {
            state.SkipWithError("the sale did not go through");
            return;
        }
        g_worstNewCashier = qMax(g_worstNewCashier, ratio);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShtrihSaleNewCashier)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::fprintf(stderr, "100-line sale at %d baud, time / (wire + answer + pause time), worst:\n", kBaud);
    std::fprintf(stderr, "  cashier already written: %.3f (limit 1.2)\n", g_worstWritten);
    std::fprintf(stderr, "  first receipt of a new cashier: %.3f\n", g_worstNewCashier);
    benchmark::Shutdown();
    return 0;
}
