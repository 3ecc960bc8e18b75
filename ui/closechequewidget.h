#pragma once

#include "core/cashcurrency.h"
#include "receipt/paymentset.h"

#include <QVector>
#include <QWidget>

class DblHTextLabel;
class DblVTextLabel;
class FlatTextLabel;
class QAction;
class QLabel;
class QLineEdit;
class QHBoxLayout;
class QVBoxLayout;

// The payment screen of a receipt (keyboard layout): the receipt sum, the
// discount and the amount due, one amount per payment type, and the
// received total with the change or the shortage. When the amounts cover
// the amount due it hands them on with endReceipt().
class CloseChequeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CloseChequeWidget(QWidget *parent = nullptr);

    void setPaymentSums(const CashCurrency &receiptSum, const CashCurrency &receiptDiscount,
                        const CashCurrency &changeRounding, int paymentIndex);
    void resetPayment();
    void setMessage(const QString &text);
    void clearEdit();
    void setLocked(bool locked) { m_locked = locked; }
    bool isLocked() const { return m_locked; }
    // One number of the card terminal's information, kept for the payment.
    void setCardTerminalInfo(int info) { m_cardTerminalInfo = info; }
    int cardTerminalInfo() const { return m_cardTerminalInfo; }
    // The least change the service takes: the change-to-account close needs
    // the amount due plus this much.
    void setServiceMinimumSum(const CashCurrency &sum) { m_serviceMinimumSum = sum; }
    void closeArifmetika();
    void closeArifmetikaCheque(const CashCurrency &newDue);
    void setInfoText(const QString &text);
    void grabInput();
    void releaseInput();

    int currentIndex() const { return m_index; }
    bool isTypeFixed() const { return m_typeFixed; }
    const PaymentSet &payment() const { return m_payment; }
    CashCurrency amountDue() const { return m_amountDue; }
    CashCurrency discountShown() const { return m_discountShown; }

    QLineEdit *amountLine() const { return amountEdit; }
    DblVTextLabel *sumLabel() const { return m_sumLabel; }
    DblVTextLabel *discountLabel() const { return m_discountLabel; }
    DblVTextLabel *dueLabel() const { return m_dueLabel; }
    FlatTextLabel *typeLabel() const { return payTypeLabel; }
    FlatTextLabel *messageLine() const { return messageLabel; }
    QLabel *infoLine() const { return infoLabel; }
    DblHTextLabel *receivedLine(int index) const { return receivedLabels.value(index); }
    QAction *totalAction() const { return m_totalAction; }

signals:
    void endReceipt(Payment payment);
    void signalEnterArifmetika(Currency amount);

public slots:
    void toNext();
    void toPrev();
    void closeCheque();
    void addPayment();
    virtual void slotChangeCurrentNumber(QString) {}
    virtual void back() {}

protected:
    // The touch layouts append their keypad here.
    QVBoxLayout *receivedBlock() const { return receivedLayout; }
    // The amount due beside the receipt sum and the discount: a keypad below
    // needs the height of its row.
    void putDueBesideSums();

private:
    void recalcSums();
    void setEditText();
    // Registers the typed amount; true when the payment covers the amount due.
    bool processAddPayment();
    // The refusal of an amount below the amount due with one payment type.
    void rejectAmount();
    // A non-empty line first registered; false when it was refused.
    bool takeTypedAmount();
    void moveType(int step);
    void showReceived(const CashCurrency &paid, const CashCurrency &change);

    DblVTextLabel *m_sumLabel = nullptr;
    DblVTextLabel *m_discountLabel = nullptr;
    DblVTextLabel *m_dueLabel = nullptr;
    FlatTextLabel *titleLabel = nullptr;
    FlatTextLabel *payTypeLabel = nullptr;
    FlatTextLabel *messageLabel = nullptr;
    QLabel *infoLabel = nullptr;
    QLineEdit *amountEdit = nullptr;
    QVBoxLayout *receivedLayout = nullptr;
    QHBoxLayout *sumsRow = nullptr;
    QVector<DblHTextLabel *> receivedLabels;
    QAction *m_totalAction = nullptr;

    int m_index = 0;
    bool m_typeFixed = false;
    bool m_locked = false;
    int m_cardTerminalInfo = 0;
    PaymentSet m_payment;
    CashCurrency m_receiptSum;
    CashCurrency m_receiptDiscount;
    CashCurrency m_changeRounding;
    CashCurrency m_discountShown;
    CashCurrency m_amountDue;
    CashCurrency m_serviceMinimumSum;
};
