/*
 * Wires the discovery, the notify server and the file loader into one object, passes settings and
 * requests on to them and relays their signals. startListen() checks the local address, binds the
 * multicast side, starts the notify server on its own thread and only then announces the desk;
 * stop() announces the end and waits for that thread. A delivered file goes through two records:
 * recordDelivery() notes its arrival, and setDataFilename() later makes it the current file and
 * clears the note, so a restart finds it in one or the other. The local address must be set before
 * startListen(), which hands it to the notify server.
 */
#include "exchange/exchangemodule.h"

#include "exchange/exchangetext.h"

#include "core/dataactivationqueue.h"
#include "core/logwriter.h"
#include "core/systemtime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QThread>

namespace exchange {

namespace {
const QString kCategory = QStringLiteral("exchange::Module");

QString fn(const char *name)
{
    return QStringLiteral("exchange::Module::") + QLatin1String(name);
}
} // namespace

// The notify server keeps a pointer to m_storage and lambdas that reach m_delivered and m_loader.
// Both records are declared before it in the class, so they are destroyed after it; keep that
// order when adding members.
Module::Module(QObject *parent)
    : QObject(parent)
    , m_interfaceAddresses(&Module::usableInterfaceAddresses)
    , m_setClock(&misc::setSystemTime)
    , m_now([] { return QDateTime::currentDateTime(); })
{
    setObjectName(kCategory);
    m_notifyServer.setStorage(&m_storage);
    // Runs on whichever thread the notify server calls it from; the record behind it takes its own
    // lock, so no queueing is needed.
    m_notifyServer.setDeliveryRecorder(
        [this](const QString &filename, int dataType) { return recordDelivery(filename, dataType); });
    m_notifyServer.setLocalServerPort(m_localServerPort);
    m_notifyServer.setHostResolver([this](const QString &host) { return m_loader.hostAddress(host); });
    updateConnectionString();

    // These are automatic connections, so the emitting thread decides: a signal emitted on the
    // notify thread is queued to this object's thread, while one emitted during a request on the
    // caller's own thread arrives before the request returns.
    connect(&m_multicast, &MulticastServer::signalServiceStarted, this, &Module::slotJoin);
    connect(&m_notifyServer, &NotifyServer::signalDateTimeReceived, this, &Module::slotDateTimeReceived);
    // A transfer makes a round trip: the notify server asks by signal, the loader works on its own
    // side, and its finished signal comes back through slotUploadFinished() or
    // slotDownloadFinished() to the notify server.
    connect(&m_notifyServer, &NotifyServer::signalUpload, &m_loader, &Loader::slotUpload);
    connect(&m_notifyServer, &NotifyServer::signalDownload, &m_loader, &Loader::slotDownload);
    connect(&m_loader, &Loader::signalUploadFinished, this, &Module::slotUploadFinished);
    connect(&m_loader, &Loader::signalDownloadFinished, this, &Module::slotDownloadFinished);
    connect(&m_notifyServer, &NotifyServer::signalDataDownloaded, this, &Module::signalDataDownloaded);
    connect(&m_notifyServer, &NotifyServer::signalAlcoholMarkLockReceived, this,
            &Module::signalAlcoholMarkLockReceived);
    connect(&m_notifyServer, &NotifyServer::signalNotifyReceived, this, &Module::signalNotifyReceived);
    connect(&m_notifyServer, &NotifyServer::signalProductMarkLockReceived, this,
            &Module::signalProductMarkLockReceived);
    connect(&m_notifyServer, &NotifyServer::signalMAXAgeVeridicationReceived, this,
            &Module::signalMAXAgeVeridicationReceived);
}

// After stop() the thread has ended and only the loader is stopped again. Otherwise the thread
// must be waited for here, without a limit, because the notify server it runs is a member and is
// destroyed right after this body.
Module::~Module()
{
    m_loader.stop();
    if (m_notifyThread && m_notifyThread->isRunning()) {
        m_notifyServer.stop();
        wakeNotifyServer();
        m_notifyThread->quit();
        m_notifyThread->wait();
    }
}

// Called by the constructor and by both setters, so the discovery and the notify server hold the
// same URL whichever of address and port changes, and have one even when neither is set.
void Module::updateConnectionString()
{
    m_connectionString = QStringLiteral("http://%1:%2").arg(m_localServerAddress).arg(m_localServerPort);
    m_multicast.setConnectionString(m_connectionString);
    m_notifyServer.setConnectionString(m_connectionString);
}

void Module::setMulticastAddress(const QString &address)
{
    m_multicast.setGroupAddress(QHostAddress(address));
}

void Module::setMulticastListenPort(quint16 port)
{
    m_multicast.setListenPort(port);
}

void Module::setMulticastOutPort(quint16 port)
{
    m_multicast.setOutPort(port);
}

// Changes only the URL for now: the address is checked against the interfaces, and given to the
// notify server, in startListen().
void Module::setLocalServerAddress(const QString &address)
{
    m_localServerAddress = address;
    updateConnectionString();
}

void Module::setLocalServerPort(quint16 port)
{
    m_localServerPort = port;
    m_notifyServer.setLocalServerPort(port);
    updateConnectionString();
}

// Hands one list to both the notify server and the multicast side, so they agree on who is
// trusted. Three entries of which one is a host name give a list of two and one warning. A text of
// just "," splits into no entries, yet it is not blank, so it ends up trusting nobody rather than
// everybody.
void Module::setTrustedServerAddresses(const QString &text)
{
    QList<QHostAddress> trusted;
    const QStringList entries = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        QHostAddress address;
        if (address.setAddress(entry.trimmed()) && address.protocol() == QAbstractSocket::IPv4Protocol)
            trusted.append(address);
        else
            logMessage(kCategory, LOG_WARN,
                       QStringLiteral("NETWORK/TrustedServerAddresses: '%1' is not an IPv4 address and is ignored")
                           .arg(entry.trimmed()),
                       fn("setTrustedServerAddresses"));
    }
    // A set value with no usable entry trusts no host: the null address
    // matches no peer.
    if (trusted.isEmpty() && !text.trimmed().isEmpty())
        trusted.append(QHostAddress());
    m_notifyServer.setTrustedServers(trusted);
    m_multicast.setAllowedSenders(trusted);
}

