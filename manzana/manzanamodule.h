#pragma once

#include "core/integrationmodule.h"
#include "manzana/chequeitem.h"

#include <QObject>
#include <QString>
#include <QVector>

namespace manzana {

// The Manzana loyalty client; in its least form it is always off.
class Module : public IntegrationModule
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);


    // The receipt was fixed in the Manzana system.
    bool isCommitted() const { return false; }
    bool dataSourceFlag() const { return false; }
    void resetSession() {}
    // Queues the roll-back of the receipt's cheque request.
    void queueChequeRollback() {}
    void clearCoupons() {}
    void finishReceipt(bool ok) { Q_UNUSED(ok) }

signals:
    // Raised once the module works.
    void signalCommitBonusAmount(const QVector<manzana::ChequeItem<> > &items, const QString &info);
    void signalWriteError(const QString &path);
    void signalFinishProcess();
};

} // namespace manzana
