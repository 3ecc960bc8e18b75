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
};
