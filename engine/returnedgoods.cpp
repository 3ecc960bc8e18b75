/*
 * Works out how much of a sale earlier refunds have given back and whether another return of it
 * may be loaded. collect has to succeed first: it fills one list totalled by goods code and mark,
 * which serves the texts and ofGoods, and another that keeps each refund line with its unit price.
 * perLine spreads that second list over the sale's lines, and refusal compares the shares with
 * what was sold.
 */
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
    m_lines.clear();
    QVector<RefundRecord> records;
    // On failure the lists are already empty and m_saleId is already set, so refusal would find
    // nothing returned; the caller has to go by the false result.
    if (!query.refundsOf(saleId, &records)) {
        if (error)
            *error = query.errorText();
        return false;
    }
    records += store.refundsOf(saleId);
    QSet<QString> counted;
    for (const RefundRecord &record : qAsConst(records)) {
        // The query's records come first, so its copy of a refund found twice is the one counted.
        // Records with an empty guid cannot be told apart and are each counted.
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
            // A refund's own lines are built at its sale's price, with no
            // discount of their own: their net price is what they paid back.
            const CashCurrency paid = line.priceDiscounted().value() != 0 ? line.priceDiscounted() : line.price();
            m_lines.append(RefundedLine{line.keyCode(), mark, paid.value(), line.qty().value()});
        }
    }
    return true;
}

CashCurrency ReturnedGoods::priceOf(const DocReceiptItem &line, int format)
{
    return format > 0 ? line.priceDiscounted() : line.price();
}

QVector<CashQuantity> ReturnedGoods::perLine(const QVector<DocReceiptItem> &saleLines, int format) const
{
    // taken and the returned shares are indexed by this filtered list, not by saleLines, so a
    // reader of the result has to skip the same lines.
    QVector<DocReceiptItem> lines;
    for (const DocReceiptItem &line : saleLines)
        if (copiedByReturn(line))
            lines.append(line);
    QVector<qint32> taken(lines.size(), 0);
    const auto open = [&](int i) { return std::max(lines.at(i).qty().value(), 0) - taken.at(i); };
    // Gives the quantity to the candidates (in sale order) as a scan on the
    // return takes it; what none of them has left comes back.
    const auto credit = [&](QVector<int> candidates, qint32 quantity) {
        // Quantities are in thousandths. With 1000, 3000 and 2000 open, a refund of 2000 fills the
        // third line; a refund of 4000 equals none, so the 3000 line is used up and the 2000 line
        // gives the other 1000.
        for (int k = candidates.size() - 1; k >= 0; --k) {
            if (open(candidates.at(k)) == quantity) {
                taken[candidates.at(k)] += quantity;
                return 0;
            }
        }
        // The stable sort keeps sale order among lines with equal open quantities.
        std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) { return open(a) > open(b); });
        for (int i : qAsConst(candidates)) {
            const qint32 share = std::min(quantity, open(i));
            taken[i] += share;
            quantity -= share;
        }
        return quantity;
    };
    const auto candidates = [&](const RefundedLine &r, bool byPrice) {
        QVector<int> out;
        for (int i = 0; i < lines.size(); ++i) {
            const DocReceiptItem &line = lines.at(i);
            if (line.keyCode() == r.code && markOf(line) == r.mark && open(i) > 0
                && (!byPrice || priceOf(line, format).value() == r.unitPrice))
                out.append(i);
        }
        return out;
    };
    QVector<RefundedLine> unplaced;
    // Every refund line is tried by price before a remainder is placed without it; otherwise a
    // remainder could use up a line that a later refund line matches exactly.
    for (RefundedLine r : m_lines) {
        r.quantity = credit(candidates(r, true), r.quantity);
        if (r.quantity > 0)
            unplaced.append(r);
    }
    // A refund line no line of its price took (a sale repriced in its
    // document, say) still counts against its goods and marks.
    for (const RefundedLine &r : qAsConst(unplaced))
        credit(candidates(r, false), r.quantity);
    QVector<CashQuantity> shares;
    for (qint32 quantity : qAsConst(taken))
        shares.append(CashQuantity(quantity));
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

QString ReturnedGoods::refusal(int operation, const QVector<DocReceiptItem> &saleLines, int format) const
{
    if (m_returned.isEmpty())
        return QString();
    const QVector<CashQuantity> returned = perLine(saleLines, format);
    bool rest = false;
    int i = 0;
    for (const DocReceiptItem &line : saleLines) {
        if (!copiedByReturn(line))
            continue;
        // i counts copied lines only, in step with perLine. Once rest is true the short circuit
        // stops i from advancing, which does no harm because the shares are not read again.
        rest = rest || returned.at(i++) < line.qty();
    }
    const QString head = QStringLiteral("По чеку уже возвращено:\n") + returnedText();
    if (!rest)
        return head + QStringLiteral("\nВернуть по нему больше нечего.");
    // With something left to return, only a full refund is refused; other operations get the empty
    // text that lets them load.
    if (operation == DocFacility::DO_FULL_REFUND)
        return head + QStringLiteral("\nОстаток возвращается частичным возвратом.");
    return QString();
}
