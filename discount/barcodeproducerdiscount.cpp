/*
 * Finds the step the base amount meets and publishes a coupon code as a receipt text. The code is
 * made of prefix, percent and expiry, the layout BarcodeConsumerDiscount::parseCoupon reads back.
 * Both discounts therefore need the same prefix and date format.
 */
#include "discount/barcodeproducerdiscount.h"

#include "discount/clock.h"

namespace discount {

void BarcodeProducerDiscount::setBarcodeData(const QString &prefix, const QString &dateFormat, int validHours)
{
    barcodePrefix = prefix;
    m_dateFormat = dateFormat;
    m_validHours = validHours;
}

bool BarcodeProducerDiscount::check(LineView &view, const CashCurrency &base, int)
{
    return commonCheck(view, base);
}

QDateTime BarcodeProducerDiscount::addValidity(const QDateTime &now, int hours)
{
    // 49 hours become two days and one hour.
    return now.addDays(hours / 24).addSecs(qint64(hours % 24) * 3600);
}

QString BarcodeProducerDiscount::makeCouponCode(const PerCent &percent, const QDateTime &now) const
{
    QString format = m_dateFormat;
    // Qt would copy the letters xx into the code as they stand and make it too long.
    format.remove(QStringLiteral("xx"));
    // One hour more: the default format keeps only the hour.
    const QDateTime expiry = addValidity(now, m_validHours + 1);
    // Prefix 39 and 10 % (value 1000) give 3910, and the default format adds eight digits, twelve
    // in all. The division drops fractions: 5.50 % is written as 05.
    return barcodePrefix.rightJustified(2, QLatin1Char('0')) +
           QString::number(percent.value() / 100).rightJustified(2, QLatin1Char('0')) + expiry.toString(format);
}

bool BarcodeProducerDiscount::apply(LineView &, const CashCurrency &base)
{
    StepData step;
    if (!m_steps.findStep(base, step) || !step.hasPercent())
        return false;
    // A whole 100 % has three digits: the code could be neither printed as EAN-13 nor redeemed.
    if (step.percent.value() / 100 >= 100)
        return false;
    QStringList lines = texts();
    lines.append(QStringLiteral("<ean13>%1</ean13>").arg(makeCouponCode(step.percent, currentDateTime())));
    setReceiptTexts(textKey(), lines);
    return true;
}

void BarcodeProducerDiscount::addTotalTriggerStep(const CashCurrency &threshold, int comparison, const StepData &value)
{
    m_steps.addStep(threshold, comparison, value);
}

} // namespace discount
