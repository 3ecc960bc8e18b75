#include "loymax/datasource.h"

#include "loymax/datamodel.h"

#include "core/typedamount.h"

namespace loymax {

using C = DataModel::Column;

DataSource::DataSource(QObject *parent)
    : QObject(parent)
    , m_model(new DataModel(this))
{
    m_range.initAmountRecord(CashCurrency(5000));
}

void DataSource::announce(int column)
{
    m_model->setData(m_model->index(0, column), QVariant(), Qt::EditRole);
}

template <typename V>
void DataSource::store(V &member, const V &value, int column)
{
    if (member == value)
        return;
    member = value;
    announce(column);
}

void DataSource::setCardNumber(const QString &v) { store(m_cardNumber, v, C::CardNumber); }
void DataSource::setCardHolder(const QString &v) { store(m_cardHolder, v, C::CardHolder); }
void DataSource::setChequeSum(const CashCurrency &v) { store(m_chequeSum, v, C::ChequeSum); }
void DataSource::setDiscountSum(const CashCurrency &v) { store(m_discountSum, v, C::DiscountSum); }
void DataSource::setSumWithDiscount(const CashCurrency &v) { store(m_sumWithDiscount, v, C::SumWithDiscount); }
void DataSource::setBalance(const CashCurrency &v) { store(m_balance, v, C::Balance); }
void DataSource::setFirstText(const QString &v) { store(m_firstText, v, C::FirstText); }
void DataSource::setSecondText(const QString &v) { store(m_secondText, v, C::SecondText); }
void DataSource::setPaymentDone(bool v) { store(m_paymentDone, v, C::EntryEnabled); }

void DataSource::setAvailableAmount(const CashCurrency &v)
{
    m_range.setMaximum(v);
    store(m_availableAmount, v, C::AvailableAmount);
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
    m_model->resetAll();
    emit signalInvalidate();
}

void DataSource::slotUpdateAmount(const QString &text)
{
    if (!m_range.setValueUpToMaximum(currencyFromText(text)))
        return;
    m_model->resetAll();
    emit signalInvalidate();
}

void DataSource::slotSetAmount(const QString &text)
{
    if (m_range.setValueClamped(currencyFromText(text))) {
        m_model->resetAll();
        emit signalInvalidate();
    }
    emit signalBonusAmountIsSet();
}

void DataSource::slotNext()
{
    m_range.toggle();
    m_model->resetAll();
}

} // namespace loymax
