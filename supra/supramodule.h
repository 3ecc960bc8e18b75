#pragma once

#include "core/integrationmodule.h"
#include "core/cashcurrency.h"

#include <QObject>
#include <QString>

namespace supra {

// The Supra bonus-points client; in its least form it is always off.
class Module : public IntegrationModule
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);


    bool hasCommittedOperations() const { return false; }
    bool dataSourceFlag() const { return false; }
    void reset() {}
    // Posts the roll-back of the receipt's operation.
    void rollbackOperation() {}

signals:
    // Raised once the module works.
    void signalFinishPayment(const Currency &value);
    void signalSetChequeText(const QString &text);
    void signalWriteError(const QString &path);
    void signalFinishProcess();
};

} // namespace supra
