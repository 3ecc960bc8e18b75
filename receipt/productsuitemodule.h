#pragma once

#include "core/cashquantity.h"

#include <QList>
#include <QString>

// One goods line of a product-suite barcode.
struct ProductSuiteItem
{
    QString code;
    CashQuantity quantity;
    bool registered = false;
};

// The suite barcode parser and the process-wide list of the suite's items
// with their registration state (GUI thread only; no lock).
class ProductSuiteModule
{
public:
    // A suite code is a run of "2 digits, 10-digit goods code, 5 digits,
    // comma, 5 digits, semicolon" groups and nothing else. On success the
    // list holds its items; otherwise it is left as it was.
    static bool parseSuiteCode(const QString &code);
    static int count();
    static void clear();
    // The first item not registered yet; {empty, 0, false} when none.
    static ProductSuiteItem nextUnregistered();
    // Marks the first unregistered item with the same code and quantity.
    static void markRegistered(const ProductSuiteItem &item);
    static void markPartRegistered(const QString &goodsCode, const CashQuantity &quantity)
    {
        markRegistered(ProductSuiteItem{goodsCode, quantity, false});
    }
    static QList<ProductSuiteItem> registeredItems();
};
