#include "arifmetika/paymentamount.h"

#include "arifmetika/payment.h"
#include "arifmetika/paymentamountmodel.h"
#include "core/typedamount.h"
#include "receipt/receiptitem.h"

#include <algorithm>
#include <limits>

namespace arifmetika {

namespace {

const CashCurrency kDefaultRounding(5000);
const CashCurrency kSmallestRounding(1000);

CashCurrency clampedMoney(qint64 kopecks)
{
    return CashCurrency(qint32(std::clamp<qint64>(kopecks, std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max())));
}

} // namespace

PaymentAmount::PaymentAmount(QObject *parent) : QObject(parent), m_model(new PaymentAmountModel(this, this)) {}

void PaymentAmount::setChangeRoundValue(const CashCurrency &value)
{
    roundValue = value >= kSmallestRounding ? CashCurrency(value.value() / 100 * 100) : kDefaultRounding;
}

CashCurrency PaymentAmount::stepValue(int k) const
{
    return clampedMoney(qint64(base.value()) + qint64(k) * unit().value());
}

int PaymentAmount::stepIndex(const CashCurrency &a, StepMode mode) const
{
    const qint64 u = unit().value();
    if (u <= 0)
        return 0;
    const qint64 wide = (qint64(a.value()) - base.value()) / u;
    if (wide < 0)
        return 0;
    const int last = hasLastStep() ? stepCount : std::numeric_limits<int>::max() - 1;
    if (wide > last)
        return last;
    const int i = int(wide);
    if (i + 1 > last)
        return i;
    const CashCurrency lower = stepValue(i);
    const CashCurrency upper = stepValue(i + 1);
    if (mode == Down)
        return i;
    if (mode == Nearest && (a - lower) < (upper - a))
        return i;
    return lower > a ? i : i + 1;
}

void PaymentAmount::goToStep(int k)
{
    m_stepIndex = k;
    current = stepValue(k);
    remaining = change - current;
}

void PaymentAmount::setText(QString &field, const QString &text, int column)
{
    if (field == text)
        return;
    field = text;
    m_model->setData(m_model->index(0, column), text);
}

void PaymentAmount::reload()
{
    m_model->resetRow();
    emit signalInvalidate();
}

void PaymentAmount::setPayment(const Payment &p, const CashCurrency &changeLimit)
{
    setText(m_providerName, p.provider.name, PaymentAmountModel::ProviderName);
    setText(m_categoryName, p.category.description, PaymentAmountModel::CategoryName);
    setText(m_accountLabel, QStringLiteral("%1:").arg(p.provider.accountFieldName), PaymentAmountModel::AccountLabel);
    setText(m_accountNumber, p.accountNumber, PaymentAmountModel::AccountNumber);
    setText(m_feeDescription, p.provider.feeDescription, PaymentAmountModel::FeeDescription);
    feeIncluded = p.provider.isFeeIncluded;
    m_caption = feeIncluded ? tr("Сумма к оплате:") : tr("Сумма к зачислению:");
    m_model->setData(m_model->index(0, PaymentAmountModel::Caption), m_caption);

    const CashCurrency min = moneyFromDouble(p.provider.min);
    const CashCurrency max = moneyFromDouble(p.provider.max);
    const CashCurrency st = moneyFromDouble(p.provider.step);
    if (changeLimit == CashCurrency()) {
        minimum = CashCurrency();
        maximum = CashCurrency();
        step = CashCurrency(1);
        current = p.amount;
        hasRange = min != CashCurrency() || max != CashCurrency();
        if (hasRange) {
            minimum = min;
            maximum = max;
            if (st != CashCurrency())
                step = st;
            if (p.amount <= CashCurrency() || p.amount < minimum)
                current = minimum;
            else if (hasLastStep() && p.amount > maximum)
                current = maximum;
            else
                current = p.amount;
        }
        change = CashCurrency();
        remaining = CashCurrency();
        extended = false;
        m_stepIndex = 0;
        base = min;
        // A maximum below the minimum leaves one step, not a negative count.
        stepCount = hasLastStep() ? int(std::max<qint64>(0, (qint64(max.value()) - min.value()) / step.value())) : 0;
        emit signalSetExtendedMode(false);
        m_model->setData(m_model->index(0, PaymentAmountModel::Current), current.toString());
    } else {
        maximum = max == CashCurrency() ? changeLimit : std::min(changeLimit, max);
        minimum = min;
        hasRange = true;
        extended = true;
        change = changeLimit;
        m_stepIndex = 0;
        base = CashCurrency(changeLimit.value() % roundValue.value());
        stepCount = (maximum - base).value() / roundValue.value();
        if (base < minimum) {
            const int k = (minimum - base).value() / roundValue.value() + 1;
            base = stepValue(k);
            stepCount -= k;
        }
        stepCount = std::max(stepCount, 0);
        current = stepValue(0);
        remaining = change - current;
        emit signalSetExtendedMode(true);
        m_model->resetRow();
    }
    emit signalInvalidate();
}

void PaymentAmount::setFee(const CashCurrency &f)
{
    fee = f;
    if (feeIncluded) {
        credited = current - fee;
    } else {
        credited = current;
        current = current + fee;
    }
}

void PaymentAmount::slotNext(const QString &text)
{
    const CashCurrency a = currencyFromText(text);
    const int i = stepIndex(a, Up);
    if (stepValue(i) != a) {
        goToStep(i);
    } else {
        const int j = (hasLastStep() && i + 1 > stepCount) ? 0 : i + 1;
        if (j != i)
            goToStep(j);
    }
    m_model->resetRow();
}

void PaymentAmount::slotPrev(const QString &text)
{
    const CashCurrency a = currencyFromText(text);
    const int i = stepIndex(a, Down);
    if (stepValue(i) != a) {
        goToStep(i);
    } else {
        // Without a last step Down stops at step 0.
        const int j = i - 1 < 0 ? (hasLastStep() ? stepCount : 0) : i - 1;
        if (j != i)
            goToStep(j);
    }
    m_model->resetRow();
}

void PaymentAmount::slotUpdateAmount(const QString &text)
{
    const CashCurrency a = currencyFromText(text);
    if (a <= CashCurrency()) {
        reload();
        return;
    }
    CashCurrency amount = a;
    if (hasLastStep()) {
        const CashCurrency last = stepValue(stepCount);
        if (!(a < last))
            amount = last;
    }
    if (amount == current)
        return;
    current = amount;
    remaining = change - current;
    reload();
}

void PaymentAmount::slotSetAmount(const QString &text)
{
    const CashCurrency a = currencyFromText(text);
    if (a <= CashCurrency()) {
        reload();
    } else {
        CashCurrency amount = a;
        if (hasRange) {
            amount = std::max(amount, minimum);
            if (hasLastStep())
                amount = std::min(amount, maximum);
        }
        if (amount != current) {
            current = amount;
            remaining = change - current;
            reload();
        }
    }
    emit signalPaymentAmountIsSet();
}

} // namespace arifmetika