void Module::setCashNumber(int number)
{
    m_multicast.setPosNumber(number);
    m_notifyServer.setPosNumber(number);
}

// The discovery gets the version as one text, the notify server as four numbers; both come from
// the same arguments and must stay in step.
void Module::setVersion(int major, int minor, int build, int revision)
{
    m_multicast.setPosVersion(versionText(major, minor, build, revision));
    m_notifyServer.setPosVersion(major, minor, build, revision);
}

void Module::setExecutableHash(const QString &hash)
{
    m_notifyServer.setExecutableHash(hash);
}

void Module::setReportsPath(const QString &path)
{
    m_notifyServer.setReportsPath(path);
}

void Module::setReportsTextPath(const QString &path)
{
    m_notifyServer.setReportsTextPath(path);
}

void Module::setBaseDataSerializerMajor(quint16 value)
{
    m_notifyServer.setBaseDataSerializerMajor(value);
}

void Module::setBaseDataSerializerMinor(quint16 value)
{
    m_notifyServer.setBaseDataSerializerMinor(value);
}

void Module::setAuthDataSerializerMajor(quint16 value)
{
    m_notifyServer.setAuthDataSerializerMajor(value);
}

void Module::setAuthDataSerializerMinor(quint16 value)
{
    m_notifyServer.setAuthDataSerializerMinor(value);
}

void Module::setImgDataSerializerMajor(quint16 value)
{
    m_notifyServer.setImgDataSerializerMajor(value);
}

void Module::setImgDataSerializerMinor(quint16 value)
{
    m_notifyServer.setImgDataSerializerMinor(value);
}

// Switching off does not withdraw a request already made; slotDateTimeReceived() drops the answer
// when it comes.
void Module::setSyncTimeWithServer(bool on)
{
    m_syncTimeWithServer = on;
    if (on)
        m_notifyServer.requestTimeSync();
}

void Module::setMaxSyncTimeInterval(int seconds)
{
    // The limit itself is kept: 43200 stays 43200, while 43201 falls back to 7200, which is also
    // the initial value.
    m_maxSyncTimeInterval = seconds > 43200 ? 7200 : seconds;
}

void Module::setFiscalDriveNumber(const QString &number)
{
    m_notifyServer.setFiscalDriveNumber(number);
}

