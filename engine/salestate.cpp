/*
 * Derives the operation and receipt kind of the sale from the mode flags and the receipt, and sets
 * or clears the cashier's rights and feed key together at login and logout.
 */
#include "engine/salestate.h"

#include "receipt/receipt.h"
#include "receipt/receiptcodes.h"

namespace {

// The string hash of Qt 4, which the cash-control feed has always been
// given: the key must not change with the Qt version.
uint qt4StringHash(const QString &text)
{
    uint h = 0;
    for (const QChar c : text) {
        // h holds at most 28 bits here, so the shift loses nothing; the next lines fold the top
        // four bits into bits 5 to 8 and clear them. "ab" gives 0x61, then 0x610 + 0x62 = 0x672.
        h = (h << 4) + c.unicode();
        h ^= (h & 0xF0000000u) >> 23;
        h &= 0x0FFFFFFFu;
    }
    return h;
}

} // namespace

SaleState::SaleState(const Receipt &receipt) : receipt_(receipt) {}

int SaleState::operation() const
{
    if (correctionMode_ && saleReturnMode_)
        return OT_RETURN_CORRECTION;
    if (saleReturnMode_)
        return OT_RETURN;
    return correctionMode_ ? OT_SALE_CORRECTION : OT_SALE;
}

int SaleState::kind() const
{
    const int type = receipt_.receiptType();
    return isReturnReceipt(type) ? int(RT_SALE_RETURN) : type;
}

bool SaleState::hasRight(int operation) const
{
    return rightsHasBit(quint32(rights_), operation);
}

void SaleState::takeCashier(const CashierRecord &cashier, const RightsEntry &entry, int rights)
{
    cashier_.setCashier(cashier);
    cashierEntry_ = entry;
    // sessionIsShiftCashier_ is not touched here; it has its own setter.
    rights_ = rights;
    const CashierRecord &c = cashier_.cashier();
    operatorKey_ = int(qt4StringHash(cashierEntry_.name) ^ qt4StringHash(c.name) ^ uint(c.id));
}

void SaleState::endSession()
{
    rights_ = 0;
    sessionIsShiftCashier_ = false;
    operatorKey_ = 0;
}
