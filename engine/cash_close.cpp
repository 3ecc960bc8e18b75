// Receipt close and the booking of the closed receipt.

#include "engine/cash.h"

#include "core/logwriter.h"
#include "engine/cashwindow.h"
#include "receipt/receipt.h"

namespace {
const QString kCategory = QStringLiteral("Cash");
} // namespace

bool Cash::canChequeClose()
{
    return false;
}

bool Cash::askSkipPaperCheque()
{
    return true;
}

void Cash::toggleGoodsCheque() {}

void Cash::showTotalOnCustomerDisplay() {}

void Cash::showChangeOnCustomerDisplay(const PaymentSet &payments)
{
    Q_UNUSED(payments)
}

void Cash::preProcessCloseCheque(const PaymentSet &payments)
{
    Q_UNUSED(payments)
}

void Cash::processCloseCheque(const PaymentSet &payments)
{
    Q_UNUSED(payments)
}

void Cash::finishCloseCheque(int errors)
{
    Q_UNUSED(errors)
    disconnect(&fiscalPrinter_, SIGNAL(commandDone(int)), nullptr, nullptr);
    fiscalPrinter_.finishProgress();
    fiscalPrinter_.clearTasks();
}

void Cash::endReceiptDone() {}

void Cash::processingRecEnd() {}

void Cash::reportDocument(int fiscalReceiptCounter, const PaymentSet &payments, int nextFiscalDocNumber, int receiptType)
{
    Q_UNUSED(fiscalReceiptCounter)
    Q_UNUSED(payments)
    Q_UNUSED(nextFiscalDocNumber)
    Q_UNUSED(receiptType)
}
