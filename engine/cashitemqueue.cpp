#include "engine/cashitemqueue.h"

#include "engine/cash.h"

CashItemQueue::CashItemQueue(Cash *engine)
    : QObject(nullptr), m_engine(engine)
{
    connect(engine, SIGNAL(codeAdded()), this, SLOT(slotCashReady()), Qt::QueuedConnection);
}

void CashItemQueue::enqueue(const QString &code, const CashQuantity &quantity, bool inProgress)
{
    m_entries.append(qMakePair(code, quantity));
    if (inProgress) {
        m_busy = true;
        return;
    }
    if (!m_busy) {
        m_busy = true;
        release();
    }
}

void CashItemQueue::slotCashReady()
{
    if (m_busy)
        release();
}

void CashItemQueue::release()
{
    if (m_entries.isEmpty()) {
        m_busy = false;
        return;
    }
    const QPair<QString, CashQuantity> entry = m_entries.takeFirst();
    m_engine->manualQuantity(entry.second);
    // Every end of a registration refreshes the receipt view, which emits
    // codeAdded() and so releases the next entry; a code that ends without
    // one would leave the queue stuck, so the engine answers for that.
    m_engine->productCode(entry.first, CashCurrency(0), false);
}
