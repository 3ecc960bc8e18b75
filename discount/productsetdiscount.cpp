#include "discount/productsetdiscount.h"

#include "core/logwriter.h"
#include "discount/percentof.h"
#include "receipt/receiptitem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace discount {

namespace {

using Goods = QHash<QString, QPair<CashQuantity, CashCurrency>>;

qint64 ceilDiv(qint64 a, qint64 b)
{
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

} // namespace

CashQuantity GoodsSet::need(const QString &code) const
{
    for (const auto &item : items)
        if (item.first == code)
            return item.second;
    return CashQuantity(0);
}

bool GoodsSet::evaluate(const Goods &goods)
{
    split.clear();
    setAmount = CashCurrency(0);
    maxCount = -1;
    qint64 sum = 0;
    for (const auto &item : items) {
        const auto g = goods.constFind(item.first);
        // An item needing nothing would let the set fit without end: it never fits.
        if (g == goods.constEnd() || item.second.value() <= 0) {
            maxCount = 0;
            return false;
        }
        const qint64 fits = g->first.value() / item.second.value();
        if (fits <= 0) {
            maxCount = 0;
            return false;
        }
        sum += (g->second * item.second).value();
        if (maxCount == -1 || fits < maxCount)
            maxCount = int(std::min<qint64>(fits, std::numeric_limits<int>::max()));
    }
    const CashCurrency total(qint32(qBound<qint64>(std::numeric_limits<qint32>::min(), sum,
                                                   std::numeric_limits<qint32>::max())));
    if (action.flags & StepData::PercentValid)
        setAmount = percentOf(total, action.percent);
    else if (action.flags & StepData::AmountValid)
        setAmount = total - action.amount;
    // A set without an action gives nothing (not its whole value).
    if (setAmount > total)
        setAmount = total;

    struct Share
    {
        QString code;
        double share;
        qint64 value;
    };
    std::vector<Share> shares;
    qint64 left = setAmount.value();
    for (const auto &item : items) {
        const qint64 value = (goods.value(item.first).second * item.second).value();
        const double share = total.value() != 0 ? double(value) / double(total.value()) : 0.0;
        const CashCurrency part = moneyFromDouble(double(setAmount.value()) * share / 100.0);
        split.insert(item.first, qMakePair(item.second, part));
        left -= part.value();
        shares.push_back(Share{item.first, share, value});
    }
    std::stable_sort(shares.begin(), shares.end(), [](const Share &a, const Share &b) { return a.share > b.share; });
    while (left > 0) {
        bool gave = false;
        for (const Share &s : shares) {
            if (left <= 0)
                break;
            auto &entry = split[s.code];
            if (entry.second.value() < s.value) {
                entry.second += CashCurrency(1);
                --left;
                gave = true;
            }
        }
        if (!gave)
            break;
    }
    return true;
}

// The choice of set counts as a depth-first walk over the sets by ordinal,
// each set's counts from its fit down to 0, as an exhaustive walk would take
// them; a branch is left out when even its upper bound cannot strictly beat
// the best so far, so the walk ends at the exhaustive walk's choice. The
// goods left are counts changed in place.
class ProductSetDiscount::Search
{
public:
    struct Item
    {
        int code;
        qint64 need;
        qint64 split; // the code's share of one set's amount, kopecks
    };
    struct Set
    {
        qint64 amount = 0;
        std::vector<Item> items;
        bool usable = false; // every code present, every need above 0
    };

    Search(std::vector<Set> sets, std::vector<qint64> left, qint64 budget)
        : m_sets(std::move(sets)), m_left(std::move(left)), m_budget(budget), m_counts(m_sets.size(), 0),
          m_best(m_sets.size(), 0)
    {
        prepareRatios();
    }

    void run() { visit(0, 0); }
    const std::vector<int> &best() const { return m_best; }
    qint64 bestTotal() const { return m_bestTotal; }
    qint64 tried() const { return m_tried; }
    bool stopped() const { return m_stopped; }

private:
    // Per level, per code of a later set of positive amount: the largest
    // amount per unit among those sets (split / need, as the pair), for the code bound.
    struct Ratio
    {
        int code = 0;
        qint64 split = 0;
        qint64 need = 1;
    };

