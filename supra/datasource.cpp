#include "supra/datasource.h"

#include "supra/datamodel.h"
#include "supra/request.h"

namespace supra {

DataSource::DataSource(QObject *parent)
    : DialogueDataSource(parent)
{
    setRowModel(new DataModel(this, this));
}

DataModel *DataSource::model() const
{
    return static_cast<DataModel *>(rowModel());
}

QString DataSource::maskedCardNumber() const
{
    return maskedCard(m_cardNumber);
}

void DataSource::setCardNumber(const QString &number)
{
    store(m_cardNumber, number, {DataModel::CardNumber});
}

void DataSource::setLastFour(const QString &digits)
{
    store(m_lastFour, digits, {DataModel::LastFour});
}

void DataSource::setAuthCode(const QString &code)
{
    store(m_authCode, code, {DataModel::AuthCode});
}

void DataSource::setSum(const CashCurrency &sum)
{
    store(m_sum, sum, {DataModel::Sum});
}

void DataSource::setBalance(const CashCurrency &balance)
{
    store(m_balance, balance, {DataModel::Balance});
}

void DataSource::setPaid(bool paid)
{
    store(m_paid, paid, {DataModel::AmountEnabled});
}

void DataSource::setMaxPayable(const CashCurrency &maximum)
{
    if (maximum == m_maxPayable)
        return;
    m_maxPayable = maximum;
    m_range.setMaximum(maximum);
    announce(DataModel::MaxPayable);
}

void DataSource::setCurrentAmount(const CashCurrency &amount)
{
    if (amount == m_range.value())
        return;
    m_range.setValueClamped(amount);
    announce(DataModel::PointsAmount);
}

void DataSource::clear()
{
    m_range.setValue(qMin(CashCurrency(0), m_range.maximum()));
    rowModel()->resetRow();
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

} // namespace supra
