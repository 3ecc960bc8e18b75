/*
 * Reads goods code, weight and price out of a scanned label, tests the price against the limits
 * for those goods and asks the receipt to add them. The difference to the nominal value waits in
 * the pending fields until check sees the new line and moves it to lineAmounts, from where apply
 * passes it on. Pending data serves one line at most: check clears it whether or not the line
 * matches.
 */
#include "discount/freepricediscount.h"

#include <QRegularExpression>

namespace discount {

void FreePriceDiscount::addLabelTemplate(const QString &labelTemplate)
{
    if (!labelTemplate.isEmpty() && !labelTemplates.contains(labelTemplate))
        labelTemplates.append(labelTemplate);
}

void FreePriceDiscount::addFreePriceCode(const QString &code, int value)
{
    if (code.isEmpty())
        return;
    addLabelTemplate(code);
    static const QRegularExpression labelLetters(QStringLiteral("[CXQAZ]"), QRegularExpression::CaseInsensitiveOption);
    QString mask = code;
    // Works on a copy, as the template needs its letters: "21CCQA" is masked as "21!N!N!N!N".
    addDiscountGoodsCode(mask.replace(labelLetters, QStringLiteral("!N")), value);
}

void FreePriceDiscount::addFreePriceLimit(const QString &code, const CashCurrency &minimumUnitPrice,
                                          const PerCent &maximumPercent)
{
    // A second limit for the same code replaces the first.
    if (!code.isEmpty())
        freePriceLimits.insert(code, FreePriceLimit{minimumUnitPrice, maximumPercent});
}

void FreePriceDiscount::clearPending()
{
    pendingPosition = -1;
    pendingCode.clear();
    pendingQuantity = CashQuantity(0);
    pendingAmount = CashCurrency(0);
}

void FreePriceDiscount::reset()
{
    lineAmounts.clear();
    clearPending();
}

// Template "2CCCQQAAA" against "201215300" collects "012", "15" and "300", giving code "12",
// weight 15 and price 300. Z skips a character, and other template characters must match exactly.
bool FreePriceDiscount::parseLabel(const QString &labelTemplate, const QString &code, Label &label)
{
    // A longer code passes; the characters beyond the template are ignored.
    if (code.size() < labelTemplate.size())
        return false;
    QString codeDigits, weightDigits, priceDigits;
    for (int i = 0; i < labelTemplate.size(); ++i) {
        const QChar t = labelTemplate.at(i).toUpper();
        const QChar c = code.at(i);
        if (t == QLatin1Char('A'))
            priceDigits += c;
        else if (t == QLatin1Char('C'))
            codeDigits += c;
        else if (t == QLatin1Char('Q') || t == QLatin1Char('X'))
            weightDigits += c;
        else if (t != QLatin1Char('Z') && t != c)
            return false;
    }
    if (codeDigits.isEmpty() || weightDigits.isEmpty() || priceDigits.isEmpty())
        return false;
    // The loop does not test for digits, so toInt has to refuse letters and numbers too large for
    // int.
    bool weightOk = false, priceOk = false;
    const int weight = weightDigits.toInt(&weightOk);
    const int price = priceDigits.toInt(&priceOk);
    if (!weightOk || !priceOk)
        return false;
    static const QRegularExpression leadingZeros(QStringLiteral("^0+"));
    label.code = codeDigits.remove(leadingZeros);
    label.weight = CashQuantity(weight);
    label.price = CashCurrency(price);
    return true;
}

bool FreePriceDiscount::acceptsCode(const QString &code, const CashCurrency &, const QDateTime &now)
{
    if (!isActiveAt(now))
        return false;
    Label label;
    bool parsed = false;
    // The first template that parses wins, so the order in which they were added matters.
    for (const QString &t : labelTemplates)
        if ((parsed = parseLabel(t, code, label)))
            break;
    if (!parsed)
        return false;
    // Drops what an earlier label left, so that a label refused below cannot leave an old amount
    // waiting.
    clearPending();
    BaseCheque *cheque = receipt();
    if (!cheque)
        return true;
    const auto limit = freePriceLimits.constFind(label.code);
    const CashCurrency unitPrice = cheque->goodsPrice(label.code);
    // Goods without a limit entry or without a known price skip the tests and are added with no
    // pending amount.
    if (limit != freePriceLimits.constEnd() && unitPrice.value() != 0) {
        const CashCurrency nominal = unitPrice * label.weight;
        if (nominal < label.price) {
            cheque->showMessage(QStringLiteral("Свободная цена выше номинальной. Необходимо повторить взвешивание товара."));
            // True although nothing is added: the label was recognised and the cashier has been
            // told to weigh again.
            return true;
        }
        // A zero minimum switches this test off, as a zero maximumPercent does for the share
        // below.
        if (limit->minimumUnitPrice.value() != 0 && label.price < limit->minimumUnitPrice * label.weight) {
            cheque->showMessage(QStringLiteral("Свободная цена ниже допустимой. Необходимо повторить взвешивание товара."));
            return true;
        }
        // Nothing asked is the whole nominal value off: a 100 % share.
        qint64 share = 0;
        // Hundredths of a percent, rounded down: nominal 1000 and price 850 give 150 * 10000 /
        // 1000 = 1500, which is 15 %. The 64-bit product keeps large amounts from overflowing.
        if (nominal.value() != 0)
            share = (qint64(nominal.value()) - label.price.value()) * 10000 / nominal.value();
        const PerCent sharePercent(int(qMax<qint64>(share, 0)));
        if (limit->maximumPercent.value() != 0 && sharePercent.value() > limit->maximumPercent.value()) {
            cheque->showMessage(
                QStringLiteral("Скидка по свободной цене выше допустимой. Необходимо повторить взвешивание товара."));
            return true;
        }
        // The count before adding is the position the new line will get. The pending fields are
        // filled before emitAddChequeItem, so a check run during that call already finds them.
        pendingPosition = cheque->itemCount();
        pendingCode = label.code;
        pendingQuantity = label.weight;
        pendingAmount = nominal - label.price;
    }
    cheque->emitAddChequeItem(label.code, label.weight);
    return true;
}

bool FreePriceDiscount::check(LineView &view, const CashCurrency &base, int position)
{
    // The line's amount goes back to 0 (a line without one is not kept).
    lineAmounts.remove(position);
    // A negative position names no line and leaves the pending label waiting.
    if (position >= 0 && pendingPosition != -1) {
        // Only the label's own line takes the amount: the newest line (also
        // while the receipt replays) with the label's code and weight. Any
        // other line means the label's goods were refused or cancelled.
        if (position == view.lineCount() - 1 && view.lineCode(position) == pendingCode
            && view.lineQuantity(position) == pendingQuantity)
            lineAmounts.insert(position, qMakePair(pendingAmount, pendingQuantity));
        clearPending();
    }
    return apply(view, base);
}

bool FreePriceDiscount::apply(LineView &view, const CashCurrency &)
{
    handOverLineAmounts(view, orderKey(), id(), lineAmounts, true);
    return true;
}

} // namespace discount
