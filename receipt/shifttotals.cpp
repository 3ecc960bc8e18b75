/*
 * Adds up documents for a day or a single shift and streams the sums. Shift feeds the same
 * document to two of these objects, so each must count it in the same way.
 */
#include "receipt/shifttotals.h"

#include "receipt/receiptcodes.h"

#include <QDataStream>

ShiftTotals::ShiftTotals(const CashCurrency &opening)
    : openingAmount(opening)
{
}

void ShiftTotals::addCashIn(const CashCurrency &amount)
{
    cashInSum += amount;
    ++cashInCount;
}

void ShiftTotals::addCashOut(const CashCurrency &amount)
{
    cashOutSum += amount;
    ++cashOutCount;
}

void ShiftTotals::addReceipt(const PaymentSet &paid, const CashCurrency &net, const CashCurrency &discount, int type,
                             bool hasCorrections)
{
    payments.add(paid);
    // No sign is changed here, so a refund lowers the net sum only if its net arrives negative:
    // 100 and then -30 leave 70 in netSum and -30 in refundSum.
    netSum += net;
    discountSum += discount;
    if (type == RT_SALE) {
        saleSum += net;
        ++saleCount;
    } else if (isReturnReceipt(type)) {
        refundSum += net;
        ++refundCount;
    }
    if (hasCorrections)
        ++correctionCount;
    ++receiptCount;
}

void ShiftTotals::reset()
{
    // The payments are set aside because the assignment below would replace them, and with them
    // their number of entries.
    PaymentSet kept = payments;
    kept.clear();
    *this = ShiftTotals();
    payments = kept;
}

CashCurrency ShiftTotals::cashBalance() const
{
    // The opening amount is not included: 500 net, 20 discount, 100 in and 50 out give 530.
    return netSum - discountSum + cashInSum - cashOutSum;
}

QDataStream &operator<<(QDataStream &out, const ShiftTotals &t)
{
    out << t.receiptCount << t.cashInSum << t.cashInCount << t.cashOutSum << t.cashOutCount << t.openingAmount
        << t.closingAmount << t.netSum << t.discountSum << t.payments << t.saleSum << t.saleCount << t.refundSum
        << t.refundCount << t.voidCount << t.correctionCount;
    return out;
}

QDataStream &operator>>(QDataStream &in, ShiftTotals &t)
{
    in >> t.receiptCount >> t.cashInSum >> t.cashInCount >> t.cashOutSum >> t.cashOutCount >> t.openingAmount >>
        t.closingAmount >> t.netSum >> t.discountSum >> t.payments >> t.saleSum >> t.saleCount >> t.refundSum >>
        t.refundCount >> t.voidCount >> t.correctionCount;
    return in;
}
