// The discount engine on a large receipt against one rebuild of the
// receipt's item index in the same run: 500 lines (a quarter weighed, 200
// goods codes, minimum prices on a third, some corrections) and 1,000
// discounts in their windows and active, all read from a written discount
// section (800 fixed goods discounts on 1 to 5 codes, half of them on codes
// of the receipt; 80 coupon, 15 receipt-total and 5 rounding discounts; 100
// of the other kinds). Limits: the pass for the 500th line and the pass
// after payment with smart rounding each within 40 rebuilds and under 16 ms;
// the replay of the whole receipt under 1.5 s.
//
// Goods sets: three sets, each needing 0.001 of one 1.500 kg line of the
// 500-line receipt, with equal and with ascending set discounts; the plain
// search would try C(1503, 3) counts; the pass stays under 1 ms.
#include "core/logwriter.h"
#include "core/roundmethod.h"
#include "discount/clock.h"
#include "datafilewriter/datafilewriter.h"
#include "discount/discount.h"
#include "discount/productsetdiscount.h"
#include "discountrecords/discountrecordbuilder.h"
#include "exchange/datafilestream.h"
#include "exchange/fileparser.h"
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

// The counts in fillDiscounts() are written out there: 800 + 40 + 40 + 15 + 5 + 100 = 1000.
// kDiscounts feeds just the per-discount figures in main(), so a change to those loops needs the
// same change here.
const int kLines = 500;
const int kCodes = 200;
const int kDiscounts = 1000;

// Samples in seconds, one per iteration. They stand at file scope because main() takes their
// medians after the benchmark functions have returned.
std::vector<double> rebuildTimes;
std::vector<double> lineTimes;
std::vector<double> paymentTimes;
std::vector<double> replayTimes;

QString codeNo(int i)
{
    return QStringLiteral("G%1").arg(i);
}

// Every field follows from the code number, so the same number gives the same goods in each run.
// Code 24 gives price 150 + 190056 % 20000 = 10206, minimum price 6804, VAT 1000 and the weight
// flag; code 7 gives price 15583, no minimum, VAT 2000 and no flag.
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

QVariantMap always()
{
    return QVariantMap{{QStringLiteral("weekDays"), 128}};
}

// A record's header fields: in its windows, GE 0.00.
QVariantMap record(int type, int id)
{
    // The id doubles as the order, so the records are ordered as they were made. Callers add the
    // fields of their kind with insert(), which would replace a header field if the key were the
    // same.
    return QVariantMap{{QStringLiteral("type"), type},
                       {QStringLiteral("id"), id},
                       {QStringLiteral("name"), QStringLiteral("Скидка %1").arg(id)},
                       {QStringLiteral("order"), id},
                       {QStringLiteral("timeRules"), QVariantList{always()}},
                       {QStringLiteral("comparison"), 3}};
}

QVariantMap step(qint32 threshold, int mode, qint32 value)
{
    return QVariantMap{{QStringLiteral("threshold"), threshold},
                       {QStringLiteral("comparison"), 3},
                       {QStringLiteral("mode"), mode},
                       {QStringLiteral("value"), value}};
}

// Shared by the records of types 10, 11, 12 and 13, so a change here reaches all four kinds.
QVariantMap barcode()
{
    return QVariantMap{{QStringLiteral("prefix"), QStringLiteral("39")},
                       {QStringLiteral("dateFormat"), QStringLiteral("hhddMMyy")},
                       {QStringLiteral("validHours"), 24}};
}

