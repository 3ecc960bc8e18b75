// Goods catalogue at shop scale: 200,000 synthetic goods (1,000,000 as the
// stress case). Limits: look-up by barcode and by code p99 under 5 us, text
// search under 50 ms at 200,000 goods and under 1 ms plus 0.5 us per result
// found (3 ms plus 0.5 us per result at 1,000,000), memory under 1 KiB per
// good of which the search's trigram lists at most 150 bytes; the related
// barcodes of a goods are timed as the look-ups are. Each benchmark reports
// its figure and the ratio to its limit (below 1 is good).

#include "benchsupport.h"
#include "receipt/goodscatalogue.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double kLookupLimitUs = 5.0;
constexpr double kSearchLimitMs = 50.0;
constexpr double kBytesPerGoodLimit = 1024.0;
constexpr double kGramBytesPerGoodLimit = 150.0;
constexpr double kPerResultMs = 0.0005;

const char *const kWords[] = {
    "Молоко", "Кефир", "Сыр", "Хлеб", "Батон", "Масло", "Сметана", "Йогурт", "Шоколад", "Конфеты",
    "Печенье", "Чай", "Кофе", "Сок", "Вода", "Пиво", "Колбаса", "Сосиски", "Яблоки", "Бананы",
    "Milk", "Chocolate", "Bread", "Juice", "Coffee", "Cola", "Water", "Cheese", "Tea", "Butter",
};
const char *const kMakers[] = {
    "Простоквашино", "Домик в деревне", "Вкусвилл", "Hochland", "Alpen Gold", "Lipton",
    "Nescafe", "Добрый", "Бородинский", "Останкино", "Черкизово", "Danone",
};
const char *const kSizes[] = {"930 г", "1 л", "0,5 л", "200 г", "1,5 кг", "90 г", "500 мл", "3,2%"};

QString goodsCode(int i)
{
    return QString::number(100000 + i);
}

QString barcodeOf(int i)
{
    return ean13(460000000000LL + i);
}

// Heap in use: the arena's blocks and the large blocks malloc maps on their
// own (hash tables of a big catalogue are among them).
size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

struct Synthetic
{
    std::unique_ptr<GoodsCatalogue> catalogue;
    double bytesPerGood = 0;
    double gramBytesPerGood = 0;
    double activationMs = 0;
    double withGramsMs = 0;
};

// Built once per size as the program does it: a fresh catalogue filled, then
// taken over by the live one (which builds the search index), the fresh one
// dropped. The heap growth over all of it is the memory figure.
const Synthetic &synthetic(int count)
{
    static std::map<int, Synthetic> built;
    auto it = built.find(count);
    if (it != built.end())
        return it->second;

    Synthetic s;
    const size_t before = heapInUse();
    auto fresh = std::make_unique<GoodsCatalogue>();
    GoodsCatalogue &c = *fresh;
    std::mt19937 rng(42);
    const int nWords = int(sizeof kWords / sizeof *kWords);
    const int nMakers = int(sizeof kMakers / sizeof *kMakers);
    const int nSizes = int(sizeof kSizes / sizeof *kSizes);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1 %2 %3 %4")
                                 .arg(QString::fromUtf8(kWords[rng() % nWords]),
                                      QString::fromUtf8(kMakers[rng() % nMakers]),
                                      QString::fromUtf8(kSizes[rng() % nSizes]))
                                 .arg(i);
        QMap<qint32, PriceVariant> prices;
        PriceVariant v;
        v.price = CashCurrency(qint32(1000 + rng() % 200000));
        v.minimumPrice = CashCurrency(v.price.value() / 2);
        v.shownPrice = v.price;
        prices.insert(0, v);
        const QString code = goodsCode(i);
        const QString picture = i % 4 == 0 ? QStringLiteral("p%1.png").arg(i) : QString();
        GoodsRecord g(code, name, prices, PerCent(2000), (i % 7 == 0) ? GoodsRecord::WeightGoods : 0, 0, picture);
        g.setProductType(i % 50);
        c.addProduct(ProductMatch(g, CashQuantity(0), CashCurrency(0), CashCurrency(0), CashQuantity(1000)));
        c.addBarcode(code, barcodeOf(i), 1, i % 20 == 0);
        if (i % 10 == 0)
            c.addBarcode(code, ean13(290000000000LL + i), 6, false);
    }
    for (int t = 0; t < 20; ++t)
        c.addBarcode(goodsCode(t), QStringLiteral("2%1CCCCCQQQQQD").arg(t, 2, 10, QLatin1Char('0')), 1, false);
    s.catalogue = std::make_unique<GoodsCatalogue>();
    const auto t0 = std::chrono::steady_clock::now();
    s.catalogue->assignFrom(c);
    s.activationMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // The trigram lists follow on their own job; the searches are timed
    // with them.
    GoodsCatalogue::waitForSearchIndex();
    s.withGramsMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    fresh.reset();
    s.bytesPerGood = double(heapInUse() - before) / count;
    s.gramBytesPerGood = double(s.catalogue->gramIndexBytes()) / count;
    return built.emplace(count, std::move(s)).first->second;
}

