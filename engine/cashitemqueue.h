#pragma once

#include "core/cashquantity.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class Cash;

// Codes that arrive while the engine is busy with a registration. They are
// passed on one at a time, each after the receipt view was refreshed
// (the engine's codeAdded(), through a queued connection, so a release never
// runs inside the registration that ended).
class CashItemQueue : public QObject
{
    Q_OBJECT

public:
    explicit CashItemQueue(Cash *engine);

    void enqueue(const QString &code, const CashQuantity &quantity, bool inProgress);
    bool isBusy() const { return m_busy; }
    int size() const { return m_entries.size(); }

public slots:
    void slotCashReady();

private:
    void release();

    Cash *m_engine;
    QList<QPair<QString, CashQuantity>> m_entries;
    bool m_busy = false;
};
