#pragma once

#include "core/cashcurrency.h"
#include "core/dialoguedatasource.h"

#include <QString>

namespace supra {

class DataModel;

// What the Supra dialogue knows of one receipt's payment by points. Every
// change reaches the one-row model; the points amount stays within
// 0 .. the maximum payable.
class DataSource : public DialogueDataSource
{
    Q_OBJECT

public:
    explicit DataSource(QObject *parent = nullptr);

    DataModel *model() const;
    AmountRange &amountRange() { return m_range; }

    void setCardNumber(const QString &number);
    void setLastFour(const QString &digits);
    void setAuthCode(const QString &code);
    void setSum(const CashCurrency &sum);
    void setBalance(const CashCurrency &balance);
    void setPaid(bool paid);
    void setMaxPayable(const CashCurrency &maximum);
    void setCurrentAmount(const CashCurrency &amount);
    // The receipt the dialogue pays (its identity), kept with a payment.
    void setReceiptId(const QString &id) { m_receiptId = id; }

    QString cardNumber() const { return m_cardNumber; }
    QString maskedCardNumber() const;
    QString lastFour() const { return m_lastFour; }
    QString authCode() const { return m_authCode; }
    CashCurrency sum() const { return m_sum; }
    CashCurrency balance() const { return m_balance; }
    CashCurrency maxPayable() const { return m_maxPayable; }
    CashCurrency currentAmount() const { return m_range.value(); }
    bool isPaid() const { return m_paid; }
    QString receiptId() const { return m_receiptId; }

    void clear();

    // A restored record goes straight in; the caller refreshes the views.
    void restore(const QString &cardNumber, const QString &lastFour, const CashCurrency &sum,
                 const CashCurrency &balance, const CashCurrency &maxPayable, const QString &authCode, bool paid,
                 const CashCurrency &amount, const QString &receiptId);

private:
    QString m_cardNumber;
    QString m_lastFour;
    CashCurrency m_sum;
    CashCurrency m_balance;
    CashCurrency m_maxPayable;
    QString m_authCode;
    bool m_paid = false;
    QString m_receiptId;
};

} // namespace supra
