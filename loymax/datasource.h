#pragma once

#include "loymax/rootrequest.h"

#include "core/cashcurrency.h"
#include "core/dialoguedatasource.h"

#include <QString>
#include <QStringList>

namespace loymax {

class DataModel;

// The values of one receipt's Loymax dialogue: the card, the sums of the
// direct discount, the balance, the bonus amount being entered, the
// service's transaction ids and the receipt's operations. Each change of a
// shown value is announced to the one-row model the amount page reads.
class DataSource : public DialogueDataSource
{
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr);

    DataModel *model() const;

    // The card number the engine found in the receipt (sent as Card.Number).
    void setRequestCardNumber(const QString &v) { m_requestCardNumber = v; }
    QString requestCardNumber() const { return m_requestCardNumber; }
    // The service's masked number of the card, printed as the card.
    void setCardNumber(const QString &v);
    QString cardNumber() const { return m_cardNumber; }
    void setCardHolder(const QString &v);
    QString cardHolder() const { return m_cardHolder; }
    void setChequeSum(const CashCurrency &v);
    CashCurrency chequeSum() const { return m_chequeSum; }
    void setDiscountSum(const CashCurrency &v);
    CashCurrency discountSum() const { return m_discountSum; }
    void setSumWithDiscount(const CashCurrency &v);
    CashCurrency sumWithDiscount() const { return m_sumWithDiscount; }
    void setBalance(const CashCurrency &v);
    CashCurrency balance() const { return m_balance; }
    // Also the most the bonus entry takes.
    void setAvailableAmount(const CashCurrency &v);
    CashCurrency availableAmount() const { return m_availableAmount; }
    void setAccruedAmount(const CashCurrency &v) { m_accruedAmount = v; }
    CashCurrency accruedAmount() const { return m_accruedAmount; }
    void setFirstText(const QString &v);
    QString firstText() const { return m_firstText; }
    void setSecondText(const QString &v);
    QString secondText() const { return m_secondText; }
    void setPaymentTransactionId(quint64 v) { m_paymentTransactionId = v; }
    quint64 paymentTransactionId() const { return m_paymentTransactionId; }
    void setDepositTransactionId(quint64 v) { m_depositTransactionId = v; }
    quint64 depositTransactionId() const { return m_depositTransactionId; }
    void setRefundTransactionId(quint64 v) { m_refundTransactionId = v; }
    quint64 refundTransactionId() const { return m_refundTransactionId; }
    void setExtraValue(qint32 v) { m_extraValue = v; }
    qint32 extraValue() const { return m_extraValue; }
    void setPurchaseId(const QString &v) { m_purchaseId = v; }
    QString purchaseId() const { return m_purchaseId; }
    // The cashier who identifies the receipt to the service: the first 16
    // characters.
    void setChequeId(const QString &v) { m_chequeId = v.left(16); }
    QString chequeId() const { return m_chequeId; }
    // The receipt as sent to the service.
    void setCheque(const Cheque &v) { m_cheque = v; }
    const Cheque &cheque() const { return m_cheque; }
    void setPays(const QList<Pay> &v) { m_pays = v; }
    const QList<Pay> &pays() const { return m_pays; }
    void setOperationIds(const QStringList &v) { m_operationIds = v; }
    QStringList operationIds() const { return m_operationIds; }
    void appendOperationId(const QString &id) { m_operationIds.append(id); }
    // The payment step is over (also with nothing paid): the entry stops.
    void setPaymentDone(bool v);
    bool isPaymentDone() const { return m_paymentDone; }

    // The bonus amount entry: between 0 and the available amount.
    const AmountRange &amountRecord() const { return m_range; }
    CashCurrency bonusAmount() const { return m_range.value(); }
    // Sets the amount limited to the maximum (as a stored record is read).
    void setBonusAmount(const CashCurrency &v);

    // Everything empty, 0 or false; the entry 0 with a maximum of 0.
    void reset();

private:
    QString m_requestCardNumber;
    QString m_cardNumber;
    QString m_cardHolder;
    CashCurrency m_chequeSum;
    CashCurrency m_discountSum;
    CashCurrency m_sumWithDiscount;
    CashCurrency m_balance;
    CashCurrency m_availableAmount;
    CashCurrency m_accruedAmount;
    QString m_firstText;
    QString m_secondText;
    quint64 m_paymentTransactionId = 0;
    quint64 m_depositTransactionId = 0;
    quint64 m_refundTransactionId = 0;
    qint32 m_extraValue = 0;
    QString m_purchaseId;
    QString m_chequeId;
    Cheque m_cheque;
    QList<Pay> m_pays;
    QStringList m_operationIds;
    bool m_paymentDone = false;
};

} // namespace loymax
