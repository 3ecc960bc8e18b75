#pragma once

// Receipt types: the values of BaseCheque::receiptType, stored in the state
// file and the journal and handed to the printer as they are.
enum ReceiptType {
    RT_SALE = 0,
    RT_SALE_RETURN = 1,
    RT_FULL_RETURN = 2,    // return of a whole sale receipt, line by line
    RT_PARTIAL_RETURN = 3, // return of some lines of a sale receipt
    RT_INCOME_CORRECTION = 4,
    RT_REFUND_CORRECTION = 5 // correction of a refund of income
};

// Operation kinds of an item registration (the engine's chequeOperation).
enum OperationType {
    OT_SALE = 0,
    OT_SALE_CORRECTION = 1,
    OT_RETURN = 2,
    OT_RETURN_CORRECTION = 3,
    OT_INCOME_CORRECTION_LINE = 4, // a line of a correction receipt of income
    OT_REFUND_CORRECTION_LINE = 5  // a line of a correction receipt of a refund
};

// Types 1 to 3.
inline bool isReturnReceipt(int receiptType)
{
    return receiptType >= RT_SALE_RETURN && receiptType <= RT_PARTIAL_RETURN;
}

// Types 2 and 3: the lines are matched against the sale receipt.
inline bool isReturnBySaleReceipt(int receiptType)
{
    return receiptType == RT_FULL_RETURN || receiptType == RT_PARTIAL_RETURN;
}

// Types 4 and 5.
inline bool isCorrectionReceipt(int receiptType)
{
    return receiptType == RT_INCOME_CORRECTION || receiptType == RT_REFUND_CORRECTION;
}

// Kinds 1 and 3: the line corrects (takes back) an earlier one.
inline bool isCorrectionOperation(int operationType)
{
    return operationType == OT_SALE_CORRECTION || operationType == OT_RETURN_CORRECTION;
}
