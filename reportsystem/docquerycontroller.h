#pragma once

#include "core/cashcurrency.h"
#include "core/refhandle.h"
#include "reportsystem/docfacility.h"
#include "reportsystem/documentheader.h"
#include "reportsystem/fields/docpaymentlist.h"
#include "reportsystem/fields/docreceiptitem.h"
#include "reportsystem/fields/receiptservice.h"
#include "reportsystem/mongoclient.h"
#include "reportsystem/receiptloymax.h"
#include "reportsystem/refundrecord.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class BaseDocument;
class DocSearchView;
class DocumentHeaderModel;
class DocumentHeaderProxyModel;
class QDataWidgetMapper;
class QItemSelectionModel;
class QModelIndex;
class QXmlStreamReader;

// Finds a receipt sold earlier, on the report server or in the shift's XML
// report, for refunds, copies, goods receipts and corrections, and holds the
// loaded one until the engine releases it.
class DocQueryController : public QObject
{
    Q_OBJECT

public:
    explicit DocQueryController(QObject *parent = nullptr);
    ~DocQueryController() override;

    void setReportsPath(const QString &path) { m_reportsPath = path; }
    // Without a report server every search reads the shift's report file.
    void setUseServer(bool use) { m_useServer = use; }
    void setDataBaseName(const QString &name);
    void setDatabaseName(const QString &name) { setDataBaseName(name); }
    void setCollectionName(const QString &name);
    void setMongoHostName(const QString &host);
    void setMongoCredentials(const MongoCredentials &credentials);
    // Given in ms, kept in seconds.
    void setOperationTimeout(int ms);

    QString reportsPath() const { return m_reportsPath; }
    QString databaseName() const { return m_databaseName; }
    QString collectionName() const { return m_collectionName; }
    QString mongoHost() const { return m_mongoHost; }
    double operationTimeout() const { return m_operationTimeout; }

    // Takes the window's DocSearchView; a window without it is not attached.
    void attachView(QObject *window);

    bool queryCashNumbers();
    bool parseDocumentId(const QString &text);
    int fetchDocuments(const QString &shiftId, int cash, int number, const QString &cardFilter,
                       DocFacility::DataSource source);
    static void buildQuery(bson_t *builder, int mask);
    int loadReportFileDocument(const QString &shiftId, int cash, int number);
    bool loadChosenDocument(int row);

    // The refund receipts that name the document saleId, found where the
    // last search looked: on the report server, or in the desk's report
    // files of the sale's shift and the shifts after it. False (with the
    // error text) when that source cannot be read.
    bool refundsOf(const QString &saleId, QVector<RefundRecord> *out);

    // The most documents one server search takes, and the whole search's
    // deadline in operation time-outs (connection, query, reads).
    static constexpr int kMaxSearchDocuments = 1000;
    static constexpr int kSearchDeadlineTimeouts = 3;
    // The last server search stopped at its bound while more were there.
    bool searchWasBounded() const { return m_searchBounded; }
    // Why the document cannot be returned as a sale (a refund, a void, a
    // correction or no receipt at all); empty for a sale that can be.
    static QString returnRefusal(const BaseDocument &document);
    // The same for the loaded document; empty while none is loaded.
    QString loadedReturnRefusal() const;

    const QVector<DocumentHeader> &headers() const { return m_headers; }
    QStringList cashNumbers() const { return m_cashNumbers; }
    QString errorText() const { return m_errorText; }
    DocumentHeaderProxyModel *proxyModel() const { return m_proxyModel; }

