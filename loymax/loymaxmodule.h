#pragma once

#include "core/integrationmodule.h"
#include "core/cashcurrency.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

namespace loymax {

// The Loymax client; in its least form it is always off.
class Module : public IntegrationModule
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);


    bool isGeneratedReceipt() const { return false; }
    bool hasUnfinishedOperations() const { return false; }
    QString pendingText() const { return QString(); }
    qint64 bonusAmount() const { return 0; }
    void reset() {}
    // The Loymax transaction the coming return refers to.
    void setReturnTransactionId(quint64 id) { m_returnTransactionId = id; }
    quint64 returnTransactionId() const { return m_returnTransactionId; }
    // The data source holds entries of the receipt; their roll-back is queued.
    bool hasDataSourceItems() const { return false; }
    void queueRollback() {}

    // Payments of the receipt {"Card", "Cash", "Loymax"} for the next request.
    void setPayments(const QList<QPair<QString, CashCurrency>> &payments) { m_payments = payments; }
    // Starts the discount request; false when it did not start (always, while
    // the module is not available).
    bool requestDiscount();

signals:
    // Results of the module's requests (raised once the module works).
    void signalFinishDirectDiscount(const Currency &value);
    void signalFinishPayment(const Currency &value);
    void signalFinishRefund(const Currency &value);
    void signalSetChequeText(const QString &text);
    void signalCloseCheque();
    void signalWriteError(const QString &path);
    void signalFinishProcess();

private:
    QList<QPair<QString, CashCurrency>> m_payments;
    quint64 m_returnTransactionId = 0;
};

} // namespace loymax