// Builds the list in blocks by type, with one id running on through all of them: 1 to 800 are type
// 1, 801 to 840 type 11, 841 to 880 type 10, 881 to 895 type 6, 896 to 900 type 14, and 901 to
// 1000 the mixed kinds.
QVariantList fillDiscounts()
{
    // The fixed seed makes the list the same in every run, so timings can be compared. An added or
    // removed draw shifts all the later ones and with them the goods codes of the records that
    // follow.
    QRandomGenerator random(500);
    QVariantList out;
    int id = 1;
    for (int i = 0; i < 800; ++i, ++id) {
        QVariantList entries;
        // bounded(5) gives 0 to 4, hence 1 to 5 entries.
        const int n = 1 + random.bounded(5);
        // Half of the discounts name codes of the receipt, half codes it does not hold.
        const int base = i % 2 ? 0 : 10000;
        // Just the first entry has a quantity limit, and the modes alternate: k = 0, 2, 4 take
        // mode 0 with value 100, k = 1 and 3 take mode 1 with 301 and 303. Codes are drawn
        // independently, so one discount may name the same code twice.
        for (int k = 0; k < n; ++k)
            entries.append(QVariantMap{{QStringLiteral("code"), codeNo(base + random.bounded(kCodes))},
                                       {QStringLiteral("quantityThreshold"), 0},
                                       {QStringLiteral("quantityLimit"), k == 0 ? 2000 : 0},
                                       {QStringLiteral("mode"), k % 2},
                                       {QStringLiteral("value"), k % 2 ? 300 + k : 100}});
        QVariantMap r = record(1, id);
        r.insert(QStringLiteral("entries"), entries);
        out << r;
    }
    for (int i = 0; i < 40; ++i, ++id) {
        QVariantMap r = record(11, id);
        r.insert(QStringLiteral("barcode"), barcode());
        out << r;
    }
    // The thresholds cycle through 0, 100000, 200000, 300000 and 400000, so eight of these records
    // start from zero.
    for (int i = 0; i < 40; ++i, ++id) {
        QVariantMap r = record(10, id);
        r.insert(QStringLiteral("barcode"), barcode());
        r.insert(QStringLiteral("steps"), QVariantList{step(100000 * (i % 5), 1, 100 + i)});
        out << r;
    }
    // The first step's threshold grows from 100000 to 1500000 over the fifteen records. The
    // second, with threshold 0, leaves a step for totals below the first.
    for (int i = 0; i < 15; ++i, ++id) {
        QVariantMap r = record(6, id);
        r.insert(QStringLiteral("steps"), QVariantList{step(100000 * (i + 1), 1, 50 + i), step(0, 0, 100 + i)});
        out << r;
    }
    for (int i = 0; i < 5; ++i, ++id) {
        QVariantMap r = record(14, id);
        r.insert(QStringLiteral("roundSteps"),
                 QVariantList{QVariantMap{{QStringLiteral("threshold"), 0},
                                          {QStringLiteral("comparison"), 3},
                                          {QStringLiteral("roundMode"), 1 + i % 4}}});
        out << r;
    }
    // A tenth of the list: the other kinds, ten of each.
    const QList<int> others{2, 2, 3, 8, 12, 13, 15, 16, 17, 18, 19, 20, 21, 23, 24, 26, 27, 22};
    // The 18 entries of the table repeat over 100 records: the first ten are used six times, the
    // other eight five times. Type 2 stands in the table twice and so comes to 12 records.
    for (int i = 0; i < 100; ++i, ++id) {
        const int type = others.at(i % others.size());
        QVariantMap r = record(type, id);
        // Both codes are drawn for every type, also where the switch uses one or none, so a
        // changed case body does not disturb the random sequence. The two may be equal.
        const QString a = codeNo(random.bounded(kCodes));
        const QString b = codeNo(random.bounded(kCodes));
        switch (type) {
        case 2:
            r.insert(QStringLiteral("multiEntries"),
                     QVariantList{QVariantMap{{QStringLiteral("code"), a},
                                              {QStringLiteral("quantityStep"), 2000},
                                              {QStringLiteral("mode"), 1},
                                              {QStringLiteral("value"), 500}}});
            break;
        case 3:
            r.insert(QStringLiteral("goodsSets"),
                     QVariantList{QVariantMap{{QStringLiteral("items"),
                                               QVariantList{QVariantMap{{QStringLiteral("code"), a},
                                                                        {QStringLiteral("quantity"), 1000}},
                                                            QVariantMap{{QStringLiteral("code"), b},
                                                                        {QStringLiteral("quantity"), 1000}}}},
                                              {QStringLiteral("mode"), 1},
                                              {QStringLiteral("value"), 700}}});
            break;
        case 8:
            r.insert(QStringLiteral("texts"), QVariantList{QVariantMap{{QStringLiteral("position"), 1},
                                                                       {QStringLiteral("text"), QStringLiteral("Реклама")}}});
            r.insert(QStringLiteral("advertGroups"),
                     QVariantList{QVariantMap{{QStringLiteral("codes"), QVariantList{a, b}},
                                              {QStringLiteral("mode"), 1},
                                              {QStringLiteral("value"), 2000000}}});
            break;
        case 12:
            r.insert(QStringLiteral("barcode"), barcode());
            r.insert(QStringLiteral("bonusFlag"), 2);
            r.insert(QStringLiteral("steps"), QVariantList{step(100000, 1, 300)});
            break;
        case 13:
            r.insert(QStringLiteral("barcode"), barcode());
            r.insert(QStringLiteral("bonusFlag"), 1);
            break;
        case 22:
            r.insert(QStringLiteral("socialCodes"), QVariantList{a});
            break;
        case 23:
            r.insert(QStringLiteral("freePriceCodes"),
                     QVariantList{QVariantMap{{QStringLiteral("code"), QStringLiteral("22CCCCCQQQQQAAAAAZ")}}});
            break;
        case 24:
            r.insert(QStringLiteral("goodsCodes"),
                     QVariantList{QVariantMap{{QStringLiteral("code"), QStringLiteral("##SROK%1").arg(id)}}});
            r.insert(QStringLiteral("percentGroups"),
                     QVariantList{QVariantMap{{QStringLiteral("codes"), QVariantList{a}}, {QStringLiteral("percent"), 3000}}});
            break;
        case 26:
            // Type 26 comes up at i = 15, 33, 51, 69 and 87, so i % 4 is 3 or 1 and the thresholds
            // are 300000 or 100000.
            r.insert(QStringLiteral("messageSteps"),
                     QVariantList{QVariantMap{{QStringLiteral("threshold"), 100000 * (i % 4)},
                                              {QStringLiteral("comparison"), 3},
                                              {QStringLiteral("receiptText"), QStringLiteral("Спасибо\nза покупку")},
                                              {QStringLiteral("screenText"), QStringLiteral("Выдать купон")},
                                              {QStringLiteral("couponCount"), 1}}});
            break;
        // Types 15 to 21 and 27 keep the header fields alone.
        default:
            break;
        }
        out << r;
    }
    return out;
}

