#pragma once

#include "core/cashcurrency.h"
#include "reportsystem/docfacility.h"
#include "reportsystem/mongoclient.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

// Search of the stored documents for refunds, copies and corrections.
//
// Least form: no report-server client yet, so nothing is ever loaded; the
// accessors of the loaded document answer empty and no signal is raised.
class DocQueryController : public QObject
{
    Q_OBJECT

public:
    // One payment of the loaded receipt.
    struct Payment
    {
        int typeCode = 0;
        QString name;
        CashCurrency amount;
    };

    explicit DocQueryController(QObject *parent = nullptr);

    void setReportsPath(const QString &path) { m_reportsPath = path; }
    void setDatabaseName(const QString &name) { m_databaseName = name; }
    void setCollectionName(const QString &name) { m_collectionName = name; }
    void setMongoHost(const QString &host) { m_mongoHost = host; }
    void setMongoCredentials(const MongoCredentials &credentials) { m_credentials = credentials; }
    // Given in ms, kept in seconds.
    void setOperationTimeout(int ms) { m_operationTimeout = ms / 1000.0; }

    QString reportsPath() const { return m_reportsPath; }
    QString databaseName() const { return m_databaseName; }
    QString collectionName() const { return m_collectionName; }
    QString mongoHost() const { return m_mongoHost; }
    double operationTimeout() const { return m_operationTimeout; }

    // The loaded document; empty values while none is loaded.
    bool hasLoadedDocument() const { return false; }
    QString loadedDocumentId() const { return QString(); }
    int loadedDocumentFormat() const { return 0; }
    QDateTime loadedDocumentTimeStamp() const { return QDateTime(); }
    QString loadedDocumentShiftId() const { return QString(); }
    int loadedDocumentCashNumber() const { return 0; }
    int loadedDocumentNumber() const { return 0; }
    QList<Payment> loadedReceiptPayments() const { return {}; }
    CashCurrency loadedReceiptSubTotal() const { return CashCurrency(); }
    CashCurrency loadedReceiptDiscountTotal() const { return CashCurrency(); }
    int loadedReceiptServiceCount() const { return 0; }
    void releaseLoadedDocument() {}

signals:
    void signalLoadDocumentReady(DocFacility::DocOperation operation);
    void signalNoConnectionToMongo();
    void signalProbablyNoConnectionToMongo();

private:
    QString m_reportsPath;
    QString m_databaseName;
    QString m_collectionName;
    QString m_mongoHost;
    double m_operationTimeout = 3.0;
    MongoCredentials m_credentials;
};
