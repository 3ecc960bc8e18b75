#include "reportsystem/docsendingthread.h"

#include "core/logwriter.h"

DocSendingThread::DocSendingThread(const QString &shiftId, int cashNumber, const QString &host,
                                   const QString &database, const QString &collection, DocumentStorage *storage,
                                   QObject *parent)
    : QThread(parent)
    , m_storage(storage)
    , m_host(host)
    , m_database(database)
    , m_collection(collection)
    , m_shift(shiftId)
    , m_cash(cashNumber)
{
}

void DocSendingThread::run()
{
    logMessage(m_logCategory, LOG_DEBG,
               QStringLiteral("connecting to Mongo HOST:%1 DB:%2 COLL:%3").arg(m_host, m_database, m_collection),
               QString());
    logMessage(m_logCategory, LOG_ERRR,
               QStringLiteral("connect to Mongo failed [%1]").arg(QStringLiteral("no report-server client in this build")),
               QString());
    emit signalFinishResult(false);
}
