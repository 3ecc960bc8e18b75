#pragma once

#include "core/cashcurrency.h"
#include "core/compressedstoring.h"
#include "reportsystem/basedocument.h"
#include "reportsystem/docentry.h"
#include "reportsystem/refundrecord.h"
#include "reportsystem/reportpayments.h"
#include "reportsystem/unsentcontroller.h"

#include <bson/bson.h>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QReadWriteLock>
#include <QString>

#include <functional>

class DocSendingThread;
class ReceiptDocument;
class QXmlStreamReader;
class QXmlStreamWriter;

// The shift's documents: kept in memory in the order of addition, each with
// whether it has reached the report server, in a crash-safe state file, in
// the shift's XML report and, when configured, in reserve copies. The
// previous shift's list goes to the unsent queue when another shift or cash
// number begins.
//
// Everything runs on the GUI thread except documentCount, getIndex and
// markSent, which the sending thread calls; the lock guards the list, the
// sent flags, hasUnsent, lastSentIndex and sending.
class DocumentStorage : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTimerInterval = 30000;
    static constexpr int kBuilderSize = 512;
    static constexpr int kMinBsonSize = 6;
    static constexpr int kMaxBsonSize = 0x1004000;

    // A non-empty path restores the state as init does.
    explicit DocumentStorage(const QString &statePath = QString(), QObject *parent = nullptr);
    // Asks a running sending thread to stop between documents and waits.
    ~DocumentStorage() override;

    void setCashNumber(int number);
    void setReportsPath(const QString &path) { m_reportsPath = path; }
    void init(const QString &statePath);
    void setUseMongoServer(bool on) { m_useMongoServer = on; }
    void setDataBaseName(const QString &name);
    void setDatabaseName(const QString &name) { setDataBaseName(name); }
    void setCollectionName(const QString &name);
    void setMongoHostName(const QString &host);
    // Authentication and TLS of the report server, for the sending threads
    // and the unsent queue.
    void setMongoCredentials(const MongoCredentials &credentials);
    void setUnsentStorage(const QString &path) { m_unsent.setUnsentPath(path); }
    void setUnsentBadStorage(const QString &path) { m_unsent.setBadPath(path); }
    void setUnsentBadPath(const QString &path) { setUnsentBadStorage(path); }
    void setReserveReport(bool on) { m_reserveReport = on; }
    // Below 1 gives 1, above 180 gives 180.
    void setReserveReportKeepDays(int days);
    void setReserveKeepDays(int days) { setReserveReportKeepDays(days); }
    // Removes expired reserve folders, hands over a previous shift still
    // waiting for its unsent file and starts the unsent queue.
    void startMaintenance();

    // Takes ownership; null is ignored.
    void addDocument(BaseDocument *document);
    bool verifyDocnum(int kktDocnum);
    // The "totaldocnum" of the last document when it is a sale or refund
    // receipt that is not void, else -1.
    int lastCashDocnum() const;
    int lastFiscalDocNumber() const { return lastCashDocnum(); }
    // The largest stored "docnum" + 1; 1 when nothing is stored.
    int nextDocumentNumber() const;
    CashCurrency salesDiscountSinceZreport() const;
    // Clears the table, then fills it from the sale and refund receipts
    // stored since the last Z report (void ones left out).
    void collectReportPayments(ReportPayments &table) const;
    ReportPayments paymentSumsBySection() const
    {
        ReportPayments table;
        collectReportPayments(table);
        return table;
    }

    // The refund receipts that name the document saleId among the desk's
    // own: this shift's, the earlier shifts' still waiting to be handed to
    // the unsent queue, and those in the queue (sent or not; a caller that
    // also asks the report server counts each guid once).
    QVector<RefundRecord> refundsOf(const QString &saleId) const;

    // For the sending thread (any thread).
    int documentCount() const;
    // Out receives a copy the caller destroys; false when index is outside
    // the list, or the entry is sent and force is false.
    bool getIndex(bson_t *out, int index, bool force);
    void markSent(int docnum);

    // A whole object of a sane size whose own length agrees with the bytes
    // it came in and that passes validation: the checks before a stored
    // object is read.
    static bool isValidBson(const QByteArray &bytes);

    static BaseDocument *createDocument(int type);
    static bool documentFromBson(const bson_t *object, int type, BaseDocument **out);
    static bool documentFromXml(QXmlStreamReader &reader, int type, BaseDocument **out);

    // The shift's XML report and the reserve copies.
    QString reportFileName() const;
    QString reportFilePath() const;
    QString reserveFolderPath() const;
    bool writeXmlReport();
    void writeDocumentsXml(QXmlStreamWriter &writer, bool formatting) const;
    void saveReserveDocument(const BaseDocument *document);
    void createReserveReport();
    void removeExpiredReserveReport();
    bool removeDir(const QString &path);

    // The time of day and date the reserve files go by (tests fix it).
    void setClock(const std::function<QDateTime()> &clock) { m_clock = clock; }

    // Read-only views, for the engine's checks and for tests.
    QString shiftId() const { return m_shift.value(); }
    int cashNumber() const { return m_cash.value(); }
    bool useMongoServer() const { return m_useMongoServer; }
    int reserveReportKeepDays() const { return m_reserveReportKeepDays; }
    QString mongoHost() const { return m_host; }
    QString unsentPath() const { return m_unsent.unsentPath(); }
    const BaseDocument *documentAt(int index) const;
    bool isSent(int index) const;
    bool hasUnsentDocuments() const;
    int lastSent() const;
    // Previous shifts whose unsent file could not be written yet.
    int pendingHandovers() const { return m_handovers.size(); }
    UnsentController &unsentController() { return m_unsent; }
    QString stateFolder() const;

