#pragma once

#include "exchange/client.h"
#include "exchange/markreceiptinfo.h"
#include "exchange/posinfo.h"

#include "soapVendraLocalServiceBindingService.h"

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QXmlStreamReader;

namespace exchange {

class Storage;

// The desk's own SOAP service through which the back office commands it: one
// operation, notify, whose text is an XML message naming what to do. It
// serves one connection at a time on its own thread and holds what the desk
// needs to talk back: the PosService client, the desk's identity, the report
// folders and the hand-over of file transfers to the loader. Failures travel
// as "generalFailure" replies, never as SOAP faults.
class NotifyServer : public QObject, public VendraLocalServiceBindingService
{
    Q_OBJECT

public:
    // Served connections get these limits of receiving and of sending.
    static constexpr int kIoTimeoutSeconds = 10;
    // A served connection as a whole, however its bytes trickle in.
    static constexpr int kTransferTimeoutSeconds = 10;
    // The largest request served (the messages are small records).
    static constexpr int kMaxRequestBytes = 1024 * 1024;
    // The blocking wait for a connection wakes this often to see a stop.
    static constexpr int kAcceptTimeoutSeconds = 1;
    // Connections of one peer that may wait while another is served; more
    // are closed at once. Waiting peers take turns, so one peer's many
    // connections cannot hold the others' back.
    static constexpr int kMaxWaitingPerPeer = 4;
    static constexpr int kLoaderPollMs = 100;

    explicit NotifyServer(QObject *parent = nullptr);
    ~NotifyServer() override;

    // One request at a time: the service is never copied.
    VendraLocalServiceBindingService *copy() override { return nullptr; }

    void setPosNumber(int number);
    void setPosVersion(int major, int minor, int build, int revision);
    void setFiscalDriveNumber(const QString &number);
    void setConnectionString(const QString &connectionString);
    void setLocalServerAddress(const QString &address);
    void setLocalServerPort(int port);
    void setExecutableHash(const QString &hash);
    void setBaseDataSerializerMajor(quint16 value) { m_baseDataSerializerMajor = value; }
    void setBaseDataSerializerMinor(quint16 value) { m_baseDataSerializerMinor = value; }
    void setAuthDataSerializerMajor(quint16 value) { m_authDataSerializerMajor = value; }
    void setAuthDataSerializerMinor(quint16 value) { m_authDataSerializerMinor = value; }
    void setImgDataSerializerMajor(quint16 value) { m_imgDataSerializerMajor = value; }
    void setImgDataSerializerMinor(quint16 value) { m_imgDataSerializerMinor = value; }
    quint16 baseDataSerializerMajor() const { return m_baseDataSerializerMajor; }
    quint16 baseDataSerializerMinor() const { return m_baseDataSerializerMinor; }
    quint16 authDataSerializerMajor() const { return m_authDataSerializerMajor; }
    quint16 authDataSerializerMinor() const { return m_authDataSerializerMinor; }
    quint16 imgDataSerializerMajor() const { return m_imgDataSerializerMajor; }
    quint16 imgDataSerializerMinor() const { return m_imgDataSerializerMinor; }
    void setStorage(Storage *storage) { m_storage = storage; }
    // Keeps a checked delivery (file, kind) before the back office is told
    // it arrived; false refuses the delivery. Without one every delivery is
    // taken.
    void setDeliveryRecorder(std::function<bool(const QString &, int)> recorder)
    {
        m_recordDelivery = std::move(recorder);
    }
    void setReportsPath(const QString &path);
    void setReportsTextPath(const QString &path);

    // The protocol carries no credential, so peers are checked by address:
    // with a list set, only its hosts are served, joined and fetched from.
    void setTrustedServers(const QList<QHostAddress> &servers);
    QList<QHostAddress> trustedServers() const;
    // How a host name of a connection string or a file server becomes an
    // address (the loader's look-up).
    void setHostResolver(std::function<QHostAddress(const QString &)> resolver);

    // The limit of a served connection's reads and writes (tests shorten it).
    void setIoTimeout(int seconds) { m_ioTimeoutSeconds = seconds; }
    // The limit of a served connection from its accept to its answer.
    void setTransferTimeout(int seconds) { m_transferTimeoutSeconds = seconds; }
    int transferTimeout() const { return m_transferTimeoutSeconds; }
    // The port the service listens on (of the system's choice for port 0).
    int boundPort() const;

