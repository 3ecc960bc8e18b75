#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"

#include <QDateTime>
#include <QString>

#include <functional>

// The operations journal: one line of ';'-separated fields per cashier
// operation, appended to "<prefix>_<cash number>.log" in its folder
// (Windows-1251). Set up and written on the GUI thread only.
//
// Text fields never break the line: ';' becomes ',' and every control
// character (CR, LF, TAB, ...) one blank. A line that cannot be written is
// dropped, and the program log says so.

enum JournalKind {
    JOURNAL_LOGIN = 0,
    JOURNAL_LOGOUT = 1,
    JOURNAL_CASHIN = 2,
    JOURNAL_CASHOUT = 3,
    JOURNAL_SERVICE = 4,
    JOURNAL_SALE = 5,
    JOURNAL_SALERET = 6,
    JOURNAL_RECADJ = 7,
    JOURNAL_RECEND = 8,
    JOURNAL_RECVOID = 9,
    JOURNAL_XREPORT = 10,
    JOURNAL_ZREPORT = 11,
    JOURNAL_DRAWER = 12,
    JOURNAL_USRINFO = 13,
};

// Creates the folder (with its parents) when it is missing.
void journalSetDirectory(const QString &path);
void journalSetFilePrefix(const QString &prefix);
void journalSetCashNumber(int number);
void journalSetDisabled(bool disabled);
bool journalIsDisabled();
// The local time stamped on each line; an empty function restores the
// system clock.
void journalSetClock(std::function<QDateTime()> clock);

// Kind text for 0..13, empty otherwise.
QString journalKindText(int kind);
// A text field as written: no separators, no control characters.
QString journalTextField(const QString &text);
QString journalLinePrefix(int kind);
QString journalFileName();
QString journalFilePath();
void journalAppend(const QString &line);

void journalLogin(const QString &enteredCode, qint32 cashierId, const QString &cashierName, const QString &rightsName);
void journalLogout(qint32 cashierId, const QString &cashierName, const QString &rightsName);
void journalCashIn(int documentNumber, const CashCurrency &amount, qint32 cashierId, const QString &cashierName);
void journalCashOut(int documentNumber, const CashCurrency &amount, qint32 cashierId, const QString &cashierName);
void journalSale(int documentNumber, const QString &enteredCode, const QString &goodsCode, const CashCurrency &price,
                 const CashQuantity &quantity, const CashCurrency &amount, qint32 cashierId,
                 const QString &cashierName);
void journalSaleReturn(int documentNumber, const QString &enteredCode, const QString &goodsCode,
                       const CashCurrency &price, const CashQuantity &quantity, const CashCurrency &amount,
                       qint32 cashierId, const QString &cashierName);
void journalReceiptAdjust(int documentNumber, const QString &enteredCode, const QString &goodsCode,
                          const CashCurrency &price, const CashQuantity &quantity, const CashCurrency &amount,
                          qint32 cashierId, const QString &cashierName);
void journalService(int documentNumber, const QString &goodsCode, const QString &goodsName,
                    const CashCurrency &amount, qint32 cashierId, const QString &cashierName);
// paymentsText: the twelve fields of journalPaymentsText (receipt/journalpayments.h).
void journalReceiptEnd(int documentNumber, int receiptType, int printerCounter, const CashCurrency &amountToPay,
                       const CashCurrency &discount, const QString &paymentsText, qint32 cashierId,
                       const QString &cashierName);
void journalReceiptVoid(int documentNumber, int receiptType, int printerCounter, const CashCurrency &amount,
                        qint32 cashierId, const QString &cashierName);
void journalXReport(int documentNumber, const CashCurrency &cashTotal, qint32 cashierId, const QString &cashierName,
                    qint32 shiftCashierId, const QString &shiftCashierName);
void journalZReport(int documentNumber, qint32 cashierId, const QString &cashierName, qint32 shiftCashierId,
                    const QString &shiftCashierName, int printerShiftCounter, const QString &factoryNumberText,
                    const CashCurrency &amount1, const CashCurrency &amount2, const CashCurrency &amount3,
                    const QString &paymentsText1, const QString &paymentsText2);
void journalDrawer(qint32 cashierId, const QString &cashierName, bool success);
