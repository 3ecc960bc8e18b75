/*
 * Translates tax groups into rates, names and VAT sums, and rates back into groups. Rates are in
 * hundredths of a percent: 2000 is 20 %. The standard group depends on the day, either a given
 * date or the present instant from UtcClock, so a replaced clock source changes the results too.
 */
#include "core/vat.h"

#include "core/utcclock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTime>

namespace {

// The standard rate rose from 20 % to 22 % on this day.
const QDate kRateChange(2026, 1, 1);

bool oldStandardRate(const QDate &date)
{
    return date < kRateChange;
}

// Today's date is dear to get (time-zone lookup) and asked for per receipt
// line; the instant of local midnight of the change is computed once.
bool oldStandardRateNow()
{
    // The time zone is applied on the first call; a later change of zone does not move this
    // instant.
    static const qint64 change = QDateTime(kRateChange, QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
    return UtcClock::now() < change;
}

} // namespace

PerCent standardVatRate(const QDate &date)
{
    return PerCent(oldStandardRate(date) ? 2000 : 2200);
}

PerCent standardVatRate()
{
    return PerCent(oldStandardRateNow() ? 2000 : 2200);
}

QString standardVatName(const QDate &date)
{
    return oldStandardRate(date) ? QCoreApplication::translate("Vat", "Ставка НДС 20%") : QCoreApplication::translate("Vat", "Ставка НДС 22%");
}

QString standardVatName()
{
    // Any day on the right side of the change would do; the last old and the first new day are
    // used.
    return standardVatName(oldStandardRateNow() ? kRateChange.addDays(-1) : kRateChange);
}

PerCent vatRateForType(VatType code)
{
    switch (code) {
    case VAT_REDUCED:
        return PerCent(1000);
    case VAT_ZERO:
    case VAT_NO_TAX:
        return PerCent(0);
    default:
        return standardVatRate();
    }
}

CashCurrency vatSum(VatType code, const CashCurrency &amount)
{
    return amount.vatPart(vatRateForType(code));
}

VatType vatTypeForRate(const PerCent &rate)
{
    // A zero rate cannot tell the two untaxed groups apart: VAT_NO_TAX turned into a rate and back
    // becomes VAT_ZERO.
    if (rate.value() == 0)
        return VAT_ZERO;
    if (rate.value() == 1000)
        return VAT_REDUCED;
    // Both 2000 and 2200 end here, whatever the date.
    return VAT_STANDARD;
}

QString vatName(VatType code)
{
    switch (code) {
    case VAT_REDUCED:
        return QCoreApplication::translate("Vat", "Ставка НДС 10%");
    case VAT_ZERO:
        return QCoreApplication::translate("Vat", "Ставка НДС 0%");
    case VAT_NO_TAX:
        return QCoreApplication::translate("Vat", "БЕЗ НАЛОГА");
    default:
        return standardVatName();
    }
}

QString vatNameForRate(const PerCent &rate)
{
    return vatName(vatTypeForRate(rate));
}

VatType vatTypeNoTax()
{
    return VAT_NO_TAX;
}
