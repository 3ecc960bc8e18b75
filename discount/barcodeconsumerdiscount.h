#pragma once

#include "discount/abstractdiscount.h"
#include "discount/lineamounts.h"

#include <QHash>

namespace discount {

// Redeems a percent coupon: its percent on the lines of the coupon goods
// (all lines when none are listed), each code with a minimum quantity.
class BarcodeConsumerDiscount : public AbstractDiscount
{
public:
    BarcodeConsumerDiscount() : AbstractDiscount(BarcodeConsumerType) {}

    void setBarcodeData(const QString &prefix, const QString &dateFormat, int validHours) override;
    bool acceptsCode(const QString &code, const CashCurrency &base, const QDateTime &now) override;
    void reset() override;
    bool check(LineView &view, const CashCurrency &base, int position) override;
    bool apply(LineView &view, const CashCurrency &base) override;

    bool parseCoupon(const QString &code);
    void addCouponGoods(const QString &code, const CashQuantity &quantity);
    PerCent couponPercent() const { return m_couponPercent; }

protected:
    // Whether the line of the code takes the percent, given the code's total quantity.
    virtual bool lineQualifies(const QString &code, const CashQuantity &total) const;

private:
    void computeLine(LineView &view, int position);

    LineAmounts m_lineAmounts;
    QHash<QString, QuantityTrigger> couponGoods;
    QString barcodePrefix = QStringLiteral("39");
    QString m_dateFormat = QStringLiteral("hhddMMyy");
    PerCent m_couponPercent;
    bool couponAccepted = false;
};

} // namespace discount