// Writes the count ahead of the records, in list order. The engine's discounts thus pass through
// the real writer and parser instead of being built in memory, which also lets the reading be
// timed.
QByteArray writtenSection(const QVariantList &discounts)
{
    DataFileWriter w;
    w.int32(0);
    w.int32(discounts.size());
    for (const QVariant &d : discounts)
        w.discountRecord(d.toMap());
    return w.data();
}

// Set once by the receipt benchmark and printed by main(). Both stay 0 when a filter leaves that
// benchmark out.
double parseSeconds = 0;
int parsedCount = 0;

// Takes a copy because sorting would reorder the caller's samples. For an even count it returns
// the upper of the two middle values: with ten samples, index 5, the sixth smallest. No samples
// give 0.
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
    // A fixed moment, so the time windows are judged alike on whatever day the benchmark runs.
    discount::setClock([]() { return QDateTime(QDate(2026, 12, 1), QTime(12, 0)); });
    Receipt receipt(nullptr, 1, nullptr);
    // The receipt owns the engine through the unique_ptr below. The raw pointer is kept for direct
    // calls and holds as long as the receipt lives and keeps this engine.
    auto *engine = new discount::Discount(&receipt);
    receipt.setDiscountEngine(std::unique_ptr<DiscountEngine>(engine));
    engine->setRoundValue(10);
    engine->setSmartRound(true);
    const QByteArray section = writtenSection(fillDiscounts());
    // An engine without a receipt that serves as the parser's target; its discounts are then
    // handed to the receipt's engine. The time taken here covers reading, not writing the section.
    discount::Discount source(nullptr);
    const auto p0 = Clock::now();
    DataFileStream in(section.constData(), section.size());
    // A failed read ends the benchmark before the loop, so no samples are stored.
    if (!FileParser::readDiscounts(in, source)) {
        state.SkipWithError("the written discount section does not read");
        return;
    }
    parseSeconds = seconds(p0);
    parsedCount = source.discounts().size();
    engine->setDiscounts(source);

    // Enters 499 lines over 200 codes, so codes 0 to 98 come three times and the rest twice.
    // Weighed goods get 250 to 2249, for example i = 60 gives 250 + 220 = 470; others get 1000,
    // 2000 or 3000. Corrections fall on i = 49, 99 and so on up to 449, nine in all, with quantity
    // 1000.
    for (int i = 0; i < kLines - 1; ++i) {
        const GoodsRecord g = goodsNo(i % kCodes);
        const CashQuantity q(g.flags & GoodsRecord::WeightGoods ? 250 + (i * 37) % 2000 : 1000 * (1 + i % 3));
        const int operation = i % 50 == 49 ? OT_SALE_CORRECTION : OT_SALE;
        receipt.registerItem(g.code, g, operation == OT_SALE_CORRECTION ? CashQuantity(1000) : q, CashierRecord(),
                             RightsEntry(), operation, false, true, QString(), QString(), -1, 0, QString());
    }
    receipt.addDiscountCode(QStringLiteral("3907142512264"));
    // The 500th line repeats G7, which the receipt already holds, and is not weighed.
    const GoodsRecord last = goodsNo(7);
    receipt.registerItem(last.code, last, CashQuantity(1000), CashierRecord(), RightsEntry(), OT_SALE, false, true,
                         QString(), QString(), -1, 0, QString());
    const QDateTime start = receipt.startTime();
    const int position = receipt.itemCount() - 1;
    // The variable's presence counts, whatever its value. Logging goes off after the set-up, so
    // the lines above are still logged and the timed passes are not.
    if (qEnvironmentVariableIsSet("NOLOG"))
        LogWriter::setLevel(LOG_OFF);

    // Each round takes four timings in a fixed order, since each step works on the state the one
    // before left. The benchmark library is given the replay alone; the other figures go to the
    // vectors for main().
    for (auto _ : state) {
        auto t0 = Clock::now();
        // The yardstick: main() divides the pass times by this one, so the limit in rebuilds moves
        // with the speed of the machine.
        receipt.rebuildItemIndex();
        rebuildTimes.push_back(seconds(t0));

        // The pass for the 500th line, on a line table that holds it once.
        receipt.reapplyDiscounts();
        // The clock starts again here, so the replay just above is not counted.
        t0 = Clock::now();
        engine->process(start, -1, false);
        lineTimes.push_back(seconds(t0));

        // Runs on the discounts the line pass has just left.
        t0 = Clock::now();
        engine->processAfterPayment(start, true);
        paymentTimes.push_back(seconds(t0));

        t0 = Clock::now();
        receipt.reapplyDiscounts();
        const double replay = seconds(t0);
        replayTimes.push_back(replay);
        // UseManualTime() needs this call in every iteration.
        state.SetIterationTime(replay);
    }
    (void)position;
    // The receipt discount after the last replay, shown beside the timings, so that a change in
    // the result is seen as well as one in speed.
    state.counters["W"] = double(receipt.receiptDiscount().value());
}

