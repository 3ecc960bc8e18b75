#pragma once

#include "discount/linetable.h"

namespace discount {

class DiscountCollector;

// What a discount's check and apply see: the engine's line table, read only,
// and the hand-over of amounts to the collector. Built anew for every pass.
class LineView
{
public:
    LineView(const LineTable &lines, DiscountCollector &collector) : m_lines(lines), m_collector(collector) {}

    int lineCount() const { return m_lines.size(); }
    QString lineCode(int position) const;
    CashQuantity lineQuantity(int position) const;
    CashCurrency linePrice(int position) const;
    CashQuantity totalQuantity(const QString &code) const;
    CashCurrency unitPrice(const QString &code) const;
    QVector<int> linePositions(const QString &code) const { return m_lines.positionsOf(code); }
    // The distinct codes of all lines, in the order of their first line.
    QStringList codes() const { return m_lines.codes(); }

    void spreadTotal(int key, const CashCurrency &amount, int id, qint64 infoValue);
    bool addLineAmount(int key, int position, const CashCurrency &amount, const CashQuantity &quantity, int id,
                       qint64 owner, CashCurrency &bestTotal, bool checkOnly);
    bool addLineAmount(int key, int position, const CashCurrency &amount, const CashQuantity &quantity, int id);
    void markAllLines(int key, bool applied, int id, qint64 infoValue);

private:
    const LineTable &m_lines;
    DiscountCollector &m_collector;
};

} // namespace discount
