// Operations the main window starts from its actions.

#include "engine/cash.h"
#include "engine/cashwindowengine.h"

#include "fiscal/markcheckstatus.h"
#include "receipt/receipt.h"

#include <QEvent>

bool Cash::verifyKktDocnum() { return shiftReports_.verifyKktDocnum(); }

void Cash::printerBeep() { shiftReports_.printerBeep(); }

bool Cash::openDrawer() { return shiftReports_.openDrawer(); }

bool Cash::canChequeVoid() { return close_.canChequeVoid(); }

bool Cash::processReceiptVoid() { return close_.processReceiptVoid(); }

void Cash::confirmVoidAnswer(int answer) { close_.confirmVoidAnswer(answer); }

bool Cash::processCashIn(const CashCurrency &amount) { return shiftReports_.processCashIn(amount); }

bool Cash::processCashOut(const CashCurrency &amount) { return shiftReports_.processCashOut(amount); }

bool Cash::prepareSaleRetClose() { return payment_.prepareSaleRetClose(); }

void Cash::chooseRefundPayment(int paymentTypeIndex) { payment_.chooseRefundPayment(paymentTypeIndex); }

void Cash::confirmCorrectionCheque() { payment_.confirmCorrectionCheque(); }

void Cash::setCorrectionParams(const QString &text)
{
    receipt_->setCorrectedDocumentSign(text);
}

bool Cash::processCardReaderInput(QEvent *event) { return deviceInput_.processCardReaderInput(event); }

bool Cash::hasOperationRight(int operation) const
{
    return sale_.hasRight(operation);
}

void Cash::answerPaperReceiptQuestion(bool accepted) { close_.answerPaperReceiptQuestion(accepted); }

bool Cash::startServicePaymentDialog(const CashCurrency &given)
{
    if (!receipt_->hasServicePayments())
        arifmetika_.reset();
    arifmetika_.setMode(receipt_->receiptTotal(0), given);
    return true;
}

QString Cash::productInfoCheckResultText(const MarkCheckStatus &status) { return status.resultSummary(); }

WindowEngine *Cash::windowEngine()
{
    if (!windowEngine_)
        windowEngine_ = new CashWindowEngine(*this);
    return windowEngine_;
}
