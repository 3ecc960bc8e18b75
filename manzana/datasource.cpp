#include "manzana/datasource.h"

#include "manzana/couponsmodel.h"
#include "manzana/datamodel.h"

#include "core/typedamount.h"

namespace manzana {

using C = DataModel::Column;

DataSource::DataSource(QObject *parent)
    : DialogueDataSource(parent)
{
    setRowModel(new DataModel(this, this));
    m_coupons = new CouponsModel(QStringList{QString()}, this);
}

DataModel *DataSource::model() const
{
    return static_cast<DataModel *>(rowModel());
}

void DataSource::setCardNumber(const QString &v) { store(m_cardNumber, v, {C::CardNumber}); }
void DataSource::setFirstName(const QString &v) { store(m_firstName, v, {C::FirstName, C::HolderLine}); }
void DataSource::setMiddleName(const QString &v) { store(m_middleName, v, {C::MiddleName, C::HolderLine}); }
void DataSource::setLastName(const QString &v) { store(m_lastName, v, {C::LastName, C::HolderLine}); }
void DataSource::setFullName(const QString &v) { store(m_fullName, v, {C::FullName}); }
void DataSource::setAge(qint64 v) { store(m_age, v, {C::Age, C::HolderLine}); }
void DataSource::setPersonalMessage(const QString &v) { store(m_personalMessage, v, {C::PersonalMessage}); }
void DataSource::setChequeMessage(const QString &v) { store(m_chequeMessage, v, {C::ChequeMessage}); }
void DataSource::setCashierMessage(const QString &v) { store(m_cashierMessage, v, {C::CashierMessage}); }
void DataSource::setChequeSumm(const CashCurrency &v) { store(m_chequeSumm, v, {C::ChequeSumm}); }
void DataSource::setChequeDiscount(qint32 v) { store(m_chequeDiscount, v, {C::ChequeDiscount}); }
void DataSource::setSummDiscounted(const CashCurrency &v) { store(m_summDiscounted, v, {C::SummDiscounted}); }
void DataSource::setChequeCardBalance(const CashCurrency &v) { store(m_chequeCardBalance, v, {C::ChequeCardBalance}); }
void DataSource::setActiveBalance(const CashCurrency &v) { store(m_activeBalance, v, {C::ActiveBalance}); }
void DataSource::setWriteoffBonus(const CashCurrency &v) { store(m_writeoffBonus, v, {C::WriteoffBonus}); }
void DataSource::setChargedBonus(const CashCurrency &v) { store(m_chargedBonus, v, {C::ChargedBonus}); }
void DataSource::setFinal(bool v) { store(m_final, v, {C::Final, C::EntryEnabled}); }
void DataSource::setBalanceCardBalance(const CashCurrency &v) { store(m_balanceCardBalance, v, {C::BalanceCardBalance}); }
void DataSource::setStatusActiveBalance(const CashCurrency &v) { store(m_statusActiveBalance, v, {C::StatusActiveBalance}); }
void DataSource::setWriteoffStatusBonus(const CashCurrency &v) { store(m_writeoffStatusBonus, v, {C::WriteoffStatusBonus}); }
void DataSource::setChargedStatusBonus(const CashCurrency &v) { store(m_chargedStatusBonus, v, {C::ChargedStatusBonus}); }

void DataSource::setAvailablePayment(const CashCurrency &v)
{
    if (m_availablePayment == v)
        return;
    m_range.setMaximum(v);
    m_availablePayment = v;
    announce(C::AvailablePayment);
}

void DataSource::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    announce(C::Busy);
    announce(C::EntryEnabled);
    setFirstName(busy ? tr("Идет запрос...") : QString());
    setMiddleName(QString());
    setLastName(QString());
    setAge(0);
}

QString DataSource::ageText() const
{
    if (m_age <= 0)
        return QString();
    const qint64 tens = m_age % 100;
    const qint64 r = m_age % 10;
    const char *word = "лет";
    if (tens < 11 || tens > 14) {
        if (r == 1)
            word = "год";
        else if (r >= 2 && r <= 4)
            word = "года";
    }
    return QStringLiteral("(%1 %2)").arg(m_age).arg(QString::fromUtf8(word));
}

QString DataSource::holderLine() const
{
    return QStringLiteral("%1 %2 %3 %4").arg(m_firstName, m_middleName, m_lastName, ageText());
}

void DataSource::setCardStatusText(const QString &text)
{
    bool ok = false;
    const qulonglong v = text.trimmed().toULongLong(&ok, 10);
    if (!ok) {
        m_cardStatus = 0;
        return;
    }
    if (v <= 6)
        m_cardStatus = int(v);
}

QString DataSource::userStatusText() const
{
    if (m_userStatus == 2)
        return QStringLiteral("manzanaUserVerified");
    if (m_userStatus == 3)
        return QStringLiteral("manzanaUserRejected");
    return QString();
}

QString DataSource::infoText() const
{
    for (const auto &a : m_attributes)
        if (a.value().contains(QLatin1String("INFO"), Qt::CaseInsensitive))
            return a.value();
    if (m_cashierMessage.contains(QLatin1String("INFO"), Qt::CaseInsensitive))
        return m_cashierMessage;
    return QString();
}

InfoMessage DataSource::infoMessage() const
{
    return InfoMessage::parse(infoText());
}

