#pragma once

#include "core/cashcurrency.h"

#include <QObject>
#include <QString>

namespace arifmetika {

class Payment;
class PaymentAmountModel;

// The amount of a service payment being entered, its bounds and what follows
// from it. In the simple mode the amount moves between the provider's bounds
// in its step; in the extended mode (change to account) it splits a cash
// receipt's change so that the cash given back is a multiple of the rounding.
class PaymentAmount : public QObject
{
    Q_OBJECT

public:
    enum StepMode {
        Nearest = 0,
        Down = 1,
        Up = 2,
    };

    explicit PaymentAmount(QObject *parent = nullptr);

    void setChangeRoundValue(const CashCurrency &value);
    // changeLimit 0: the simple mode.
    void setPayment(const Payment &payment, const CashCurrency &changeLimit);
    void setFee(const CashCurrency &fee);

    CashCurrency currentAmount() const { return current; }
    PaymentAmountModel *model() const { return m_model; }

    // Step k's amount and the step of an amount.
    CashCurrency stepValue(int k) const;
    int stepIndex(const CashCurrency &amount, StepMode mode) const;

    // The values the model shows.
    QString providerName() const { return m_providerName; }
    QString categoryName() const { return m_categoryName; }
    QString accountLabel() const { return m_accountLabel; }
    QString accountNumber() const { return m_accountNumber; }
    QString feeDescription() const { return m_feeDescription; }
    QString caption() const { return m_caption; }
    CashCurrency changeAmount() const { return change; }
    CashCurrency creditedAmount() const { return credited; }
    CashCurrency feeAmount() const { return fee; }
    CashCurrency remainingAmount() const { return remaining; }
    CashCurrency minimumAmount() const { return minimum; }
    CashCurrency maximumAmount() const { return maximum; }
    CashCurrency roundingValue() const { return roundValue; }
    int currentStep() const { return m_stepIndex; }
    int lastStep() const { return stepCount; }
    bool isExtended() const { return extended; }
    bool isFeeIncluded() const { return feeIncluded; }

public slots:
    void slotNext(const QString &text);
    void slotPrev(const QString &text);
    void slotUpdateAmount(const QString &text);
    void slotSetAmount(const QString &text);

signals:
    void signalInvalidate();
    void signalSetExtendedMode(bool extended);
    void signalPaymentAmountIsSet();

private:
    PaymentAmountModel *m_model = nullptr;
    int m_stepIndex = 0;
    int stepCount = 0;
    CashCurrency roundValue{5000};
    CashCurrency base;
    CashCurrency change;
    CashCurrency minimum;
    CashCurrency maximum;
    CashCurrency step;
    CashCurrency current;
    CashCurrency credited;
    CashCurrency fee;
    CashCurrency remaining;
    bool hasRange = false;
    bool extended = false;
    bool feeIncluded = false;
    QString m_providerName;
    QString m_categoryName;
    QString m_accountLabel;
    QString m_accountNumber;
    QString m_feeDescription;
    QString m_caption;

    // A simple entry without a maximum has no last step.
    bool hasLastStep() const { return extended || maximum != CashCurrency(); }
    CashCurrency unit() const { return extended ? roundValue : step; }
    void goToStep(int k);
    void setText(QString &field, const QString &text, int column);
    void reload();
};

} // namespace arifmetika
