/*
 * Stores receipt lines and updates the positions per code, the list of distinct codes and the
 * summed room with each append, so lookups need no scan. clear empties all of them together.
 */
#include "discount/linetable.h"

namespace discount {

void LineTable::append(const LineRecord &record)
{
    m_records.push_back(record);
    // A line without a code takes a position and counts towards the room but is not indexed.
    if (!record.code.isEmpty()) {
        auto it = m_byCode.find(record.code);
        if (it == m_byCode.end()) {
            it = m_byCode.insert(record.code, QVector<int>());
            m_codes.append(record.code);
        }
        it->append(size() - 1);
    }
    // Needs the record already stored, since room reads it back by position.
    m_totalRoom += room(size() - 1).value();
}

void LineTable::clear()
{
    m_records.clear();
    m_byCode.clear();
    m_codes.clear();
    m_totalRoom = 0;
}

CashCurrency LineTable::room(int position) const
{
    if (!contains(position))
        return CashCurrency(0);
    return room(position, at(position).quantity);
}

CashCurrency LineTable::room(int position, const CashQuantity &quantity) const
{
    if (!contains(position))
        return CashCurrency(0);
    const LineRecord &r = at(position);
    return (r.price - r.minimalPrice) * quantity;
}

CashCurrency LineTable::totalRoom() const
{
    return CashCurrency(qint32(m_totalRoom));
}

const QVector<int> &LineTable::positionsOf(const QString &code) const
{
    // Static, because the caller receives a reference that must outlive this call.
    static const QVector<int> none;
    const auto it = m_byCode.constFind(code);
    return it == m_byCode.constEnd() ? none : *it;
}

} // namespace discount
