/*
 * Holds the card, cheque and bonus values of the dialogue and gives them out through typed
 * getters, through columnValue() for a model and, for the amount, through signals. A balance
 * answer and a cheque answer come in together through fill(). The amount being entered is no
 * member of this class: it lives in the inherited range, which bonusAmount() reads.
 * MainWidget::setDataSource() ties the amount page to the slots and to newValue, while coupons
 * reach their page through a model of their own.
 */
#pragma once

#include "manzana/balanceresponse.h"
#include "manzana/chequeitem.h"
#include "manzana/chequeresponse.h"
#include "manzana/coupon.h"
#include "manzana/extendedattribute.h"
#include "manzana/infomessage.h"

#include "core/dialoguedatasource.h"

#include <QStringList>
#include <QVector>

namespace manzana {

// Just pointers to the two models occur here, so forward declarations do; code that calls into a
// model has to include its header.
class CouponsModel;
class DataModel;

// What the Manzana dialogue shows about the current card; every change of
// a column is announced to the one-row display model.
class DataSource : public DialogueDataSource
{
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr);

    DataModel *model() const;
    CouponsModel *couponsModel() const { return m_coupons; }
    // Hands out the range itself and not a copy, so a change made by the caller shows at once in
    // bonusAmount().
    AmountRange &amountRange() { return m_range; }
    const AmountRange &amountRange() const { return m_range; }

    void fill(const BalanceResponse<> &balance, const ChequeResponse<> &cheque, bool final);
    void reset();

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    void setCardNumber(const QString &v);
    QString cardNumber() const { return m_cardNumber; }
    void setFirstName(const QString &v);
    QString firstName() const { return m_firstName; }
    void setMiddleName(const QString &v);
    QString middleName() const { return m_middleName; }
    void setLastName(const QString &v);
    QString lastName() const { return m_lastName; }
    void setFullName(const QString &v);
    QString fullName() const { return m_fullName; }
    void setAge(qint64 v);
    qint64 age() const { return m_age; }
    QString ageText() const;
    QString holderLine() const;
    void setPersonalMessage(const QString &v);
    QString personalMessage() const { return m_personalMessage; }
    void setChequeMessage(const QString &v);
    QString chequeMessage() const { return m_chequeMessage; }
    void setCashierMessage(const QString &v);
    QString cashierMessage() const { return m_cashierMessage; }
    // Goes through the setter, so that emptying the text takes the same path as another change of
    // it.
    void clearCashierMessage() { setCashierMessage(QString()); }

    void setChequeSumm(const CashCurrency &v);
    CashCurrency chequeSumm() const { return m_chequeSumm; }
    // The discount is a whole number of thousandths while the sums around it are CashCurrency, so
    // the two need scaling before they meet in arithmetic.
    void setChequeDiscount(qint32 thousandths);
    qint32 chequeDiscount() const { return m_chequeDiscount; }
    void setSummDiscounted(const CashCurrency &v);
    CashCurrency summDiscounted() const { return m_summDiscounted; }
    void setChequeCardBalance(const CashCurrency &v);
    CashCurrency chequeCardBalance() const { return m_chequeCardBalance; }
    void setActiveBalance(const CashCurrency &v);
    CashCurrency activeBalance() const { return m_activeBalance; }
    void setWriteoffBonus(const CashCurrency &v);
    CashCurrency writeoffBonus() const { return m_writeoffBonus; }
    void setChargedBonus(const CashCurrency &v);
    CashCurrency chargedBonus() const { return m_chargedBonus; }
    void setAvailablePayment(const CashCurrency &v);
    CashCurrency availablePayment() const { return m_availablePayment; }
    // Has no setter beside it: the value is whatever the range holds at the moment of the call.
    CashCurrency bonusAmount() const { return m_range.value(); }
    void setFinal(bool v);
    bool isFinal() const { return m_final; }
    void setBalanceCardBalance(const CashCurrency &v);
    CashCurrency balanceCardBalance() const { return m_balanceCardBalance; }
    void setStatusActiveBalance(const CashCurrency &v);
    CashCurrency statusActiveBalance() const { return m_statusActiveBalance; }
    void setWriteoffStatusBonus(const CashCurrency &v);
    CashCurrency writeoffStatusBonus() const { return m_writeoffStatusBonus; }
    void setChargedStatusBonus(const CashCurrency &v);
    CashCurrency chargedStatusBonus() const { return m_chargedStatusBonus; }

