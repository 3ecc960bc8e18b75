// The receipt document of a booked receipt: the engine's names for the booking.

#include "engine/cash.h"

void Cash::reportDocument(int fiscalReceiptCounter, const PaymentSet &payments, int nextFiscalDocNumber, int receiptType)
{
    booking_.reportDocument(fiscalReceiptCounter, payments, nextFiscalDocNumber, receiptType);
}

bool Cash::hasStoredDocument(const QString &receiptUuid) const
{
    return booking_.hasStoredDocument(receiptUuid);
}

bool Cash::journalHasReceiptEnd(int documentNumber)
{
    return ReceiptBooking::journalHasReceiptEnd(documentNumber);
}

void Cash::addReceiptLines(ReceiptDocument *document, bool withMarkResults) const
{
    booking_.addReceiptLines(document, withMarkResults);
}

void Cash::reportVoidDocument(int fiscalReceiptCounter, int nextFiscalDocNumber, bool cashVoid)
{
    booking_.reportVoidDocument(fiscalReceiptCounter, nextFiscalDocNumber, cashVoid);
}
