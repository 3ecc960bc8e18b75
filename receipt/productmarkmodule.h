#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Process-wide lists of accepted mark patterns, the tobacco price decoder,
// the last scanned mark and the names of the marked-goods product groups.
// Filled at start-up and in the settings pass on the GUI thread; no lock.
class ProductMarkModule
{
public:
    // Appends a valid pattern unless the list already holds it; an invalid
    // one is logged and skipped.
    static void addProductMarkPattern(const QString &pattern);
    static void addTobaccoMarkPattern(const QString &pattern);
    static QStringList productMarkPatterns();
    static QStringList tobaccoMarkPatterns();
    // Maximum retail price carried by a tobacco mark, in kopecks; 0 for a
    // text that is not a tobacco mark.
    static qint32 getTobaccoPrice(const QString &mark);
};

// The built-in tobacco pack pattern (no anchors).
QString defaultTobaccoMarkPattern();
// The patterns of each list joined with "|".
QString productMarkPatternExpression();
QString tobaccoMarkPatternExpression();
// The whole text matches the tobacco patterns, ignoring letter case.
bool isTobaccoMark(const QString &text);
// The goods code from the mark's GTIN (one leading '0' removed); a non-empty
// result also remembers the mark as the last scanned one.
QString goodsCodeFromMark(const QString &mark);
const QString &lastScannedMark();
void clearLastScannedMark();
// Product group number of a goods record to its name.
QMap<int, QString> markProductGroupNames();

class ConfigFile;
// The settings pass: the tobacco pack pattern joins the product-mark list,
// then MARK_PATTERNS/ProductPattern1..10 and TobaccoPattern1..10 that are
// not empty join their lists.
void readMarkPatterns(ConfigFile &config);
