/*
 * Gives discounts guarded read access to the line table and forwards their amounts to the
 * collector. Positions and codes that are not in the table yield an empty string or zero, so
 * callers need no range test of their own.
 */
#include "discount/lineview.h"

#include "discount/discountcollector.h"

namespace discount {

QString LineView::lineCode(int position) const
{
    // at does not check its index, so contains has to come first.
    return m_lines.contains(position) ? m_lines.at(position).code : QString();
}

CashQuantity LineView::lineQuantity(int position) const
{
    return m_lines.contains(position) ? m_lines.at(position).quantity : CashQuantity(0);
}

CashCurrency LineView::linePrice(int position) const
{
    return m_lines.contains(position) ? m_lines.at(position).price : CashCurrency(0);
}

CashQuantity LineView::totalQuantity(const QString &code) const
{
    // Added up in 64 bits and narrowed once at the end.
    qint64 sum = 0;
    for (int p : m_lines.positionsOf(code))
        sum += m_lines.at(p).quantity.value();
    return CashQuantity(qint32(sum));
}

CashCurrency LineView::unitPrice(const QString &code) const
{
    const QVector<int> &positions = m_lines.positionsOf(code);
    // The earliest line with the code decides; later lines at another price are not considered.
    return positions.isEmpty() ? CashCurrency(0) : m_lines.at(positions.first()).price;
}

void LineView::spreadTotal(int key, const CashCurrency &amount, int id, qint64 infoValue)
{
    m_collector.setTotal(key, amount, id, infoValue);
}

bool LineView::addLineAmount(int key, int position, const CashCurrency &amount, const CashQuantity &quantity, int id,
                             qint64 owner, CashCurrency &bestTotal, bool checkOnly)
{
    return m_collector.addLineAmount(key, position, amount, quantity, id, owner, bestTotal, checkOnly);
}

bool LineView::addLineAmount(int key, int position, const CashCurrency &amount, const CashQuantity &quantity, int id)
{
    // For callers that do not compare totals: owner is 0, the amount is really entered rather than
    // just checked, and the best total is discarded.
    CashCurrency best(0);
    return m_collector.addLineAmount(key, position, amount, quantity, id, 0, best, false);
}

void LineView::markAllLines(int key, bool applied, int id, qint64 infoValue)
{
    m_collector.markAllLines(key, applied, id, infoValue);
}

} // namespace discount
