/*
 * Maps a comparison code to a function on raw values, which a trigger stores once and calls on
 * each test without looking at the code again.
 */
#include "discount/trigger.h"

namespace discount {

namespace {
// The tested value comes first and the threshold second, as holds() passes them; swapping them
// would reverse the four ordered comparisons.
bool lessThan(qint64 v, qint64 t) { return v < t; }
bool lessOrEqual(qint64 v, qint64 t) { return v <= t; }
bool greaterOrEqual(qint64 v, qint64 t) { return v >= t; }
bool greaterThan(qint64 v, qint64 t) { return v > t; }
bool equal(qint64 v, qint64 t) { return v == t; }
} // namespace

TriggerPredicate triggerPredicate(int code, QString &name)
{
    switch (code) {
    case LessThan:
        name = QStringLiteral("LT");
        return lessThan;
    case LessOrEqual:
        name = QStringLiteral("LE");
        return lessOrEqual;
    case GreaterOrEqual:
        name = QStringLiteral("GE");
        return greaterOrEqual;
    case GreaterThan:
        name = QStringLiteral("GT");
        return greaterThan;
    // Unlisted codes such as 2 land here, so the pointer is never null and holds() can call it
    // untested.
    default:
        name = QStringLiteral("EQ");
        return equal;
    }
}

} // namespace discount
