#include "engine/cashitemqueue.h"

#include "engine/cash.h"

CashItemQueue::CashItemQueue(Cash *engine)
    : QObject(nullptr), m_engine(engine)
{
    connect(engine, &Cash::codeAdded, this, &CashItemQueue::slotCashReady, Qt::QueuedConnection);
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
    // A code released while another registration waits for its screen, or
    // while another screen is up, would be refused and lost: it stays first
    // until the engine is ready again and says so with codeAdded().
    if (!m_engine->canTakeQueuedCode())
        return;
    const QPair<QString, CashQuantity> entry = m_entries.takeFirst();
    m_engine->manualQuantity(entry.second);
    // Every end of a registration either refreshes the receipt view or, when
    // nothing was registered and nothing waits, tells the queue to go on;
    // both emit codeAdded(), which releases the next entry.
    m_engine->productCode(entry.first, CashCurrency(0), false);
}
