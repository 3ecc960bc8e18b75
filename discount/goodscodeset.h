#pragma once

#include <QHash>
#include <QList>
#include <QRegExp>
#include <QString>
#include <QStringList>

namespace discount {

// The pattern text of a code mask ("!N" digit, "!C" letter, "!S" either, "!X" any; runs counted).
QString barcodeMaskPattern(const QString &mask);
// False for patterns the matcher would be slow to build: longer than 256
// characters, or a counted repeat inside a repeated group.
bool isSafeMaskPattern(const QString &pattern);
// True and the compiled expression when the mask is not blank and compiles.
bool compileBarcodeMask(const QString &mask, QRegExp &out);

// The codes (cards, coupons, labels) whose presentation activates a discount.
class GoodsCodeSet
{
public:
    enum AddResult { Added, Refused, Unsafe };

    AddResult add(const QString &code, int value);
    bool contains(const QString &code);
    int value(const QString &code) const { return exactCodes.value(code, 0); }
    void markAccepted(const QString &code);
    void reset();

    bool isActive() const { return m_active; }
    bool isByExactCode() const { return byExactCode; }
    bool isEmpty() const { return exactCodes.isEmpty() && masks.isEmpty(); }
    QStringList acceptedCodes() const { return m_acceptedCodes; }
    QStringList maskPatterns() const;

private:
    bool m_active = true;
    bool byExactCode = false;
    QList<QRegExp> masks;
    QStringList m_acceptedCodes;
    QHash<QString, int> exactCodes;
};

} // namespace discount
