#pragma once

#include "core/cashcurrency.h"
#include "receipt/paymentset.h"

class QDataStream;

// Counts and sums of a day or of one fiscal shift.
class ShiftTotals
{
public:
    explicit ShiftTotals(const CashCurrency &openingAmount = CashCurrency());

    void addCashIn(const CashCurrency &amount);
    void addCashOut(const CashCurrency &amount);
    // Type 0 counts as a sale, types 1 to 3 as refunds, others only in the
    // receipt count, the sums and the payments.
    void addReceipt(const PaymentSet &payments, const CashCurrency &net, const CashCurrency &discount, int type,
                    bool hasCorrections);
    void addVoid() { ++voidCount; }
    // Every field 0; the payment entries keep their number.
    void reset();
    // Net sum - discount sum + cash-in sum - cash-out sum.
    CashCurrency cashBalance() const;

    qint32 receiptCount = 0;
    CashCurrency cashInSum;
    qint32 cashInCount = 0;
    CashCurrency cashOutSum;
    qint32 cashOutCount = 0;
    CashCurrency openingAmount;
    CashCurrency closingAmount;
    CashCurrency netSum;
    CashCurrency discountSum;
    PaymentSet payments;
    CashCurrency saleSum;
    qint32 saleCount = 0;
    CashCurrency refundSum;
    qint32 refundCount = 0;
    qint32 voidCount = 0;
    qint32 correctionCount = 0;
};

// The sixteen fields in order, the payments as their stored form.
QDataStream &operator<<(QDataStream &out, const ShiftTotals &totals);
QDataStream &operator>>(QDataStream &in, ShiftTotals &totals);
