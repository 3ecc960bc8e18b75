/*
 * Turns a text into a Code 128 bar row, using code set B only. The encoder looks up each
 * character's symbol value, appends its module pattern, and closes with a check symbol, the stop
 * pattern and a quiet zone. The raster function packs that string of 0 and 1 into bytes. An empty
 * result from either means that the text could not be encoded.
 */
#include "fiscal/code128.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>

namespace {

// Names of the symbol values 0..102 of code set B; a text character is found
// by comparing it with these names, so "space" and the function names never
// match a character.
QStringList code128SymbolNames()
{
    QStringList names;
    // The position in this list is the symbol value, so order matters and must stay in step with
    // the pattern table: "A" (0x41) lands at 33, and the last name at 102.
    names << QStringLiteral("space");
    for (char16_t c = 0x21; c <= 0x7E; ++c)
        names << QString(QChar(c));
    names << QStringLiteral("DEL") << QStringLiteral("FNC 3") << QStringLiteral("FNC 2")
          << QStringLiteral("Shift A") << QStringLiteral("Code C") << QStringLiteral("FNC 4")
          << QStringLiteral("Code A") << QStringLiteral("FNC 1");
    return names;
}

// Bar (1) and space (0) modules of the symbol values 0..102.
QStringList code128SymbolPatterns()
{
    static const char *const patterns[] = {
        "11011001100", "11001101100", "11001100110", "10010011000", "10010001100", "10001001100",
        "10011001000", "10011000100", "10001100100", "11001001000", "11001000100", "11000100100",
        "10110011100", "10011011100", "10011001110", "10111001100", "10011101100", "10011100110",
        "11001110010", "11001011100", "11001001110", "11011100100", "11001110100", "11101101110",
        "11101001100", "11100101100", "11100100110", "11101100100", "11100110100", "11100110010",
        "11011011000", "11011000110", "11000110110", "10100011000", "10001011000", "10001000110",
        "10110001000", "10001101000", "10001100010", "11010001000", "11000101000", "11000100010",
        "10110111000", "10110001110", "10001101110", "10111011000", "10111000110", "10001110110",
        "11101110110", "11010001110", "11000101110", "11011101000", "11011100010", "11011101110",
        "11101011000", "11101000110", "11100010110", "11101101000", "11101100010", "11100011010",
        "11101111010", "11001000010", "11110001010", "10100110000", "10100001100", "10010110000",
        "10010000110", "10000101100", "10000100110", "10110010000", "10110000100", "10011010000",
        "10011000010", "10000110100", "10000110010", "11000010010", "11001010000", "11110111010",
        "11000010100", "10001111010", "10100111100", "10010111100", "10010011110", "10111100100",
        "10011110100", "10011110010", "11110100100", "11110010100", "11110010010", "11011011110",
        "11011110110", "11110110110", "10101111000", "10100011110", "10001011110", "10111101000",
        "10111100010", "11110101000", "11110100010", "10111011110", "10111101110", "11101011110",
        "11110101110",
    };
    QStringList list;
    for (const char *p : patterns)
        list << QString::fromLatin1(p);
    return list;
}

// Start, stop and quiet-zone patterns by name: (symbol value, modules).
QMap<QString, QPair<int, QString>> code128SpecialPatterns()
{
    QMap<QString, QPair<int, QString>> map;
    map.insert(QStringLiteral("StartCodeA"), qMakePair(103, QStringLiteral("11010000100")));
    // The value 104 is also the starting sum in code128CheckValue; the two must agree, or the
    // check symbol will not fit the start symbol.
    map.insert(QStringLiteral("StartCodeB"), qMakePair(104, QStringLiteral("11010010000")));
    map.insert(QStringLiteral("StartCodeC"), qMakePair(105, QStringLiteral("11010011100")));
    map.insert(QStringLiteral("Stop"), qMakePair(106, QStringLiteral("11000111010")));
    map.insert(QStringLiteral("ReverseStop"), qMakePair(0, QStringLiteral("11010111000")));
    // The stop symbol followed by the two-module termination bar.
    map.insert(QStringLiteral("StopPattern"), qMakePair(0, QStringLiteral("1100011101011")));
    map.insert(QStringLiteral("QuietZone"), qMakePair(0, QStringLiteral("0000000000")));
    return map;
}

} // namespace

// Weighted sum modulo 103, each value multiplied by its position counted from 1. For "A" alone:
// 104 + 1 * 33 = 137, and 137 % 103 = 34. An empty list gives 1; a zero or negative value gives
// -1.
int code128CheckValue(const QList<int> &values)
{
    int sum = 104; // start B
    for (int i = 0; i < values.size(); ++i) {
        if (values.at(i) <= 0)
            return -1;
        sum += (i + 1) * values.at(i);
    }
    return sum % 103;
}

QString Code128Encoder(const QString &text)
{
    const QStringList names = code128SymbolNames();
    const QStringList patterns = code128SymbolPatterns();
    const auto special = code128SpecialPatterns();

    // QMap::value returns an empty pattern for an unknown name, so a misspelt key would drop
    // modules without any error.
    QString modules = special.value(QStringLiteral("QuietZone")).second
        + special.value(QStringLiteral("StartCodeB")).second;
    QList<int> values;
    for (const QChar c : text) {
        const int v = names.indexOf(QString(c));
        // One character without a match, such as a space or a Cyrillic letter, rejects the whole
        // text; no partial code is returned.
        if (v < 0)
            return QString();
        values << v;
        modules += patterns.at(v);
    }
    const int check = code128CheckValue(values);
    if (check < 0)
        return QString();
    // The check symbol must stand between the last character and the stop pattern. The full length
    // is 55 + 11 modules per character, so "A" gives 66.
    modules += patterns.at(check);
    modules += special.value(QStringLiteral("StopPattern")).second;
    modules += special.value(QStringLiteral("QuietZone")).second;
    return modules;
}

// Packs eight modules per byte, the leftmost in the highest bit. The second byte is 0x34: two
// quiet-zone zeros, then 110100 from the start symbol.
QByteArray code128Raster(const QString &text)
{
    const QString modules = Code128Encoder(text);
    QByteArray row;
    if (modules.isEmpty())
        return row;
    row.reserve((modules.size() + 7) / 8);
    for (int i = 0; i < modules.size(); i += 8) {
        int byte = 0;
        const int end = qMin(i + 8, int(modules.size()));
        for (int j = i; j < end; ++j)
            byte = (byte << 1) | (modules.at(j) == QLatin1Char('1') ? 1 : 0);
        // A short last group is not shifted up to the high bits. It has at most 7 modules, all
        // from the 10 zeros of the closing quiet zone, so the byte is 0 either way.
        row.append(char(byte));
    }
    return row;
}