QString Module::fiscalDriveNumber() const
{
    return m_notifyServer.posInfo().fiscalDriveNumber;
}

// The flag has to be on, or slotDateTimeReceived() would ignore the answer. It stays on
// afterwards, so later timestamps from the server are applied too.
void Module::syncTimeNow()
{
    m_syncTimeWithServer = true;
    m_notifyServer.requestTimeSync();
}

QString Module::tokenSeparator() const
{
    return m_notifyServer.tokenSeparator();
}

QStringList Module::usableInterfaceAddresses()
{
    QStringList addresses;
    const auto needed = QNetworkInterface::IsUp | QNetworkInterface::IsRunning | QNetworkInterface::CanMulticast;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        // All three flags must be present; comparing with zero instead would let through an
        // interface that is up but cannot multicast.
        if ((interface.flags() & needed) != needed)
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                addresses.append(entry.ip().toString());
        }
    }
    return addresses;
}

// Each step that fails ends the start with false before anything is announced. The address is
// compared as text, so it must be written the way QHostAddress::toString() writes it.
bool Module::startListen()
{
    const QStringList addresses = m_interfaceAddresses();
    if (!addresses.contains(m_localServerAddress)) {
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("Ошибка запуска сервера: использование сетевого интерфейса с адресом '%1' "
                                  "невозможно. Возможные варианты адресов: %2.")
                       .arg(m_localServerAddress, addresses.join(QStringLiteral(", "))),
                   fn("startListen"));
        return false;
    }
    if (!m_multicast.bind(m_localServerAddress))
        return false;
    // Has to come before the thread starts, since NotifyServer::start runs there at once.
    m_notifyServer.setLocalServerAddress(m_localServerAddress);
    if (!startNotifyServer())
        return false;
    if (m_notifyServer.trustedServers().isEmpty())
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("NETWORK/TrustedServerAddresses is empty: any host of the network may command "
                                  "this desk and deliver its goods and users; set it to the back office's addresses"),
                   fn("startListen"));
    // Comes last, so a desk whose bind or thread start failed never announces itself.
    m_multicast.sendStartMessage();
    return true;
}

// The thread is created once per object. A further call creates nothing and only tells whether it
// still runs, so it returns true while listening and false after stop().
bool Module::startNotifyServer()
{
    if (m_notifyThread)
        return m_notifyThread->isRunning();
    m_notifyThread = new QThread(this);
    m_notifyThread->setObjectName(QStringLiteral("exchange::NotifyServer"));
    // From here on, calls queued to the notify server, such as the one in slotJoin(), run on the
    // new thread. The move must be made from the thread the object lives in, before the new one
    // starts.
    m_notifyServer.moveToThread(m_notifyThread);
    connect(m_notifyThread, &QThread::started, &m_notifyServer, &NotifyServer::start);
    m_notifyThread->start(QThread::InheritPriority);
    return true;
}

bool Module::isNotifyThreadRunning() const
{
    return m_notifyThread && m_notifyThread->isRunning();
}

// Wakes the blocking wait for a connection at once.
void Module::wakeNotifyServer()
{
    QTcpSocket socket;
    // The "any" address is something to listen on, not to connect to, so the loopback address
    // stands in for it.
    const bool anyHost = m_localServerAddress.isEmpty() || m_localServerAddress == QLatin1String("0.0.0.0");
    socket.connectToHost(anyHost ? QStringLiteral("127.0.0.1") : m_localServerAddress, m_localServerPort);
    // The outcome is not checked: a server that did not get this connection leaves its accept by
    // its own timeout of the same length.
    socket.waitForConnected(NotifyServer::kAcceptTimeoutSeconds * 1000);
    socket.abort();
}

