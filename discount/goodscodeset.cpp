/*
 * Decides whether a presented code belongs to a discount, by exact lookup first and then by masks
 * compiled to regular expressions. add sorts codes into the two stores, and a mask must pass the
 * pattern check before it is compiled. A hit in contains activates the set and records the code;
 * reset forgets the accepted codes. A set without codes counts as active, so it demands no code.
 */
#include "discount/goodscodeset.h"

#include <QVector>

namespace discount {

namespace {
enum TokenKind { Literal, AnyChar, Digit, Letter, DigitOrLetter };

// A run of equal mask elements; literal has a meaning only for kind Literal.
struct MaskToken
{
    TokenKind kind;
    QChar literal;
    int count;
};

QString tokenText(const MaskToken &t)
{
    switch (t.kind) {
    case AnyChar:
        return QStringLiteral(".");
    case Digit:
        return QStringLiteral("\\d");
    case Letter:
        return QStringLiteral("[a-zA-Z]");
    case DigitOrLetter:
        return QStringLiteral("[\\da-zA-Z]");
    case Literal:
        break;
    }
    // Not escaped, so expression syntax written in a mask stays in force. That is why
    // isSafeMaskPattern has to look at groups and repeats.
    return QString(t.literal);
}

const int kMaxPatternLength = 256;
} // namespace

// Collects runs first, then writes them: "22!N!N!NA" becomes "2{2}\d{3}A".
QString barcodeMaskPattern(const QString &mask)
{
    const QString text = mask.trimmed();
    QVector<MaskToken> tokens;
    bool escaped = false;
    for (const QChar raw : text) {
        const QChar c = raw.toUpper();
        if (escaped) {
            escaped = false;
            // Literal has the value 0, so -1 stands for "no known letter". In that case the "!" is
            // dropped and the character is handled as usual: "!K" gives "K".
            int kind = -1;
            if (c == QLatin1Char('C'))
                kind = Letter;
            else if (c == QLatin1Char('N'))
                kind = Digit;
            else if (c == QLatin1Char('S'))
                kind = DigitOrLetter;
            else if (c == QLatin1Char('X'))
                kind = AnyChar;
            if (kind >= 0) {
                if (!tokens.isEmpty() && tokens.last().kind == kind)
                    ++tokens.last().count;
                else
                    tokens.append(MaskToken{TokenKind(kind), QChar(), 1});
                continue;
            }
        }
        if (c == QLatin1Char('!')) {
            escaped = true;
            continue;
        }
        if (!tokens.isEmpty() && tokens.last().kind == Literal && tokens.last().literal == c)
            ++tokens.last().count;
        else
            tokens.append(MaskToken{Literal, c, 1});
    }
    QString pattern;
    for (const MaskToken &t : tokens)
        pattern += t.count == 1 ? tokenText(t) : QStringLiteral("%1{%2}").arg(tokenText(t)).arg(t.count);
    return pattern;
}

bool isSafeMaskPattern(const QString &pattern)
{
    if (pattern.size() > kMaxPatternLength)
        return false;
    // Per open group: whether a counted repeat stands inside it.
    QVector<bool> groups;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // An escaped character is stepped over, so "\(" opens no group.
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('[')) {
            // Skip a character class: "]" right after "[" or "[^" is literal.
            int j = i + 1;
            if (j < pattern.size() && pattern.at(j) == QLatin1Char('^'))
                ++j;
            if (j < pattern.size() && pattern.at(j) == QLatin1Char(']'))
                ++j;
            while (j < pattern.size() && pattern.at(j) != QLatin1Char(']')) {
                if (pattern.at(j) == QLatin1Char('\\'))
                    ++j;
                ++j;
            }
            // Stops on the closing bracket, and the loop's own increment moves past it. An
            // unclosed class ends the scan.
            i = j;
            continue;
        }
        if (c == QLatin1Char('(')) {
            groups.append(false);
        } else if (c == QLatin1Char(')')) {
            // An unmatched ")" is left for the validity test in compileBarcodeMask.
            if (groups.isEmpty())
                continue;
            const bool inner = groups.takeLast();
            const QChar next = i + 1 < pattern.size() ? pattern.at(i + 1) : QChar();
            const bool repeated = next == QLatin1Char('{') || next == QLatin1Char('*') || next == QLatin1Char('+');
            // "(\d{3})+" is refused here, while "(\d{3}A)" passes because the group itself is not
            // repeated.
            if (inner && repeated)
                return false;
            // The outer group inherits the mark, so "((\d{2})A){3}" is refused at its last
            // bracket.
            if (inner && !groups.isEmpty())
                groups.last() = true;
        } else if (c == QLatin1Char('{')) {
            if (!groups.isEmpty())
                groups.last() = true;
        }
    }
    return true;
}

bool compileBarcodeMask(const QString &mask, QRegExp &out)
{
    if (mask.trimmed().isEmpty())
        return false;
    const QString pattern = barcodeMaskPattern(mask);
    // A mask of just "!" is not blank but yields no pattern. out is written only on success.
    if (pattern.isEmpty())
        return false;
    QRegExp rx(pattern, Qt::CaseSensitive, QRegExp::RegExp2);
    if (!rx.isValid())
        return false;
    out = rx;
    return true;
}

GoodsCodeSet::AddResult GoodsCodeSet::add(const QString &code, int value)
{
    if (code.startsWith(QLatin1String("##"))) {
        // Only exact codes keep their value; for a code known through a mask alone, value()
        // returns 0.
        exactCodes.insert(code.mid(2), value);
    } else {
        if (!code.trimmed().isEmpty() && !isSafeMaskPattern(barcodeMaskPattern(code)))
            return Unsafe;
        QRegExp rx;
        if (!compileBarcodeMask(code, rx))
            return Refused;
        masks.append(rx);
    }
    // Once the set holds a code, it is inactive until one is presented.
    m_active = false;
    byExactCode = false;
    return Added;
}

bool GoodsCodeSet::contains(const QString &code)
{
    bool hit = false;
    // Exact codes are case sensitive. Masks were built in upper case, so the code is raised to
    // match, and exactMatch requires the whole code to fit.
    if (exactCodes.contains(code)) {
        byExactCode = true;
        hit = true;
    } else {
        const QString upper = code.toUpper();
        for (const QRegExp &mask : masks) {
            if (mask.exactMatch(upper)) {
                byExactCode = false;
                hit = true;
                break;
            }
        }
    }
    if (!hit)
        return false;
    m_active = true;
    markAccepted(code);
    return true;
}

void GoodsCodeSet::markAccepted(const QString &code)
{
    // Keeps each code once, with the latest accepted at the end.
    m_acceptedCodes.removeAll(code);
    m_acceptedCodes.append(code);
}

void GoodsCodeSet::reset()
{
    m_acceptedCodes.clear();
    m_active = isEmpty();
}

QStringList GoodsCodeSet::maskPatterns() const
{
    QStringList out;
    for (const QRegExp &mask : masks)
        out.append(mask.pattern());
    return out;
}

} // namespace discount
