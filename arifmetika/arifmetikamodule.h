#pragma once

#include "core/integrationmodule.h"
#include "core/cashcurrency.h"

#include <QObject>
#include <QString>

class ReceiptItem;

namespace arifmetika {

// The service-payments module; in its least form it is always off.
class Module : public IntegrationModule
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);


    bool hasUncommittedPayments() const { return false; }
    // The terminal number known to the module; 0 until its terminal
    // information arrived.
    int terminalId() const { return m_terminalId; }
    void closeCheque() {}
    void reset() {}
    void clearPayments() {}
    // Payment mode for the receipt's amount due and the amount given.
    void setMode(const CashCurrency &due, const CashCurrency &given) { Q_UNUSED(due) Q_UNUSED(given) }
    void slotLogin(const QString &code, int kind) { Q_UNUSED(code) Q_UNUSED(kind) }
    // Removes the service payment of that receipt line and tells so by
    // signalPaymentRemoved; the module holds none while it is not available.
    void removePaymentOfItem(const ReceiptItem &item);

    // Whether the engine registered the payment the module created.
    void onPaymentRegistered(bool registered) { Q_UNUSED(registered) }

signals:
    void signalPaymentRemoved(const QString &description);
    // What the module tells the engine and the window (raised once the
    // module works).
    void terminalInfoUpdated();
    void registerPayment(const QString &description, const Currency &total, bool isRefund);
    void startSlipPrint(const QString &text);
    void signalCloseCheque();
    void signalRefund();
    void signalFinishProcess(bool ok);

private:
    int m_terminalId = 0;
};

} // namespace arifmetika