// Every blocking call of the notify thread is bounded (accept 1 s, a
// served connection 10 s as a whole, PosService calls their own limits, a
// loader wait gives up on the stop), so the thread is waited for, never
// terminated. A wait beyond a served connection and an accept means one of
// those bounds failed: it is logged, and the wait goes on. A transfer under
// way is stopped too: its job would keep the program from ending.
void Module::stop()
{
    m_multicast.sendStopMessage();
    // Done before the check of the thread, so a running transfer is stopped even when the notify
    // server was never started.
    m_loader.stop();
    if (!isNotifyThreadRunning())
        return;
    // The order matters: the server must know it is to stop before the connection wakes it, or it
    // would go back to waiting. quit() alone is not enough, as it ends an event loop but does not
    // interrupt a blocking call.
    m_notifyServer.stop();
    wakeNotifyServer();
    m_notifyThread->quit();
    // With a transfer timeout of 10 s and an accept timeout of 1 s this is 11000 ms.
    const int boundMs = (m_notifyServer.transferTimeout() + NotifyServer::kAcceptTimeoutSeconds) * 1000;
    QElapsedTimer clock;
    clock.start();
    if (m_notifyThread->wait(boundMs))
        return;
    logMessage(kCategory, LOG_CRIT,
               QStringLiteral("the notify server has not ended %1 ms after the stop; waiting for it").arg(boundMs),
               fn("stop"));
    // No limit this time: returning early would let the owner destroy the notify server while its
    // thread still uses it.
    m_notifyThread->wait();
    logMessage(kCategory, LOG_CRIT,
               QStringLiteral("the notify server ended %1 ms after the stop").arg(clock.elapsed()), fn("stop"));
}

// The strings and the port are captured by value because the call runs after this slot has
// returned.
void Module::slotJoin(const QString &serverConnectionString, const QString &host, quint16 port)
{
    // On the notify thread, never the engine's: the join blocks on its
    // transfers and PosService calls. Its reply goes nowhere.
    QMetaObject::invokeMethod(
        &m_notifyServer,
        [this, serverConnectionString, host, port] { m_notifyServer.join(serverConnectionString, host, port, false); },
        Qt::QueuedConnection);
}

// Applies the server's time only while synchronisation is on and the gap, in either direction, is
// within the limit. With the limit at 7200, a server 7200 s ahead or behind is accepted and one
// 7201 s away is refused with an error. signalDateTimeSynchronized is sent only when the clock was
// really set.
void Module::slotDateTimeReceived(const QDateTime &timestamp)
{
    if (!m_syncTimeWithServer)
        return;
    const QString source = fn("slotDateTimeReceived");
    const qint64 difference = qAbs(m_now().secsTo(timestamp));
    if (difference > m_maxSyncTimeInterval) {
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("Разница между временем сервера и кассы превышает максимально допустимое значение."),
                   source);
        return;
    }
    if (m_setClock(timestamp)) {
        logMessage(kCategory, LOG_DEBG, QStringLiteral("Системное время успешно установлено."), source);
        emit signalDateTimeSynchronized();
    } else {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("В процессе установки системного времени произошла ошибка."),
                   source);
    }
}

// A direct call, not a queued one: the notify thread may be blocked waiting for this very result
// and would not get to a queued event.
void Module::slotUploadFinished(bool result, const QString &info)
{
    m_notifyServer.uploadFinished(result, info);
}

void Module::slotDownloadFinished(bool result, const QString &info)
{
    m_notifyServer.downloadFinished(result, info);
}

void Module::setStoragePath(const QString &path)
{
    m_storagePath = path;
    // Must be opened before the "delivered" folder inside it. Storage::open() restricts
    // permissions only on a folder it finds missing, and creating the inner one first would create
    // this one along with it, leaving it with default permissions.
    m_storage.open(path);
    m_delivered.open(QDir(path).filePath(QStringLiteral("delivered")));
    m_loader.setStoragePath(path);
}

// True only for an existing file directly in the folder, not in a subfolder such as "delivered".
// It guards the deletions below, so a data file kept elsewhere is never removed.
bool Module::inExchangeFolder(const QString &filename) const
{
    if (m_storagePath.isEmpty() || filename.isEmpty())
        return false;
    const QFileInfo file(filename);
    return file.isFile() && file.absoluteDir() == QDir(m_storagePath);
}

void Module::removeReplaced(const QString &oldName, const QString &newName)
{
    // Compared as absolute paths, so recording the same file again, even spelled differently, does
    // not delete the file in use.
    if (oldName.isEmpty() || QFileInfo(oldName).absoluteFilePath() == QFileInfo(newName).absoluteFilePath())
        return;
    if (!inExchangeFolder(oldName))
        return;
    // A failure is only logged: the new name is already saved, and the leftover file is named by
    // no current record.
    if (!QFile::remove(oldName))
        logMessage(kCategory, LOG_WARN, QStringLiteral("cannot remove the replaced data file '%1'").arg(oldName),
                   QStringLiteral("exchange::Module::setDataFilename"));
}

