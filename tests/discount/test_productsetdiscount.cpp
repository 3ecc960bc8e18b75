/*
 * Tests how ProductSetDiscount picks the combination of sets that saves the most and spreads the
 * saving over the receipt lines. Most tests build a line table with Lines and a discount with
 * setDiscount, call calculate and read back the counts and amounts; one goes through the whole
 * engine instead. Reference is an independent exhaustive search whose choice must match on
 * thousands of generated receipts. The last two tests look at the search budget, once with input
 * that must stay well below it and once with input that must exhaust it.
 */
#include "discountfixture.h"

#include "discount/discountcollector.h"
#include "discount/percentof.h"
#include "discount/productsetdiscount.h"
#include "support/logcapture.h"

#include <QRandomGenerator>

#include <map>

namespace {

using namespace discountrecords;

struct Line
{
    // Borrowed, not owned: the bytes must stay alive until Lines has converted them to a QString.
    const char *code;
    qint32 price;
    qint32 quantity;
};

struct Item
{
    const char *code;
    qint32 need;
};

struct SetOffer
{
    QVector<Item> items;
    int mode; // 0 the set's price, 1 percent, other nothing
    qint32 value;
};

discount::StepData actionOf(int mode, qint32 value)
{
    discount::StepData s;
    s.setModeValue(mode, value);
    return s;
}

// A line table and a collector, as the engine gives them to a discount.
struct Lines
{
    explicit Lines(const QVector<Line> &lines)
    {
        for (const Line &l : lines) {
            discount::LineRecord r;
            r.code = QString::fromUtf8(l.code);
            r.price = CashCurrency(l.price);
            r.quantity = CashQuantity(l.quantity);
            table.append(r);
        }
    }
    // The order of these members matters. They are initialised from top to bottom, so the table
    // exists before the collector and the view are built from it. Both are built over an empty
    // table, because the constructor body appends the lines afterwards.
    discount::LineTable table;
    discount::DiscountCollector collector{table};
    discount::LineView view{table, collector};
};

std::unique_ptr<discount::ProductSetDiscount> setDiscount(const QVector<SetOffer> &sets)
{
    auto d = std::make_unique<discount::ProductSetDiscount>();
    for (int i = 0; i < sets.size(); ++i) {
        QVector<QPair<QString, CashQuantity>> items;
        for (const Item &item : sets[i].items)
            items.append(qMakePair(QString::fromUtf8(item.code), CashQuantity(item.need)));
        // The id of a set is its index as text, and countsOf looks the counts up under the same
        // text.
        d->addSet(QString::number(i), items, actionOf(sets[i].mode, sets[i].value));
    }
    return d;
}

// Returns the chosen count of each set by index. The default of -1 keeps a set with no entry apart
// from a set that was considered and chosen 0 times.
QList<int> countsOf(const discount::ProductSetDiscount &d)
{
    QList<int> out;
    for (int i = 0; i < d.setCount(); ++i)
        out << d.chosenCounts().value(QString::number(i), -1);
    return out;
}

QList<QPair<int, int>> amountsOf(const discount::ProductSetDiscount &d, int lineCount)
{
    QList<QPair<int, int>> out;
    for (int p = 0; p < lineCount; ++p) {
        // A position with no entry reads as a default pair, so the result has one element per line
        // and can be compared with the table directly.
        const auto entry = d.lineAmounts().value(p);
        out << qMakePair(entry.first.value(), entry.second.value());
    }
    return out;
}

TEST(ProductSetDiscount, ChoosesTheBestCombinationAndSpreadsItOverTheLines)
{
    // The expected kopecks depend on the rounding method, so it is set here and not left to
    // whatever ran before. 10 % of 99.99 is 9.999 and has to become 10.00 before it is split into
    // 6.67 and 3.33.
    setRoundMethod(ROUND_45);
    const struct
    {
        const char *what;
        QVector<Line> lines;
        QVector<SetOffer> sets;
        // How often each set is used. When the larger total wins, set 0 could be used twice for
        // 10.00 each, but set 1 takes 10 % of 250.00 at once, so 25.00 beats 20.00 and the counts
        // are 0 and 1.
        QList<int> counts;
        QList<QPair<int, int>> amounts; // per line: (amount, quantity)
    } cases[] = {
        {"a code missing", {{"A", 10000, 1000}}, {{{{"A", 1000}, {"B", 1000}}, 1, 1000}}, {0}, {{0, 0}}},
        {"too little of a code", {{"A", 10000, 1000}, {"B", 500, 1000}}, {{{{"A", 1000}, {"B", 2000}}, 1, 1000}},
         {0}, {{0, 0}, {0, 0}}},
        {"the larger total wins", {{"A", 10000, 2000}, {"B", 5000, 1000}},
         {{{{"A", 1000}}, 1, 1000}, {{{"A", 2000}, {"B", 1000}}, 1, 1000}},
         {0, 1}, {{2000, 2000}, {500, 1000}}},
        {"equal totals: the larger count of the first set", {{"A", 10000, 2000}},
         {{{{"A", 1000}}, 0, 9000}, {{{"A", 2000}}, 0, 18000}}, {2, 0}, {{2000, 2000}}},
        {"10 % of 99.99 split by value, kopecks to the largest share", {{"A", 6666, 1000}, {"B", 3333, 1000}},
         {{{{"A", 1000}, {"B", 1000}}, 1, 1000}}, {1}, {{667, 1000}, {333, 1000}}},
        {"a set price above the value is never chosen", {{"A", 1000, 1000}}, {{{{"A", 1000}}, 0, 1500}}, {0},
         {{0, 0}}},
        // 1.00 over 1.500 kg: 0.66 a kilo (the money conversion truncates), 0.99
        // for the line and the kopeck left on top.
        {"weighed: the per-unit amount and its leftover", {{"W", 20000, 1500}}, {{{{"W", 1500}}, 0, 29900}}, {1},
         {{100, 1500}}},
        {"three units for 1.00: the kopeck left goes to the first line", {{"A", 1000, 1000}, {"A", 1000, 2000}},
         {{{{"A", 3000}}, 0, 2900}}, {1}, {{34, 1000}, {66, 2000}}},
        {"a line used by one set is not used again", {{"A", 1000, 1000}, {"B", 1000, 1000}},
         {{{{"A", 1000}, {"B", 1000}}, 0, 1000}, {{{"A", 1000}}, 1, 1000}}, {1, 0}, {{500, 1000}, {500, 1000}}},
        {"an item needing nothing never fits, the search goes on", {{"A", 1000, 2000}},
         {{{{"A", 0}}, 1, 5000}, {{{"A", 1000}}, 1, 5000}}, {0, 2}, {{1000, 2000}}},
        {"a set without an action gives nothing", {{"A", 1000, 1000}}, {{{{"A", 1000}}, 5, 1000}}, {0}, {{0, 0}}},
    };
    for (const auto &c : cases) {
        Lines lines(c.lines);
        auto d = setDiscount(c.sets);
        d->calculate(lines.view);
        EXPECT_EQ(countsOf(*d), c.counts) << c.what;
        EXPECT_EQ(amountsOf(*d, c.lines.size()), c.amounts) << c.what;
    }
    // A set without items is not stored at all, unlike a set that merely never fits, which keeps
    // its place with count 0.
    auto d = setDiscount({{{}, 1, 1000}});
    EXPECT_EQ(d->setCount(), 0);
}

TEST(ProductSetDiscount, TheCollectorTakesTheChosenSetsThroughTheEngine)
{
    DiscountReceipt r;
    r.receipt.setAllowFullDiscount(true);
    RecordBuilder b;
    b.productSet(common(3, 1), {{{{QStringLiteral("A"), 1000}, {QStringLiteral("B"), 1000}}, 0, 10000}});
    b.install(*r.engine);
    ASSERT_TRUE(r.add(QStringLiteral("A"), 8000, 1000));
    ASSERT_TRUE(r.add(QStringLiteral("B"), 4000, 1000));
    // The pair for 100.00 instead of 120.00: 20.00 split 2 : 1, the kopeck left to the larger share.
    EXPECT_EQ(r.lineSums(), (QList<QPair<int, int>>{{1334, 0}, {666, 0}}));
    EXPECT_EQ(r.receipt.receiptDiscount().value(), 2000);
}

// The plain search, copying the goods every step, for the differential test.
struct Reference
{
    struct Set
    {
        QVector<QPair<QString, qint64>> items;
        qint64 amount;
    };
    std::vector<Set> sets;
    // Stays empty when no combination saves anything, because only a total above 0 is recorded;
    // the caller reads a missing index as 0.
    std::map<int, int> best;
    qint64 bestTotal = 0;

