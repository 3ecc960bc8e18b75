/*
 * Spreads discounts over the lines of a receipt and keeps count of the room each line has left.
 * beginPass empties the items, then discounts hand over through setTotal, addLineAmount or
 * markAllLines, and bringUp moves a line's price groups on from the previous key to the current
 * one. That step works forward, so ordinary keys have to arrive in ascending order within a pass.
 * reduceTotal and then fixUnitPrices correct the finished amounts, since a reduction changes the
 * net sums that the unit prices must fit. perLineResult, collectAppliedIds and reportLines read
 * the outcome from the same items.
 */
#include "discount/discountcollector.h"

#include "core/logwriter.h"
#include "core/rounding.h"
#include "reportsystem/fields/discountinforeceiver.h"

#include <algorithm>
#include <cmath>

namespace discount {

namespace {
const QString kCategory = QStringLiteral("DiscountCollector");

qint64 floorOf(double x)
{
    return qint64(std::floor(x));
}
} // namespace

size_t CollectorItems::count(int key) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                     [](const Entry &e, int k) { return e.first < k; });
    return it != m_entries.end() && it->first == key ? 1 : 0;
}

// lower_bound stops at the first entry not below the key, so the key still has to be compared:
// looking for 5 among 3 and 7 lands on 7.
CollectorItems::iterator CollectorItems::find(int key)
{
    const auto it =
        std::lower_bound(m_entries.begin(), m_entries.end(), key, [](const Entry &e, int k) { return e.first < k; });
    return it != m_entries.end() && it->first == key ? it : m_entries.end();
}

// Inserting at the lower_bound position keeps the vector sorted, which the searches and the walks
// in key order rely on. An insertion moves entries, so iterators and item references taken before
// it must not be used afterwards.
DiscountCollectorItem &CollectorItems::operator[](int key)
{
    auto it =
        std::lower_bound(m_entries.begin(), m_entries.end(), key, [](const Entry &e, int k) { return e.first < k; });
    if (it == m_entries.end() || it->first != key)
        it = m_entries.insert(it, Entry(key, DiscountCollectorItem()));
    return it->second;
}

// The table is held by reference and already read by reset(), so it has to be constructed before
// the collector and outlive it. Discount declares lines_ ahead of collector_, which gives that
// order.
DiscountCollector::DiscountCollector(const LineTable &lines) : m_lines(lines)
{
    reset();
}

// Drops the ordinary items as well, so they have to be added again with addItem. The three pseudo
// items are put back at once because setTotal and addLineAmount silently ignore a key that has no
// item.
void DiscountCollector::reset()
{
    m_appliedIds.clear();
    refreshKey.assign(size_t(m_lines.size()), ChangeRoundKey);
    m_groups.assign(size_t(m_lines.size()), std::vector<PriceGroup>());
    m_items.clear();
    m_items[ChangeRoundKey].clear(m_lines.size());
    m_items[MessageKey].clear(m_lines.size());
    m_items[AbsorbedKey].clear(m_lines.size());
}

void DiscountCollector::addItem(int key)
{
    DiscountCollectorItem fresh;
    fresh.clear(m_lines.size());
    m_items[key] = fresh;
}

// Unlike reset() this keeps the items and empties their amounts. Marking each line with
// ChangeRoundKey makes the first ordinary key that looks at it build its price groups from the
// full room, as bringUp treats a pseudo key as no earlier state.
void DiscountCollector::beginPass(int lineCount)
{
    m_appliedIds.clear();
    refreshKey.assign(size_t(std::max(0, lineCount)), ChangeRoundKey);
    m_groups.assign(size_t(std::max(0, lineCount)), std::vector<PriceGroup>());
    for (auto &entry : m_items)
        entry.second.clear(lineCount);
}

CashCurrency DiscountCollector::total()
{
    // Summed in 64 bits, so that adding up the items cannot overflow before the result is
    // narrowed.
    qint64 sum = 0;
    for (auto &entry : m_items)
        sum += entry.second.total().value();
    return CashCurrency(qint32(sum));
}

// ---------------------------------------------------------------------------
// Price groups

