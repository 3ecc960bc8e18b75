#pragma once

#include <QWidget>

class FlatTextLabel;
class QAbstractItemModel;
class QDataWidgetMapper;

namespace arifmetika {

class PaymentAmount;
class PPExtMenuBlock;

// "Подтвердить оплату?": the payment about to be created, with its credited
// amount, fee and amount to pay from the amount entry.
class PaymentConfirmWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PaymentConfirmWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void setPaymentAmount(PaymentAmount *entry);
    void setModel(QAbstractItemModel *model);
    // Loads the sums as they stand after the fee; activate also takes the keyboard.
    void loadSums();
    void activate();
    void selectFirstItem();

    PPExtMenuBlock *menu() const { return m_menu; }
    QString providerText() const;
    QString accountNumberText() const;
    QString creditedText() const;
    QString feeText() const;
    QString toPayText() const;

public slots:
    void slotMenuSignalsDispatcher(int item);

signals:
    void signalAffirm();
    void signalReject();

private:
    FlatTextLabel *m_provider = nullptr;
    FlatTextLabel *m_category = nullptr;
    FlatTextLabel *m_accountLabel = nullptr;
    FlatTextLabel *m_accountNumber = nullptr;
    FlatTextLabel *m_credited = nullptr;
    FlatTextLabel *m_fee = nullptr;
    FlatTextLabel *m_toPay = nullptr;
    PPExtMenuBlock *m_menu = nullptr;
    QDataWidgetMapper *m_mapper = nullptr;
};

} // namespace arifmetika
