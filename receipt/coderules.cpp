/*
 * Holds one process-wide set of barcode rules and judges codes by pattern, check digit and
 * template. readBarcodeRules fills the set, and normalizeScannedCode consults it. The check digit
 * and matching functions do not: the EAN switch is merely stored here, and matchBarcodeFormat
 * works on the one format it is given.
 */
#include "receipt/coderules.h"

#include "core/configfile.h"

#include <QRegExp>
#include <QRegExpValidator>

namespace {

struct CodeRules
{
    QStringList formats;
    bool eanValidation = true;
    bool removeLeadingZeroes = true;
};

CodeRules &rules()
{
    static CodeRules r;
    return r;
}

bool validatorAccepts(const QString &pattern, const QString &text, bool allowIntermediate)
{
    const QRegExpValidator validator(QRegExp(pattern, Qt::CaseSensitive));
    // validate takes its text and position by non-const reference, hence the copy.
    QString input = text;
    int pos = 0;
    const QValidator::State state = validator.validate(input, pos);
    return state == QValidator::Acceptable || (allowIntermediate && state == QValidator::Intermediate);
}

// A text of zeroes alone becomes empty; "00120" becomes "120".
QString withoutLeadingZeroes(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('0'))
        ++i;
    return text.mid(i);
}

} // namespace

// Returns the number of formats held after adding, so 0 can only mean a refused one. Duplicates
// are kept.
int addBarcodeFormat(const QString &format)
{
    if (!isBarcodeTemplate(format))
        return 0;
    rules().formats.append(format.toUpper());
    return rules().formats.size();
}

QStringList barcodeFormats()
{
    return rules().formats;
}

void setEanValidation(bool on)
{
    rules().eanValidation = on;
}

bool isEanValidation()
{
    return rules().eanValidation;
}

void setRemoveLeadingZeroes(bool on)
{
    rules().removeLeadingZeroes = on;
}

bool isRemoveLeadingZeroes()
{
    return rules().removeLeadingZeroes;
}

void readBarcodeRules(ConfigFile &config)
{
    const QString section = QStringLiteral("BarcodeRules");
    if (config.hasSection(section)) {
        // Gaps in the numbering are allowed. Formats join those already held, so a second reading
        // needs resetBarcodeRules first to avoid listing them twice.
        for (int i = 0; i < 10; ++i) {
            const QString format = config.getString(section, QStringLiteral("BarcodeFormat%1").arg(i), QString());
            if (!format.isEmpty())
                addBarcodeFormat(format);
        }
    }
    setEanValidation(config.getBool(section, QStringLiteral("EanValidation"), true));
    setRemoveLeadingZeroes(config.getBool(section, QStringLiteral("RemoveLeadingZeroes"), true));
}

QString normalizeScannedCode(const QString &code)
{
    const QString simple = code.simplified();
    return isRemoveLeadingZeroes() ? withoutLeadingZeroes(simple) : simple;
}

bool isBarcodeTemplate(const QString &text)
{
    return validatorAccepts(QStringLiteral("^[\\d|C|c|S|s|X|x|Q|q]{12,32}[D|d|Z|z]{0,1}$"), text, false);
}

// Weights 3 and 1 alternate from the digit left of the check digit, whatever the length. For
// "1236" the sum is 3*3 + 2*1 + 1*3 = 14, which leaves 4 and expects 6.
bool hasValidCheckDigit(const QString &text)
{
    const int n = text.size();
    if (n <= 2)
        return false;
    int sum = 0;
    int weight = 3;
    for (int i = n - 2; i >= 0; --i) {
        sum += text.at(i).digitValue() * weight;
        weight = weight == 3 ? 1 : 3;
    }
    const int r = sum % 10;
    const int expected = r != 0 ? 10 - r : 0;
    return text.at(n - 1).digitValue() == expected;
}

namespace {
// With allowIntermediate an unfinished text passes too: a lone "5" looks like a goods code but is
// not a whole one.
bool goodsCodePatternAccepts(const QString &text, bool allowIntermediate)
{
    return validatorAccepts(QStringLiteral("^F{0,2}\\d{2,14}$"), text, allowIntermediate)
        || validatorAccepts(QStringLiteral("^i{0,1}\\d{2,32}$"), text, allowIntermediate);
}
} // namespace

bool looksLikeGoodsCode(const QString &text)
{
    return goodsCodePatternAccepts(text, true);
}

bool isWholeGoodsCode(const QString &text)
{
    return goodsCodePatternAccepts(text, false);
}

bool isValidGoodsBarcode(const QString &text)
{
    return looksLikeGoodsCode(text) && hasValidCheckDigit(text);
}

// Format "22CCCCCQQQQQD" with code "2200123015004" gives goods code "123" and quantity 1500. A
// place marked D or Z is neither compared nor kept, and characters beyond the format's length are
// ignored.
bool matchBarcodeFormat(const QString &code, const QString &format, BarcodeFormatMatch &match)
{
    if (code.size() < format.size())
        return false;
    QString cPart;
    QString sPart;
    QString qPart;
    bool hasC = false;
    bool hasS = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar t = format.at(i).toUpper();
        const QChar c = code.at(i);
        if (t == QLatin1Char('C')) {
            cPart.append(c);
            hasC = true;
        } else if (t == QLatin1Char('Q') || t == QLatin1Char('X')) {
            qPart.append(c);
        } else if (t == QLatin1Char('S')) {
            sPart.append(c);
            hasS = true;
        } else if (t.isDigit()) {
            if (c != t)
                return false;
            // Fixed digits stay part of an S code, but do not set hasS; in a C format they are
            // dropped.
            sPart.append(c);
        }
    }
    if (hasC && hasS)
        return false;
    match.isGoodsCode = hasC;
    if (hasC)
        match.code = withoutLeadingZeroes(cPart);
    else if (hasS)
        match.code = sPart;
    bool ok = false;
    const int quantity = qPart.toInt(&ok, 10);
    // Without Q or X places the text is empty, toInt fails and 1000 is used.
    match.quantity = CashQuantity(ok ? quantity : 1000);
    // A format with neither C nor S returns false after isGoodsCode and quantity were set, so
    // match counts only on true.
    return hasC || hasS;
}

void resetBarcodeRules()
{
    rules() = CodeRules();
}