    bool isRunning() const;
    PosInfo posInfo() const;
    QString connectionString() const;
    QString localServerAddress() const;
    int localServerPort() const;
    QString reportsPath() const;
    QString reportsTextPath() const;
    QString executableHash() const;
    QString lastError() const;
    bool timeSyncPending() const;
    // A transfer handed to the loader has not ended yet.
    bool loaderBusy() const { return m_loaderBusy; }
    // The back office's token of the last good upload, the local name of
    // the last good download.
    QString uploadResult() const;
    QString downloadResult() const;
    QString tokenSeparator() const { return m_tokenSeparator; }
    Client &client() { return m_client; }

    // The service operation: one call per request, on the notify thread.
    int notify(const std::string &message, struct vls__notifyResponse &response) override;

    // --- joining and data delivery; each returns its reply's XML ---
    QByteArray join(const QString &connectionString, const QString &ip, quint16 port, bool needReferenceOptions);
    QByteArray uploadShift(const QString &ip, quint16 port, const QString &fileName);
    QByteArray uploadReferenceOptions(const QString &ip, quint16 port, const QString &fileName);
    QByteArray uploadPosOptions(const QString &ip, quint16 port, const QString &fileName);
    QByteArray downloadBaseData(const QString &ip, quint16 port, const QString &token);
    QByteArray downloadAuthData(const QString &ip, quint16 port, const QString &token);
    QByteArray downloadImgData(const QString &ip, quint16 port, const QString &token);
    QByteArray downloadConfiguration(const QString &ip, quint16 port, const QString &token);
    QByteArray downloadUpdate(const QString &ip, quint16 port, const QString &token);

    // Hand one transfer to the loader and wait for its end.
    bool upload(const QString &host, quint16 port, const QString &fileName);
    bool download(const QString &host, quint16 port, const QString &token);
    // The loader's end of a transfer (called on the loader's thread).
    void downloadFinished(bool result, const QString &info);
    void uploadFinished(bool result, const QString &info);

    // The back office's hash of an intact data file, empty otherwise.
    QString checkIntegrity(const QString &fileName);
    void deleteFile(const QString &token);
    void dateTimeSync();
    void requestTimeSync();
    void configurationRequest();

    // The shift report's file for a getShift message (hasDate, hasDocType:
    // whether the elements were there).
    QString shiftReportFile(const QString &date, bool hasDate, const QString &docType, bool hasDocType) const;

    static QString refusedServerText();

    // --- mark and age requests of a sale, on the caller's (the engine's)
    // thread; each returns once its PosService call has ended, and its
    // answer signal, where it has one, has been emitted by then ---
    void requestAlcoholMarkCleanup();
    void requestAlcoholMarkLock(const QString &mark, const QString &assortmentCode);
    void requestAlcoholMarkReset(const QStringList &marks);
    void requestAlcoholMarkFix(const QStringList &marks, bool receiptClosed);
    void requestProductMarkLock(const MarkReceiptInfo &receipt, const MarkItemInfo &item);
    void requestProductMarkUnlock(const MarkReceiptInfo &receipt, const MarkItemInfo &item);
    void requestProductMarkReceiptEnd(const MarkReceiptInfo &receipt, const QList<MarkItemInfo> &items, bool closed);
    void requestMaxAgeVerification(const QString &sessionId);
    // The answer the latest successful product-mark lock stored.
    QString productMarkReqId();
    QString productMarkReqTimestamp();
    QString productMarkInst();
    QString productMarkVersion();
    // What an alcohol-mark lock's blockResult means (empty for 0).
    static QString blockResultText(qint64 blockResult);
    static QString notReadyText();

public slots:
    // Serves until stop(); false when the port cannot be bound.
    bool start();
    void stop();

signals:
    void signalDateTimeReceived(QDateTime timestamp);
    void signalDataDownloaded(QString filename, int dataType);
    void signalUpload(QString host, quint16 port, QString filename);
    void signalDownload(QString host, quint16 port, QString token);
    void signalAlcoholMarkLockReceived(bool result, QString reason);
    void signalProductMarkLockReceived(bool result, QString reason);
    void signalMAXAgeVeridicationReceived(bool result);
    void signalNotifyReceived();

private:
    struct Delivery;
    struct Upload;
    // A connection taken from the listening socket, waiting to be served.
    struct Waiting
    {
        int socket;
        quint32 ip;
        quint16 port;
    };
    using AcceptFunction = SOAP_SOCKET (*)(struct soap *, SOAP_SOCKET, struct sockaddr *, int *);
    using ReceiveFunction = size_t (*)(struct soap *, char *, size_t);

