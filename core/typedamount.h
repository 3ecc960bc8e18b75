#pragma once

#include "core/cashcurrency.h"
#include "core/cashquantity.h"

#include <QString>

// Money and quantities typed by the cashier or read from a text. They never
// fail: "," counts as ".", every other character but digits and "." is
// dropped (a sign too), and fraction digits past the scale are cut.
// A text without digits gives 0 money or one unit of quantity. A value past
// 2147483647 hundredths or thousandths gives 0, never a wrapped or clamped
// figure that could charge a huge sum.
CashCurrency currencyFromText(const QString &text);
CashQuantity quantityFromText(const QString &text);
