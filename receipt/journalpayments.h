#pragma once

#include "core/journal.h"

class PaymentSet;

// The payments of a set as twelve journal fields: for payment types 0 to 3,
// "code;;amount" for a configured type and ";;" beyond the configured ones.
QString journalPaymentsText(const PaymentSet &payments);

void journalReceiptEnd(int documentNumber, int receiptType, int printerCounter, const CashCurrency &amountToPay,
                       const CashCurrency &discount, const PaymentSet &payments, qint32 cashierId,
                       const QString &cashierName);
void journalZReport(int documentNumber, qint32 cashierId, const QString &cashierName, qint32 shiftCashierId,
                    const QString &shiftCashierName, int printerShiftCounter, const QString &factoryNumberText,
                    const CashCurrency &amount1, const CashCurrency &amount2, const CashCurrency &amount3,
                    const PaymentSet &payments1, const PaymentSet &payments2);