// Times every look-up on its own so the tail, not just the mean, is seen.
template <typename Lookup>
void runTimedLookups(benchmark::State &state, int count, Lookup lookup)
{
    const Synthetic &s = synthetic(count);
    std::mt19937 rng(7);
    std::vector<int> keys(1 << 16);
    for (int &k : keys)
        k = int(rng() % count);
    std::vector<double> ns;
    ns.reserve(1 << 20);
    size_t n = 0;
    for (auto _ : state) {
        const int key = keys[n++ & (keys.size() - 1)];
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(lookup(*s.catalogue, key));
        const auto t1 = std::chrono::steady_clock::now();
        if (ns.size() < ns.capacity())
            ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    std::sort(ns.begin(), ns.end());
    const double p99us = ns.empty() ? 0 : ns[size_t(double(ns.size() - 1) * 0.99)] / 1000.0;
    state.counters["goods"] = count;
    state.counters["p99_us"] = p99us;
    state.counters["p99_vs_5us"] = p99us / kLookupLimitUs;
}

void BM_LookupByBarcode(benchmark::State &state)
{
    // Keys are prepared outside the timed part: the barcode text is the input.
    const int count = int(state.range(0));
    std::vector<QString> barcodes;
    barcodes.reserve(1 << 16);
    std::mt19937 rng(3);
    for (int i = 0; i < (1 << 16); ++i)
        barcodes.push_back(barcodeOf(int(rng() % count)));
    runTimedLookups(state, count, [&barcodes](const GoodsCatalogue &c, int key) {
        return c.productByBarcode(barcodes[size_t(key) & (barcodes.size() - 1)]).goods.price.value();
    });
}

void BM_LookupByCode(benchmark::State &state)
{
    const int count = int(state.range(0));
    std::vector<QString> codes;
    codes.reserve(1 << 16);
    std::mt19937 rng(5);
    for (int i = 0; i < (1 << 16); ++i)
        codes.push_back(goodsCode(int(rng() % count)));
    runTimedLookups(state, count, [&codes](const GoodsCatalogue &c, int key) {
        return c.productByCode(codes[size_t(key) & (codes.size() - 1)]).goods.price.value();
    });
}

void BM_BarcodeFactor(benchmark::State &state)
{
    const int count = int(state.range(0));
    std::vector<QString> barcodes;
    for (int i = 0; i < (1 << 16); ++i)
        barcodes.push_back(ean13(290000000000LL + (i * 10) % count));
    runTimedLookups(state, count, [&barcodes](const GoodsCatalogue &c, int key) {
        return c.barcodeFactor(barcodes[size_t(key) & (barcodes.size() - 1)]);
    });
}

// Asked for every marked item while barcodes are compared as GTINs: the
// goods' own barcodes, by barcode (one in ten goods has two).
void BM_RelatedBarcodes(benchmark::State &state)
{
    const int count = int(state.range(0));
    std::vector<QString> barcodes;
    barcodes.reserve(1 << 16);
    std::mt19937 rng(11);
    for (int i = 0; i < (1 << 16); ++i)
        barcodes.push_back(barcodeOf(int(rng() % count)));
    runTimedLookups(state, count, [&barcodes](const GoodsCatalogue &c, int key) {
        return c.relatedBarcodes(barcodes[size_t(key) & (barcodes.size() - 1)]).size();
    });
}

// Texts a cashier types into the goods reference: a code prefix, a word, two
// word beginnings (last rank), one that matches nothing, a first letter
// (shorter than a trigram: every product is tested) and the empty text that
// opens the reference on the whole catalogue.
const char *const kSearchTexts[] = {"1234", "шоколад", "мол прост 3,2", "нет такого товара", "м", ""};

void BM_Search(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QString text = QString::fromUtf8(kSearchTexts[state.range(1)]);
    const GoodsCatalogue &c = *synthetic(count).catalogue;
    size_t found = 0;
    double totalMs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const QList<ProductMatch> r = c.search(text);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        found = size_t(r.size());
        benchmark::DoNotOptimize(found);
    }
    const double ms = state.iterations() ? totalMs / double(state.iterations()) : 0;
    const double limitMs = (count >= 1000000 ? 3.0 : 1.0) + kPerResultMs * double(found);
    state.SetLabel(text.isEmpty() ? "(empty)" : kSearchTexts[state.range(1)]);
    state.counters["goods"] = count;
    state.counters["found"] = double(found);
    state.counters["ms"] = ms;
    state.counters["ms_vs_50ms"] = ms / kSearchLimitMs;
    state.counters["limit_ms"] = limitMs;
    state.counters["ms_vs_limit"] = ms / limitMs;
}

void BM_MemoryPerGood(benchmark::State &state)
{
    const int count = int(state.range(0));
    const Synthetic &s = synthetic(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.catalogue->size());
    state.counters["goods"] = count;
    state.counters["bytes_per_good"] = s.bytesPerGood;
    state.counters["vs_1KiB"] = s.bytesPerGood / kBytesPerGoodLimit;
    state.counters["gram_bytes_per_good"] = s.gramBytesPerGood;
    state.counters["gram_vs_150"] = s.gramBytesPerGood / kGramBytesPerGoodLimit;
    // Taking over a fresh catalogue until it can be searched, and until its
    // trigram lists are built too (no limit given).
    state.counters["activation_ms"] = s.activationMs;
    state.counters["activation_with_grams_ms"] = s.withGramsMs;
}

} // namespace

BENCHMARK(BM_MemoryPerGood)->Arg(200000)->Arg(1000000)->Iterations(1);
BENCHMARK(BM_LookupByBarcode)->Arg(200000)->Arg(1000000);
BENCHMARK(BM_LookupByCode)->Arg(200000)->Arg(1000000);
BENCHMARK(BM_BarcodeFactor)->Arg(200000)->Arg(1000000);
BENCHMARK(BM_RelatedBarcodes)->Arg(200000)->Arg(1000000);
BENCHMARK(BM_Search)->ArgsProduct({{200000, 1000000}, {0, 1, 2, 3, 4, 5}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
