// The discount engine on a large receipt against one rebuild of the
// receipt's item index in the same run: 500 lines (a quarter weighed, 200
// goods codes, minimum prices on a third, some corrections) and 1,000
// discounts in their windows and active (900 fixed goods discounts on 1 to 5
// codes, half of them on codes of the receipt; 80 coupon, 15 receipt-total and
// 5 rounding discounts). Limits: the pass for the 500th line and the pass
// after payment with smart rounding each within 40 rebuilds and under 16 ms;
// the replay of the whole receipt under 1.5 s.
#include "core/logwriter.h"
#include "core/roundmethod.h"
#include "discount/clock.h"
#include "discount/discount.h"
#include "discountrecords/discountrecordbuilder.h"
#include "receipt/receipt.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace discountrecords;

const int kLines = 500;
const int kCodes = 200;
const int kDiscounts = 1000;

std::vector<double> rebuildTimes;
std::vector<double> lineTimes;
std::vector<double> paymentTimes;
std::vector<double> replayTimes;

QString codeNo(int i)
{
    return QStringLiteral("G%1").arg(i);
}

GoodsRecord goodsNo(int code)
{
    GoodsRecord g;
    g.code = codeNo(code);
    g.name = QStringLiteral("Goods %1").arg(code);
    g.price = CashCurrency(150 + (code * 7919) % 20000);
    g.minimumPrice = code % 3 == 0 ? CashCurrency(g.price.value() * 2 / 3) : CashCurrency(0);
    g.vatRate = PerCent(code % 3 ? 2000 : 1000);
    if (code % 4 == 0)
        g.flags = GoodsRecord::WeightGoods;
    return g;
}

void fillDiscounts(RecordBuilder &b)
{
    QRandomGenerator random(500);
    int id = 1;
    for (int i = 0; i < 900; ++i, ++id) {
        QList<FixedEntry> entries;
        const int n = 1 + random.bounded(5);
        // Half of the discounts name codes of the receipt, half codes it does not hold.
        const int base = i % 2 ? 0 : 10000;
        for (int k = 0; k < n; ++k)
            entries.append({codeNo(base + random.bounded(kCodes)), 0, k == 0 ? 2000 : 0, k % 2, k % 2 ? 300 + k : 100});
        b.productFixed(common(id, id), entries);
    }
    for (int i = 0; i < 40; ++i, ++id)
        b.couponConsumer(common(id, id), BarcodeData(), {});
    for (int i = 0; i < 40; ++i, ++id)
        b.couponProducer(common(id, id), BarcodeData(), {{100000 * (i % 5), 3, 1, 100 + i}});
    for (int i = 0; i < 15; ++i, ++id)
        b.recTotal(common(id, id), {{100000 * (i + 1), 3, 1, 50 + i}, {0, 3, 0, 100 + i}});
    for (int i = 0; i < 5; ++i, ++id)
        b.recRound(common(id, id), {{0, 3, 1 + i % 4}});
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double seconds(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_DiscountEngineOnALargeReceipt(benchmark::State &state)
{
    setRoundMethod(ROUND_45);
    discount::setClock([]() { return QDateTime(QDate(2026, 12, 1), QTime(12, 0)); });
    Receipt receipt(nullptr, 1, nullptr);
    auto *engine = new discount::Discount(&receipt);
    receipt.setDiscountEngine(std::unique_ptr<DiscountEngine>(engine));
    engine->setRoundValue(10);
    engine->setSmartRound(true);
    RecordBuilder builder;
    fillDiscounts(builder);
    builder.install(*engine);

    for (int i = 0; i < kLines - 1; ++i) {
        const GoodsRecord g = goodsNo(i % kCodes);
        const CashQuantity q(g.flags & GoodsRecord::WeightGoods ? 250 + (i * 37) % 2000 : 1000 * (1 + i % 3));
        const int operation = i % 50 == 49 ? OT_SALE_CORRECTION : OT_SALE;
        receipt.registerItem(g.code, g, operation == OT_SALE_CORRECTION ? CashQuantity(1000) : q, CashierRecord(),
                             RightsEntry(), operation, false, true, QString(), QString(), -1, 0, QString());
    }
    receipt.addDiscountCode(QStringLiteral("3907142512264"));
    const GoodsRecord last = goodsNo(7);
    receipt.registerItem(last.code, last, CashQuantity(1000), CashierRecord(), RightsEntry(), OT_SALE, false, true,
                         QString(), QString(), -1, 0, QString());
    const QDateTime start = receipt.startTime();
    const int position = receipt.itemCount() - 1;
    if (qEnvironmentVariableIsSet("NOLOG"))
        LogWriter::setLevel(LOG_OFF);

    for (auto _ : state) {
        auto t0 = Clock::now();
        receipt.rebuildItemIndex();
        rebuildTimes.push_back(seconds(t0));

        // The pass for the 500th line, on a line table that holds it once.
        receipt.reapplyDiscounts();
        t0 = Clock::now();
        engine->process(start, -1, false);
        lineTimes.push_back(seconds(t0));

        t0 = Clock::now();
        engine->processAfterPayment(start, true);
        paymentTimes.push_back(seconds(t0));

        t0 = Clock::now();
        receipt.reapplyDiscounts();
        const double replay = seconds(t0);
        replayTimes.push_back(replay);
        state.SetIterationTime(replay);
    }
    (void)position;
    state.counters["W"] = double(receipt.receiptDiscount().value());
}

BENCHMARK(BM_DiscountEngineOnALargeReceipt)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double rebuild = median(rebuildTimes);
    const double work = double(kLines) * kDiscounts;
    const struct
    {
        const char *what;
        double t;
    } passes[] = {{"process for the 500th line", median(lineTimes)},
                  {"processAfterPayment with smart rounding", median(paymentTimes)}};
    std::printf("rebuildItemIndex of %d lines: median %.1f us\n", kLines, rebuild * 1e6);
    for (const auto &p : passes)
        std::printf("%s: median %.2f ms, %.1f rebuilds (limit 40) %s, %.2f ns per line x discount, under 16 ms %s\n",
                    p.what, p.t * 1e3, p.t / rebuild, p.t / rebuild <= 40 ? "OK" : "OVER", p.t * 1e9 / work,
                    p.t < 0.016 ? "OK" : "OVER");
    const double replay = median(replayTimes);
    std::printf("reapplyDiscounts: median %.1f ms (limit 1500 ms) %s, %.2f ns per line x discount x position\n",
                replay * 1e3, replay < 1.5 ? "OK" : "OVER", replay * 1e9 / (work * kLines));
    return 0;
}
