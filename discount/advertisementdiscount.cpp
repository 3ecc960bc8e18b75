/*
 * Measures the goods whose total quantity is not zero and publishes or clears the receipt texts
 * accordingly; no amount is spread on the lines.
 */
#include "discount/advertisementdiscount.h"

namespace discount {

void AdvertisementDiscount::addAdvertGroup(int mode, quint32 threshold, const QStringList &codes)
{
    advertMode = mode;
    advertThreshold = threshold;
    for (const QString &code : codes)
        advertisedCodes.insert(code);
}

bool AdvertisementDiscount::apply(LineView &view, const CashCurrency &base)
{
    if (!goodsCodes().isActive() || !trigger().holds(base))
        return false;
    qint64 codeCount = 0;
    qint64 quantity = 0;
    const auto count = [&](const QString &code) {
        const qint64 q = view.totalQuantity(code).value();
        if (q == 0)
            return;
        ++codeCount;
        quantity += q;
    };
    if (advertisedCodes.isEmpty()) {
        for (const QString &code : view.codes())
            count(code);
    } else {
        for (const QString &code : advertisedCodes)
            count(code);
    }
    if (advertThreshold == 0) {
        publishReceiptTexts();
        return true;
    }
    qint64 measure = 0;
    // Both measures are in thousandths, so one threshold fits either mode: 3000 asks for three
    // different codes in QuantityMode, or for three units summed over the codes in AmountMode.
    if (advertMode == QuantityMode)
        measure = codeCount * 1000;
    else if (advertMode == AmountMode)
        measure = quantity;
    else
        return false;
    // True is returned on both sides of the threshold, so the result does not tell whether texts
    // were published.
    if (measure < qint64(advertThreshold))
        clearReceiptTexts(textKey());
    else
        publishReceiptTexts();
    return true;
}

} // namespace discount
