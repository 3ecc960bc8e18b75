#pragma once

#include "discount/discountcollectoritem.h"
#include "discount/linetable.h"
#include "receipt/discountengine.h"

#include <QSet>

#include <climits>
#include <map>
#include <vector>

class DiscountInfoReceiver;

namespace discount {

// The items by key: a sorted vector, as keys only change when a list is
// installed and every pass walks all of them many times.
class CollectorItems
{
public:
    using Entry = std::pair<int, DiscountCollectorItem>;
    using iterator = std::vector<Entry>::iterator;
    using reverse_iterator = std::vector<Entry>::reverse_iterator;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    reverse_iterator rbegin() { return m_entries.rbegin(); }
    reverse_iterator rend() { return m_entries.rend(); }
    void clear() { m_entries.clear(); }
    size_t count(int key) const;
    iterator find(int key);
    DiscountCollectorItem &operator[](int key);

private:
    std::vector<Entry> m_entries;
};

// A part of one line's room with the room left per unit.
struct PriceGroup
{
    CashCurrency amount;
    CashQuantity quantity;
    double perUnit = 0;
    quint64 sequence = 0;
};

// Turns what every discount wants to give into amounts per line, to the
// kopeck: no line loses more than its room, earlier discounts keep what they
// took, and every line's net sum is a whole-kopeck unit price times its quantity.
class DiscountCollector
{
public:
    // Pseudo keys and ids: the change rounding, and the part of it one
    // position's price absorbs (its own item, reported under -2).
    enum PseudoKey { ChangeRoundKey = -1, MessageKey = -2, AbsorbedKey = INT_MIN };
    enum PseudoId { ChangeRoundId = -1, AbsorbedId = -2 };

    explicit DiscountCollector(const LineTable &lines);

    void reset();
    void addItem(int key);
    bool hasItem(int key) const { return m_items.count(key) != 0; }
    void beginPass(int lineCount);

    CashCurrency total();
    void reduceTotal(const CashCurrency &excess);
    bool fixUnitPrices(bool reduced);
    DiscountShares perLineResult();
    void collectAppliedIds();
    QSet<int> appliedIds() const { return m_appliedIds; }
    bool reportLines(DiscountInfoReceiver *document);
    CashCurrency remainingRoom();

    // Discount side, through the line view.
    void setTotal(int key, const CashCurrency &amount, int id, qint64 infoValue);
    bool addLineAmount(int key, int position, const CashCurrency &amount, const CashQuantity &quantity, int id,
                       qint64 owner, CashCurrency &bestTotal, bool checkOnly);
    void markAllLines(int key, bool applied, int id, qint64 infoValue);

    // What all items together take from the line in this pass.
    CashCurrency lineTaken(int position);
    CashCurrency itemAmount(int key, int position);
    void clearItem(int key);

private:
    static bool isPseudo(int key) { return key == ChangeRoundKey || key == MessageKey || key == AbsorbedKey; }
    static int reportedKey(int key) { return key == AbsorbedKey ? int(MessageKey) : key; }

    CashCurrency roomFor(int key, int position);
    void bringUp(int key, int position);
    void resetGroups(int position, const CashCurrency &room);
    void takeSpreadWise(int position, qint64 amount);
    void takeQuantityWise(int position, qint64 amount, qint64 quantity);
    void sortGroups(std::vector<PriceGroup> &groups);
    std::vector<qint64> takenPerLine(bool ordinaryKeysOnly);
    template <typename Visit>
    void forEachShare(DiscountCollectorItem &item, Visit visit);

    CollectorItems m_items;
    const LineTable &m_lines;
    QSet<int> m_appliedIds;
    std::vector<int> refreshKey;
    std::vector<std::vector<PriceGroup>> m_groups;
    quint64 m_sequence = 0;
    const std::vector<qint64> *m_takenCache = nullptr;
};

} // namespace discount
