#pragma once

#include "discount/abstractdiscount.h"

#include <QSet>

namespace discount {

// Prints its texts when the receipt holds enough of the advertised goods:
// enough different codes, or a large enough quantity of them.
class AdvertisementDiscount : public AbstractDiscount
{
public:
    enum AdvertMode { QuantityMode = 1, AmountMode = 2 };

    AdvertisementDiscount() : AbstractDiscount(AdvertisementType) {}
    bool check(LineView &view, const CashCurrency &base, int) override { return apply(view, base); }
    bool apply(LineView &view, const CashCurrency &base) override;

    // The last group decides mode and threshold; the codes of all groups count.
    void addAdvertGroup(int mode, quint32 threshold, const QStringList &codes);
    int mode() const { return advertMode; }
    quint32 threshold() const { return advertThreshold; }
    const QSet<QString> &codes() const { return advertisedCodes; }

private:
    QSet<QString> advertisedCodes;
    int advertMode = 0;
    quint32 advertThreshold = 0;
};

} // namespace discount