// The fixed iteration count gives ten samples for each median and spares the library trial runs,
// which would repeat the costly set-up.
BENCHMARK(BM_DiscountEngineOnALargeReceipt)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Result of one run of the goods set benchmark, kept for main(). The text is a string literal, and
// the counts stand in the order of the sets.
struct SetRun
{
    const char *what;
    double seconds;
    qint64 tried;
    QList<int> counts;
};
std::vector<SetRun> setRuns;

// Three sets on one 1.500 kg line among 500: the pass of the set discount alone.
void BM_GoodsSetsOnAWeighedLine(benchmark::State &state)
{
    setRoundMethod(ROUND_45);
    discount::setClock([]() { return QDateTime(QDate(2026, 12, 1), QTime(12, 0)); });
    // Argument 0 sells all three sets for 90; argument 1 sells them for 90, 80 and 70, so their
    // discounts are 10, 20 and 30 on a value of 100.
    const bool ascending = state.range(0) != 0;
    Receipt receipt(nullptr, 1, nullptr);
    auto *engine = new discount::Discount(&receipt);
    receipt.setDiscountEngine(std::unique_ptr<DiscountEngine>(engine));
    receipt.setAllowFullDiscount(true);
    RecordBuilder builder;
    // Each set is 0.001 kg worth 1.00 (1,000.00 a kilo), sold for 0.90, 0.80 or 0.70.
    QList<GoodsSetRecord> sets;
    // All three sets draw on the same 1500 units of W, one unit each, so their counts compete: any
    // three whose sum is at most 1500 fit, which makes 564,752,751 combinations.
    for (int s = 0; s < 3; ++s)
        sets.append({{{QStringLiteral("W"), 1}}, 0, ascending ? 90 - 10 * s : 90});
    builder.productSet(common(1, 1), sets);
    builder.install(*engine);
    // These lines carry codes beginning with G, so none of them can fill a set; they only give the
    // receipt its length.
    for (int i = 0; i < kLines - 1; ++i) {
        const GoodsRecord g = goodsNo(i % kCodes);
        receipt.registerItem(g.code, g, CashQuantity(1000), CashierRecord(), RightsEntry(), OT_SALE, false, true,
                             QString(), QString(), -1, 0, QString());
    }
    // Name and VAT rate come from goods 1; the fields the sets depend on are replaced.
    GoodsRecord w = goodsNo(1);
    w.code = QStringLiteral("W");
    w.price = CashCurrency(100000);
    w.minimumPrice = CashCurrency(0);
    w.flags = GoodsRecord::WeightGoods;
    receipt.registerItem(w.code, w, CashQuantity(1500), CashierRecord(), RightsEntry(), OT_SALE, false, true, QString(),
                         QString(), -1, 0, QString());
    const QDateTime start = receipt.startTime();
    // The cast relies on the set discount being the one discount installed, and so the first.
    // Another record built ahead of it would make this pointer wrong.
    auto *kind = static_cast<discount::ProductSetDiscount *>(engine->discounts().first());
    std::vector<double> times;
    // The pass is repeated on the same receipt with no replay between, and only process() is
    // timed.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine->process(start, -1, false);
        const double t = seconds(t0);
        times.push_back(t);
        state.SetIterationTime(t);
    }
    // Counts are keyed by the set's index as text, "0" to "2". A set without an entry reads as 0.
    QList<int> counts;
    for (int s = 0; s < 3; ++s)
        counts << kind->chosenCounts().value(QString::number(s));
    setRuns.push_back({ascending ? "ascending set discounts" : "equal set discounts", median(times),
                       kind->countsTried(), counts});
}

