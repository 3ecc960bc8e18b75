// Operations the main window starts from its actions.

#include "engine/cash.h"

#include <QEvent>

bool Cash::verifyKktDocnum()
{
    if (!verifyFiscalDocNumber_)
        return true;
    logNotAvailable("Cash::verifyKktDocnum", QStringLiteral("Fiscal document number check"));
    return false;
}

void Cash::printerBeep()
{
    logNotAvailable("Cash::printerBeep", QStringLiteral("Printer beep"));
}

bool Cash::openDrawer()
{
    logNotAvailable("Cash::openDrawer", QStringLiteral("Drawer opening"));
    return false;
}

bool Cash::canChequeVoid() { return close_.canChequeVoid(); }

bool Cash::processReceiptVoid() { return close_.processReceiptVoid(); }

void Cash::confirmVoidAnswer(int answer) { close_.confirmVoidAnswer(answer); }

bool Cash::processCashIn(const CashCurrency &)
{
    logNotAvailable("Cash::processCashIn", QStringLiteral("Cash in"));
    return false;
}

bool Cash::processCashOut(const CashCurrency &)
{
    logNotAvailable("Cash::processCashOut", QStringLiteral("Cash out"));
    return false;
}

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
