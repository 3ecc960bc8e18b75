#pragma once

#include "reportsystem/fields/reportsystemelements.h"
#include "reportsystem/mongoclient.h"

#include <QString>
#include <QThread>

class DocumentStorage;

// Copies the stored shift's documents that the report server lacks into it:
// it reads which (docnum, ts) pairs the server holds, upserts every other
// stored document and marks a document sent only once its upsert succeeded.
// It stops between documents when interruption is requested.
class DocSendingThread : public QThread
{
    Q_OBJECT

public:
    DocSendingThread(const QString &shiftId, int cashNumber, const QString &host, const QString &database,
                     const QString &collection, DocumentStorage *storage, QObject *parent = nullptr);

    void setCredentials(const MongoCredentials &credentials) { m_credentials = credentials; }

signals:
    // True when at least one document was upserted.
    void signalFinishResult(bool result);

protected:
    void run() override;

private:
    DocumentStorage *m_storage;
    QString m_host;
    QString m_database;
    QString m_collection;
    ReportSystem::ShiftId m_shift;
    ReportSystem::CashNumber m_cash;
    QString m_logCategory = QStringLiteral("SendingThread");
    MongoCredentials m_credentials;
};
