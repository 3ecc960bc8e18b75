// Operations the main window starts from its actions.

#include "engine/cash.h"

#include <QEvent>

bool Cash::verifyKktDocnum() { return shiftReports_.verifyKktDocnum(); }

void Cash::printerBeep() { shiftReports_.printerBeep(); }

bool Cash::openDrawer() { return shiftReports_.openDrawer(); }

bool Cash::canChequeVoid() { return close_.canChequeVoid(); }

bool Cash::processReceiptVoid() { return close_.processReceiptVoid(); }

void Cash::confirmVoidAnswer(int answer) { close_.confirmVoidAnswer(answer); }

bool Cash::processCashIn(const CashCurrency &amount) { return shiftReports_.processCashIn(amount); }

bool Cash::processCashOut(const CashCurrency &amount) { return shiftReports_.processCashOut(amount); }

bool Cash::prepareSaleRetClose()
{
    logNotAvailable("Cash::prepareSaleRetClose", QStringLiteral("Sale-return close"));
    return false;
}

void Cash::confirmCorrectionCheque()
{
    logNotAvailable("Cash::confirmCorrectionCheque", QStringLiteral("Correction receipt"));
}

void Cash::setCorrectionParams(const QString &)
{
    logNotAvailable("Cash::setCorrectionParams", QStringLiteral("Correction parameters"));
}

bool Cash::processCardReaderInput(QEvent *event) { return deviceInput_.processCardReaderInput(event); }

bool Cash::hasOperationRight(int operation) const
{
    return operation >= 0 && operation < 32 && (quint32(rights_) & (1u << operation));
}
