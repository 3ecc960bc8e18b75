#pragma once

#include "exchange/exchangestorage.h"
#include "exchange/loader.h"
#include "exchange/marklockrequest.h"
#include "receipt/goodsrecord.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

namespace exchange {

// The back-office exchange. In its least form it never becomes ready: it
// keeps its settings and, in its storage, the names of the data files
// received last; it starts no listener and answers every request at once
// with a refusal.
class Module : public QObject
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);

    void setCashNumber(int number) { m_cashNumber = number; }
    // The discovery group and the local notify service (kept until the
    // exchange runs).
    void setMulticastAddress(const QString &address) { m_multicastAddress = QHostAddress(address); }
    void setMulticastListenPort(int port) { m_multicastListenPort = port; }
    void setMulticastOutPort(int port) { m_multicastOutPort = port; }
    void setLocalServerAddress(const QString &address) { m_localServerAddress = address; }
    void setLocalServerPort(int port) { m_localServerPort = port; }
    QHostAddress multicastAddress() const { return m_multicastAddress; }
    int multicastListenPort() const { return m_multicastListenPort; }
    int multicastOutPort() const { return m_multicastOutPort; }
    QString localServerAddress() const { return m_localServerAddress; }
    int localServerPort() const { return m_localServerPort; }
    // Opens the exchange storage in the folder (created for the owner only)
    // and stores downloads there.
    void setStoragePath(const QString &path);
    QString storagePath() const { return m_storagePath; }
    void setReportsPath(const QString &path) { m_reportsPath = path; }
    void setTextReportsPath(const QString &path) { m_textReportsPath = path; }
    void setExecutableHash(const QString &hash) { m_executableHash = hash; }
    void setPlatformVersion(int major, int minor, int build, int revision);
    // Serializer versions of the base, users and pictures data, reported at
    // registration.
    void setBaseDataVersion(quint16 major, quint16 minor) { m_baseDataVersion = {major, minor}; }
    void setAuthDataVersion(quint16 major, quint16 minor) { m_authDataVersion = {major, minor}; }
    void setImageDataVersion(quint16 major, quint16 minor) { m_imageDataVersion = {major, minor}; }
    QPair<quint16, quint16> baseDataVersion() const { return m_baseDataVersion; }
    QPair<quint16, quint16> authDataVersion() const { return m_authDataVersion; }
    QPair<quint16, quint16> imageDataVersion() const { return m_imageDataVersion; }
    void setSyncTime(bool on) { m_syncTime = on; }
    // Values above 43200 seconds become 7200.
    void setMaxSyncInterval(int seconds);
    int maxSyncInterval() const { return m_maxSyncInterval; }
    void setDeviceNumber(const QString &number) { m_deviceNumber = number; }
    QString deviceNumber() const { return m_deviceNumber; }

    bool startListen();
    void stop();
    bool isReady() const { return false; }

    // Records the parsed file of an ExchangeDataKind: goods, users, pictures
    // and configuration names are stored; an update keeps nothing. The
    // exchange folder keeps only what is in use: a file of the folder that
    // a new name replaces is deleted, and so is a parsed update download
    // (its bytes were copied to "updater.dat").
    void setDataFilename(const QString &filename, int dataType);
    QString baseDataFilename() const { return m_storage.baseDataFilename(); }
    QString authDataFilename() const { return m_storage.authDataFilename(); }
    QString imgDataFilename() const { return m_storage.imgDataFilename(); }
    const Storage &storage() const { return m_storage; }

    // The answer comes as signalAlcoholMarkLockReceived.
    void requestAlcoholMarkLock(const QString &mark, const GoodsRecord &goods);
    void requestMaxAgeVerification(const QString &id);
    // Asks the back office for its date and time; signalDateTimeSynchronized
    // follows once the clock was set.
    void requestTimeSync();
    // Asks the back office to clean up the alcohol marks held for this desk.
    void requestAlcoholMarkCleanup();
    // Frees a product mark locked for a registration that will not happen;
    // the answer comes as signalProductMarkLockReceived.
    void requestProductMarkUnlock(const MarkLockRequest &request, const MarkLockItem &item);

    static QString notReadyText();

    // --- reports on marks of a finished receipt ---
    // They carry no answer. Until the exchange is ready they are kept here,
    // in order, and logged as not sent: none is dropped unseen.
    struct MarkReport
    {
        enum Kind { AlcoholMarkFix, AlcoholMarkReset, ProductMarkReceiptEnd };
        Kind kind = AlcoholMarkFix;
        QStringList marks;
        // Fix: the receipt was closed; receipt end: after a void.
        bool flag = false;
        MarkLockRequest receipt;
        QList<MarkLockItem> items;
    };
    void requestAlcoholMarkFix(const QStringList &marks, bool receiptClosed);
    void requestAlcoholMarkReset(const QStringList &marks);
    void requestProductMarkReceiptEnd(const MarkLockRequest &request, const QList<MarkLockItem> &items, bool afterVoid);
    const QList<MarkReport> &unsentMarkReports() const { return m_unsentMarkReports; }

signals:
    void signalDataDownloaded(const QString &filename, int dataType);
    void signalAlcoholMarkLockReceived(bool allowed, const QString &error);
    void signalNotifyReceived();
    void signalProductMarkLockReceived(bool allowed, const QString &error);
    void signalMAXAgeVeridicationReceived(bool verified);
    void signalDateTimeSynchronized();

private:
    Storage m_storage;
    int m_cashNumber = 1;
    QHostAddress m_multicastAddress;
    int m_multicastListenPort = 0;
    int m_multicastOutPort = 0;
    QString m_localServerAddress;
    int m_localServerPort = 0;
    QString m_storagePath;
    QString m_reportsPath;
    QString m_textReportsPath;
    QString m_executableHash;
    QString m_platformVersion;
    QString m_deviceNumber;
    bool m_syncTime = false;
    int m_maxSyncInterval = 7200;
    QPair<quint16, quint16> m_baseDataVersion;
    QPair<quint16, quint16> m_authDataVersion;
    QPair<quint16, quint16> m_imageDataVersion;
    QList<MarkReport> m_unsentMarkReports;
    // Last, so it goes first.
    Loader m_loader;

    bool inExchangeFolder(const QString &filename) const;
    void removeReplaced(const QString &oldName, const QString &newName);
    void keepUnsent(const MarkReport &report, const QString &failureText, const QString &source);
};

} // namespace exchange
