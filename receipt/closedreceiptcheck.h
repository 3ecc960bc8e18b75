#pragma once

#include <QString>

// Answers whether a receipt was already closed. A receipt found only in an
// older generation of the state file is asked about before it is offered as
// open; the record of closed receipts plugs in here.
class ClosedReceiptCheck
{
public:
    virtual ~ClosedReceiptCheck() = default;
    virtual bool isClosed(const QString &receiptUuid) const = 0;
};

// Used until a record of closed receipts is attached: nothing is closed.
class NoClosedReceipts : public ClosedReceiptCheck
{
public:
    bool isClosed(const QString &) const override { return false; }
};