    void prepareRatios()
    {
        const size_t m = m_sets.size();
        m_ratios.assign(m + 1, std::vector<Ratio>());
        m_codeBoundValid.assign(m + 1, true);
        for (size_t j = m; j-- > 0;) {
            m_ratios[j] = m_ratios[j + 1];
            m_codeBoundValid[j] = m_codeBoundValid[j + 1];
            const Set &s = m_sets[j];
            if (!s.usable || s.amount <= 0)
                continue;
            qint64 splitSum = 0;
            for (const Item &item : s.items) {
                const qint64 split = std::max<qint64>(item.split, 0);
                splitSum += split;
                auto r = std::find_if(m_ratios[j].begin(), m_ratios[j].end(),
                                      [&](const Ratio &known) { return known.code == item.code; });
                if (r == m_ratios[j].end())
                    m_ratios[j].push_back(Ratio{item.code, split, item.need});
                // split / need > r.split / r.need, in 64 bits (both below 2^31).
                else if (split * r->need > r->split * item.need)
                    *r = Ratio{item.code, split, item.need};
            }
            // The code bound holds only when the shares cover the set's amount.
            if (splitSum < s.amount)
                m_codeBoundValid[j] = false;
        }
        // Per level, how much of a code one count of its set takes against the later ratios.
        m_slopes.assign(m, 0.0);
        for (size_t j = 0; j < m; ++j) {
            double slope = double(m_sets[j].amount);
            for (const Item &item : m_sets[j].items)
                for (const Ratio &r : m_ratios[j + 1])
                    if (r.code == item.code)
                        slope -= double(item.need) * double(r.split) / double(r.need);
            m_slopes[j] = slope;
        }
    }

    qint64 fit(const Set &s) const
    {
        if (!s.usable)
            return 0;
        qint64 fits = std::numeric_limits<qint64>::max();
        for (const Item &item : s.items)
            fits = std::min(fits, m_left[size_t(item.code)] / item.need);
        return std::max<qint64>(fits, 0);
    }

    // An upper bound of what the sets from level j on can add on the goods left.
    qint64 bound(size_t j) const
    {
        if (j >= m_sets.size())
            return 0;
        qint64 byFit = 0;
        for (size_t k = j; k < m_sets.size(); ++k)
            if (m_sets[k].amount > 0)
                byFit += m_sets[k].amount * fit(m_sets[k]);
        if (!m_codeBoundValid[j])
            return byFit;
        qint64 byCode = 0;
        for (const Ratio &r : m_ratios[j])
            if (m_left[size_t(r.code)] > 0)
                byCode += ceilDiv(m_left[size_t(r.code)] * r.split, r.need);
        return std::min(byFit, byCode);
    }

    // The lowest count below n worth trying at level j after n was ruled out:
    // what the later sets can add is at most linear in the count through the
    // code bound, so the counts it rules out are skipped together.
    qint64 nextCount(size_t j, qint64 n, qint64 running) const
    {
        // g(x) = x * amount + sum over codes of ((L - x * need) * ratio + 1) bounds the branch of count x.
        const double slope = m_slopes[j];
        double constant = 0;
        if (j + 1 < m_sets.size()) {
            if (!m_codeBoundValid[j + 1])
                return n - 1;
            for (const Ratio &r : m_ratios[j + 1])
                constant += double(m_left[size_t(r.code)]) * double(r.split) / double(r.need) + 1.0;
        }
        // Some slack against the rounding of the doubles: skipping less is always safe.
        const double margin = 1.0 + 1e-9 * (std::fabs(constant) + std::fabs(double(running)) + double(m_bestTotal));
        const double room = double(m_bestTotal) - double(running) - constant - margin;
        if (slope >= 0) {
            // g grows with the count: once ruled out, every smaller count is too.
            return double(n) * slope <= room ? -1 : n - 1;
        }
        // g(x) <= room for every x >= room / slope (slope below 0).
        const double from = std::max(-1.0, std::ceil(room / slope));
        if (from > double(n))
            return n - 1;
        return std::min<qint64>(n - 1, qint64(from) - 1);
    }

