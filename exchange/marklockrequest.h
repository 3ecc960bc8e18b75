#pragma once

#include <QString>

// The receipt part of a product-mark request to the back office.
struct MarkLockRequest
{
    // Lock: 1 for anything but a sale; unlock: 1 for anything but a
    // correction; the end of a receipt: the receipt type.
    int chequeType = 0;
    // The engine's own document number, decimal (empty for an unlock).
    QString documentNumber;
    // The printer's next fiscal document number, decimal (empty for an unlock).
    QString fiscalDocumentNumber;
};

// One marked item of a product-mark request.
struct MarkLockItem
{
    int productGroup = 0;
    QString mark;
    int goodsCode = 0;
    // Thousandths.
    int quantity = 0;
    // Hundredths; 0 for an unlock.
    int price = 0;
};
