/*
 * Holds one receipt's dialogue values and keeps the row model in step with them. A setter for a
 * shown value passes its field, the new value and the affected column to store; the bonus amount
 * goes through m_range instead, which limits it. reset empties the fields directly and refreshes
 * the row once at the end.
 */
#include "loymax/datasource.h"

#include "loymax/datamodel.h"

namespace loymax {

using C = DataModel::Column;

DataSource::DataSource(QObject *parent)
    : DialogueDataSource(parent)
{
    setRowModel(new DataModel(this));
    m_range.initAmountRecord(CashCurrency(5000));
}

DataModel *DataSource::model() const
{
    // The cast holds because the constructor installs a DataModel; a row model of another type
    // would break it.
    return static_cast<DataModel *>(rowModel());
}

void DataSource::setCardNumber(const QString &v) { store(m_cardNumber, v, {C::CardNumber}); }
void DataSource::setCardHolder(const QString &v) { store(m_cardHolder, v, {C::CardHolder}); }
void DataSource::setChequeSum(const CashCurrency &v) { store(m_chequeSum, v, {C::ChequeSum}); }
void DataSource::setDiscountSum(const CashCurrency &v) { store(m_discountSum, v, {C::DiscountSum}); }
void DataSource::setSumWithDiscount(const CashCurrency &v) { store(m_sumWithDiscount, v, {C::SumWithDiscount}); }
void DataSource::setBalance(const CashCurrency &v) { store(m_balance, v, {C::Balance}); }
void DataSource::setFirstText(const QString &v) { store(m_firstText, v, {C::FirstText}); }
void DataSource::setSecondText(const QString &v) { store(m_secondText, v, {C::SecondText}); }
void DataSource::setPaymentDone(bool v) { store(m_paymentDone, v, {C::EntryEnabled}); }

void DataSource::setAvailableAmount(const CashCurrency &v)
{
    // The entry's limit moves before the column is announced, so a reader reacting to
    // AvailableAmount already finds the new maximum.
    m_range.setMaximum(v);
    store(m_availableAmount, v, {C::AvailableAmount});
}

void DataSource::setBonusAmount(const CashCurrency &v)
{
    if (m_range.setValueUpToMaximum(v))
        announce(C::BonusAmount);
}

void DataSource::reset()
{
    m_range.setMaximum(CashCurrency());
    m_range.setValue(CashCurrency());
    m_requestCardNumber.clear();
    m_cardNumber.clear();
    m_cardHolder.clear();
    m_chequeSum = m_discountSum = m_sumWithDiscount = m_balance = CashCurrency();
    m_availableAmount = m_accruedAmount = CashCurrency();
    m_firstText.clear();
    m_secondText.clear();
    m_paymentTransactionId = m_depositTransactionId = m_refundTransactionId = 0;
    m_extraValue = 0;
    m_purchaseId.clear();
    m_chequeId.clear();
    m_cheque = Cheque();
    m_pays.clear();
    m_operationIds.clear();
    m_paymentDone = false;
    // Comes after the last field is cleared, so nobody reads a half-emptied receipt.
    rowModel()->resetRow();
    emit signalInvalidate();
}

} // namespace loymax
