#pragma once

#include "core/cashcurrency.h"
#include "core/percent.h"

#include <QString>

namespace discount {

// The value a trigger step carries.
struct StepData
{
    enum Flag { PercentValid = 0x1, AmountValid = 0x2, TextValid = 0x4, BonusValid = 0x8, RoundingStep = 0x10 };

    int flags = 0;
    PerCent percent;
    CashCurrency amount;
    QString text;
    int bonusValue = 0;
    int roundingMultiple = 1;
    QString receiptText;
    QString screenText;
    int couponCount = 0;

    bool hasPercent() const { return flags & PercentValid; }
    bool hasAmount() const { return flags & AmountValid; }
    // The common (mode, value) pair of the records: 0 an amount, 1 a percent, other nothing.
    void setModeValue(int mode, qint32 value);
    // roundMode 1..4 give 5, 10, 50, 100 kopecks, 6 gives 0, anything else 1.
    void setRoundMode(int roundMode);
};

} // namespace discount