    const QString m_logSource = QStringLiteral("exchange::NotifyServer");
    quint16 m_baseDataSerializerMajor = 0;
    quint16 m_baseDataSerializerMinor = 0;
    quint16 m_authDataSerializerMajor = 0;
    quint16 m_authDataSerializerMinor = 0;
    quint16 m_imgDataSerializerMajor = 0;
    quint16 m_imgDataSerializerMinor = 0;
    Storage *m_storage = nullptr;

    // What the notify thread and the engine's thread share.
    mutable QMutex m_mutex;
    bool m_timeSyncPending = false;
    bool m_stopped = true;
    QString m_localServerAddress;
    int m_localServerPort = 9999;
    QString m_connectionString;
    QString m_reportsPath = QStringLiteral("reports/");
    QString m_reportsTextPath = QStringLiteral("logstorage/");
    QString m_uploadResult;
    QString m_downloadResult;
    PosInfo m_posInfo;
    QString m_lastError;
    QString m_executableHash;
    QList<QHostAddress> m_trustedServers;
    std::function<QHostAddress(const QString &)> m_resolve;
    std::function<bool(const QString &, int)> m_recordDelivery;

    Client m_client;
    std::atomic<int> m_ioTimeoutSeconds{kIoTimeoutSeconds};
    std::atomic<int> m_transferTimeoutSeconds{kTransferTimeoutSeconds};
    std::atomic<bool> m_loaderBusy{false};
    // Set by stop(): a handler waiting for the loader gives up.
    std::atomic<bool> m_stopRequested{false};
    const QString m_tokenSeparator = QStringLiteral("$");
    // The notify thread's own.
    QList<Waiting> m_waiting;
    quint32 m_lastPeer = 0;
    QElapsedTimer m_served; // since the connection being served was taken
    AcceptFunction m_plainAccept = nullptr;
    ReceiveFunction m_plainReceive = nullptr;

    static SOAP_SOCKET acceptInTurn(struct soap *soap, SOAP_SOCKET master, struct sockaddr *address, int *length);
    static size_t receiveWithinTransfer(struct soap *soap, char *bytes, size_t size);
    void takeWaitingConnections(SOAP_SOCKET master);
    void closeWaitingConnections();

    void setLastError(const QString &text);
    // One mark or age call with its attempt, failure and success lines;
    // true when the call succeeded.
    bool markCall(const QString &source, const QString &attempt, const QString &failure, const QString &success,
                  const std::function<int()> &call);
    void setStopped(bool stopped);
    RequestBase requestBase() const;
    bool isTrustedHost(const QString &host) const;
    bool isTrustedPeer(quint32 ipv4) const;
    // False (lastError set, logged) when the host is not a trusted server.
    bool checkTrusted(const QString &host, const QString &source);
    bool waitForLoader();
    bool beginTransfer();
    void serveLoop();
    QString faultText();

    QByteArray deliver(const Delivery &kind, const QString &ip, quint16 port, const QString &token);
    QByteArray uploadOnRequest(const Upload &kind, const QString &ip, quint16 port, const QString &fileName);
    bool storeReportsPath(const QString &path, bool textReports);

    // Message handlers: each reads its children and returns its reply.
    QByteArray onPing(QXmlStreamReader &xml);
    QByteArray onJoin(QXmlStreamReader &xml);
    QByteArray onDisconnect(QXmlStreamReader &xml);
    QByteArray onPosState(QXmlStreamReader &xml);
    QByteArray onReferenceOptions(QXmlStreamReader &xml);
    QByteArray onPosOptions(QXmlStreamReader &xml);
    QByteArray onShift(QXmlStreamReader &xml);
    QByteArray onNewData(QXmlStreamReader &xml);
    QByteArray onNewAuthData(QXmlStreamReader &xml);
    QByteArray onNewImgData(QXmlStreamReader &xml);
    QByteArray onNewPosOptions(QXmlStreamReader &xml);
    QByteArray onNewPosUpdate(QXmlStreamReader &xml);
};

} // namespace exchange