    void setCardStatusText(const QString &text);
    // Stores the number without a word to the display model; the text is left to
    // setCardStatusText().
    void setCardStatus(int v) { m_cardStatus = v; }
    int cardStatus() const { return m_cardStatus; }
    void setUserStatus(int v) { m_userStatus = v; }
    int userStatus() const { return m_userStatus; }
    QString userStatusText() const;

    // The setters from here to the stored card number only assign: a view is not told, so a reader
    // has to ask again after a change.
    void setTransactionId(qint64 v) { m_transactionId = v; }
    qint64 transactionId() const { return m_transactionId; }
    void setItems(const QVector<ChequeItem<>> &v) { m_items = v; }
    // Returned by value: QVector shares its data until one side writes, so the copy is cheap and a
    // caller's edits stay out of this object.
    QVector<ChequeItem<>> items() const { return m_items; }
    void setExtendedAttributes(const QVector<ExtendedAttribute<>> &v) { m_attributes = v; }
    QVector<ExtendedAttribute<>> extendedAttributes() const { return m_attributes; }
    // MainWidget::setIdentification() takes such a block and shows or hides the status by its
    // parsed flag.
    InfoMessage infoMessage() const;
    // The Info text of the control messages: the one the status block parses.
    QString infoText() const;
    void setStoredCardNumber(const QString &v) { m_storedCardNumber = v; }
    QString storedCardNumber() const { return m_storedCardNumber; }

    void setCoupons(const QVector<Coupon<>> &list);
    QVector<Coupon<>> coupons() const;
    QStringList applicableCouponNumbers() const;
    void removeNotApplicableCoupons();
    bool hasNotApplicableCoupons() const;
    void clearCoupons();

    // Plain value of a column for the model (invalid for the hidden ones).
    QVariant columnValue(int column) const;

signals:
    // MainWidget connects this on a touch screen only, so the text must not be the sole carrier of
    // a changed amount.
    void newValue(const QString &amount);

public slots:
    // The toggled amount is also told as text (newValue).
    void slotNext() override;
    // Typed amounts are clamped into the range here, not only cut.
    void slotUpdateAmount(const QString &text) override;
    // signalBonusAmountIsSet only when the amount changed.
    void slotSetAmount(const QString &text) override;

private:
    // The same pointer is given out by couponsModel(), so putting another model here later would
    // leave a view on the old one.
    CouponsModel *m_coupons;

    QString m_cardNumber, m_firstName, m_middleName, m_lastName, m_fullName;
    // Numbers and flags get explicit starting values, since built-in types would otherwise begin
    // indeterminate; strings and lists start empty by themselves.
    qint64 m_age = 0;
    QString m_personalMessage, m_chequeMessage, m_cashierMessage;
    CashCurrency m_chequeSumm, m_summDiscounted, m_chequeCardBalance, m_activeBalance, m_writeoffBonus,
        m_chargedBonus, m_availablePayment, m_balanceCardBalance, m_statusActiveBalance, m_writeoffStatusBonus,
        m_chargedStatusBonus;
    qint32 m_chequeDiscount = 0;
    bool m_final = false;
    bool m_busy = false;
    int m_cardStatus = 0;
    int m_userStatus = 0;
    qint64 m_transactionId = 0;
    QVector<ChequeItem<>> m_items;
    QVector<ExtendedAttribute<>> m_attributes;
    QString m_storedCardNumber;

    bool updateAmount(const QString &text);
};

} // namespace manzana