bool Module::setDataFilename(const QString &filename, int dataType)
{
    if (dataType >= ExchangeGoods && dataType <= ExchangeConfiguration) {
        // Read first, as setFilename() overwrites it.
        const QString old = m_storage.filename(dataType);
        // The replaced file goes only once the record names its successor:
        // a restart reads the file the record names.
        if (!m_storage.setFilename(dataType, filename))
            return false;
        removeReplaced(old, filename);
        // The result can be ignored: if the note stays, waitingDeliveries() skips it because the
        // name now equals the current one.
        m_delivered.forgetFilename(dataType, filename);
    } else if (dataType == ExchangeUpdate && inExchangeFolder(filename)) {
        QFile::remove(filename);
    }
    return true;
}

bool Module::recordDelivery(const QString &filename, int dataType)
{
    if (dataType < ExchangeGoods || dataType > ExchangeConfiguration)
        return true; // an update is handed on at once and kept nowhere
    return m_delivered.setFilename(dataType, filename);
}

// The name is passed along with the kind so that a newer delivery of the same kind, recorded in
// the meantime, is not forgotten with the old one.
void Module::forgetDelivery(const QString &filename, int dataType)
{
    m_delivered.forgetFilename(dataType, filename);
}

// Lists users first, then goods, pictures and configuration, at most one file each. If "b" was
// delivered while "a" is the current goods file, "b" is listed; once setDataFilename() has
// recorded "b", it no longer is.
QList<QPair<QString, int>> Module::waitingDeliveries() const
{
    QList<QPair<QString, int>> waiting;
    for (int kind : {ExchangeUsers, ExchangeGoods, ExchangePictures, ExchangeConfiguration}) {
        const QString name = m_delivered.filename(kind);
        if (!name.isEmpty() && name != m_storage.filename(kind) && QFileInfo::exists(name))
            waiting.append({name, kind});
    }
    return waiting;
}

QString Module::notReadyText()
{
    return NotifyServer::notReadyText();
}

// This and the requests below are plain calls, not queued like slotJoin(), so they enter the
// notify server on the caller's thread even while its own thread is serving connections.
void Module::requestAlcoholMarkCleanup()
{
    m_notifyServer.requestAlcoholMarkCleanup();
}

void Module::requestAlcoholMarkLock(const QString &mark, const GoodsRecord &goods)
{
    m_notifyServer.requestAlcoholMarkLock(mark, goods.code);
}

void Module::requestAlcoholMarkReset(const QStringList &marks)
{
    m_notifyServer.requestAlcoholMarkReset(marks);
}

void Module::requestAlcoholMarkFix(const QStringList &marks, bool receiptClosed)
{
    m_notifyServer.requestAlcoholMarkFix(marks, receiptClosed);
}

void Module::requestProductMarkLock(const MarkReceiptInfo &receipt, const MarkItemInfo &item)
{
    m_notifyServer.requestProductMarkLock(receipt, item);
}

void Module::requestProductMarkUnlock(const MarkReceiptInfo &receipt, const MarkItemInfo &item)
{
    m_notifyServer.requestProductMarkUnlock(receipt, item);
}

void Module::requestProductMarkReceiptEnd(const MarkReceiptInfo &receipt, const QList<MarkItemInfo> &items,
                                          bool afterVoid)
{
    m_notifyServer.requestProductMarkReceiptEnd(receipt, items, afterVoid);
}

void Module::requestMaxAgeVerification(const QString &id)
{
    m_notifyServer.requestMaxAgeVerification(id);
}

// This and the three getters below read from the notify server at the moment of the call; nothing
// is cached here.
QString Module::productMarkReqId()
{
    return m_notifyServer.productMarkReqId();
}

QString Module::productMarkReqTimestamp()
{
    return m_notifyServer.productMarkReqTimestamp();
}

QString Module::productMarkInst()
{
    return m_notifyServer.productMarkInst();
}

QString Module::productMarkVersion()
{
    return m_notifyServer.productMarkVersion();
}

} // namespace exchange
