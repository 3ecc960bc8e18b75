#pragma once

#include "reportsystem/fields/reportsystemelements.h"

#include <QString>
#include <QThread>

class DocumentStorage;

// Copies the stored shift's documents that the report server lacks into it.
// Until the report-server client is built, a run only logs that it cannot
// connect and reports false, so the storage's timer retries.
class DocSendingThread : public QThread
{
    Q_OBJECT

public:
    DocSendingThread(const QString &shiftId, int cashNumber, const QString &host, const QString &database,
                     const QString &collection, DocumentStorage *storage, QObject *parent = nullptr);

signals:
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
};
