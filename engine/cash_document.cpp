// The receipt document of a booked receipt: the engine's names for the booking.

#include "engine/cash.h"

void Cash::reportDocument(int fiscalReceiptCounter, const PaymentSet &payments, int nextFiscalDocNumber, int receiptType)
{
    booking_.reportDocument(fiscalReceiptCounter, payments, nextFiscalDocNumber, receiptType);
}

