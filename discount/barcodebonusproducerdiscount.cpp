/*
 * Works over two passes that lastBase tells apart. A base amount that differs from lastBase files
 * a barcode request in the receipt; a later pass with the same base looks for the answer and
 * prints it. Request and answer are tied together by identityKey.
 */
#include "discount/barcodebonusproducerdiscount.h"

#include "discount/percentof.h"

namespace discount {

void BarcodeBonusProducerDiscount::setBarcodeData(const QString &prefix, const QString &, int hours)
{
    barcodePrefix = prefix;
    validHours = hours;
}

void BarcodeBonusProducerDiscount::addTotalTriggerStepIfSet(const CashCurrency &threshold, int comparison,
                                                            const StepData &value)
{
    if (value.flags != 0)
        m_steps.addStep(threshold, comparison, value);
}

bool BarcodeBonusProducerDiscount::apply(LineView &, const CashCurrency &base)
{
    BaseCheque *cheque = receipt();
    StepData step;
    if (!m_steps.findStep(base, step)) {
        // This base is remembered too, so a receipt that drops below the step and then returns to
        // its earlier amount files a new request.
        lastBase = base;
        clearReceiptTexts(textKey());
        return false;
    }
    if (!step.hasPercent() || !cheque)
        return false;
    // For AmountBonus the request carries money: 5 % of 20000 is 1000. Otherwise it carries the
    // percent in hundredths, here 500.
    const int value = bonusFlag == AmountBonus ? percentOf(base, step.percent).value() : step.percent.value();
    if (base != lastBase) {
        lastBase = base;
        clearReceiptTexts(textKey());
        cheque->addNewBarcodeRequest(barcodePrefix, validHours, value, bonusFlag, identityKey());
        return false;
    }
    const QString code = cheque->newBarcode(identityKey());
    // No answer is stored yet; a later pass with the same base asks again without filing a second
    // request.
    if (code.isEmpty())
        return false;
    // The check digit goes: the printer's barcode markup takes exactly twelve digits.
    QStringList lines = texts();
    lines << QStringLiteral("Бонус: %1 %").arg(step.percent.toString());
    if (bonusFlag == AmountBonus)
        lines << QStringLiteral("Сумма бонуса: %1 руб.").arg(CashCurrency(value).toString());
    lines << QStringLiteral("Действителен до: %1")
                 .arg(cheque->newBarcodeTime(identityKey()).toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    lines << QStringLiteral("<ean13>%1</ean13>").arg(code.left(code.size() - 1));
    setReceiptTexts(textKey(), lines);
    return true;
}

} // namespace discount
