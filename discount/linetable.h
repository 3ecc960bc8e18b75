#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

namespace discount {

// One receipt line as the discounts see it.
struct LineRecord
{
    QString code;
    CashCurrency price;
    CashCurrency minimalPrice;
    CashQuantity quantity;
    QDateTime time;
};

// The engine's line table: records keyed 0, 1, 2 ... in the order added,
// with the positions of every goods code kept as lines are added.
class LineTable
{
public:
    int size() const { return int(m_records.size()); }
    bool contains(int position) const { return position >= 0 && position < size(); }
    const LineRecord &at(int position) const { return m_records[size_t(position)]; }
    void append(const LineRecord &record);
    void clear();

    // (price - minimalPrice) x quantity.
    CashCurrency room(int position) const;
    CashCurrency room(int position, const CashQuantity &quantity) const;
    CashCurrency totalRoom() const;

    const QVector<int> &positionsOf(const QString &code) const;
    // Distinct goods codes in the order of their first line.
    const QStringList &codes() const { return m_codes; }

private:
    std::vector<LineRecord> m_records;
    QHash<QString, QVector<int>> m_byCode;
    QStringList m_codes;
    qint64 m_totalRoom = 0;
};

} // namespace discount