void DiscountCollector::sortGroups(std::vector<PriceGroup> &groups)
{
    // A group without quantity gets 0 per unit instead of a division by zero. Sequence numbers are
    // not repeated, so groups with equal room per unit still have a definite order and the same
    // input is split the same way.
    for (PriceGroup &g : groups)
        g.perUnit = g.quantity.value() != 0 ? double(g.amount.value()) / double(g.quantity.value()) : 0.0;
    // Highest room per unit first; equal rooms: the most recently added first.
    std::sort(groups.begin(), groups.end(), [](const PriceGroup &a, const PriceGroup &b) {
        return a.perUnit > b.perUnit || (a.perUnit == b.perUnit && a.sequence > b.sequence);
    });
}

void DiscountCollector::resetGroups(int position, const CashCurrency &room)
{
    std::vector<PriceGroup> &groups = m_groups[size_t(position)];
    groups.clear();
    groups.push_back(PriceGroup{room, m_lines.at(position).quantity, 0, ++m_sequence});
    sortGroups(groups);
}

// Takes an amount off all groups in proportion to their room, whatever their quantity. With rooms
// 300 and 100 and an amount of 50, the rounded down shares are 37 and 12; the kopeck left over
// goes to the first group in sorted order, leaving 262 and 88.
void DiscountCollector::takeSpreadWise(int position, qint64 amount)
{
    const QString source = QStringLiteral("discount::DiscountCollector::totalK");
    std::vector<PriceGroup> &groups = m_groups[size_t(position)];
    qint64 total = 0;
    for (const PriceGroup &g : groups)
        total += g.amount.value();
    std::vector<qint64> shares(groups.size(), 0);
    qint64 given = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        const qint64 a = groups[i].amount.value();
        qint64 share = total != 0 ? floorOf(double(a) / double(total) * double(amount)) : 0;
        if (share > a) {
            logMessage(kCategory, LOG_DEBG, QStringLiteral("calculatedDiscount > amount: %1>%2").arg(share).arg(a), source);
            share = a;
        }
        shares[i] = share;
        given += share;
    }
    qint64 remain = amount - given;
    if (remain < 0)
        logMessage(kCategory, LOG_DEBG, QStringLiteral("Negative discountRemain: %1").arg(remain), source);
    // Hands out the rounding remainder one kopeck per group and round. A round in which no group
    // had a kopeck to spare ends the loop, which would otherwise run forever when the amount
    // exceeds the room.
    while (remain > 0) {
        bool took = false;
        for (size_t i = 0; i < groups.size() && remain > 0; ++i) {
            if (groups[i].amount.value() - shares[i] >= 1) {
                ++shares[i];
                --remain;
                took = true;
            }
        }
        if (!took) {
            logMessage(kCategory, LOG_DEBG, QStringLiteral("Same discountRemain: %1 after iteration. Break.").arg(remain),
                       source);
            break;
        }
    }
    for (size_t i = 0; i < groups.size(); ++i) {
        groups[i].amount -= CashCurrency(qint32(shares[i]));
        groups[i].sequence = ++m_sequence;
    }
    sortGroups(groups);
}

