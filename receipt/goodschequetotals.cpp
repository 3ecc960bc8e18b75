/*
 * Builds the text lines of a totals block from the public amount fields. Each line is computed
 * anew on every call, so a changed field shows in the next one. The change rounding is only
 * carried along and enters none of the lines.
 */
#include "receipt/goodschequetotals.h"

#include "core/textlayout.h"

#include <limits>

GoodsChequeTotals::GoodsChequeTotals(const CashCurrency &subTotal_, const CashCurrency &discount_,
                                     const CashCurrency &changeRound_, const QList<PaymentLine> &payments_)
    : subTotal(subTotal_), discount(discount_), changeRound(changeRound_), payments(payments_)
{
}

QString GoodsChequeTotals::totalLine(int width) const
{
    return misc::joinJustified(tr("ИТОГ"), tr("=%1").arg((subTotal - discount).toString()), width);
}

QString GoodsChequeTotals::paymentLine(int index, int width) const
{
    if (index < 0 || index >= payments.size())
        return QString();
    const PaymentLine &line = payments.at(index);
    const QString right = tr("=%1").arg(CashCurrency(line.first).toString());
    // The amount has priority: at width 20 a 7-character amount leaves 13 columns, to which the
    // blank and name are padded or cut.
    const int room = qMax(0, width - right.size());
    return (QStringLiteral(" ") + line.second).leftJustified(room, QLatin1Char(' '), true) + right;
}

QString GoodsChequeTotals::changeLine(int width) const
{
    // 64 bits, as the sum can leave the qint32 range. Payments of 1000, subtotal 950 and discount
    // 50 give 1000 - 950 + 50 = 100.
    qint64 paid = 0;
    for (const PaymentLine &line : payments)
        paid += line.first;
    const qint64 change = paid - subTotal.value() + discount.value();
    if (change == 0)
        return QString();
    // Clamped like every other money value: a sum of stored amounts may leave the range.
    const qint32 clamped = qint32(qBound<qint64>(std::numeric_limits<qint32>::min(), change,
                                                 std::numeric_limits<qint32>::max()));
    return misc::joinJustified(tr("СДАЧА"), tr("=%1").arg(CashCurrency(clamped).toString()), width);
}
