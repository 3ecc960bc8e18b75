#pragma once

#include <QString>

// Answers whether a receipt was already closed. A receipt found only in an
// older generation of the state file is asked about before it is offered as
// open; the receipt's close record (ClosedReceiptRecord) answers by default.
class ClosedReceiptCheck
{
public:
    virtual ~ClosedReceiptCheck() = default;
    virtual bool isClosed(const QString &receiptUuid) const = 0;
};
