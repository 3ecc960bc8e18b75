#include "engine/returnedgoods.h"

#include "reportsystem/docfacility.h"
#include "reportsystem/docquerycontroller.h"
#include "reportsystem/documentstorage.h"

#include <QSet>

#include <algorithm>

namespace {

bool copiedByReturn(const DocReceiptItem &line)
{
    return !line.isAdjust() && !line.isAdjusted();
}

} // namespace

QString ReturnedGoods::markOf(const DocReceiptItem &line)
{
    return line.alcoholMark().isEmpty() ? line.productMark() : line.alcoholMark();
}

bool ReturnedGoods::collect(DocQueryController &query, const DocumentStorage &store, const QString &saleId,
                            QString *error)
{
    m_saleId = saleId;
    m_returned.clear();
    QVector<RefundRecord> records;
    if (!query.refundsOf(saleId, &records)) {
        if (error)
            *error = query.errorText();
        return false;
    }
    records += store.refundsOf(saleId);
    QSet<QString> counted;
    for (const RefundRecord &record : qAsConst(records)) {
        if (!record.guid().isEmpty() && counted.contains(record.guid()))
            continue;
        counted.insert(record.guid());
        for (const DocReceiptItem &line : record.items()) {
            if (!copiedByReturn(line) || line.qty().value() <= 0)
                continue;
            const QString mark = markOf(line);
            auto it = std::find_if(m_returned.begin(), m_returned.end(), [&](const Returned &r) {
                return r.code == line.keyCode() && r.mark == mark;
            });
            if (it == m_returned.end())
                it = m_returned.insert(m_returned.end(), Returned{line.keyCode(), mark, line.name(), 0});
            it->quantity += line.qty().value();
        }
    }
    return true;
}

QVector<CashQuantity> ReturnedGoods::perLine(const QVector<DocReceiptItem> &saleLines) const
{
    QVector<Returned> left = m_returned;
    QVector<CashQuantity> shares;
    for (const DocReceiptItem &line : saleLines) {
        if (!copiedByReturn(line))
            continue;
        qint32 share = 0;
        const QString mark = markOf(line);
        for (Returned &r : left) {
            if (r.code != line.keyCode() || r.mark != mark)
                continue;
            share = std::min(r.quantity, std::max(line.qty().value(), 0));
            r.quantity -= share;
            break;
        }
        shares.append(CashQuantity(share));
    }
    return shares;
}

CashQuantity ReturnedGoods::ofGoods(const QString &goodsCode) const
{
    qint32 total = 0;
    for (const Returned &r : m_returned)
        if (r.code == goodsCode)
            total += r.quantity;
    return CashQuantity(total);
}

QString ReturnedGoods::returnedText() const
{
    QStringList lines;
    for (const Returned &r : m_returned)
        lines << QStringLiteral("%1 — %2").arg(r.name, CashQuantity(r.quantity).toString());
    return lines.join(QLatin1Char('\n'));
}

QString ReturnedGoods::refusal(int operation, const QVector<DocReceiptItem> &saleLines) const
{
    if (m_returned.isEmpty())
        return QString();
    const QVector<CashQuantity> returned = perLine(saleLines);
    bool rest = false;
    int i = 0;
    for (const DocReceiptItem &line : saleLines) {
        if (!copiedByReturn(line))
            continue;
        rest = rest || returned.at(i++) < line.qty();
    }
    const QString head = QStringLiteral("По чеку уже возвращено:\n") + returnedText();
    if (!rest)
        return head + QStringLiteral("\nВернуть по нему больше нечего.");
    if (operation == DocFacility::DO_FULL_REFUND)
        return head + QStringLiteral("\nОстаток возвращается частичным возвратом.");
    return QString();
}
