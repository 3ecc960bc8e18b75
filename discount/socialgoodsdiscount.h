#pragma once

#include "discount/abstractdiscount.h"

#include <QSet>

namespace discount {

// The verdict of the pre-registration test of a goods line: no goods while a
// service payment is in the receipt, and once the goods condition holds
// (a social card presented) only the social goods codes.
class SocialGoodsDiscount : public AbstractDiscount
{
public:
    // The receipt's social state.
    enum SocialState { NewReceipt = -1, ServicePaymentHeld = 0, SocialLineAccepted = 2 };

    SocialGoodsDiscount() : AbstractDiscount(SocialGoodsType) {}
    bool check(LineView &view, const CashCurrency &base, int position) override;
    bool apply(LineView &, const CashCurrency &) override { return true; }

    void addSocialCode(const QString &code);
    const QSet<QString> &codes() const { return socialCodes; }

private:
    QSet<QString> socialCodes;
};

} // namespace discount
