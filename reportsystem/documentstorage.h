#pragma once

#include "reportsystem/basedocument.h"
#include "reportsystem/reportpayments.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

// The shift's document store.
//
// Least form: documents are kept in the shift's in-memory list only; no
// state file, XML report or report-server delivery is written yet.
class DocumentStorage : public QObject
{
    Q_OBJECT

public:
    explicit DocumentStorage(QObject *parent = nullptr);
    ~DocumentStorage() override;

    bool init(const QString &folder);
    void setCashNumber(int number) { m_cashNumber = number; }
    void setReportsPath(const QString &path) { m_reportsPath = path; }
    void setModuleEnabled(bool on) { m_sending = on; }
    void setReserveReport(bool on) { m_reserveReport = on; }
    // Values below 1 become 1, above 180 become 180.
    void setReserveKeepDays(int days);
    int reserveKeepDays() const { return m_reserveKeepDays; }
    // Report-server access and the folders of unsent documents, kept for
    // the sending part.
    void setDatabaseName(const QString &name) { m_databaseName = name; }
    void setCollectionName(const QString &name) { m_collectionName = name; }
    void setMongoHost(const QString &host) { m_mongoHost = host; }
    void setUnsentPath(const QString &path) { m_unsentPath = path; }
    void setUnsentBadPath(const QString &path) { m_unsentBadPath = path; }
    QString mongoHost() const { return m_mongoHost; }
    QString unsentPath() const { return m_unsentPath; }
    void start() {}

    // Takes ownership.
    bool addDocument(BaseDocument *document);
    int count() const { return int(m_documents.size()); }
    const BaseDocument *documentAt(int index) const;
    unsigned nextDocumentNumber() const { return unsigned(m_documents.size()) + 1; }
    // Clears the table, then fills it from the sale and refund receipts
    // stored since the last Z report (cancelled ones left out).
    void collectReportPayments(ReportPayments &table) const;

signals:
    void signalWriteError(const QString &path);
    void signalZreportSent(const QString &shiftId, int cashNumber);

private:
    std::vector<std::unique_ptr<BaseDocument>> m_documents;
    int m_cashNumber = 1;
    QString m_reportsPath;
    bool m_sending = false;
    bool m_reserveReport = false;
    int m_reserveKeepDays = 1;
    QString m_databaseName;
    QString m_collectionName;
    QString m_mongoHost;
    QString m_unsentPath;
    QString m_unsentBadPath;
};