    void record(size_t j, qint64 total)
    {
        m_bestTotal = total;
        for (size_t k = 0; k < m_sets.size(); ++k)
            m_best[k] = k <= j ? m_counts[k] : 0;
    }

    void visit(size_t j, qint64 running)
    {
        if (j >= m_sets.size())
            return;
        Set &s = m_sets[j];
        qint64 n = fit(s);
        while (n >= 0) {
            if (m_tried >= m_budget) {
                m_stopped = true;
                return;
            }
            ++m_tried;
            m_counts[j] = int(n);
            const qint64 total = running + n * s.amount;
            for (const Item &item : s.items)
                m_left[size_t(item.code)] -= n * item.need;
            const bool open = total + bound(j + 1) > m_bestTotal;
            if (open) {
                visit(j + 1, total);
                if (total > m_bestTotal)
                    record(j, total);
            }
            for (const Item &item : s.items)
                m_left[size_t(item.code)] += n * item.need;
            if (m_stopped)
                return;
            n = open ? n - 1 : nextCount(j, n, running);
        }
        m_counts[j] = 0;
    }

    std::vector<Set> m_sets;
    std::vector<qint64> m_left;
    qint64 m_budget;
    std::vector<int> m_counts;
    std::vector<int> m_best;
    qint64 m_bestTotal = 0;
    qint64 m_tried = 0;
    bool m_stopped = false;
    std::vector<std::vector<Ratio>> m_ratios;
    std::vector<bool> m_codeBoundValid;
    std::vector<double> m_slopes;
};

ProductSetDiscount::~ProductSetDiscount() = default;

void ProductSetDiscount::reset()
{
    m_lineAmounts.clear();
    m_budgetWarned = false;
}

void ProductSetDiscount::addSet(const QString &key, const QVector<QPair<QString, CashQuantity>> &items,
                                const StepData &action)
{
    if (items.isEmpty())
        return;
    auto set = std::make_unique<GoodsSet>();
    for (const auto &item : items) {
        auto it = std::find_if(set->items.begin(), set->items.end(),
                               [&](const QPair<QString, CashQuantity> &known) { return known.first == item.first; });
        if (it != set->items.end())
            it->second = item.second;
        else
            set->items.append(item);
    }
    set->action = action;
    for (const auto &item : set->items)
        if (!m_setCodes.contains(item.first))
            m_setCodes.append(item.first);
    bool numeric = false;
    const int ordinal = key.toInt(&numeric);
    for (auto it = sets.begin(); it != sets.end(); ++it) {
        if (it->second.first == key) {
            sets.erase(it);
            break;
        }
    }
    sets[numeric ? ordinal : int(sets.size())] = std::make_pair(key, std::move(set));
}

const GoodsSet *ProductSetDiscount::set(const QString &key) const
{
    for (const auto &entry : sets)
        if (entry.second.first == key)
            return entry.second.second.get();
    return nullptr;
}

void ProductSetDiscount::calculate(LineView &view)
{
    m_lineAmounts.clear();
    bestCounts.clear();
    bestTotal = CashCurrency(0);
    m_countsTried = 0;
    m_budgetReached = false;

    Goods goods;
    QHash<QString, int> codeIndex;
    std::vector<qint64> left;
    // Only the codes of the sets matter to the search and the hand-out.
    for (const QString &code : m_setCodes) {
        const CashQuantity q = view.totalQuantity(code);
        if (q.value() == 0)
            continue;
        goods.insert(code, qMakePair(q, view.unitPrice(code)));
        codeIndex.insert(code, int(left.size()));
        left.push_back(q.value());
    }
    if (sets.empty())
        return;

    std::vector<Search::Set> searchSets;
    for (auto &entry : sets) {
        GoodsSet &set = *entry.second.second;
        Search::Set s;
        s.usable = set.evaluate(goods);
        s.amount = set.setAmount.value();
        if (s.usable)
            for (const auto &item : set.items)
                s.items.push_back(Search::Item{codeIndex.value(item.first), item.second.value(),
                                               set.split.value(item.first).second.value()});
        searchSets.push_back(std::move(s));
    }
    Search search(std::move(searchSets), std::move(left), kSearchBudget);
    search.run();
    m_countsTried = search.tried();
    m_budgetReached = search.stopped();
    if (m_budgetReached && !m_budgetWarned) {
        m_budgetWarned = true;
        logMessage(QStringLiteral("Discount"), LOG_WARN,
                   QStringLiteral("Скидка %1 (\"%2\"): перебор комплектов остановлен после %3 вариантов, взят лучший найденный")
                       .arg(id())
                       .arg(name())
                       .arg(m_countsTried),
                   QStringLiteral("discount::ProductSetDiscount::calculate"));
    }
    bestTotal = CashCurrency(qint32(qBound<qint64>(std::numeric_limits<qint32>::min(), search.bestTotal(),
                                                   std::numeric_limits<qint32>::max())));
    size_t index = 0;
    for (const auto &entry : sets)
        bestCounts.insert(entry.second.first, search.best()[index++]);

    for (const auto &entry : sets) {
        const int n = bestCounts.value(entry.second.first);
        if (n <= 0)
            continue;
        const GoodsSet &set = *entry.second.second;
        for (const auto &item : set.items) {
            const auto part = set.split.value(item.first);
            const qint64 q = qint64(part.first.value()) * n;
            const qint64 a = qint64(part.second.value()) * n;
            if (q <= 0)
                continue;
            const CashQuantity quantity(qint32(std::min<qint64>(q, std::numeric_limits<qint32>::max())));
            const CashCurrency unit = moneyFromDouble((double(a) / 100.0) / (double(q) / 1000.0));
            qint64 kopecks = a - (unit * quantity).value();
            qint64 remaining = q;
            for (int position : view.linePositions(item.first)) {
                if (remaining <= 0)
                    break;
                auto &line = m_lineAmounts[position];
                const qint64 free = qint64(view.lineQuantity(position).value()) - line.second.value();
                if (free <= 0)
                    continue;
                const qint64 taken = std::min(free, remaining);
                remaining -= taken;
                const CashQuantity takenQuantity{qint32(taken)};
                line.first += unit * takenQuantity;
                const qint64 extra = std::min(kopecks, ceilDiv(taken, 1000));
                if (extra > 0) {
                    line.first += CashCurrency(qint32(extra));
                    kopecks -= extra;
                }
                line.second += takenQuantity;
            }
        }
    }
    for (auto it = m_lineAmounts.begin(); it != m_lineAmounts.end();) {
        if (it->first.value() == 0 || it->second.value() == 0)
            it = m_lineAmounts.erase(it);
        else
            ++it;
    }
}

bool ProductSetDiscount::check(LineView &view, const CashCurrency &base, int)
{
    calculate(view);
    if (!goodsCodes().isActive() || !trigger().holds(base))
        return false;
    return apply(view, base);
}

bool ProductSetDiscount::apply(LineView &view, const CashCurrency &)
{
    if (m_lineAmounts.isEmpty())
        return true;
    const qint64 owner = qint64(reinterpret_cast<quintptr>(this));
    // A first pass only asks; any line refused leaves every line to the discount holding it.
    for (auto it = m_lineAmounts.constBegin(); it != m_lineAmounts.constEnd(); ++it)
        if (!view.addLineAmount(orderKey(), it.key(), it->first, it->second, id(), owner, bestTotal, true))
            return true;
    for (auto it = m_lineAmounts.constBegin(); it != m_lineAmounts.constEnd(); ++it)
        view.addLineAmount(orderKey(), it.key(), it->first, it->second, id(), owner, bestTotal, false);
    return true;
}

} // namespace discount
