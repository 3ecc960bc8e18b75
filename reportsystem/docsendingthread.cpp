/*
 * Brings the report server up to date with one shift on a worker thread. The run first asks the
 * server for the number and time stamp of each document it holds for the shift and cash number,
 * then walks the storage and upserts what is not among them. The storage is shared with its own
 * thread and is reached here through documentCount(), getIndex() and markSent(), which take its
 * lock. Each way out of run() emits signalFinishResult, which the storage needs to allow another
 * run.
 */
#include "reportsystem/docsendingthread.h"

#include "core/logwriter.h"
#include "reportsystem/documentstorage.h"

#include <QList>
#include <QPair>

using namespace ReportSystem;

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
    const QString function = QStringLiteral("DocSendingThread::run");
    MongoClient client(true, m_host, m_database, m_collection);
    client.setCredentials(m_credentials);
    logMessage(m_logCategory, LOG_DEBG,
               QStringLiteral("connecting to Mongo HOST:%1 DB:%2 COLL:%3").arg(m_host, m_database, m_collection),
               QString());
    QString error;
    if (!client.connect(&error)) {
        logMessage(m_logCategory, LOG_ERRR, QStringLiteral("connect to Mongo failed [%1]").arg(error), QString());
        emit signalFinishResult(false);
        return;
    }

    bson_t *query = bson_sized_new(DocumentStorage::kBuilderSize);
    m_shift.appendToBson(query);
    m_cash.appendToBson(query);
    // The projection leaves out "_id" and asks for the number and the time stamp alone, since
    // nothing else is compared below.
    bson_t *fields = bson_sized_new(DocumentStorage::kBuilderSize);
    BSON_APPEND_INT32(fields, "_id", 0);
    BSON_APPEND_INT32(fields, DocumentNumber().name(), 1);
    BSON_APPEND_INT32(fields, TimeStamp().name(), 1);
    std::unique_ptr<MongoCursor> cursor = client.exquery(query, fields, 0, 0);
    bson_destroy(query);
    bson_destroy(fields);
    if (!cursor) {
        emit signalFinishResult(false);
        return;
    }

    QList<QPair<int, QDateTime>> sentSet;
    while (cursor->more()) {
        const bson_t *object = cursor->next();
        // An object outside the size limits adds no pair, so its document counts as not held and
        // is upserted again.
        if (object->len < uint32_t(DocumentStorage::kMinBsonSize) || object->len > uint32_t(DocumentStorage::kMaxBsonSize))
            continue;
        DocumentNumber docnum;
        docnum.readBsonOrEmpty(object);
        TimeStamp ts;
        ts.readBsonOrEmpty(object);
        sentSet.append({docnum.value(), ts.value()});
    }
    if (cursor->failed())
        logMessage(m_logCategory, LOG_ALRT, QStringLiteral("Cursor.GET()/MORE() error"), function);
    cursor.reset();
    if (sentSet.isEmpty())
        logMessage(m_logCategory, LOG_DEBG, QStringLiteral("sent docs set is empty"), function);

    bool sentAny = false;
    // The count is read anew on each pass, so documents appended while the thread runs are reached
    // too.
    for (int i = 0; i < m_storage->documentCount() && !isInterruptionRequested(); ++i) {
        bson_t object;
        // With force set, documents already marked sent are offered as well: the server's answer
        // decides, not the local mark. On false the object was never initialised, so it must not
        // be destroyed.
        if (!m_storage->getIndex(&object, i, true))
            continue;
        DocumentNumber docnum;
        docnum.readBsonOrEmpty(&object);
        TimeStamp ts;
        ts.readBsonOrEmpty(&object);
        bool held = false;
        // Both parts must match: number 7 stamped 10:00 on the server does not cover a stored
        // number 7 stamped 10:05. The scan runs from the end and stops at the first match.
        for (int k = sentSet.size() - 1; k >= 0 && !held; --k)
            held = sentSet.at(k).first == docnum.value() && sentSet.at(k).second == ts.value();
        if (!held) {
            ShiftId shift;
            shift.readBsonOrEmpty(&object);
            CashNumber cash;
            cash.readBsonOrEmpty(&object);
            logMessage(m_logCategory, LOG_DEBG,
                       QStringLiteral("Got unsent document shift=%1, cash=%2, doc=%3, ts=%4")
                           .arg(shift.value())
                           .arg(cash.value())
                           .arg(docnum.value())
                           .arg(ts.toString()),
                       QString());
            // Only a confirmed upsert marks the document; a failed one stays
            // for the next run.
            if (client.upsert(&object, shift.value(), cash.value(), docnum.value(), ts.value())) {
                logMessage(m_logCategory, LOG_DEBG, QStringLiteral("Upsert succeed errinfo: %1").arg(QString()), QString());
                m_storage->markSent(docnum.value());
                sentAny = true;
            }
        }
        // getIndex() handed over a copy of its own, which has to be freed on each pass, upserted
        // or not.
        bson_destroy(&object);
    }
    logMessage(m_logCategory, LOG_DEBG, QStringLiteral("Finishing thread with result : %1").arg(sentAny ? 1 : 0),
               QString());
    emit signalFinishResult(sentAny);
}