// Two runs, so setRuns receives the equal case first and the ascending one second.
BENCHMARK(BM_GoodsSetsOnAWeighedLine)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

} // namespace

// Runs the benchmarks, then prints the medians against the limits to stderr, apart from the
// library's own table on stdout. A limit that is passed shows as OVER and does not change the exit
// code, which is 0 either way.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double rebuild = median(rebuildTimes);
    // 500 lines times 1000 discounts is 500,000 pairs, so a pass of 5 ms comes to 10 ns per pair.
    const double work = double(kLines) * kDiscounts;
    const struct
    {
        const char *what;
        double t;
    } passes[] = {{"process for the 500th line", median(lineTimes)},
                  {"processAfterPayment with smart rounding", median(paymentTimes)}};
    std::fprintf(stderr, "rebuildItemIndex of %d lines: median %.1f us\n", kLines, rebuild * 1e6);
    // The two limits are judged separately. With a rebuild of 100 us, a pass of 5 ms is 50
    // rebuilds and reads OVER, although it is well under 16 ms.
    for (const auto &p : passes)
        std::fprintf(stderr,
                     "%s: median %.2f ms, %.1f rebuilds (limit 40) %s, %.2f ns per line x discount, under 16 ms %s\n",
                     p.what, p.t * 1e3, p.t / rebuild, p.t / rebuild <= 40 ? "OK" : "OVER", p.t * 1e9 / work,
                     p.t < 0.016 ? "OK" : "OVER");
    std::fprintf(stderr, "discount section of %d records read in %.2f ms\n", parsedCount, parseSeconds * 1e3);
    const double replay = median(replayTimes);
    // The positions count as a third factor of 500, giving 250 million units: a replay of 0.25 s
    // is 1 ns per unit.
    std::fprintf(stderr,
                 "reapplyDiscounts: median %.1f ms (limit 1500 ms) %s, %.2f ns per line x discount x position\n",
                 replay * 1e3, replay < 1.5 ? "OK" : "OVER", replay * 1e9 / (work * kLines));
    // The plain search: the sum over the counts of the first two sets of the third's fit + 1, C(1503, 3).
    const double naive = 1503.0 * 1502.0 * 1501.0 / 6.0;
    // Only the time is judged here; the tried counts are printed beside the budget and the size of
    // the plain search for comparison.
    for (const SetRun &run : setRuns)
        std::fprintf(stderr,
                     "goods sets, %s: pass median %.3f ms (limit 1 ms) %s, %lld counts tried (budget %lld, plain "
                     "search %.3g), counts %d/%d/%d\n",
                     run.what, run.seconds * 1e3, run.seconds < 0.001 ? "OK" : "OVER",
                     static_cast<long long>(run.tried),
                     static_cast<long long>(discount::ProductSetDiscount::kSearchBudget), naive, run.counts.value(0),
                     run.counts.value(1), run.counts.value(2));
    return 0;
}
