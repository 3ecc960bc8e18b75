/*
 * Turns the value stored in the receipt for a presented coupon into an amount spread over the
 * lines. acceptsCode files the coupon in the receipt under the id of this discount. On a later
 * pass apply reads two numbers back under that id: the first is the value, the second has to equal
 * bonusFlag.
 */
#include "discount/barcodebonusconsumerdiscount.h"

#include "discount/percentof.h"

namespace discount {

void BarcodeBonusConsumerDiscount::setBarcodeData(const QString &prefix, const QString &, int)
{
    barcodePrefix = prefix;
}

void BarcodeBonusConsumerDiscount::addCouponGoods(const QString &code, const CashQuantity &quantity)
{
    // Quantity 0 stands for no minimum, so a total above zero is enough; 2000 asks for at least
    // two units.
    couponGoods.insert(code, quantity.value() != 0 ? QuantityTrigger(quantity, GreaterOrEqual)
                                                     : QuantityTrigger(CashQuantity(0), GreaterThan));
}

void BarcodeBonusConsumerDiscount::reset()
{
    // lastValue has to go back together with bonusPercent: if it stayed, the same value on the
    // next receipt would skip the assignment in apply and leave the percent at 0.
    bonusPercent = PerCent(0);
    lastValue = 0;
    presentedCoupons.reset();
}

bool BarcodeBonusConsumerDiscount::acceptsCode(const QString &code, const CashCurrency &base, const QDateTime &now)
{
    // When the base class takes the code, a coupon presented earlier is filed now. In the other
    // order, with the goods codes already active, the coupon is filed below as it is scanned.
    if (AbstractDiscount::acceptsCode(code, base, now)) {
        const QStringList presented = presentedCoupons.acceptedCodes();
        if (!presented.isEmpty() && receipt()) {
            receipt()->setScannedDiscountBarcode(presented.last());
            // Filed too: the service's answer is kept only for a filed coupon.
            receipt()->addDiscountBarcode(qint64(id()), presented.last());
        }
        return true;
    }
    const QString s = code.simplified();
    if (s.size() != 13 || !s.startsWith(barcodePrefix))
        return false;
    presentedCoupons.markAccepted(code);
    if (goodsCodes().isActive() && receipt())
        receipt()->addDiscountBarcode(qint64(id()), code);
    return true;
}

bool BarcodeBonusConsumerDiscount::apply(LineView &view, const CashCurrency &)
{
    BaseCheque *cheque = receipt();
    const int v = cheque ? cheque->discountBarcodeFirst(qint64(id())) : 0;
    if (v == 0) {
        view.spreadTotal(orderKey(), CashCurrency(0), id(), 0);
        return true;
    }
    if (cheque->discountBarcodeSecond(qint64(id())) != bonusFlag)
        return false;
    if (v != lastValue) {
        bonusPercent = PerCent(v);
        lastValue = v;
    }
    CashCurrency total(0);
    for (const QString &code : view.codes()) {
        const CashQuantity quantity = view.totalQuantity(code);
        if (!couponGoods.isEmpty()) {
            const auto it = couponGoods.constFind(code);
            if (it == couponGoods.constEnd() || !it->holds(quantity))
                continue;
        }
        total += view.unitPrice(code) * quantity;
    }
    CashCurrency amount;
    // The value is read by kind: 500 as a percent is 5 %, so a total of 20000 gives 1000; 500 as
    // an amount gives 500, or the whole total if that is smaller.
    if (bonusFlag == PercentCoupon)
        amount = percentOf(total, bonusPercent);
    else if (bonusFlag == AmountCoupon)
        amount = qMin(CashCurrency(v), total);
    else
        return false;
    view.spreadTotal(orderKey(), amount, id(), 0);
    return true;
}

} // namespace discount
