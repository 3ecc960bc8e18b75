#pragma once

#include "loyalty/goodsinfo.h"

#include "core/cashcurrency.h"
#include "core/dialoguedatasource.h"

#include <QString>
#include <QVector>

namespace loyalty {

class DataModel;
class ModuleStorage;

// What the loyalty dialogue shows and keeps: the receipt's amounts, the
// card's points, the amount to pay with points and the applied payment.
// Every change of a shown value is announced to the one-row model.
class DataSource : public DialogueDataSource
{
    Q_OBJECT

public:
    // The most points one payment may take.
    static constexpr qint32 kPayLimit = 5000;

    explicit DataSource(QObject *parent = nullptr);

    DataModel *model() const;
    // Empties every value and unlocks the entry.
    void reset();

    void setCardNumber(const QString &value);
    void setAmount(const CashCurrency &value);
    void setDiscountAmount(const CashCurrency &value);
    void setChequeAmount(const CashCurrency &value);
    void setBalance(const CashCurrency &value);
    // Also the maximum of the amount to pay.
    void setAvailableAmount(const CashCurrency &value);
    void setChequeText(const QString &value);
    void setPaymentApplied(bool value);
    void setChequeNumber(const QString &value) { m_chequeNumber = value; }
    void setGoods(const QVector<GoodsInfo> &value) { m_goods = value; }

    QString cardNumber() const { return m_cardNumber; }
    CashCurrency amount() const { return m_amount; }
    CashCurrency discountAmount() const { return m_discountAmount; }
    CashCurrency chequeAmount() const { return m_chequeAmount; }
    CashCurrency balance() const { return m_balance; }
    CashCurrency availableAmount() const { return m_availableAmount; }
    CashCurrency currentAmount() const { return m_range.value(); }
    QString chequeText() const { return m_chequeText; }
    QString chequeNumber() const { return m_chequeNumber; }
    QVector<GoodsInfo> goods() const { return m_goods; }
    bool isPaymentApplied() const { return m_paymentApplied; }
    const AmountRange &payAmount() const { return m_range; }
    // The card number for the receipt text: from 12 characters the first
    // four, "*" for all but the last four, then the last four (four longer
    // than the number); 5 to 11 characters show only the last four, "*"
    // for the rest; four or fewer stay as they are.
    QString maskedCardNumber() const;

private:
    friend class ModuleStorage;

    QString m_cardNumber;
    CashCurrency m_amount;
    CashCurrency m_discountAmount;
    CashCurrency m_chequeAmount;
    CashCurrency m_balance;
    CashCurrency m_availableAmount;
    QString m_chequeText;
    QString m_chequeNumber;
    QVector<GoodsInfo> m_goods;
    bool m_paymentApplied = false;
};

} // namespace loyalty
