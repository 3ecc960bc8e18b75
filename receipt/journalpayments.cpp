/*
 * Turns payment sets into the journal's text fields and passes them on with the other values of a
 * receipt end or Z report. Both journal functions first ask whether the journal is disabled, then
 * call the overload of the same name that takes the payments as text.
 */
#include "receipt/journalpayments.h"

#include "receipt/paymentset.h"
#include "receipt/paymenttypes.h"

#include <QStringList>

QString journalPaymentsText(const PaymentSet &payments)
{
    QStringList groups;
    // Always four groups of three fields, so the fields after them keep their positions. With two
    // configured types the text is "code0;;amount0;code1;;amount1;;;;;;". Types from index 4 on
    // are not written.
    for (int i = 0; i < 4; ++i) {
        if (i < paymentTypeCount())
            groups << QStringLiteral("%1;;%2").arg(paymentTypeCode(i)).arg(payments.amount(i).toString());
        else
            groups << QStringLiteral(";;");
    }
    return groups.join(QLatin1Char(';'));
}

void journalReceiptEnd(int documentNumber, int receiptType, int printerCounter, const CashCurrency &amountToPay,
                       const CashCurrency &discount, const PaymentSet &payments, qint32 cashierId,
                       const QString &cashierName)
{
    if (journalIsDisabled())
        return;
    // The QString argument selects the text overload; passing the set itself would call this
    // function again without end.
    journalReceiptEnd(documentNumber, receiptType, printerCounter, amountToPay, discount,
                      journalPaymentsText(payments), cashierId, cashierName);
}

void journalZReport(int documentNumber, qint32 cashierId, const QString &cashierName, qint32 shiftCashierId,
                    const QString &shiftCashierName, int printerShiftCounter, const QString &factoryNumberText,
                    const CashCurrency &amount1, const CashCurrency &amount2, const CashCurrency &amount3,
                    const PaymentSet &payments1, const PaymentSet &payments2)
{
    if (journalIsDisabled())
        return;
    journalZReport(documentNumber, cashierId, cashierName, shiftCashierId, shiftCashierName, printerShiftCounter,
                   factoryNumberText, amount1, amount2, amount3, journalPaymentsText(payments1),
                   journalPaymentsText(payments2));
}