void DataSource::fill(const BalanceResponse<> &balance, const ChequeResponse<> &cheque, bool final)
{
    setFirstName(balance.firstName());
    setMiddleName(balance.middleName());
    setLastName(balance.lastName());
    setFullName(balance.fullName());
    setAge(ValueForm::leadingInteger(balance.ageText()));
    m_attributes = balance.extendedAttributes();
    setChequeSumm(cheque.summ());
    setChequeDiscount(cheque.discount());
    setSummDiscounted(cheque.summDiscounted());
    if (final) {
        setWriteoffBonus(cheque.writeoffBonus() - cheque.writeoffStatusBonus());
        setActiveBalance(cheque.cardNormalActiveBalance());
        setWriteoffStatusBonus(cheque.writeoffStatusBonus());
        setStatusActiveBalance(cheque.cardStatusActiveBalance());
        setPersonalMessage(cheque.personalMessage());
        setChequeMessage(cheque.chequeMessage());
        setCashierMessage(cheque.cashierMessage());
    } else {
        setActiveBalance(balance.cardNormalActiveBalance());
        setStatusActiveBalance(balance.cardStatusActiveBalance());
        setCashierMessage(balance.cashierMessage());
    }
    setChequeCardBalance(cheque.cardBalance());
    setChargedBonus(cheque.chargedBonus() - cheque.chargedStatusBonus());
    setChargedStatusBonus(cheque.chargedStatusBonus());
    setAvailablePayment(cheque.availablePayment());
    m_transactionId = ValueForm::leadingInteger(cheque.transactionIdText());
    m_items = cheque.items();
    setFinal(final);
    setCoupons(cheque.coupons());
    emit signalInvalidate();
}

void DataSource::reset()
{
    m_range.setValue(CashCurrency(0));
    rowModel()->resetRow();
    setFirstName(QString());
    setMiddleName(QString());
    setLastName(QString());
    setAge(0);
    setChequeSumm(CashCurrency(0));
    setChequeDiscount(0);
    setSummDiscounted(CashCurrency(0));
    setBalanceCardBalance(CashCurrency(0));
    setChequeCardBalance(CashCurrency(0));
    setActiveBalance(CashCurrency(0));
    setWriteoffBonus(CashCurrency(0));
    setWriteoffStatusBonus(CashCurrency(0));
    setChargedBonus(CashCurrency(0));
    m_range.setMaximum(CashCurrency(0));
    setAvailablePayment(CashCurrency(0));
    setStatusActiveBalance(CashCurrency(0));
    setChargedStatusBonus(CashCurrency(0));
    setFullName(QString());
    setPersonalMessage(QString());
    setChequeMessage(QString());
    setCashierMessage(QString());
    m_transactionId = 0;
    m_items.clear();
    setFinal(false);
    if (m_busy) {
        m_busy = false;
        announce(C::Busy);
        announce(C::EntryEnabled);
    }
    setCardNumber(QString());
    m_attributes.clear();
    m_storedCardNumber.clear();
    emit signalInvalidate();
}

void DataSource::setCoupons(const QVector<Coupon<>> &list)
{
    if (list.isEmpty())
        return;
    QVector<CouponItem> rows;
    for (const auto &c : list) {
        QString number = c.number();
        if (number.isEmpty())
            number = c.typeId();
        if (number.isEmpty())
            number = c.emissionId();
        rows.append({number, c.applicabilityCode() == QLatin1String("1")});
    }
    m_coupons->setItems(rows);
}

QVector<Coupon<>> DataSource::coupons() const
{
    QVector<Coupon<>> out;
    for (const CouponItem &row : m_coupons->items()) {
        Coupon<> c;
        c.setNumber(row.number);
        c.setApplicabilityCode(row.applicable ? QStringLiteral("1") : QStringLiteral("0"));
        out.append(c);
    }
    return out;
}

QStringList DataSource::applicableCouponNumbers() const { return m_coupons->applicableNumbers(); }
void DataSource::removeNotApplicableCoupons() { m_coupons->removeNotApplicable(); }
bool DataSource::hasNotApplicableCoupons() const { return m_coupons->hasNotApplicable(); }
void DataSource::clearCoupons() { m_coupons->clear(); }

bool DataSource::updateAmount(const QString &text)
{
    return takeAmount(m_range.setValueClamped(currencyFromText(text)));
}

void DataSource::slotUpdateAmount(const QString &text)
{
    updateAmount(text);
}

void DataSource::slotSetAmount(const QString &text)
{
    if (updateAmount(text))
        emit signalBonusAmountIsSet();
}

void DataSource::slotNext()
{
    m_range.toggle();
    emit newValue(m_range.value().toString());
    rowModel()->resetRow();
}

QVariant DataSource::columnValue(int column) const
{
    switch (column) {
    case C::FullName: return m_fullName;
    case C::HolderLine: return holderLine();
    case C::PersonalMessage: return m_personalMessage;
    case C::ChequeMessage: return m_chequeMessage;
    case C::CashierMessage: return m_cashierMessage;
    case C::ChequeSumm: return m_chequeSumm.toString();
    case C::ChequeDiscount: return ValueForm::percentText(m_chequeDiscount);
    case C::SummDiscounted: return m_summDiscounted.toString();
    case C::ChequeCardBalance: return m_chequeCardBalance.toString();
    case C::ActiveBalance: return m_activeBalance.toString();
    case C::WriteoffBonus: return m_writeoffBonus.toString();
    case C::ChargedBonus: return m_chargedBonus.toString();
    case C::AvailablePayment: return m_availablePayment.toString();
    case C::BonusAmount: return m_range.value().toString();
    case C::Final: return m_final;
    case C::Busy: return m_busy;
    case C::EntryEnabled: return !m_busy && !m_final;
    case C::StatusActiveBalance: return m_statusActiveBalance.toString();
    case C::WriteoffStatusBonus: return m_writeoffStatusBonus.toString();
    case C::ChargedStatusBonus: return m_chargedStatusBonus.toString();
    default: return QVariant();
    }
}

} // namespace manzana
