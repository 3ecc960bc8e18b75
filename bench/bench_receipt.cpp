// Registering the 500th item of a receipt (checks, discount run, rebuild of
// the printed view, state-file save) against one plain record-file save of
// the same bytes. The limit is 1.5 times the plain save. The view is rebuilt
// only when the discount run changes a line's sums: the first case runs the
// engine that gives no discounts, the second one that moves a share onto the
// newest line on every run, so every registration rebuilds the view; the
// third runs the receipt's real discount engine with no discount list.
#include "core/basestoring.h"
#include "discount/discount.h"
#include "receipt/nodiscountengine.h"
#include "receipt/receipt.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<double> registrationTimes[3];
std::vector<double> plainSaveTimes[3];
QByteArray stateBytes;

class NewestLineShareEngine : public NoDiscountEngine
{
public:
    using NoDiscountEngine::NoDiscountEngine;
    void process(const QDateTime &, int, bool) override
    {
        DiscountShares shares;
        shares[receipt()->itemCount() - 1] = {DiscountShare{CashCurrency(10), CashQuantity(1000), 1}};
        receipt()->applyDiscountShares(CashCurrency(10), shares);
    }
};

GoodsRecord goodsNo(int i)
{
    GoodsRecord g;
    g.code = QString::number(100000 + i);
    g.name = QStringLiteral("Synthetic goods number %1").arg(i);
    g.price = CashCurrency(100 + i % 9000);
    g.vatRate = PerCent(i % 3 ? 2000 : 1000);
    return g;
}

ReceiptItem itemNo(int i)
{
    const GoodsRecord g = goodsNo(i);
    return ReceiptItem(g, g.code, QString(), CashQuantity(1000 + (i % 3) * 500), 0, 1, QDateTime::currentDateTime(),
                       QString());
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One iteration: a receipt of 499 items as the earlier registrations left it
// (saved after each), then the timed registration of item 500, then the timed
// plain save of the bytes that registration wrote. Interleaving the two keeps
// both under the same disk load.
void BM_Register500thItemAgainstPlainSave(benchmark::State &state)
{
    const int withShare = int(state.range(0));
    QTemporaryDir dir;
    Receipt receipt(nullptr, 1, nullptr);
    if (withShare == 1)
        receipt.setDiscountEngine(std::unique_ptr<DiscountEngine>(new NewestLineShareEngine(&receipt)));
    else if (withShare == 2)
        receipt.setDiscountEngine(std::unique_ptr<DiscountEngine>(new discount::Discount(&receipt)));
    receipt.restoreFromFile(dir.path() + QStringLiteral("/cheque"));
    BaseStoring plain;
    plain.setName(dir.path() + QStringLiteral("/plain"));
    BaseStoring probe;
    const GoodsRecord last = goodsNo(499);
    for (auto _ : state) {
        state.PauseTiming();
        receipt.reset();
        for (int i = 0; i < 499; ++i)
            receipt.appendItem(itemNo(i));
        receipt.writeStateFile();
        state.ResumeTiming();

        auto t0 = Clock::now();
        const bool ok = receipt.registerItem(last.code, last, CashQuantity(1000), CashierRecord(), RightsEntry(), 0,
                                             false, false, QString(), QString(), -1, 0, QString());
        const double reg = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!ok || receipt.itemCount() != 500)
            state.SkipWithError("registration failed");

        state.PauseTiming();
        probe.setName(receipt.stateFilePath());
        QFile f(probe.dataFileName(probe.currentGeneration()));
        if (f.open(QIODevice::ReadOnly))
            stateBytes = f.readAll().mid(4);
        state.ResumeTiming();

        t0 = Clock::now();
        plain.beginWrite();
        plain.writeStream().writeRawData(stateBytes.constData(), stateBytes.size());
        const bool saved = plain.endWrite();
        const double save = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!saved)
            state.SkipWithError("plain save failed");
        state.SetIterationTime(reg);
        registrationTimes[withShare].push_back(reg);
        plainSaveTimes[withShare].push_back(save);
    }
    state.counters["stateBytes"] = double(stateBytes.size());
    state.counters["plainSave_us"] = median(plainSaveTimes[withShare]) * 1e6;
    state.counters["ratio"] = median(registrationTimes[withShare]) / median(plainSaveTimes[withShare]);
}

BENCHMARK(BM_Register500thItemAgainstPlainSave)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const char *const cases[3] = {"no discounts", "a share moved onto the newest line, view rebuilt",
                                  "discount::Discount without a list"};
    for (int c = 0; c < 3; ++c) {
        const double reg = median(registrationTimes[c]);
        const double plain = median(plainSaveTimes[c]);
        if (plain > 0)
            std::fprintf(
                stderr,
                "500th item registration (%s): median %.1f us, plain save of the same %d bytes: median %.1f us, "
                "ratio %.3f (limit 1.5) %s\n",
                cases[c], reg * 1e6, int(stateBytes.size()), plain * 1e6, reg / plain,
                reg / plain < 1.5 ? "OK" : "OVER");
    }
    return 0;
}
