/*
 * Decides whether a goods code may enter the receipt from the receipt's social state and the
 * stored codes, and moves that state on when a social code is accepted.
 */
#include "discount/socialgoodsdiscount.h"

namespace discount {

void SocialGoodsDiscount::addSocialCode(const QString &code)
{
    if (!code.isEmpty())
        socialCodes.insert(code);
}

bool SocialGoodsDiscount::check(LineView &view, const CashCurrency &, int position)
{
    if (position != -1)
        return true;
    BaseCheque *cheque = receipt();
    const int state = cheque ? cheque->socialState() : NewReceipt;
    // States -1 and 2 pass, while 0, 1 and those above 2 refuse; without a receipt the state is
    // -1.
    if (state >= ServicePaymentHeld && state != SocialLineAccepted)
        return false;
    const QStringList codes = view.codes();
    if (codes.size() == 1 && goodsCodes().isActive()) {
        if (!socialCodes.contains(codes.first()))
            return false;
        if (cheque)
            cheque->setSocialState(SocialLineAccepted);
    }
    return true;
}

} // namespace discount
