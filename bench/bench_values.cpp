// Money x quantity and VAT over a few million values, per rounding mode.
#include "core/cashcurrency.h"
#include "core/cashquantity.h"
#include "core/percent.h"
#include "core/roundmethod.h"
#include "core/vat.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

const int kValues = 4'000'000;

struct Line
{
    CashCurrency price;
    CashQuantity quantity;
};

// Shop-like prices (0.01 .. 99,999.99) and quantities (0.001 .. 99.999), fixed seed.
const std::vector<Line> &lines()
{
    // Filled on the first call and shared by all benchmarks here. Each of them calls lines()
    // before its loop, so the generation is never timed.
    static const std::vector<Line> all = [] {
        std::mt19937 random(20261227);
        std::uniform_int_distribution<qint32> price(1, 9'999'999);
        std::uniform_int_distribution<qint32> quantity(1, 99'999);
        std::vector<Line> v;
        v.reserve(kValues);
        // Braces evaluate left to right, so each line draws its price first and its quantity
        // second, and the sequence stays repeatable.
        for (int i = 0; i < kValues; ++i)
            v.push_back({CashCurrency(price(random)), CashQuantity(quantity(random))});
        return v;
    }();
    return all;
}

void BM_MultiplyByQuantity(benchmark::State &state)
{
    // The method is set outside the timed loop and stays in force after this function, hence the
    // reset to ROUND_45 at the end.
    setRoundMethod(RoundMethod(state.range(0)));
    const auto &v = lines();
    for (auto _ : state) {
        // One product reaches about 999,989,900, which still fits 32 bits, but four million of
        // them need 64.
        qint64 sum = 0;
        for (const Line &l : v) {
            bool ok = true;
            sum += multiplyByQuantity(l.price, l.quantity, &ok);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * qint64(v.size()));
    setRoundMethod(ROUND_45);
}
// Runs once for every integer from ROUND_DOWN to ROUND_5, so the enum values between them must
// stay contiguous.
BENCHMARK(BM_MultiplyByQuantity)->DenseRange(ROUND_DOWN, ROUND_5)->Unit(benchmark::kMillisecond);

void BM_VatPart(benchmark::State &state)
{
    const PerCent rate(qint32(state.range(0)));
    const auto &v = lines();
    for (auto _ : state) {
        qint64 sum = 0;
        for (const Line &l : v)
            sum += l.price.vatPart(rate).value();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * qint64(v.size()));
}
BENCHMARK(BM_VatPart)->Arg(1000)->Arg(2000)->Arg(2200)->Unit(benchmark::kMillisecond);

// The whole line: amount, then the VAT of its tax group.
void BM_LineAmountAndVat(benchmark::State &state)
{
    const auto &v = lines();
    for (auto _ : state) {
        qint64 sum = 0;
        // Restarted in each iteration, so every pass pairs the same lines with the same codes.
        VatType code = VAT_STANDARD;
        for (const Line &l : v) {
            const CashCurrency amount = l.price * l.quantity;
            sum += vatSum(code, amount).value();
            // Cycles through the codes 1 to 4: 3 gives 4, and 4 gives 1.
            code = VatType(code % 4 + 1);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * qint64(v.size()));
}
BENCHMARK(BM_LineAmountAndVat)->Unit(benchmark::kMillisecond);

void BM_MoneyText(benchmark::State &state)
{
    const auto &v = lines();
    // Must not exceed kValues, since the loop indexes the vector without a bounds check.
    const size_t n = 200'000;
    for (auto _ : state) {
        int length = 0;
        for (size_t i = 0; i < n; ++i)
            length += v[i].price.toString().size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * qint64(n));
}
BENCHMARK(BM_MoneyText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
