#pragma once

#include "discount/abstractdiscount.h"
#include "discount/lineamounts.h"
#include "discount/stepdata.h"

#include <QHash>
#include <QPair>
#include <QVector>

#include <map>
#include <memory>
#include <vector>

namespace discount {

// One set of a goods-set discount: so much of each code, with its action.
struct GoodsSet
{
    // The codes in the order first listed; a repeated code keeps its last quantity.
    QVector<QPair<QString, CashQuantity>> items;
    StepData action;
    // Per code: the quantity in one set and its share of setAmount.
    QHash<QString, QPair<CashQuantity, CashCurrency>> split;
    CashCurrency setAmount;
    int maxCount = -1;

    CashQuantity need(const QString &code) const;
    // Amount and split from the unit prices; the fit count from the quantities.
    // False (maxCount 0) when a code is missing or does not fit once.
    bool evaluate(const QHash<QString, QPair<CashQuantity, CashCurrency>> &goods);
};

// Complete sets of goods: how often each set fits, the combination of set
// counts with the largest total discount (ties to the larger counts of the
// sets visited first), each chosen set spread over its codes and lines.
class ProductSetDiscount : public AbstractDiscount
{
public:
    // Counts tried by one search before it keeps the best found so far.
    static constexpr qint64 kSearchBudget = 100000;

    ProductSetDiscount() : AbstractDiscount(ProductSetType) {}
    ~ProductSetDiscount() override;

    void reset() override;
    bool check(LineView &view, const CashCurrency &base, int position) override;
    bool apply(LineView &view, const CashCurrency &base) override;

    // A list without items stores nothing; the key is the set's ordinal as decimal text.
    void addSet(const QString &key, const QVector<QPair<QString, CashQuantity>> &items, const StepData &action);
    void calculate(LineView &view);

    int setCount() const { return int(sets.size()); }
    const GoodsSet *set(const QString &key) const;
    const QHash<QString, int> &chosenCounts() const { return bestCounts; }
    CashCurrency chosenTotal() const { return bestTotal; }
    const LineAmounts &lineAmounts() const { return m_lineAmounts; }
    // Counts tried by the last search, and whether it stopped at the budget.
    qint64 countsTried() const { return m_countsTried; }
    bool budgetReached() const { return m_budgetReached; }

private:
    class Search;

    LineAmounts m_lineAmounts;
    // By ordinal: the order of the search and of the line hand-out.
    std::map<int, std::pair<QString, std::unique_ptr<GoodsSet>>> sets;
    // Every code of the sets, once, in the order first listed.
    QStringList m_setCodes;
    QHash<QString, int> bestCounts;
    CashCurrency bestTotal;
    qint64 m_countsTried = 0;
    bool m_budgetReached = false;
    bool m_budgetWarned = false;
};

} // namespace discount
