#pragma once


#include "manzana/chequeitem.h"

#include <QObject>
#include <QString>
#include <QVector>

namespace manzana {

// The Manzana loyalty client; in its least form it is always off.
class Module : public QObject
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);

    // Not available yet: asking for the module on keeps it off (logged).
    void setModuleEnabled(bool enabled);
    bool isEnabled() const { return false; }

    // The receipt was fixed in the Manzana system.
    bool isCommitted() const { return false; }
    bool dataSourceFlag() const { return false; }
    void resetSession() {}
    void clearCoupons() {}
    void finishReceipt(bool ok) { Q_UNUSED(ok) }

signals:
    // Raised once the module works.
    void signalCommitBonusAmount(const QVector<manzana::ChequeItem<> > &items, const QString &info);
    void signalWriteError(const QString &path);
    void signalFinishProcess();
};

} // namespace manzana
