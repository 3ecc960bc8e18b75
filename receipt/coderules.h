#pragma once

#include "core/cashquantity.h"

#include <QString>
#include <QStringList>

class ConfigFile;

// What one barcode template read out of a scanned code.
struct BarcodeFormatMatch
{
    bool isGoodsCode = false; // the code is a goods code (C positions), else a barcode (S)
    CashQuantity quantity = CashQuantity(1000);
    QString code;
};

// Process-wide code rules: set during the settings pass, read afterwards.

// Adds a valid template upper-cased; returns the new number of templates, or
// 0 (nothing added) for an invalid one.
int addBarcodeFormat(const QString &format);
QStringList barcodeFormats();
void setEanValidation(bool on);
bool isEanValidation();
void setRemoveLeadingZeroes(bool on);
bool isRemoveLeadingZeroes();
// BarcodeFormat0..9 (when the BarcodeRules section exists), EanValidation
// and RemoveLeadingZeroes.
void readBarcodeRules(ConfigFile &config);
// Back to the rules of a fresh process (for tests that change them).
void resetBarcodeRules();

// Trims, collapses inner white space and, when switched on, drops leading zeroes.
QString normalizeScannedCode(const QString &code);
// 12 to 32 template characters (digits, C, S, Q, X, '|') and an optional end
// character (D, Z, '|').
bool isBarcodeTemplate(const QString &text);
// GS1 mod-10 check over the whole text; a non-digit weighs in as -1.
bool hasValidCheckDigit(const QString &text);
// A goods code or barcode, or a beginning of one.
bool looksLikeGoodsCode(const QString &text);
// A goods code or barcode whole: a beginning (one digit, "F") is none.
bool isWholeGoodsCode(const QString &text);
bool isValidGoodsBarcode(const QString &text);
// Reads a code through one template. False, with the match untouched, when the
// code is shorter, a literal digit differs, or the template has both C and S
// positions (it names neither a goods code nor a barcode); false as well for
// a template with neither.
bool matchBarcodeFormat(const QString &code, const QString &format, BarcodeFormatMatch &match);