// Takes an amount meant for a certain quantity off the groups with the highest room per unit
// first, splitting a group that is larger than the quantity still open. A room of 1000 over 4000
// units, with 100 given for 1000 of them, becomes one group of 750 over 3000 and one of 150 over
// 1000. Later discounts thus see that some units are already cheaper than others.
void DiscountCollector::takeQuantityWise(int position, qint64 amount, qint64 quantity)
{
    std::vector<PriceGroup> &groups = m_groups[size_t(position)];
    qint64 roomBefore = 0;
    for (const PriceGroup &g : groups)
        roomBefore += g.amount.value();
    std::vector<PriceGroup> out;
    double a = double(amount);
    qint64 q = quantity;
    size_t i = 0;
    for (; i < groups.size() && q > 0; ++i) {
        PriceGroup g = groups[i];
        const qint64 units = g.quantity.value();
        const qint64 room = g.amount.value();
        if (units < q) {
            // This group's part of the open amount goes by its part of the open quantity. The full
            // part is deducted from the open amount even if the group has less room; the
            // difference is settled after the walk.
            const qint64 allot = floorOf(a / double(q) * double(units));
            g.amount -= CashCurrency(qint32(std::min(allot, room)));
            g.sequence = ++m_sequence;
            out.push_back(g);
            a -= double(allot);
            q -= units;
        } else if (units > q) {
            // The units that are split off carry their proportional room with them, and the
            // discount comes off that part alone. The rest of the group keeps its room per unit,
            // apart from rounding.
            const qint64 taken = floorOf(double(room) / double(units) * double(q));
            const qint64 given = std::min(taken, qint64(std::max(0.0, a)));
            out.push_back(PriceGroup{CashCurrency(qint32(room - taken)), CashQuantity(qint32(units - q)), 0, ++m_sequence});
            out.push_back(PriceGroup{CashCurrency(qint32(taken - given)), CashQuantity(qint32(q)), 0, ++m_sequence});
            q = 0;
            ++i;
            break;
        } else {
            g.amount -= CashCurrency(qint32(std::min(room, qint64(std::max(0.0, a)))));
            g.sequence = ++m_sequence;
            out.push_back(g);
            q = 0;
            ++i;
            break;
        }
    }
    for (; i < groups.size(); ++i)
        out.push_back(groups[i]);
    // What a group could not give (its units' room was taken already) comes
    // off the others: the line's room must fall by all the line was given,
    // or the discounts after this one would find room that is gone.
    qint64 roomAfter = 0;
    for (const PriceGroup &g : out)
        roomAfter += g.amount.value();
    // The wanted decrease is capped by the room there was, then compared with the actual one. For
    // an amount of 100, a room of 500 before and 430 after, 30 are missing and come off the groups
    // in turn.
    qint64 missing = std::min(amount, roomBefore) - (roomBefore - roomAfter);
    for (PriceGroup &g : out) {
        if (missing <= 0)
            break;
        const qint64 take = std::min<qint64>(missing, g.amount.value());
        if (take > 0) {
            g.amount -= CashCurrency(qint32(take));
            missing -= take;
        }
    }
    groups.swap(out);
    sortGroups(groups);
}

// Brings a line's price groups to the state the given key may draw on: the room less what earlier
// keys took. refreshKey remembers the key the groups stand at. A key that puts an amount on a line
// has passed through here for that line first, so the remembered key is the one whose amount is
// still to be deducted, and keys skipped in between gave this line nothing.
void DiscountCollector::bringUp(int key, int position)
{
    if (position < 0 || size_t(position) >= refreshKey.size())
        return;
    const int before = refreshKey[size_t(position)];
    if (isPseudo(key)) {
        // The change rounding's room is whatever every item has left.
        refreshKey[size_t(position)] = key;
        const qint64 taken = m_takenCache && size_t(position) < m_takenCache->size() ? (*m_takenCache)[size_t(position)]
                                                                                      : lineTaken(position).value();
        // Pseudo keys rebuild the group on each call instead of moving it forward, because any
        // item may have changed since. A line that is already overdrawn counts as having no room.
        const qint64 left = m_lines.room(position).value() - taken;
        resetGroups(position, CashCurrency(qint32(std::max<qint64>(0, left))));
        return;
    }
    // The groups already stand at this key or a later one. The key's own amounts are therefore not
    // deducted while it is still handing over, and several offers under one key compete for the
    // same room.
    if (key <= before && !isPseudo(before))
        return;
    refreshKey[size_t(position)] = key;
    if (isPseudo(before) || m_groups[size_t(position)].empty()) {
        resetGroups(position, m_lines.room(position));
        return;
    }
    const auto it = m_items.find(before);
    if (it == m_items.end())
        return;
    DiscountCollectorItem &item = it->second;
    const LocalDiscountInfoItem &entry = item.active(position);
    if (entry.amount.value() == 0)
        return;
    // The deduction follows the way the amount was given: a spread total lowers all groups, an
    // amount per line only the units it was meant for.
    if (item.spreadWins())
        takeSpreadWise(position, entry.amount.value());
    else
        takeQuantityWise(position, entry.amount.value(), entry.quantity.value());
}