    // The loaded document; the values below stand while none is loaded.
    bool hasLoadedDocument() const { return m_loaded.isBound(); }
    QString loadedDocumentId() const;
    QDateTime loadedDocumentTimeStamp() const;
    QString loadedDocumentShiftId() const;
    int loadedDocumentCashNumber() const;
    int loadedDocumentNumber() const;
    int loadedDocumentTotalDocNum() const;
    int loadedDocumentFormat() const;
    QString loadedDocumentUserName() const;
    QString loadedDocumentUserCategory() const;
    QString loadedReceiptTypeText() const;
    QVector<DocReceiptItem> loadedReceiptItems() const;
    QVector<ReceiptService> loadedReceiptServices() const;
    DocPaymentList loadedReceiptPayments() const;
    CashCurrency loadedReceiptSubTotal() const;
    CashCurrency loadedReceiptDiscountTotal() const;
    CashCurrency loadedReceiptChangeRound() const;
    ReceiptLoymax loadedReceiptLoymax() const;
    QString loadedReceiptGazpromTransactionId() const;
    QString loadedReceiptManzanaCard() const;
    int loadedReceiptServiceCount() const { return loadedReceiptServices().size(); }
    void releaseLoadedDocument();
    // Holds the document as loaded (a seam for tests); takes ownership.
    void setLoadedDocument(BaseDocument *document);

signals:
    void signalLoadDocumentReady(DocFacility::DocOperation operation);
    void signalNoConnectionToMongo();
    void signalProbablyNoConnectionToMongo();

public slots:
    void slotTableIndexChanged(const QModelIndex &index);
    void slotGetDocument(const QString &shift, int cash, int docNumber, int, const QString &receiptId,
                         DocFacility::DataSource source);
    void slotSetDocumentOperationMask(int mask, DocFacility::DocOperation operation);
    void slotDocumentHeaderChosen(int row);

private:
    void rebuildClient();
    void appendHeaderFromBson(const bson_t *object);
    // Every document of a shift report file, to visit; false (with the
    // error text) when the file cannot be opened or read.
    bool readReportFile(const QString &path, const std::function<void(const Ref_handle<BaseDocument> &)> &visit);
    void readReportDocuments(QXmlStreamReader &reader,
                             const std::function<void(const Ref_handle<BaseDocument> &)> &visit);
    // A return's search on the server found nothing: why, when the typed id
    // names a document of another kind there; empty otherwise.
    QString serverReturnRefusal(const QString &shiftId, int cash, int number);
    bool serverRefundsOf(const QString &saleId, QVector<RefundRecord> *out);
    // How a server search's reading of its cursor ended.
    enum class CursorEnd { Finished, Failed, Bounded };
    // Hands take every object of the cursor until the cursor ends, take has
    // counted limit of them, or a further read could outlast the search's
    // deadline (started at the search's start); each read waits one
    // operation time-out at most.
    CursorEnd readCursor(MongoCursor &cursor, const QElapsedTimer &searchClock,
                         const std::function<bool(const bson_t *)> &take, QString *failure,
                         int limit = kMaxSearchDocuments) const;
    int searchDeadlineMs() const;
    bool fileRefundsOf(const QString &saleId, QVector<RefundRecord> *out);
    const class ReceiptDocument *loadedReceipt() const;

    QVector<DocumentHeader> m_headers;
    DocumentHeaderModel *m_headerModel = nullptr;
    QDataWidgetMapper *m_mapper = nullptr;
    DocumentHeaderProxyModel *m_proxyModel = nullptr;
    QItemSelectionModel *m_selectionModel = nullptr;
    DocSearchView *m_view = nullptr;
    std::unique_ptr<MongoClient> m_client;
    int m_typeMask = 0;
    DocFacility::DocOperation m_operation = DocFacility::DocOperation(-1);
    QString m_parsedShiftId;
    int m_parsedCashNumber = -1;
    int m_parsedDocumentNumber = -1;
    QString m_cardFilter;
    QStringList m_cashNumbers;
    QString m_errorText;
    Ref_handle<BaseDocument> m_loaded;
    QString m_reportsPath;
    bool m_useServer = true;
    // Where the last search looked: the report server, else the report files.
    bool m_searchedServer = false;
    QVector<Ref_handle<BaseDocument>> m_reportDocuments;
    // The last server search stopped at its bound with more to read.
    bool m_searchBounded = false;

    QString m_databaseName;
    QString m_collectionName;
    QString m_mongoHost;
    double m_operationTimeout = 3.0;
    int m_operationTimeoutMs = 3000;
    MongoCredentials m_credentials;
};
