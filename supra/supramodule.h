#pragma once


#include "core/cashcurrency.h"

#include <QObject>
#include <QString>

namespace supra {

// The Supra bonus-points client; in its least form it is always off.
class Module : public QObject
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);

    // Not available yet: asking for the module on keeps it off (logged).
    void setModuleEnabled(bool enabled);
    bool isEnabled() const { return false; }

    bool hasCommittedOperations() const { return false; }
    bool dataSourceFlag() const { return false; }
    void reset() {}

signals:
    // Raised once the module works.
    void signalFinishPayment(const Currency &value);
    void signalSetChequeText(const QString &text);
    void signalWriteError(const QString &path);
    void signalFinishProcess();
};

} // namespace supra