signals:
    void signalZreportSent(const QString &shiftId, int cash);
    void signalWriteError(const QString &path);

protected:
    void timerEvent(QTimerEvent *event) override;

private slots:
    void slotThreadProcessResult(bool result);

private:
    // A previous shift's list that still has to reach the unsent queue.
    struct Handover
    {
        QString shift;
        int cash = 0;
        DocEntryList entries;
    };
    // What one write of the state file and the XML report sees.
    struct Snapshot
    {
        DocEntryList entries;
        QList<bool> sent;
    };

    bool append(BaseDocument *document, bool sent);
    // Builds the entry's cached forms; no lock.
    DocEntryPtr makeEntry(BaseDocument *document, bool sent) const;
    // The entry's object in a new builder, or null (logged under function).
    bson_t *buildBson(const DocEntry &entry, const QString &function) const;
    QByteArray storeDocAsBSON(const DocEntry &entry) const;
    // Declaration and the open "documents" start tag with its attributes.
    void writeReportHeader(QXmlStreamWriter &writer) const;
    static QByteArray entryXml(const BaseDocument &document);
    Snapshot snapshot() const;
    bool storeState();
    bool storeState(const Snapshot &current);
    bool loadState();
    void deliverHandovers();
    bool startSendingThread();
    QByteArray reportBytes(const DocEntryList &entries) const;
    // The sale (true) and refund receipts since the last Z report, newest
    // first, void ones left out.
    void forReceiptsSinceZreport(const std::function<void(const ReceiptDocument &, bool)> &visit) const;
    QDateTime now() const;

    bool m_useMongoServer = true;
    ReportSystem::CashNumber m_cash;
    ReportSystem::ShiftId m_shift;
    ReportSystem::Format m_format;
    DocEntryList m_documents;
    bool m_hasUnsent = false;
    int m_lastSentIndex = -1;
    bool m_zreportPending = false;
    int m_timerId = 0;
    bool m_sending = false;
    int m_verifiedDocnum = -1;
    bool m_reserveReport = false;
    int m_reserveReportKeepDays = 30;
    mutable QReadWriteLock m_lock;
    QPointer<DocSendingThread> m_thread;
    QString m_reportsPath;
    CompressedStoring m_stateFile;
    UnsentController m_unsent;
    QString m_host;
    QString m_database;
    QString m_collection;
    MongoCredentials m_credentials;
    QString m_logCategory = QStringLiteral("DocStorage");
    // Written ahead of the current list in the state file; GUI thread only.
    QList<Handover> m_handovers;
    std::function<QDateTime()> m_clock;
};
