/*
 * Holds the values of the loyalty dialogue and announces their changes to the row model. The
 * setters pass through store() with the column they affect; the available amount has its own path
 * because it also limits the amount to pay.
 */
#include "loyalty/datasource.h"

#include "loyalty/datamodel.h"

namespace loyalty {

using C = DataModel::Column;

DataSource::DataSource(QObject *parent)
    : DialogueDataSource(parent)
{
    setRowModel(new DataModel(this, this));
    // 5000 * 100 = 500000 is the raw value given for the limit.
    m_range.initAmountRecord(CashCurrency(kPayLimit * 100));
}

DataModel *DataSource::model() const
{
    // The cast relies on the constructor having installed a DataModel as the row model.
    return static_cast<DataModel *>(rowModel());
}

void DataSource::reset()
{
    m_range.setMaximum(CashCurrency(0));
    m_range.setValue(CashCurrency(0));
    rowModel()->resetRow();
    m_cardNumber.clear();
    m_chequeText.clear();
    m_chequeNumber.clear();
    m_amount = m_discountAmount = m_chequeAmount = m_balance = m_availableAmount = CashCurrency(0);
    m_goods.clear();
    m_paymentApplied = false;
    // Sent last, so that listeners read only emptied values.
    emit signalInvalidate();
}

void DataSource::setCardNumber(const QString &value) { store(m_cardNumber, value, {C::CardNumber}); }
void DataSource::setAmount(const CashCurrency &value) { store(m_amount, value, {C::Amount}); }
void DataSource::setDiscountAmount(const CashCurrency &value) { store(m_discountAmount, value, {C::DiscountAmount}); }
void DataSource::setChequeAmount(const CashCurrency &value) { store(m_chequeAmount, value, {C::ChequeAmount}); }
void DataSource::setBalance(const CashCurrency &value) { store(m_balance, value, {C::Balance}); }
void DataSource::setChequeText(const QString &value) { store(m_chequeText, value, {C::ChequeText}); }
void DataSource::setPaymentApplied(bool value) { store(m_paymentApplied, value, {C::EntryEnabled}); }

void DataSource::setAvailableAmount(const CashCurrency &value)
{
    if (m_availableAmount == value)
        return;
    m_availableAmount = value;
    // The new maximum is in place before the column is announced, so a reader woken by it sees
    // both in step.
    m_range.setMaximum(value);
    announce(C::AvailableAmount);
}

// With 8 characters, 12345678 becomes ****5678; with 16, the result is 4 + 12 + 4 = 20 characters.
QString DataSource::maskedCardNumber() const
{
    const int n = m_cardNumber.size();
    if (n <= 4)
        return m_cardNumber;
    // Short numbers would show most of their digits in the long form.
    if (n < 12)
        return QString(n - 4, QLatin1Char('*')) + m_cardNumber.right(4);
    return m_cardNumber.left(4) + QString(n - 4, QLatin1Char('*')) + m_cardNumber.right(4);
}

} // namespace loyalty