CashCurrency DiscountCollector::roomFor(int key, int position)
{
    bringUp(key, position);
    if (position < 0 || size_t(position) >= m_groups.size())
        return CashCurrency(0);
    qint64 sum = 0;
    for (const PriceGroup &g : m_groups[size_t(position)])
        sum += g.amount.value();
    return CashCurrency(qint32(sum));
}

// One walk over all items instead of one per line, for callers that need the figure for many
// lines. With ordinaryKeysOnly the keys up to ChangeRoundKey, thus all pseudo keys, are left out.
std::vector<qint64> DiscountCollector::takenPerLine(bool ordinaryKeysOnly)
{
    std::vector<qint64> taken(size_t(std::max(0, m_lines.size())), 0);
    for (auto &entry : m_items) {
        if (ordinaryKeysOnly && entry.first <= ChangeRoundKey)
            continue;
        DiscountCollectorItem &item = entry.second;
        for (int p : item.touched())
            if (size_t(p) < taken.size())
                taken[size_t(p)] += item.active(p).amount.value();
    }
    return taken;
}

CashCurrency DiscountCollector::lineTaken(int position)
{
    qint64 sum = 0;
    for (auto &entry : m_items)
        sum += entry.second.active(position).amount.value();
    return CashCurrency(qint32(sum));
}

CashCurrency DiscountCollector::itemAmount(int key, int position)
{
    const auto it = m_items.find(key);
    return it == m_items.end() ? CashCurrency(0) : it->second.active(position).amount;
}

// The length -1 keeps the item's current line count, so it can be filled again in the same pass.
void DiscountCollector::clearItem(int key)
{
    const auto it = m_items.find(key);
    if (it != m_items.end())
        it->second.clear(-1);
}

// ---------------------------------------------------------------------------
// Hand-over from the discounts

void DiscountCollector::setTotal(int key, const CashCurrency &amount, int id, qint64 infoValue)
{
    const QString source = QStringLiteral("discount::DiscountCollector::setTotal");
    // A pass starts with every share at 0, and a share only ever grows: nothing to spread.
    if (!isPseudo(key) && amount.value() <= 0)
        return;
    const auto found = m_items.find(key);
    if (found == m_items.end())
        return;
    qint64 before = 0;
    for (auto &entry : m_items) {
        // A discount finds the room that the keys below its own have left. ChangeRoundKey lies
        // below the ordinary keys but works on what they left over, so for it all other items
        // count.
        if (entry.first == key || (key != ChangeRoundKey && entry.first > key))
            continue;
        before += entry.second.total().value();
    }
    const qint64 base = qint64(m_lines.totalRoom().value()) - before;
    const qint64 m = std::min<qint64>(amount.value(), base);
    qint64 remain = m;
    // What every item holds per line: the change rounding's room needs it
    // at once, other keys only for a kopeck pass.
    std::vector<qint64> taken;
    if (isPseudo(key)) {
        taken = takenPerLine(false);
        // roomFor reaches this vector through bringUp and is spared a walk over all items per
        // line. It is a local vector, so the pointer has to be cleared before the method returns.
        m_takenCache = &taken;
    }

    struct Noted
    {
        int position;
        double ratio;
        qint64 share;
    };
    std::vector<Noted> noted;
    const int n = m_lines.size();
    for (int i = 0; i < n; ++i) {
        const qint64 w = roomFor(key, i).value();
        if (w <= 0)
            continue;
        const double ratio = base != 0 ? double(w) / double(base) : 0.0;
        qint64 share = floorOf(ratio * double(m) + 0.5);
        share = std::min(share, remain);
        share = std::min(share, w);
        remain -= share;
        noted.push_back(Noted{i, ratio, share});
    }
    if (remain < 0)
        logMessage(kCategory, LOG_DEBG, QStringLiteral("Negative discountRemain: %1").arg(remain), source);
    m_takenCache = nullptr;
    if (remain > 0 && taken.empty())
        taken = takenPerLine(false);
    if (remain > 0) {
        std::vector<size_t> order(noted.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&noted](size_t x, size_t y) {
            return noted[x].ratio > noted[y].ratio || (noted[x].ratio == noted[y].ratio && noted[x].position < noted[y].position);
        });
        while (remain > 0) {
            bool gave = false;
            for (size_t k : order) {
                if (remain == 0)
                    break;
                Noted &line = noted[k];
                // Here the amounts of all items count, not just those of earlier keys, so the
                // extra kopecks cannot push a line beyond its full room.
                const qint64 left = m_lines.room(line.position).value() - line.share - taken[size_t(line.position)];
                if (left >= 1) {
                    ++line.share;
                    --remain;
                    gave = true;
                }
            }
            if (!gave) {
                logMessage(kCategory, LOG_DEBG,
                           QStringLiteral("Same discountRemain: %1 after iteration. Break.").arg(remain), source);
                break;
            }
        }
    }
    m_takenCache = nullptr;
    DiscountCollectorItem &item = found->second;
    // The shares are written after the whole split is settled, since roomFor must not see half of
    // it. The item keeps an entry that is already at least as large.
    for (const Noted &line : noted)
        item.setTotal(line.position, CashCurrency(qint32(line.share)), m_lines.at(line.position).quantity, id, infoValue);
}

