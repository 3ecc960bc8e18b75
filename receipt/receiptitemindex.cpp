/*
 * Keeps a grouped copy of the receipt's lines next to the raw source list, which it points to but
 * does not own. add() merges a line into an equal one when the packing policy allows it and
 * otherwise puts it at the end of its section; both paths keep section ends, totals and merge
 * candidates in step. Removals change the source and then rebuild the whole view. add() does not
 * test ranges, so wouldOverflow() has to be asked before it.
 */
#include "receipt/receiptitemindex.h"

#include "core/logwriter.h"

#include <limits>

namespace {
bool fits32(qint64 v)
{
    return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
}

// Discount per unit in kopecks, as compared by the packing modes 3 and 4.
CashCurrency discountPerUnit(const ReceiptItem &item)
{
    // A discount of 500 with a change rounding of 100 on 2.000 units leaves 400 kopecks, 4.00 in
    // money and 2.00 per unit, so 200 is compared.
    const double d = double(item.sum(itemsums::discount()).value() - item.sum(itemsums::changeRound()).value())
                     / 100.0 / (double(item.quantity.value()) / 1000.0);
    return moneyFromDouble(d);
}
}

// Position 0 is the inline slot, so position n lives at n - 1 in more, and a new first slot pushes
// the old one there.
void ReceiptItemIndex::Slots::insert(int at, const Slot &slot)
{
    if (first.first < 0) {
        first = slot;
        return;
    }
    if (at == 0) {
        more.prepend(first);
        first = slot;
        return;
    }
    more.insert(at - 1, slot);
}

ReceiptItemIndex::ReceiptItemIndex(QVector<ReceiptItem> *source, int packingPolicy) : m_source(source)
{
    setPackingPolicy(packingPolicy);
    // setPackingPolicy() lowers the flag when it turns the default 1 into 3. The view is still
    // empty, so the flag is raised again and matchesSource() goes by the source's size.
    m_matchesSource = true;
}

// 1 becomes 3 and 2 becomes 4, and an unknown setting changes nothing. Lines already merged stay
// as they are until a rebuild.
void ReceiptItemIndex::setPackingPolicy(int setting)
{
    const int before = m_packingPolicy;
    switch (setting) {
    case 0: m_packingPolicy = 0; break;
    case 1:
    case 3: m_packingPolicy = 3; break;
    case 2:
    case 4: m_packingPolicy = 4; break;
    default: break;
    }
    if (m_packingPolicy != before)
        m_matchesSource = false;
}

// Flags are part of the key, so a correction never merges into a sale of the same goods.
ReceiptItemIndex::MergeKey ReceiptItemIndex::keyOf(const ReceiptItem &item)
{
    return MergeKey{item.goods.code, item.flags, item.goods.price.value()};
}

bool ReceiptItemIndex::packingTried(const ReceiptItem &item) const
{
    if (item.section != 1 || !item.exciseMark.isEmpty() || !item.productMark.isEmpty())
        return false;
    switch (m_packingPolicy) {
    case 1:
    case 3: return !item.isWeightGoods();
    case 2:
    case 4: return true;
    default: return false;
    }
}

void ReceiptItemIndex::add(const ReceiptItem &item)
{
    // A rebuild would add the source's items in the same order, leaving out
    // those without a goods code.
    const bool follows = m_matchesSource && m_source && m_source->size() == m_sourceCount + 1
                         && &item == &m_source->constLast() && !item.goods.code.isEmpty();
    if (!packingTried(item) || !tryMerge(item))
        insertInSection(item);
    // Merging and inserting both lower the flag, which is why follows is worked out before them
    // and stored after.
    m_matchesSource = follows;
    if (follows)
        ++m_sourceCount;
}

bool ReceiptItemIndex::matchesSource() const
{
    return m_matchesSource && m_source && m_source->size() == m_sourceCount;
}

void ReceiptItemIndex::insertInSection(const ReceiptItem &item)
{
    m_matchesSource = false;
    int s = item.section - 1;
    if (s < 0)
        s = 0;
    if (s >= SectionCount) {
        LogWriter::writeLine(LOG_ERRR, QStringLiteral("ReceiptItemIndex::insertInSection"),
                             QStringLiteral("section %1 is out of range, line not shown").arg(item.section));
        return;
    }
    const int pos = sectionEnds[s];
    if (pos == m_view.size())
        m_view.append(item);
    else
        m_view.insert(pos, item);
    // With ends 3, 4, 4 a new line of section 1 goes to index 3, and the ends become 4, 5, 5.
    for (int i = s; i < SectionCount; ++i)
        ++sectionEnds[i];
    if (item.isCorrection())
        sectionTotals[s] -= item.amount;
    else
        sectionTotals[s] += item.amount;
    // Marked lines never take another unit.
    // Kept in view order: the new line is the last of its section.
    if (item.productMark.isEmpty() && item.exciseMark.isEmpty()) {
        Slots &entries = m_candidates[keyOf(item)];
        int at = entries.size();
        while (at > 0 && entries.at(at - 1).first > s)
            --at;
        entries.insert(at, Slot(s, pos - sectionStart(s)));
    }
}

int ReceiptItemIndex::findMergeTarget(const ReceiptItem &item) const
{
    const auto it = m_candidates.constFind(keyOf(item));
    if (it == m_candidates.constEnd())
        return -1;
    const bool compareDiscount = m_packingPolicy == 3 || m_packingPolicy == 4;
    const CashCurrency own = compareDiscount ? discountPerUnit(item) : CashCurrency(0);
    // Offsets are turned into positions only now, since earlier sections may have grown. The first
    // line with the same discount per unit wins.
    for (int i = 0; i < it->size(); ++i) {
        const Slot &slot = it->at(i);
        const int pos = sectionStart(slot.first) + slot.second;
        if (compareDiscount && discountPerUnit(m_view.at(pos)) != own)
            continue;
        return pos;
    }
    return -1;
}

