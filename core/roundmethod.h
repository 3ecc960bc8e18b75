#pragma once

#include <QString>

// How money x quantity drops the fraction of a kopeck (non-negative products;
// a negative product is always truncated toward zero).
enum RoundMethod {
    ROUND_DOWN = 0, // truncate
    ROUND_45 = 1,   // half up
    ROUND_UP = 2,   // any fraction up
    ROUND_5 = 3     // up only above one half
};

// Process-wide mode, set once from CASH/RoundMethod during start-up.
// Exact, case-sensitive names; anything else is ROUND_45.
void setRoundMethod(const QString &name);
void setRoundMethod(RoundMethod method);
RoundMethod roundMethod();