// Offers an amount for one line and tells whether it beats what the item holds there. The amount
// is first cut to what the line's price groups can absorb, by the same walk as takeQuantityWise
// but without changing them. An entry whose value is not 0 belongs to an owner that may hold
// several lines, and then the owner's whole sum is at stake.
bool DiscountCollector::addLineAmount(int key, int position, const CashCurrency &amount, const CashQuantity &quantity,
                                      int id, qint64 owner, CashCurrency &bestTotal, bool checkOnly)
{
    const auto found = m_items.find(key);
    if (found == m_items.end())
        return false;
    if (!m_lines.contains(position))
        return false;
    bringUp(key, position);
    // What the line can absorb of the amount for the quantity.
    qint64 absorbable = 0;
    double a = double(amount.value());
    qint64 q = quantity.value();
    for (const PriceGroup &g : m_groups[size_t(position)]) {
        if (q <= 0)
            break;
        const qint64 units = g.quantity.value();
        const qint64 room = g.amount.value();
        if (units < q) {
            const qint64 x = floorOf(a / double(q) * double(units));
            absorbable += std::min(room, x);
            a -= double(x);
            q -= units;
        } else if (units > q) {
            // Only the open quantity's part of this group's room counts. With 1000 over 4000 units
            // and 1000 units open, at most 250 can be absorbed, however large the offer.
            absorbable += std::min<qint64>(floorOf(double(room) / double(units) * double(q)), qint64(a));
            break;
        } else {
            absorbable += std::min<qint64>(room, qint64(a));
            break;
        }
    }
    DiscountCollectorItem &item = found->second;
    if (position >= item.length() || absorbable == 0)
        return false;
    const CashCurrency e{qint32(absorbable)};
    LocalDiscountInfoItem *entry = item.lineEntry(position);
    if (!entry)
        return false;
    if (entry->value == 0) {
        if (checkOnly)
            return entry->amount < e;
        return entry->setIfLarger(e, quantity, id, owner);
    }
    const qint64 previousOwner = entry->value;
    qint64 held = 0;
    for (int p : item.touched())
        if (item.lineAt(p).value == previousOwner)
            held += item.lineAt(p).amount.value();
    // The challenger is measured by its best total if it has one, otherwise by this line alone.
    // Against an owner holding 100 on each of two lines, 150 loses without a total and passes with
    // a total of 250. It must then still exceed the 100 on this line.
    const bool wins = bestTotal.value() != 0 ? bestTotal.value() >= held : absorbable >= held;
    if (!wins)
        return false;
    if (!entry->setIfLarger(e, quantity, id, owner))
        return false;
    // The previous owner lost as a whole, so its amounts on other lines go too; otherwise parts of
    // both offers would add up. The positions walked are already marked as touched, so lineEntry
    // does not extend the list during the loop.
    for (int p : item.touched()) {
        if (p == position)
            continue;
        LocalDiscountInfoItem *other = item.lineEntry(p);
        if (other && other->value == previousOwner)
            *other = LocalDiscountInfoItem();
    }
    return true;
}

