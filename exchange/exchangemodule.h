#pragma once

#include "exchange/exchangestorage.h"
#include "exchange/loader.h"
#include "exchange/markreceiptinfo.h"
#include "exchange/multicastserver.h"
#include "exchange/notifyserver.h"
#include "receipt/goodsrecord.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QThread;

namespace exchange {

// The engine's single entry to the back office: it owns the exchange
// storage, the discovery, the notify server (on a thread of its own once
// started) and the file-transfer loader, wires them together, starts and
// stops them and keeps the system clock in step with the back office.
class Module : public QObject
{
    Q_OBJECT

public:
    explicit Module(QObject *parent = nullptr);
    ~Module() override;

    void setMulticastAddress(const QString &address);
    void setMulticastListenPort(quint16 port);
    void setMulticastOutPort(quint16 port);
    void setLocalServerAddress(const QString &address);
    void setLocalServerPort(quint16 port);
    QString localServerAddress() const { return m_localServerAddress; }
    quint16 localServerPort() const { return m_localServerPort; }
    QString connectionString() const { return m_connectionString; }
    // IPv4 addresses separated by ','; others are dropped with a warning.
    // Empty trusts any host; a text naming none trusts no host.
    void setTrustedServerAddresses(const QString &text);

    void setCashNumber(int number);
    void setVersion(int major, int minor, int build, int revision);
    void setPlatformVersion(int major, int minor, int build, int revision)
    {
        setVersion(major, minor, build, revision);
    }
    void setExecutableHash(const QString &hash);
    // Opens the exchange storage in the folder (created for the owner only)
    // and stores downloads there.
    void setStoragePath(const QString &path);
    QString storagePath() const { return m_storagePath; }
    void setReportsPath(const QString &path);
    void setReportsTextPath(const QString &path);
    void setTextReportsPath(const QString &path) { setReportsTextPath(path); }
    // Payload versions reported at registration.
    void setBaseDataSerializerMajor(quint16 value);
    void setBaseDataSerializerMinor(quint16 value);
    void setAuthDataSerializerMajor(quint16 value);
    void setAuthDataSerializerMinor(quint16 value);
    void setImgDataSerializerMajor(quint16 value);
    void setImgDataSerializerMinor(quint16 value);
    void setBaseDataVersion(quint16 major, quint16 minor)
    {
        setBaseDataSerializerMajor(major);
        setBaseDataSerializerMinor(minor);
    }
    void setAuthDataVersion(quint16 major, quint16 minor)
    {
        setAuthDataSerializerMajor(major);
        setAuthDataSerializerMinor(minor);
    }
    void setImageDataVersion(quint16 major, quint16 minor)
    {
        setImgDataSerializerMajor(major);
        setImgDataSerializerMinor(minor);
    }

    void setSyncTimeWithServer(bool on);
    bool syncTimeWithServer() const { return m_syncTimeWithServer; }
    // Values above 43200 seconds become 7200.
    void setMaxSyncTimeInterval(int seconds);
    void setMaxSyncInterval(int seconds) { setMaxSyncTimeInterval(seconds); }
    int maxSyncTimeInterval() const { return m_maxSyncTimeInterval; }
    void setFiscalDriveNumber(const QString &number);
    // The printer's factory number the back office is told.
    void setDeviceNumber(const QString &number) { setFiscalDriveNumber(number); }
    QString fiscalDriveNumber() const;
    // Switches the clock synchronisation on and asks for the time at once.
    void syncTimeNow();
    QString tokenSeparator() const;
    // A refused lock's reason and minimum price are split at it.
    QString lockErrorSeparator() const { return tokenSeparator(); }

    // Starts the discovery and the notify server on LocalServerAddress,
    // which must be an address of an interface that is up, running and
    // multicast-capable.
    bool startListen();
    bool startNotifyServer();
    // Announces the stop, ends the notify server and waits for its thread.
    void stop();
    bool isNotifyThreadRunning() const;

    // The IPv4 addresses of the interfaces that are up, running and able
    // to multicast; tests put a list of their own in its place.
    static QStringList usableInterfaceAddresses();
    void setInterfaceAddresses(std::function<QStringList()> addresses) { m_interfaceAddresses = std::move(addresses); }
    // The clock setter (tests put a fake in its place) and the local now.
    void setClockSetter(std::function<bool(const QDateTime &)> setter) { m_setClock = std::move(setter); }
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

