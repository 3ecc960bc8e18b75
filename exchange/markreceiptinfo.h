#pragma once

#include <QString>

namespace exchange {

// The receipt part of a product-mark request to the back office.
struct MarkReceiptInfo
{
    // Lock: 1 for anything but a sale; unlock: 1 for anything but a
    // correction; the end of a receipt: the receipt type.
    int chequeType = 0;
    // The engine's own document number, decimal (empty for an unlock).
    QString num;
    // The printer's next fiscal document number, decimal (empty for an unlock).
    QString numThrough;
};

// One marked item of a product-mark request.
struct MarkItemInfo
{
    int groupCode = 0;
    // As read (ASCII); the requests send it in Base64.
    QString mark;
    int code = 0;
    // Thousandths.
    int qty = 0;
    // Ends the lock request's token; the engine gives the receipt position
    // the marked line takes, so two locks of one receipt differ.
    int tokenNumber = 0;
};

// The names the engine's mark lock and unlock requests know them by.
using MarkLockRequest = MarkReceiptInfo;
using MarkLockItem = MarkItemInfo;

} // namespace exchange
