#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"

#include <QMap>
#include <QVector>

#include <vector>

namespace discount {

// One discount's entry on one line.
struct LocalDiscountInfoItem
{
    bool applied = false;
    CashCurrency amount;
    CashQuantity quantity;
    int id = -1;
    // The information value, or for a line amount the owning discount object (0: none).
    qint64 value = 0;

    // Replaces all four unless the entry already holds as much or more.
    bool setIfLarger(const CashCurrency &a, const CashQuantity &q, int newId, qint64 newValue);
};

// What one discount (one order key) takes from every line: its line
// amounts, its share of a spread whole amount and its information entries.
// Only the positions written since the last clearing are kept track of, so
// clearing costs what the item touched, not the whole receipt.
class DiscountCollectorItem
{
public:
    // Both vectors exactly n default entries long (n < 0: the current length).
    void clear(int n);
    int length() const { return m_length; }

    // Sums both vectors; the spread wins only when larger.
    CashCurrency total();
    bool spreadWins();
    bool hasInfo() const { return m_hasInfo; }

    // The active vector's entry (a default one outside it).
    const LocalDiscountInfoItem &active(int position);
    // The amount as the result, the unit-price fix and the report read it:
    // none for an item holding information entries.
    CashCurrency readAmount(int position);
    // Writable entries; nullptr outside the length.
    LocalDiscountInfoItem *lineEntry(int position);
    LocalDiscountInfoItem *activeEntry(int position);
    void setTotal(int position, const CashCurrency &amount, const CashQuantity &quantity, int id, qint64 value);
    void reduce(const CashCurrency &excess);
    void invalidate() { m_computed = false; }

    QMap<int, QVector<LocalDiscountInfoItem>> &infoEntries() { return m_info; }
    void setHasInfo() { m_hasInfo = true; }
    // Positions written since the last clearing, in the order first written.
    const std::vector<int> &touched() const { return m_touched; }
    const LocalDiscountInfoItem &lineAt(int position) const;
    const LocalDiscountInfoItem &spreadAt(int position) const;

private:
    LocalDiscountInfoItem *slot(std::vector<LocalDiscountInfoItem> &vector, int position);
    void compute();

    std::vector<LocalDiscountInfoItem> lineEntries;
    std::vector<LocalDiscountInfoItem> m_spread;
    std::vector<char> m_marked;
    std::vector<int> m_touched;
    QMap<int, QVector<LocalDiscountInfoItem>> m_info;
    int m_length = 0;
    bool m_computed = false;
    bool m_spreadWins = false;
    bool m_hasInfo = false;
    CashCurrency m_total;
};

} // namespace discount