// Records a discount that has a text or a mark but no amount on each line, with one entry per id
// and line: marking again updates the entry. The item then counts as an information item, whose
// amounts perLineResult and fixUnitPrices pass over.
void DiscountCollector::markAllLines(int key, bool applied, int id, qint64 infoValue)
{
    const auto found = m_items.find(key);
    if (found == m_items.end())
        return;
    DiscountCollectorItem &item = found->second;
    for (int p = 0; p < m_lines.size(); ++p) {
        QVector<LocalDiscountInfoItem> &entries = item.infoEntries()[p];
        bool updated = false;
        for (LocalDiscountInfoItem &e : entries) {
            if (e.id == id) {
                e.applied = applied;
                e.value = infoValue;
                updated = true;
            }
        }
        if (!updated) {
            LocalDiscountInfoItem e;
            e.applied = applied;
            e.id = id;
            e.value = infoValue;
            entries.append(e);
        }
    }
    item.setHasInfo();
}

// ---------------------------------------------------------------------------
// End of a pass

void DiscountCollector::reduceTotal(const CashCurrency &excessAmount)
{
    qint64 excess = excessAmount.value();
    // Walks from the highest key down, so the discounts applied last lose first. With 300 under
    // key 1, 100 under key 2 and an excess of 150, key 2 is emptied and key 1 gives up the other
    // 50.
    for (auto it = m_items.rbegin(); it != m_items.rend() && excess > 0; ++it) {
        DiscountCollectorItem &item = it->second;
        const qint64 t = item.total().value();
        if (t == 0)
            continue;
        if (t >= excess) {
            item.reduce(CashCurrency(qint32(excess)));
            return;
        }
        item.clear(-1);
        excess -= t;
    }
}

// Shifts discounts by a few kopecks until each line's net sum can be written as unit price times
// quantity. Returns true if a line did not fit. The collected item pointers stay usable because
// nothing is inserted into m_items here.
bool DiscountCollector::fixUnitPrices(bool reduced)
{
    const int n = m_lines.size();
    std::vector<qint64> taken(size_t(std::max(0, n)), 0);
    std::vector<std::vector<DiscountCollectorItem *>> holders(size_t(std::max(0, n)));
    for (auto &entry : m_items) {
        DiscountCollectorItem &item = entry.second;
        item.total();
        for (int p : item.touched()) {
            if (p >= n)
                continue;
            const qint64 a = item.readAmount(p).value();
            if (a == 0)
                continue;
            taken[size_t(p)] += a;
            holders[size_t(p)].push_back(&item);
        }
    }
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        const LineRecord &line = m_lines.at(i);
        // A line without quantity has no unit price to divide out, and a line without a discount
        // keeps its own price.
        if (line.quantity.value() == 0 || holders[size_t(i)].empty())
            continue;
        const qint64 net = qint64((line.price * line.quantity).value()) - taken[size_t(i)];
        const double p = double(net) / double(line.quantity.value()) * 1000.0;
        const int r = misc::roundToInt(p);
        if ((CashCurrency(r) * line.quantity).value() == net)
            continue;
        changed = true;
        // The distances to the next lower and next higher unit price. Three pieces at 100 with a
        // discount of 100 leave 200, or 66.67 each: 66 needs 2 kopecks more discount (198), 67
        // needs 1 less (201).
        qint64 up = net - (CashCurrency(qint32(std::floor(p))) * line.quantity).value();
        qint64 down = (CashCurrency(qint32(std::ceil(p))) * line.quantity).value() - net;
        // After a reduction to the cap, more discount would exceed the cap again, and at the
        // minimal price it would undercut that price. In both cases the unit price is rounded up.
        const bool lessDiscount = reduced || line.minimalPrice.value() >= r;
        for (DiscountCollectorItem *item : holders[size_t(i)]) {
            LocalDiscountInfoItem *e = item->activeEntry(i);
            if (!e || e->amount.value() == 0)
                continue;
            if (!lessDiscount) {
                e->amount += CashCurrency(qint32(up));
                break;
            }
            if (e->amount.value() >= down) {
                e->amount -= CashCurrency(qint32(down));
                break;
            }
            // An item that holds less than the difference is emptied and the next key gives the
            // rest. Raising the discount needs no such loop, as the first item with an amount
            // takes it all.
            down -= e->amount.value();
            e->amount = CashCurrency(0);
        }
    }
    return changed;
}

