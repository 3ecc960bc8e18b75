#include "supra/datasource.h"

#include "supra/datamodel.h"
#include "supra/request.h"

#include "core/typedamount.h"

namespace supra {

DataSource::DataSource(QObject *parent)
    : QObject(parent)
    , m_model(new DataModel(this, this))
{
}

void DataSource::notify(int column)
{
    m_model->setData(m_model->index(0, column), QVariant());
}

QString DataSource::maskedCardNumber() const
{
    return maskedCard(m_cardNumber);
}

void DataSource::setCardNumber(const QString &number)
{
    if (number == m_cardNumber)
        return;
    m_cardNumber = number;
    notify(DataModel::CardNumber);
}

void DataSource::setLastFour(const QString &digits)
{
    if (digits == m_lastFour)
        return;
    m_lastFour = digits;
    notify(DataModel::LastFour);
}

void DataSource::setAuthCode(const QString &code)
{
    if (code == m_authCode)
        return;
    m_authCode = code;
    notify(DataModel::AuthCode);
}

void DataSource::setSum(const CashCurrency &sum)
{
    if (sum == m_sum)
        return;
    m_sum = sum;
    notify(DataModel::Sum);
}

void DataSource::setBalance(const CashCurrency &balance)
{
    if (balance == m_balance)
        return;
    m_balance = balance;
    notify(DataModel::Balance);
}

void DataSource::setPaid(bool paid)
{
    if (paid == m_paid)
        return;
    m_paid = paid;
    notify(DataModel::AmountEnabled);
}

void DataSource::setMaxPayable(const CashCurrency &maximum)
{
    if (maximum == m_maxPayable)
        return;
    m_maxPayable = maximum;
    m_range.setMaximum(maximum);
    notify(DataModel::MaxPayable);
}

void DataSource::setCurrentAmount(const CashCurrency &amount)
{
    if (amount == m_range.value())
        return;
    m_range.setValueClamped(amount);
    notify(DataModel::PointsAmount);
}

void DataSource::clear()
{
    m_range.setValue(qMin(CashCurrency(0), m_range.maximum()));
    m_model->invalidate();
    setCardNumber(QString());
    setLastFour(QString());
    setAuthCode(QString());
    setSum(CashCurrency(0));
    setBalance(CashCurrency(0));
    setMaxPayable(CashCurrency(0));
    setPaid(false);
    m_receiptId.clear();
    emit signalInvalidate();
}

void DataSource::restore(const QString &cardNumber, const QString &lastFour, const CashCurrency &sum,
                         const CashCurrency &balance, const CashCurrency &maxPayable, const QString &authCode,
                         bool paid, const CashCurrency &amount, const QString &receiptId)
{
    m_receiptId = receiptId;
    m_cardNumber = cardNumber;
    m_lastFour = lastFour;
    m_sum = sum;
    m_balance = balance;
    m_maxPayable = maxPayable;
    m_authCode = authCode;
    m_paid = paid;
    m_range.setMaximum(maxPayable);
    m_range.setValueClamped(amount);
}

void DataSource::slotNext()
{
    m_range.toggle();
    m_model->invalidate();
}

void DataSource::slotUpdateAmount(const QString &text)
{
    if (m_range.setValueUpToMaximum(currencyFromText(text))) {
        m_model->invalidate();
        emit signalInvalidate();
    }
}

void DataSource::slotSetAmount(const QString &text)
{
    if (m_range.setValueClamped(currencyFromText(text))) {
        m_model->invalidate();
        emit signalInvalidate();
    }
    emit signalBonusAmountIsSet();
}

} // namespace supra
