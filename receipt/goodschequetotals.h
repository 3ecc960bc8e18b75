#pragma once

#include "core/cashcurrency.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QString>

// The amounts of the totals block of a goods receipt or a receipt copy.
class GoodsChequeTotals
{
    Q_DECLARE_TR_FUNCTIONS(GoodsChequeTotals)

public:
    // {amount in kopecks, payment-type name}
    using PaymentLine = QPair<qint32, QString>;

    GoodsChequeTotals() = default;
    GoodsChequeTotals(const CashCurrency &subTotal, const CashCurrency &discount, const CashCurrency &changeRound,
                      const QList<PaymentLine> &payments = QList<PaymentLine>());

    QString totalLine(int width) const;
    // Empty for an index outside the payment lines.
    QString paymentLine(int index, int width) const;
    // Empty when the payments leave no change.
    QString changeLine(int width) const;

    CashCurrency subTotal;
    CashCurrency discount;
    CashCurrency changeRound;
    QList<PaymentLine> payments;
};