    NotifyServer &notifyServer() { return m_notifyServer; }
    MulticastServer &multicast() { return m_multicast; }
    Loader &loader() { return m_loader; }

    // Records the parsed file of an ExchangeDataKind: goods, users, pictures
    // and configuration names are stored; an update keeps nothing. The
    // exchange folder keeps only what is in use: a file of the folder that
    // a new name replaces is deleted once the new name is saved (a failed
    // save keeps the old file, still named), and so is a parsed update
    // download (its bytes were copied to "updater.dat"). False when the
    // name could not be saved: the file must not be put in use.
    bool setDataFilename(const QString &filename, int dataType);

    // A delivered file, recorded before the back office is told it arrived
    // (from the notify thread): until it is parsed and recorded as the
    // current one of its kind, a restart finds it here. False when it could
    // not be saved.
    bool recordDelivery(const QString &filename, int dataType);
    // A delivered file that failed to parse is no longer waited for.
    void forgetDelivery(const QString &filename, int dataType);
    // Delivered files not yet in use, by kind, that are still there.
    QList<QPair<QString, int>> waitingDeliveries() const;
    QString baseDataFilename() const { return m_storage.baseDataFilename(); }
    QString authDataFilename() const { return m_storage.authDataFilename(); }
    QString imgDataFilename() const { return m_storage.imgDataFilename(); }
    QString usersDataFilename() const { return authDataFilename(); }
    QString picturesDataFilename() const { return imgDataFilename(); }
    const Storage &storage() const { return m_storage; }

    // --- mark and age requests, forwarded to the notify server; each runs
    // on the caller's thread and its answer signal has come when it returns ---
    void requestAlcoholMarkCleanup();
    // The assortment code sent is the goods code.
    void requestAlcoholMarkLock(const QString &mark, const GoodsRecord &goods);
    void requestAlcoholMarkReset(const QStringList &marks);
    void requestAlcoholMarkFix(const QStringList &marks, bool receiptClosed);
    void requestProductMarkLock(const MarkReceiptInfo &receipt, const MarkItemInfo &item);
    // Frees a product mark locked for a registration that will not happen;
    // the answer comes as signalProductMarkLockReceived.
    void requestProductMarkUnlock(const MarkReceiptInfo &receipt, const MarkItemInfo &item);
    void requestProductMarkReceiptEnd(const MarkReceiptInfo &receipt, const QList<MarkItemInfo> &items, bool afterVoid);
    void requestMaxAgeVerification(const QString &id);
    QString productMarkReqId();
    QString productMarkReqTimestamp();
    QString productMarkInst();
    QString productMarkVersion();
    // The same answer fields under the names the registration's permit data uses.
    QString lastPermitUuid() { return productMarkReqId(); }
    QString lastPermitTime() { return productMarkReqTimestamp(); }
    QString lastPermitInst() { return productMarkInst(); }
    QString lastPermitVer() { return productMarkVersion(); }

    static QString notReadyText();

signals:
    void signalDataDownloaded(const QString &filename, int dataType);
    void signalAlcoholMarkLockReceived(bool allowed, const QString &error);
    void signalNotifyReceived();
    void signalProductMarkLockReceived(bool allowed, const QString &error);
    void signalMAXAgeVeridicationReceived(bool verified);
    void signalDateTimeSynchronized();

public slots:
    // Queued to the notify thread, which runs it between connections.
    void slotJoin(const QString &serverConnectionString, const QString &host, quint16 port);
    void slotDateTimeReceived(const QDateTime &timestamp);
    void slotUploadFinished(bool result, const QString &info);
    void slotDownloadFinished(bool result, const QString &info);

private:
    Storage m_storage;
    Storage m_delivered; // the same names, of files delivered and not yet in use
    bool m_syncTimeWithServer = false;
    int m_maxSyncTimeInterval = 7200;
    QString m_localServerAddress = QStringLiteral("127.0.0.1");
    quint16 m_localServerPort = 9997;
    QString m_connectionString;
    MulticastServer m_multicast;
    NotifyServer m_notifyServer;
    Loader m_loader;
    QThread *m_notifyThread = nullptr;
    QString m_storagePath;
    std::function<QStringList()> m_interfaceAddresses;
    std::function<bool(const QDateTime &)> m_setClock;
    std::function<QDateTime()> m_now;

    void updateConnectionString();
    void wakeNotifyServer();

    bool inExchangeFolder(const QString &filename) const;
    void removeReplaced(const QString &oldName, const QString &newName);
};

} // namespace exchange
