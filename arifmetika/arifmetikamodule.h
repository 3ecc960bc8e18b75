#pragma once


#include <QObject>
#include <QString>

namespace arifmetika {

// The service-payments module; in its least form it is always off.
class Module : public QObject
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);

    // Not available yet: asking for the module on keeps it off (logged).
    void setModuleEnabled(bool enabled);
    bool isEnabled() const { return false; }

    bool hasUncommittedPayments() const { return false; }
    void closeCheque() {}
    void reset() {}
    void clearPayments() {}
    void slotLogin(const QString &code, int kind) { Q_UNUSED(code) Q_UNUSED(kind) }

signals:
    void signalPaymentRemoved(const QString &description);
};

} // namespace arifmetika
