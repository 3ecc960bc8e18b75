#pragma once

#include "core/cashcurrency.h"

#include <QString>

// Money typed or configured as text, in kopecks: "," counts as ".", a
// leading "-" makes it negative, other characters are dropped, digits past
// the second decimal are cut, and an empty text gives 0.
CashCurrency currencyFromText(const QString &text);
