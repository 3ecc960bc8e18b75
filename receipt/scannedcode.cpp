/*
 * Holds one scanned text and the barcode templates it fits. setText() stores the normalized text,
 * matchTemplates() builds the list of matches from it, and match() hands out one of them by index.
 * A different text empties the list, so matchTemplates() has to run again before match() can
 * succeed.
 */
#include "receipt/scannedcode.h"

#include "core/identifiers.h"

ScannedCode::ScannedCode()
{
    m_text.reserve(28);
}

ScannedCode::~ScannedCode() = default;

bool ScannedCode::setText(const QString &text)
{
    const QString next = misc::normalizeLoginCode(text.trimmed());
    if (next != m_text) {
        m_text = next;
        m_matches.clear();
    }
    return !m_text.isEmpty();
}

void ScannedCode::clearMatches()
{
    m_matches.clear();
}

int ScannedCode::matchTemplates()
{
    const QString code = normalizeScannedCode(m_text);
    // Cleared before the early returns, so a result of 0 leaves no older matches behind.
    m_matches.clear();
    const QStringList formats = barcodeFormats();
    if (formats.isEmpty())
        return 0;
    if (isEanValidation() && !isValidGoodsBarcode(code))
        return 0;
    for (const QString &format : formats) {
        // A fresh record each time, so no match carries a code of another template.
        BarcodeFormatMatch record;
        if (matchBarcodeFormat(code, format, record))
            m_matches.append(record);
    }
    return m_matches.size();
}

bool ScannedCode::match(QString &code, CashQuantity &quantity, bool &isGoodsCode, int index) const
{
    // On a bad index the output arguments keep their values.
    if (index < 0 || index >= m_matches.size())
        return false;
    const BarcodeFormatMatch &m = m_matches.at(index);
    code = normalizeScannedCode(m.code);
    quantity = m.quantity;
    isGoodsCode = m.isGoodsCode;
    return true;
}

bool ScannedCode::isValidScannedBarcode() const
{
    return isValidGoodsBarcode(m_text);
}

bool ScannedCode::looksLikeScannedCode() const
{
    return looksLikeGoodsCode(m_text);
}
