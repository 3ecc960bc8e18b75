/*
 * Holds what one discount key gives to the lines of a receipt, in two competing sets: amounts
 * offered line by line and shares of a spread total. The set with the larger sum counts as a
 * whole, and the two are never added together. Writers get their entry from slot(), which notes
 * the position as touched and marks the sums as outdated; total() and spreadWins() compute them
 * again when next asked. clear() sets the line count and has to run before positions can be
 * written.
 */
#include "discount/discountcollectoritem.h"

#include "core/logwriter.h"

#include <algorithm>
#include <cmath>

namespace discount {

namespace {
const QString kCategory = QStringLiteral("DiscountCollectorItem");
// The read methods return references, so positions without an entry need an object that outlives
// the call.
const LocalDiscountInfoItem kNoEntry;
} // namespace

// On equal amounts the earlier entry and its id stay, so the order of the offers decides a tie.
bool LocalDiscountInfoItem::setIfLarger(const CashCurrency &a, const CashQuantity &q, int newId, qint64 newValue)
{
    if (amount >= a)
        return false;
    amount = a;
    quantity = q;
    id = newId;
    value = newValue;
    return true;
}

// Resets just the touched positions, which is enough because the others still hold empty entries.
// The vectors are not shortened; m_length limits what can be reached. A negative n keeps the
// current length. Information entries are not removed here, only the flag for them.
void DiscountCollectorItem::clear(int n)
{
    for (int p : m_touched) {
        lineEntries[size_t(p)] = LocalDiscountInfoItem();
        m_spread[size_t(p)] = LocalDiscountInfoItem();
        m_marked[size_t(p)] = 0;
    }
    m_touched.clear();
    if (n >= 0)
        m_length = n;
    m_computed = false;
    m_spreadWins = false;
    m_hasInfo = false;
    m_total = CashCurrency(0);
}

void DiscountCollectorItem::compute()
{
    qint64 lineSum = 0;
    qint64 spreadSum = 0;
    for (int p : m_touched) {
        lineSum += lineEntries[size_t(p)].amount.value();
        spreadSum += m_spread[size_t(p)].amount.value();
    }
    // A tie goes to the amounts per line. With 70 and 30 by line against a spread of 100 the lines
    // count; a spread of 101 would replace them both.
    m_spreadWins = spreadSum > lineSum;
    m_total = CashCurrency(qint32(m_spreadWins ? spreadSum : lineSum));
    m_computed = true;
}

CashCurrency DiscountCollectorItem::total()
{
    // Every write clears m_computed, so a kept total is always current.
    if (!m_computed)
        compute();
    return m_total;
}

bool DiscountCollectorItem::spreadWins()
{
    if (!m_computed)
        compute();
    return m_spreadWins;
}

const LocalDiscountInfoItem &DiscountCollectorItem::lineAt(int position) const
{
    return position >= 0 && size_t(position) < lineEntries.size() && position < m_length ? lineEntries[size_t(position)] : kNoEntry;
}

const LocalDiscountInfoItem &DiscountCollectorItem::spreadAt(int position) const
{
    return position >= 0 && size_t(position) < m_spread.size() && position < m_length ? m_spread[size_t(position)]
                                                                                      : kNoEntry;
}

const LocalDiscountInfoItem &DiscountCollectorItem::active(int position)
{
    return spreadWins() ? spreadAt(position) : lineAt(position);
}

CashCurrency DiscountCollectorItem::readAmount(int position)
{
    return m_hasInfo ? CashCurrency(0) : active(position).amount;
}

// The vector passed in must be one of the two members, because both grow together with the marks
// and the size of one stands for all. Growing moves the entries, so a returned pointer holds only
// until a higher position is added. Positions outside the current length give null.
LocalDiscountInfoItem *DiscountCollectorItem::slot(std::vector<LocalDiscountInfoItem> &vector, int position)
{
    if (position < 0 || position >= m_length)
        return nullptr;
    if (size_t(position) >= lineEntries.size()) {
        lineEntries.resize(size_t(position) + 1);
        m_spread.resize(size_t(position) + 1);
        m_marked.resize(size_t(position) + 1, 0);
    }
    if (!m_marked[size_t(position)]) {
        m_marked[size_t(position)] = 1;
        m_touched.push_back(position);
    }
    // Cleared before the caller writes, so a total asked for between this call and the write would
    // be kept without the new amount.
    m_computed = false;
    return &vector[size_t(position)];
}

LocalDiscountInfoItem *DiscountCollectorItem::lineEntry(int position)
{
    return slot(lineEntries, position);
}

LocalDiscountInfoItem *DiscountCollectorItem::activeEntry(int position)
{
    // The winning set is chosen before slot() marks the sums as outdated, so the choice rests on
    // the amounts before this write.
    return slot(spreadWins() ? m_spread : lineEntries, position);
}

void DiscountCollectorItem::setTotal(int position, const CashCurrency &amount, const CashQuantity &quantity, int id,
                                     qint64 value)
{
    if (position >= m_length) {
        logMessage(kCategory, LOG_DEBG,
                   QStringLiteral("collectTotal_.size() <= index: %1<=%2").arg(m_length).arg(position),
                   QStringLiteral("discount::DiscountCollectorItem::setTotal"));
        return;
    }
    if (LocalDiscountInfoItem *entry = slot(m_spread, position))
        entry->setIfLarger(amount, quantity, id, value);
}

// Takes the excess off the winning set in proportion to the amounts. For 200 and 100 with an
// excess of 100 the rounded down shares are 66 and 33; the kopeck left goes to the larger line,
// leaving 133 and 67.
void DiscountCollectorItem::reduce(const CashCurrency &excessAmount)
{
    const QString source = QStringLiteral("discount::DiscountCollectorItem::reduce");
    const qint64 total = this->total().value();
    if (total == 0)
        return;
    const bool spread = m_spreadWins;
    std::vector<LocalDiscountInfoItem> &vector = spread ? m_spread : lineEntries;
    // Touched positions are in the order of writing; sorting a copy makes the split independent of
    // that order.
    std::vector<int> positions = m_touched;
    std::sort(positions.begin(), positions.end());
    const qint64 excess = excessAmount.value();
    struct Noted
    {
        int position;
        double ratio;
        qint64 share;
    };
    std::vector<Noted> noted;
    qint64 remain = excess;
    qint64 shares = 0;
    for (int p : positions) {
        const qint64 a = vector[size_t(p)].amount.value();
        if (a <= 0)
            continue;
        qint64 share = qint64(std::floor(double(a) / double(total) * double(excess)));
        if (share > a) {
            logMessage(kCategory, LOG_DEBG, QStringLiteral("calculatedExcess > discountItem: %1>%2").arg(share).arg(a),
                       source);
            share = a;
        }
        noted.push_back(Noted{p, double(a) / double(total), share});
        shares += share;
        remain = excess - shares;
        if (remain <= 0)
            break;
    }
    if (remain < 0)
        logMessage(kCategory, LOG_DEBG, QStringLiteral("Negative excessRemain: %1").arg(remain), source);
    std::stable_sort(noted.begin(), noted.end(), [](const Noted &x, const Noted &y) {
        return x.ratio > y.ratio || (x.ratio == y.ratio && x.position < y.position);
    });
    bool took = true;
    // Ends also when no line has a kopeck left, which is what stops it if the excess is larger
    // than the total.
    while (remain > 0 && took) {
        took = false;
        for (Noted &n : noted) {
            if (remain <= 0)
                break;
            if (vector[size_t(n.position)].amount.value() - n.share >= 1) {
                ++n.share;
                --remain;
                took = true;
            }
        }
    }
    for (const Noted &n : noted)
        vector[size_t(n.position)].amount -= CashCurrency(qint32(n.share));
    // The amounts were changed directly and not through slot(), so the sums are still marked as
    // current and have to be renewed here.
    compute();
}

} // namespace discount
