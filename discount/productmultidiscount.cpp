/*
 * Turns the total quantity of each listed code into whole steps, and the steps into line amounts
 * for a percent, a new unit price, a gift of other goods or free units of the same goods. check
 * rebuilds the whole table through calculate whatever position it is given, since one line's
 * quantity can change the amounts on other lines. walkLines spreads a quantity over the lines of a
 * code, and apply hands the table over.
 */
#include "discount/productmultidiscount.h"

#include "discount/percentof.h"

#include <algorithm>

namespace discount {

namespace {

// Below the minimum nothing counts, above the maximum only the maximum does: with 2000 and 5000, a
// quantity of 1000 gives 0 and 7000 gives 5000.
qint64 effectiveQuantity(const QuantityRule &rule, qint64 q)
{
    if (rule.minimumQuantity != 0 && q < rule.minimumQuantity)
        return 0;
    if (rule.maximumQuantity != 0 && q > rule.maximumQuantity)
        return rule.maximumQuantity;
    return q;
}

} // namespace

void ProductMultiDiscount::addRecord(const QString &code, qint32 quantityStep, qint32 minimumQuantity,
                                     qint32 maximumQuantity, const StepData &action)
{
    ProductMultiEntry entry;
    entry.action = action;
    // A gift of the code itself is the same as free units of the same goods. Without the text
    // flag, calculate passes its gift branch, which is tested first, and reaches the bonus branch.
    if ((entry.action.flags & StepData::BonusValid) && (entry.action.flags & StepData::TextValid)
        && entry.action.text == code)
        entry.action.flags &= ~StepData::TextValid;
    if (!(maximumQuantity > 0 && minimumQuantity > maximumQuantity))
        entry.rules.insert(code, QuantityRule{quantityStep, minimumQuantity, maximumQuantity});
    m_entries.insert(code, entry);
}

template <typename Amount>
void ProductMultiDiscount::walkLines(LineView &view, const QString &code, qint64 quantity, Amount amountFor)
{
    qint64 remaining = quantity;
    for (int position : view.linePositions(code)) {
        if (remaining <= 0)
            break;
        qint64 taken = view.lineQuantity(position).value();
        if (taken == 0)
            continue;
        // The last line may be taken in part: 2500 over lines of 2000 and 1000 takes 2000, then
        // 500.
        if (remaining < taken) {
            taken = remaining;
            remaining = 0;
        } else {
            remaining -= taken;
        }
        const CashQuantity q(static_cast<qint32>(taken));
        m_lineAmounts.insert(position, qMakePair(amountFor(q), q));
    }
}

void ProductMultiDiscount::calculate(LineView &view)
{
    // Lines without an amount are not kept: they hand nothing over.
    m_lineAmounts.clear();
    // The codes with an entry, in the order of their first line: a pass costs
    // the entries, not every code of the receipt.
    QVector<QPair<int, QString>> present;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        const QVector<int> positions = view.linePositions(it.key());
        if (!positions.isEmpty())
            present.append(qMakePair(positions.first(), it.key()));
    }
    // A later amount for a line replaces an earlier one, so the outcome must not depend on the
    // order of the hash.
    std::sort(present.begin(), present.end());
    for (const auto &p : present) {
        const QString &code = p.second;
        const auto entryIt = m_entries.constFind(code);
        if (!entryIt->rules.contains(code))
            continue;
        const QuantityRule rule = entryIt->rules.value(code);
        const StepData &action = entryIt->action;
        const qint64 total = view.totalQuantity(code).value();
        // Must come before the division by the step below.
        if (rule.quantityStep == 0)
            continue;
        // Only whole steps count: a step of 2000 and a total of 5000 give 2 steps, so a percent or
        // price covers 4000.
        const qint64 steps = effectiveQuantity(rule, total) / rule.quantityStep;
        if (steps <= 0)
            continue;
        const CashCurrency price = view.unitPrice(code);
        // The first valid kind wins, in the order percent, amount, gift, bonus.
        if (action.flags & StepData::PercentValid) {
            walkLines(view, code, qint64(rule.quantityStep) * steps,
                      [&](const CashQuantity &q) { return percentOf(price * q, action.percent); });
        } else if (action.flags & StepData::AmountValid) {
            const CashCurrency reduction = price - action.amount;
            walkLines(view, code, qint64(rule.quantityStep) * steps,
                      [&](const CashQuantity &q) { return reduction * q; });
        } else if (action.flags & StepData::TextValid) {
            // A gift needs both a quantity per step and a line of the gift goods already on the
            // receipt.
            if (!(action.flags & StepData::BonusValid) || view.linePositions(action.text).isEmpty())
                continue;
            const CashCurrency giftPrice = view.unitPrice(action.text);
            // Each step earns bonusValue of the gift at its full price: 1000 per step and 2 steps
            // make 2000 free.
            walkLines(view, action.text, qint64(action.bonusValue) * steps,
                      [&](const CashQuantity &q) { return giftPrice * q; });
        } else if (action.flags & StepData::BonusValid) {
            // A set of no units or fewer gives nothing.
            const qint64 set = qint64(rule.quantityStep) + action.bonusValue;
            if (set <= 0 || action.bonusValue <= 0)
                continue;
            const qint64 e = effectiveQuantity(rule, total);
            // Each full set of paid and free units gives its bonus, and a remainder gives what
            // exceeds the paid part. With a step of 2000 and a bonus of 1000, a total of 5500
            // holds one set for 1000, and the remaining 2500 adds 500.
            qint64 free = action.bonusValue * (e / set);
            if (e % set > rule.quantityStep)
                free += e % set - rule.quantityStep;
            walkLines(view, code, free, [&](const CashQuantity &q) { return price * q; });
        }
    }
}

bool ProductMultiDiscount::check(LineView &view, const CashCurrency &base, int)
{
    // Runs before the trigger test, so lineAmounts is up to date even when check returns false.
    calculate(view);
    if (!goodsCodes().isActive() || !trigger().holds(base))
        return false;
    return apply(view, CashCurrency(0));
}

bool ProductMultiDiscount::apply(LineView &view, const CashCurrency &)
{
    handOverLineAmounts(view, orderKey(), id(), m_lineAmounts, true);
    return true;
}

} // namespace discount