template <typename Visit>
void DiscountCollector::forEachShare(DiscountCollectorItem &item, Visit visit)
{
    // In ascending position; an entry without quantity counts the line's.
    std::vector<int> positions = item.touched();
    std::sort(positions.begin(), positions.end());
    for (int p : positions) {
        if (p >= m_lines.size())
            continue;
        const LocalDiscountInfoItem &e = item.active(p);
        if (e.amount.value() != 0)
            visit(p, e, e.quantity.value() != 0 ? e.quantity : m_lines.at(p).quantity);
    }
}

// Shares of one position are appended in ascending key order, so a line hit by several discounts
// lists them in that order.
DiscountShares DiscountCollector::perLineResult()
{
    DiscountShares out;
    for (auto &entry : m_items) {
        DiscountCollectorItem &item = entry.second;
        if (item.hasInfo())
            continue;
        forEachShare(item, [&out](int p, const LocalDiscountInfoItem &e, const CashQuantity &q) {
            out[p].append(DiscountShare{e.amount, q, e.id});
        });
    }
    return out;
}

void DiscountCollector::collectAppliedIds()
{
    m_appliedIds.clear();
    const int n = m_lines.size();
    for (auto &entry : m_items) {
        DiscountCollectorItem &item = entry.second;
        if (!item.hasInfo()) {
            // Touched positions include those where an offer was refused or cleared again, so the
            // amount decides whether the id was applied.
            for (int p : item.touched()) {
                const LocalDiscountInfoItem &e = item.active(p);
                if (p < n && e.amount.value() != 0)
                    m_appliedIds.insert(e.id);
            }
        }
        // Information entries beyond the current lines belong to a longer receipt.
        for (auto it = item.infoEntries().constBegin(); it != item.infoEntries().constEnd(); ++it) {
            if (it.key() >= n)
                continue;
            for (const LocalDiscountInfoItem &e : it.value())
                if (e.applied)
                    m_appliedIds.insert(e.id);
        }
    }
}

bool DiscountCollector::reportLines(DiscountInfoReceiver *document)
{
    if (!document)
        return false;
    const int n = m_lines.size();
    for (auto &entry : m_items) {
        DiscountCollectorItem &item = entry.second;
        const int key = reportedKey(entry.first);
        if (!item.hasInfo()) {
            const bool spread = item.spreadWins();
            forEachShare(item, [&](int p, const LocalDiscountInfoItem &e, const CashQuantity &q) {
                const LineRecord &line = m_lines.at(p);
                document->addDiscountInfo(key, line.code, e.amount, q, e.id, spread, line.time);
                m_appliedIds.insert(e.id);
            });
        }
        // An id is marked on many lines but has to be reported once per line, so the ids are
        // collected without duplicates first. They go out with amount 0 because they carry no
        // discount.
        QList<int> ids;
        for (auto it = item.infoEntries().constBegin(); it != item.infoEntries().constEnd(); ++it) {
            if (it.key() >= n)
                continue;
            for (const LocalDiscountInfoItem &e : it.value())
                if (e.applied && !ids.contains(e.id))
                    ids.append(e.id);
        }
        for (int id : ids) {
            m_appliedIds.insert(id);
            for (int p = 0; p < n; ++p)
                document->addDiscountInfo(key, m_lines.at(p).code, CashCurrency(0), m_lines.at(p).quantity, id, true,
                                          QDateTime());
        }
    }
    return true;
}

// Leaves out the change rounding, which is not a discount. Each line is cut off at 0 by itself, so
// an overdrawn line does not use up the room of another.
CashCurrency DiscountCollector::remainingRoom()
{
    const std::vector<qint64> taken = takenPerLine(true);
    qint64 sum = 0;
    for (int i = 0; i < m_lines.size(); ++i)
        sum += std::max<qint64>(0, m_lines.room(i).value() - taken[size_t(i)]);
    return CashCurrency(qint32(sum));
}

} // namespace discount