bool ReceiptItemIndex::tryMerge(const ReceiptItem &item)
{
    const int pos = findMergeTarget(item);
    if (pos < 0)
        return false;
    m_matchesSource = false;
    ReceiptItem &line = m_view[pos];
    const CashCurrency oldAmount = line.amount;
    line.quantity += item.quantity;
    // The amount is taken from the whole quantity, and the total moves by the difference: at 130
    // kopecks, 0.010 gives 1 and 0.020 gives 3 when rounding to the nearest, so the second line
    // adds 2.
    line.recomputeAmount();
    for (auto it = item.sums.constBegin(); it != item.sums.constEnd(); ++it)
        line.sums[it.key()] += it.value();
    int s = item.section - 1;
    if (s < 0)
        s = 0;
    if (s < SectionCount) {
        const CashCurrency delta = line.amount - oldAmount;
        if (item.isCorrection())
            sectionTotals[s] -= delta;
        else
            sectionTotals[s] += delta;
    }
    return true;
}

// Plays add() through without changing anything, in 64 bits, so the caller can refuse the line
// before the 32-bit sums are touched.
bool ReceiptItemIndex::wouldOverflow(const ReceiptItem &item) const
{
    bool ok = true;
    const qint64 own = multiplyByQuantity(item.goods.price, item.quantity, &ok);
    if (!ok)
        return true;
    qint64 delta = own;
    if (packingTried(item)) {
        const int pos = findMergeTarget(item);
        if (pos >= 0) {
            const ReceiptItem &line = m_view.at(pos);
            const qint64 q = qint64(line.quantity.value()) + item.quantity.value();
            if (!fits32(q))
                return true;
            const qint64 merged = multiplyByQuantity(line.goods.price, CashQuantity(qint32(q)), &ok);
            if (!ok)
                return true;
            delta = merged - line.amount.value();
        }
    }
    if (item.isCorrection())
        delta = -delta;
    int s = item.section - 1;
    if (s < 0)
        s = 0;
    // insertInSection() leaves such a line out, so no total can change.
    if (s >= SectionCount)
        return false;
    qint64 all = 0;
    for (int i = 0; i < SectionCount; ++i)
        all += sectionTotals[i].value();
    return !fits32(qint64(sectionTotals[s].value()) + delta) || !fits32(all + delta);
}

CashCurrency ReceiptItemIndex::sectionTotal(int section) const
{
    if (section == 0) {
        CashCurrency all(0);
        for (int i = 0; i < SectionCount; ++i)
            all += sectionTotals[i];
        return all;
    }
    if (section < 0 || section > SectionCount)
        return CashCurrency(0);
    return sectionTotals[section - 1];
}

int ReceiptItemIndex::sectionEnd(int section) const
{
    if (section < 1 || section > SectionCount)
        return 0;
    return sectionEnds[section - 1];
}

QVector<ReceiptItem> ReceiptItemIndex::orderedItems() const
{
    // Sections 16 down to 2 come first and the goods of section 1 last; inside a section the order
    // stays.
    QVector<ReceiptItem> out;
    out.reserve(m_view.size());
    for (int s = SectionCount - 1; s >= 1; --s)
        for (int i = sectionStart(s); i < sectionEnds[s]; ++i)
            out.append(m_view.at(i));
    for (int i = 0; i < sectionEnds[0]; ++i)
        out.append(m_view.at(i));
    return out;
}

void ReceiptItemIndex::clear()
{
    m_view.clear();
    for (int i = 0; i < SectionCount; ++i) {
        sectionTotals[i] = CashCurrency(0);
        sectionEnds[i] = 0;
    }
    m_candidates.clear();
    m_sourceCount = 0;
    m_matchesSource = true;
}

void ReceiptItemIndex::rebuild()
{
    clear();
    if (!m_source)
        return;
    m_view.reserve(m_source->size());
    m_candidates.reserve(m_source->size());
    for (const ReceiptItem &item : qAsConst(*m_source))
        if (!item.goods.code.isEmpty())
            add(item);
    // Counts the skipped lines without a goods code too, because matchesSource() compares with the
    // full size.
    m_sourceCount = m_source->size();
    m_matchesSource = true;
}

bool ReceiptItemIndex::removeByName(const QString &name)
{
    if (!m_source)
        return false;
    for (int i = 0; i < m_source->size(); ++i) {
        if (m_source->at(i).goods.name == name) {
            m_source->remove(i);
            rebuild();
            return true;
        }
    }
    return false;
}

bool ReceiptItemIndex::removeSection(int section)
{
    if (!m_source || section < 1 || section > SectionCount)
        return false;
    const int before = m_source->size();
    // Backwards, so a removal does not shift lines still to be looked at.
    for (int i = m_source->size() - 1; i >= 0; --i)
        if (m_source->at(i).section == section)
            m_source->remove(i);
    if (m_source->size() == before)
        return false;
    rebuild();
    return true;
}

// The position is an index into the source, not the view; without a match both outputs keep their
// values.
bool ReceiptItemIndex::findByCode(const ReceiptItem &probe, ReceiptItem &found, int &position) const
{
    if (!m_source)
        return false;
    for (int i = 0; i < m_source->size(); ++i) {
        if (m_source->at(i).goods.code == probe.goods.code) {
            found = m_source->at(i);
            position = i;
            return true;
        }
    }
    return false;
}