    // Returns how many times the set fits into the goods: the smallest whole quotient over its
    // items. With 2500 of A at 1000 each and 1500 of B at 500 each, that is min(2, 3) = 2. A
    // missing code or a need of 0 gives 0, which also avoids the division by zero, and -1 marks
    // that no item has been seen yet.
    static qint64 fit(const Set &s, const QHash<QString, qint64> &goods)
    {
        qint64 f = -1;
        for (const auto &item : s.items) {
            if (!goods.contains(item.first) || item.second <= 0)
                return 0;
            const qint64 n = goods.value(item.first) / item.second;
            if (f == -1 || n < f)
                f = n;
        }
        return std::max<qint64>(f, 0);
    }

    void search(QHash<QString, qint64> goods, qint64 running, std::map<int, int> &counts, size_t j)
    {
        if (j == sets.size())
            return;
        // Larger counts come first and the comparison below is strict, so among equal totals the
        // first one found stays. For two units of A, a set saving 10.00 per unit and a set saving
        // 20.00 per pair both reach 20.00, and the counts 2 and 0 win over 0 and 1.
        for (qint64 n = fit(sets[j], goods); n >= 0; --n) {
            counts[int(j)] = int(n);
            const qint64 t = running + n * sets[j].amount;
            QHash<QString, qint64> left = goods;
            // With n = 0 this may insert a missing code with quantity 0. That changes nothing
            // later, since fit returns 0 for it either way.
            for (const auto &item : sets[j].items)
                left[item.first] -= n * item.second;
            search(left, t, counts, j + 1);
            // Runs after the recursion on purpose. Every deeper loop has ended at 0 by then, so
            // counts holds exactly the combination that t was summed for.
            if (t > bestTotal) {
                bestTotal = t;
                best = counts;
            }
        }
    }
};

TEST(ProductSetDiscount, TheBoundedSearchPicksWhatThePlainSearchPicks)
{
    setRoundMethod(ROUND_45);
    // The fixed seed makes every run produce the same instances, so a reported instance number can
    // be reproduced.
    QRandomGenerator random(7111);
    const QStringList codes{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    int chosenSomething = 0;
    for (int round = 0; round < 3000; ++round) {
        QVector<Line> lines;
        QHash<QString, QPair<qint64, qint32>> goods; // quantity, unit price
        std::vector<QByteArray> names;
        const int lineCount = 1 + random.bounded(4);
        for (int i = 0; i < lineCount; ++i) {
            const QString code = codes.at(random.bounded(codes.size()));
            // A code keeps one price on all its lines, because the reference values a set with a
            // single unit price per code.
            const qint32 price = goods.contains(code) ? goods[code].second : 100 + random.bounded(3000);
            const qint32 quantity = 500 * (1 + random.bounded(8));
            goods[code].first += quantity;
            goods[code].second = price;
            names.push_back(code.toUtf8());
            lines.append({nullptr, price, quantity});
        }
        // The pointers are filled in once names is complete. The lines only borrow these bytes, so
        // names has to outlive their conversion in Lines; itemNames does the same for the offers.
        for (int i = 0; i < lineCount; ++i)
            lines[i].code = names[size_t(i)].constData();

        Reference ref;
        QVector<SetOffer> offers;
        std::vector<std::vector<QByteArray>> itemNames;
        const int setCount = 1 + random.bounded(4);
        for (int s = 0; s < setCount; ++s) {
            SetOffer offer;
            Reference::Set rs;
            itemNames.emplace_back();
            const int itemCount = 1 + random.bounded(2);
            qint64 sum = 0;
            for (int i = 0; i < itemCount; ++i) {
                const QString code = codes.at(random.bounded(codes.size()));
                // A set lists a code once. Reference::fit checks each item against the full goods
                // on its own, so a repeated code would count the same units twice. The first item
                // is never skipped, so no set is empty.
                if (std::any_of(rs.items.begin(), rs.items.end(), [&](const auto &it) { return it.first == code; }))
                    continue;
                // About one item in twenty needs nothing, which exercises the rule that such a set
                // never fits.
                const qint32 need = random.bounded(20) == 0 ? 0 : 500 * (1 + random.bounded(4));
                itemNames.back().push_back(code.toUtf8());
                offer.items.append({nullptr, need});
                rs.items.append(qMakePair(code, qint64(need)));
                // A code missing from the receipt adds nothing to the sum. The amount is then
                // irrelevant, because the set fits 0 times.
                if (goods.contains(code))
                    sum += (CashCurrency(goods[code].second) * CashQuantity(need)).value();
            }
            for (int i = 0; i < offer.items.size(); ++i)
                offer.items[i].code = itemNames.back()[size_t(i)].constData();
            offer.mode = random.bounded(2);
            // A set price lies between 5.00 below and 4.99 above the value of the goods, so some
            // sets save nothing. For cheap goods it can fall below zero: with a sum of 200 and a
            // price of -300 the difference is 500, and the cap below brings the saving back to
            // 200.
            offer.value = offer.mode == 1 ? random.bounded(5000) : qint32(sum) - 500 + random.bounded(1000);
            const CashCurrency total{qint32(sum)};
            rs.amount = offer.mode == 1 ? discount::percentOf(total, PerCent(offer.value)).value()
                                       : std::min<qint64>(sum - offer.value, sum);
            offers.append(offer);
            ref.sets.push_back(rs);
        }
        QHash<QString, qint64> refGoods;
        for (auto it = goods.constBegin(); it != goods.constEnd(); ++it)
            refGoods.insert(it.key(), it->first);
        std::map<int, int> counts;
        ref.search(refGoods, 0, counts, 0);

        Lines table(lines);
        auto d = setDiscount(offers);
        d->calculate(table.view);
        QList<int> expected;
        for (int s = 0; s < setCount; ++s)
            expected << (ref.best.count(s) ? ref.best[s] : 0);
        // Compares the counts and not just the totals, so both searches must also settle ties the
        // same way.
        ASSERT_EQ(countsOf(*d), expected) << "instance " << round;
        ASSERT_EQ(qint64(d->chosenTotal().value()), ref.bestTotal) << "instance " << round;
        // A search cut short need not find the optimum, so the comparison counts only if the
        // budget was not reached.
        ASSERT_FALSE(d->budgetReached());
        chosenSomething += ref.bestTotal > 0;
    }
    // The instances are not all trivial.
    EXPECT_GT(chosenSomething, 1000);
}

// Three sets, each needing 0.001 of one 1.500 kg line, in a 500-line receipt:
// 1501^3 combinations for the plain search.
TEST(ProductSetDiscount, WeighedSetsEndAtTheOptimumWellInsideTheBudget)
{
    setRoundMethod(ROUND_45);
    QVector<Line> lines;
    std::vector<QByteArray> names;
    for (int i = 0; i < 499; ++i)
        names.push_back(QByteArray("G") + QByteArray::number(i));
    for (int i = 0; i < 499; ++i)
        lines.append({names[size_t(i)].constData(), 1000 + i, 1000});
    lines.insert(250, {"W", 100000, 1500});
    const struct
    {
        const char *what;
        // 0.001 of W costs 1.00, so a price of 90 saves 0.10 per use. With 90, 80 and 70 the third
        // set saves 0.30, and using it 1500 times gives 450.00.
        qint32 prices[3]; // of one set worth 1.00
        QList<int> counts;
    } cases[] = {
        {"equal discounts", {90, 90, 90}, {1500, 0, 0}},
        {"ascending discounts", {90, 80, 70}, {0, 0, 1500}},
    };
    for (const auto &c : cases) {
        LogCapture log;
        Lines table(lines);
        auto d = setDiscount({{{{"W", 1}}, 0, c.prices[0]}, {{{"W", 1}}, 0, c.prices[1]}, {{{"W", 1}}, 0, c.prices[2]}});
        d->calculate(table.view);
        EXPECT_EQ(countsOf(*d), c.counts) << c.what;
        EXPECT_FALSE(d->budgetReached()) << c.what;
        EXPECT_LT(d->countsTried(), discount::ProductSetDiscount::kSearchBudget / 2) << c.what;
        std::printf("%s: %lld counts tried\n", c.what, static_cast<long long>(d->countsTried()));
        // Position 250 is where W was inserted, and its whole 1.500 has to be used.
        EXPECT_EQ(d->lineAmounts().value(250).second.value(), 1500) << c.what;
        EXPECT_TRUE(log.matching({QStringLiteral("WARN")}).isEmpty()) << c.what;
    }
}

TEST(ProductSetDiscount, ASearchBeyondItsBudgetKeepsTheBestFoundAndWarnsOncePerReceipt)
{
    setRoundMethod(ROUND_45);
    // Many sets that the bounds cannot tell apart early: a price per set that
    // falls by a kopeck while its need grows keeps every branch open.
    QVector<SetOffer> offers;
    // Mode 1 makes the values percents: set 0 takes 0.001 of W and 0.001 of V at 10.00 %, set 7
    // takes 0.008 and 0.002 at 12.59 %.
    for (int s = 0; s < 8; ++s)
        offers.append({{{"W", 1 + s}, {"V", 1 + (s * 3) % 5}}, 1, 1000 + 37 * s});
    LogCapture log;
    Lines table({{"W", 100000, 1500}, {"V", 70000, 1500}});
    auto d = setDiscount(offers);
    d->calculate(table.view);
    ASSERT_TRUE(d->budgetReached()) << "the bounds settled it in " << d->countsTried() << " counts";
    EXPECT_EQ(d->countsTried(), discount::ProductSetDiscount::kSearchBudget);
    EXPECT_GT(d->chosenTotal().value(), 0);
    // A second calculation on the same receipt must not log again; resetReceiptState is what
    // allows the next warning.
    d->calculate(table.view);
    EXPECT_EQ(log.matching({QStringLiteral("перебор комплектов остановлен")}).size(), 1) << log.text().toStdString();
    d->resetReceiptState();
    d->calculate(table.view);
    EXPECT_EQ(log.matching({QStringLiteral("перебор комплектов остановлен")}).size(), 2);
}

} // namespace
