#pragma once

#include "discount/abstractdiscount.h"

#include <QHash>

namespace discount {

// Redeems a bonus coupon of the loyalty service: a presented coupon is filed
// in the receipt for the cash desk to check; the value the service gave (an
// amount, or a percent of the eligible goods) is spread on every pass.
class BarcodeBonusConsumerDiscount : public AbstractDiscount
{
public:
    enum CouponKind { PercentCoupon = 1, AmountCoupon = 2 };

    BarcodeBonusConsumerDiscount() : AbstractDiscount(BarcodeBonusConsumerType) {}

    void setBarcodeData(const QString &prefix, const QString &dateFormat, int validHours) override;
    bool acceptsCode(const QString &code, const CashCurrency &base, const QDateTime &now) override;
    void reset() override;
    bool check(LineView &view, const CashCurrency &base, int) override { return commonCheck(view, base); }
    bool apply(LineView &view, const CashCurrency &base) override;

    void setBonusFlag(int flag) { bonusFlag = flag; }
    int bonus() const { return bonusFlag; }
    void addCouponGoods(const QString &code, const CashQuantity &quantity);
    int couponGoodsCount() const { return couponGoods.size(); }
    QStringList presentedCodes() const { return presentedCoupons.acceptedCodes(); }

private:
    QHash<QString, QuantityTrigger> couponGoods;
    QString barcodePrefix = QStringLiteral("57");
    PerCent bonusPercent;
    int lastValue = 0;
    int bonusFlag = 0;
    GoodsCodeSet presentedCoupons;
};

} // namespace discount
