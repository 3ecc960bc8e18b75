/*
 * Works out a discount per line for goods codes that have an entry and hands the table to the
 * receipt view. Accepting a code may send the configured limits to the receipt, and nothing is
 * computed while that request is pending. check recomputes the code at one position, or all codes
 * with an entry for a negative position, and goes on to apply only when the goods codes are active
 * and the trigger holds. The table lives on between calls until reset, so apply also hands over
 * amounts that earlier checks left there.
 */
#include "discount/productfixeddiscount.h"

#include "discount/percentof.h"

namespace discount {

namespace {
QHash<QString, int> limitsFromEntries(const LoyaltyGoodsEntries &entries)
{
    // If a code comes twice, the quantity of its last entry counts.
    QHash<QString, int> out;
    for (const LoyaltyGoodsEntry &e : entries)
        out.insert(e.goodsCode, e.quantity.value());
    return out;
}

LoyaltyGoodsEntries entriesFromLimits(const QHash<QString, int> &limits)
{
    LoyaltyGoodsEntries out;
    for (auto it = limits.constBegin(); it != limits.constEnd(); ++it)
        out.append(LoyaltyGoodsEntry{it.key(), CashQuantity(it.value())});
    return out;
}
} // namespace

bool ProductFixedDiscount::acceptsCode(const QString &code, const CashCurrency &base, const QDateTime &now)
{
    // The base class decides first, so a code it turns down sends no request.
    if (!AbstractDiscount::acceptsCode(code, base, now))
        return false;
    if (loyaltyLimits() && receipt())
        receipt()->setMaxQtyRequest(code, entriesFromLimits(quantityLimits), id());
    return true;
}

void ProductFixedDiscount::addEntry(const QString &code, const CashQuantity &quantityThreshold,
                                    const CashQuantity &quantityLimit, const StepData &value)
{
    quantityLimits.insert(code, quantityLimit.value());
    // A zero threshold must be exceeded, so a total of 0 does not qualify; any other threshold is
    // already met by the exact quantity.
    const int comparison = quantityThreshold.value() == 0 ? GreaterThan : GreaterOrEqual;
    m_entries.insert(code, Entry{QuantityTrigger(quantityThreshold, comparison), value});
    // check takes the card percent from the entry added last, and the hash itself keeps no order
    // of insertion.
    m_lastEntryCode = code;
}

ProductFixedDiscount::Entry ProductFixedDiscount::entryFor(const QString &code) const
{
    const auto it = m_entries.constFind(code);
    // An unknown code gets a default entry; the entry under the empty code is not tried here.
    return it != m_entries.constEnd() ? *it : Entry{QuantityTrigger(), StepData()};
}

// When stop comes back true the limits are not known yet and the caller must not compute. An empty
// result without stop means that no code is limited.
QHash<QString, int> ProductFixedDiscount::limitsInForce(bool &stop) const
{
    stop = false;
    if (!loyaltyLimits())
        return quantityLimits;
    if (!receipt())
        return {};
    if (receipt()->isMaxQtyPending()) {
        stop = true;
        return {};
    }
    return limitsFromEntries(receipt()->maxQtyFixedFor(id()));
}

void ProductFixedDiscount::computeCode(LineView &view, int position)
{
    bool stop = false;
    const QHash<QString, int> limits = limitsInForce(stop);
    // Leaves before anything is removed, so amounts computed earlier stay in the table while the
    // request is pending.
    if (stop)
        return;
    const QString code = view.lineCode(position);
    auto entry = m_entries.constFind(code);
    if (entry == m_entries.constEnd())
        entry = m_entries.constFind(QString());
    if (entry == m_entries.constEnd())
        return;
    const QVector<int> positions = view.linePositions(code);
    if (positions.isEmpty())
        return;
    // A line without an amount is kept out of the table: apply runs over it every pass.
    for (int p : positions)
        m_lineAmounts.remove(p);
    const CashQuantity total = view.totalQuantity(code);
    // Tested after the removal above, so a code that falls below its quantity threshold loses its
    // old amounts.
    if (!entry->trigger.holds(total))
        return;
    qint64 remaining = total.value();
    const auto limit = limits.constFind(code);
    if (limit != limits.constEnd()) {
        // Zero means no limit only when the configured limit and the one in force are both 0. With
        // 5000 configured and 0 in force nothing is discounted; with 2000 in force and 3000 on the
        // receipt, 2000 is.
        const int a = quantityLimits.value(code, 0);
        const int b = *limit;
        remaining = (a == 0 && b == 0) ? total.value() : qMin<qint64>(b, total.value());
    }
    const CashCurrency price = view.unitPrice(code);
    const StepData &step = entry->step;
    for (int p : positions) {
        CashQuantity q = view.lineQuantity(p);
        if (q.value() == 0)
            continue;
        const CashCurrency lineSum = price * q;
        // The line that reaches the limit is discounted in part: with 2000 remaining, lines of
        // 1500 and 1000 get 1500 and 500.
        if (remaining < q.value()) {
            q = CashQuantity(qint32(remaining));
            remaining = 0;
        } else {
            remaining -= q.value();
        }
        // A step's amount is the new unit price, so the discount is the difference: 100.00 down to
        // 80.00 on 2 units gives 40.00. A percent goes before an amount, and a step with neither
        // leaves 0.
        CashCurrency amount(0);
        if (step.hasPercent())
            amount = percentOf(price * q, step.percent);
        else if (step.hasAmount())
            amount = (price - step.amount) * q;
        // An amount above the line's full sum is dropped, not cut down to it.
        if (amount.value() != 0 && amount <= lineSum)
            m_lineAmounts.insert(p, qMakePair(amount, q));
        if (remaining == 0)
            break;
    }
}

bool ProductFixedDiscount::check(LineView &view, const CashCurrency &base, int position)
{
    if (m_entries.isEmpty())
        return false;
    if (position < 0) {
        // Every code with lines, once: through the entries when they cannot serve every code.
        if (m_entries.contains(QString())) {
            for (const QString &code : view.codes())
                computeCode(view, view.linePositions(code).first());
        } else {
            for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
                const QVector<int> positions = view.linePositions(it.key());
                // One position per code is enough, since computeCode goes over all lines of that
                // code.
                if (!positions.isEmpty())
                    computeCode(view, positions.first());
            }
        }
    } else {
        // Removed here as well, because computeCode returns before its own removal when the line's
        // code has no entry.
        m_lineAmounts.remove(position);
        computeCode(view, position);
    }
    if (!goodsCodes().isActive() || !trigger().holds(base))
        return false;
    const auto last = m_entries.constFind(m_lastEntryCode);
    const bool cardPercent = last != m_entries.constEnd() && last->step.hasPercent();
    // Card details go to the receipt only for goods codes matched exactly: the code accepted last,
    // with the percent of the entry added last.
    if (goodsCodes().isByExactCode() && cardPercent && receipt()) {
        const StepData &card = last->step;
        const QStringList accepted = goodsCodes().acceptedCodes();
        const QString number = accepted.isEmpty() ? QString() : accepted.last();
        if (!number.isEmpty())
            receipt()->setCardInfo(number, card.percent, CashCurrency(goodsCodes().value(number)));
    }
    return apply(view, CashCurrency(0));
}

bool ProductFixedDiscount::apply(LineView &view, const CashCurrency &)
{
    if (m_lineAmounts.isEmpty())
        return true;
    handOverLineAmounts(view, orderKey(), id(), m_lineAmounts, true);
    if (loyaltyLimits() && receipt()) {
        QHash<QString, int> used;
        for (auto it = m_lineAmounts.constBegin(); it != m_lineAmounts.constEnd(); ++it)
            if (it->first.value() != 0 && it->second.value() != 0)
                used.insert(view.lineCode(it.key()), it->second.value());
        receipt()->setMaxQtyCommit(entriesFromLimits(used), id());
    }
    return true;
}

} // namespace discount
