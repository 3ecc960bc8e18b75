/*
 * Takes a scanned text apart by its length first and by the 01 and 21 fields second. A text that
 * fits none of the forms keeps group code 0, an empty gtin and its first 30 characters as serial.
 */
#include "receipt/productmark.h"

#include <QRegExp>

namespace {

const QString kAi01 = QStringLiteral("01(\\d{14})");
const QString kAi21 = QStringLiteral("21([\\x21-\\x22\\x25-\\x2F\\x30-\\x39\\x3A-\\x3F\\x41-\\x5A\\x5F\\x61-\\x7A]{0,20})");

} // namespace

ProductMark::ProductMark(const QString &text)
    : serial(text.left(30))
{
    QRegExp ai01(kAi01);
    QRegExp ai21(kAi21);
    const int n = text.length();
    switch (n) {
    case 8:
    case 10:
    case 13:
    case 14:
    case 21:
        return; // plain product barcodes
    case 29:
        if (ai01.indexIn(text) >= 0 && ai21.indexIn(text) >= 0)
            return;
        // A tobacco pack: 14 digits, then the serial.
        m_groupCode = kGs1Group;
        gtin = text.left(14);
        serial = text.mid(14, 11) + QStringLiteral("  ");
        return;
    case 68:
        m_groupCode = kExcise68Group;
        gtin.clear();
        serial = text.mid(9, 23);
        return;
    case 150:
        m_groupCode = kExcise150Group;
        gtin.clear();
        serial = text.mid(1, 14);
        return;
    default:
        break;
    }
    const int p = ai01.indexIn(text);
    if (p < 0 || ai21.indexIn(text) < 0)
        return;
    m_groupCode = kGs1Group;
    gtin = ai01.cap(1);
    // The search starts behind the 01 field (2 + 14 characters), because the 14 digits may hold a
    // 21 themselves: in 0104600212345678 one stands at offset 7.
    serial = ai21.indexIn(text, p + 16) >= 0 ? ai21.cap(1) : QString();
    serial.truncate(n >= 24 && n <= 31 ? 6 : 13);
}
