#pragma once

#include "core/cashcurrency.h"
#include "core/percent.h"

#include <QDate>
#include <QString>

// Tax group of a goods record or receipt line, as the fiscal drivers use it.
// Any other code counts as VAT_STANDARD.
using VatType = quint8;
enum VatTypeCode : VatType {
    VAT_STANDARD = 1, // 20 % until 31.12.2025, 22 % from 01.01.2026
    VAT_REDUCED = 2,  // 10 %
    VAT_ZERO = 3,     // 0 %
    VAT_NO_TAX = 4    // no VAT
};

// The standard rate on the given local date (today when no date is given).
PerCent standardVatRate();
PerCent standardVatRate(const QDate &date);
QString standardVatName();
QString standardVatName(const QDate &date);

PerCent vatRateForType(VatType code);
CashCurrency vatSum(VatType code, const CashCurrency &amount);
VatType vatTypeForRate(const PerCent &rate);
QString vatName(VatType code);
QString vatNameForRate(const PerCent &rate);
VatType vatTypeNoTax();
