/*
 * Serves the back office's SOAP notify call and sends the desk's own requests through m_client.
 * start() runs the accept loop on the calling thread until stop() sets a flag; a served request
 * reaches notify(), which picks a handler by element name and returns its XML reply. Handlers that
 * move files emit signalDownload or signalUpload and wait until downloadFinished() or
 * uploadFinished() clears m_loaderBusy, so one transfer runs at a time. deliver() then checks,
 * records and signals a downloaded file. Identity, addresses and transfer results are guarded by
 * m_mutex. The mark and age requests at the end follow one pattern: check the proxy, fill a
 * request, call, report.
 */
#include "exchange/notifyserver.h"

#include "exchange/basemessage.h"
#include "exchange/exchangestorage.h"
#include "exchange/exchangetext.h"
#include "soap/soapsizelimit.h"

#include "core/dataactivationqueue.h"
#include "core/logwriter.h"
#include "core/referenceoptions.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QMutexLocker>
#include <QThread>
#include <QUrl>
#include <QXmlStreamReader>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace exchange {

namespace {

const QString kCategory = QStringLiteral("exchange::NotifyServer");
const QString kNotifySource = QStringLiteral("exchange::NotifyServer::notify");
const QString kJoinNote = QStringLiteral("Can't join the Dark Side");
// Read size of checkIntegrity(): memory use stays at one block of 65536 bytes however large the
// payload is.
constexpr qint64 kHashBlock = 64 * 1024;

// Builds the source name for the log: fn("start") gives "exchange::NotifyServer::start". Helpers
// shared by several methods pass the name of the method they work for, so the log names that one.
QString fn(const char *name)
{
    return QStringLiteral("exchange::NotifyServer::") + QLatin1String(name);
}

// The children of the current element that a handler knows, read as text;
// unknown ones are logged and skipped. Stops at the element's end or at the
// first XML error.
std::vector<std::pair<QString, QString>> readChildren(QXmlStreamReader &xml, const QStringList &known)
{
    // Order and duplicates are kept, so the caller decides which of two equal names counts.
    // childText() takes the first, while the loop in onJoin() lets the last one win.
    std::vector<std::pair<QString, QString>> children;
    while (xml.readNextStartElement()) {
        const QString name = xml.name().toString();
        if (known.contains(name)) {
            const QString text = xml.readElementText();
            // readElementText() raises an error when it meets a nested element or the input ends.
            // Such partial text is dropped, and the error also ends the loop.
            if (!xml.hasError())
                children.emplace_back(name, text);
        } else {
            logMessage(kCategory, LOG_WARN, QStringLiteral("Неизвестный тег: %1").arg(name), kNotifySource);
            xml.skipCurrentElement();
        }
    }
    return children;
}

// The optional found flag tells an empty element from a missing one, which the empty text returned
// for both cannot do; onShift() needs that difference.
QString childText(const std::vector<std::pair<QString, QString>> &children, const QString &name, bool *found = nullptr)
{
    for (const auto &child : children) {
        if (child.first == name) {
            if (found)
                *found = true;
            return child.second;
        }
    }
    if (found)
        *found = false;
    return QString();
}

// Gives 0 for empty text, a negative number, other text or a value above 65535, so "65535" is kept
// and "65536" becomes 0.
quint16 portOf(const QString &text)
{
    bool ok = false;
    const quint16 port = text.toUShort(&ok);
    return ok ? port : 0;
}

// The file server and token a delivery message names.
struct Target
{
    QString ip;
    quint16 port = 0;
    QString token;
};

// Without withToken a token element counts as unknown: it is logged and skipped, and the returned
// token is empty. If an element appears twice, the first one counts.
Target readTarget(QXmlStreamReader &xml, bool withToken)
{
    QStringList known = {QStringLiteral("ip"), QStringLiteral("port")};
    if (withToken)
        known << QStringLiteral("token");
    const auto children = readChildren(xml, known);
    return {childText(children, QStringLiteral("ip")), portOf(childText(children, QStringLiteral("port"))),
            childText(children, QStringLiteral("token"))};
}

} // namespace

// What differs between the kinds of download; deliver() holds the common steps. handler names the
// method for the log. reply allocates the success message from the checked server hash, and the
// caller takes ownership of it.
struct NotifyServer::Delivery
{
    ExchangeDataKind kind;
    const char *handler;
    QString success;
    QString failure;
    std::function<BaseMessage *(const QString &hash)> reply;
};

// The upload counterpart of Delivery, used by uploadOnRequest(). Here reply receives the text the
// loader reported for the upload, which goes back as the token.
struct NotifyServer::Upload
{
    const char *handler;
    QString success;
    QString failure;
    std::function<BaseMessage *(const QString &token)> reply;
};

NotifyServer::NotifyServer(QObject *parent)
    : QObject(parent)
    , VendraLocalServiceBindingService(SOAP_XML_STRICT | SOAP_C_UTFSTRING)
    , m_resolve([](const QString &host) {
        // The default resolver. A literal address is used without a lookup; a host name yields its
        // first IPv4 address, found by a blocking lookup. The null address returned when nothing
        // fits is what isTrustedHost() treats as not trusted.
        QHostAddress address;
        if (address.setAddress(host))
            return address;
        for (const QHostAddress &found : QHostInfo::fromName(host).addresses()) {
            if (found.protocol() == QAbstractSocket::IPv4Protocol)
                return found;
        }
        return QHostAddress();
    })
{
    setObjectName(m_logSource);
    // gSOAP takes connections and reads through these: connections in turns
    // by peer, each read no longer than what is left of the transfer.
    soap->user = this;
    // gSOAP calls these hooks as plain functions with its context, so they must be static and find
    // this object through soap->user. It has to be set before the first connection is accepted.
    m_plainAccept = soap->faccept;
    soap->faccept = &NotifyServer::acceptInTurn;
    // Kept before frecv is replaced, because receiveWithinTransfer() shortens the time-out and
    // then leaves the real read to this function.
    m_plainReceive = soap->frecv;
    soap->frecv = &NotifyServer::receiveWithinTransfer;
}

NotifyServer::~NotifyServer() = default;

// Holds a %1 for the host or address, which the caller fills in.
QString NotifyServer::refusedServerText()
{
    return QStringLiteral("Сервер %1 не входит в список доверенных.");
}

// --- identity and settings ---

void NotifyServer::setPosNumber(int number)
{
    QMutexLocker lock(&m_mutex);
    m_posInfo.code = number;
}

void NotifyServer::setPosVersion(int major, int minor, int build, int revision)
{
    QMutexLocker lock(&m_mutex);
    m_posInfo.version = VersionInfo{major, minor, build, revision};
}

void NotifyServer::setFiscalDriveNumber(const QString &number)
{
    QMutexLocker lock(&m_mutex);
    m_posInfo.fiscalDriveNumber = number;
}

void NotifyServer::setConnectionString(const QString &connectionString)
{
    QMutexLocker lock(&m_mutex);
    m_connectionString = connectionString;
}

void NotifyServer::setLocalServerAddress(const QString &address)
{
    QMutexLocker lock(&m_mutex);
    m_localServerAddress = address;
}

void NotifyServer::setLocalServerPort(int port)
{
    QMutexLocker lock(&m_mutex);
    m_localServerPort = port;
}

void NotifyServer::setExecutableHash(const QString &hash)
{
    QMutexLocker lock(&m_mutex);
    m_executableHash = hash;
}

// An empty list turns the check off: both isTrustedHost() and isTrustedPeer() then accept
// everyone. One list covers the peers that connect here and the hosts this desk is told to
// contact.
void NotifyServer::setTrustedServers(const QList<QHostAddress> &servers)
{
    QMutexLocker lock(&m_mutex);
    m_trustedServers = servers;
}

QList<QHostAddress> NotifyServer::trustedServers() const
{
    QMutexLocker lock(&m_mutex);
    return m_trustedServers;
}

// The resolver is copied under the lock and called outside it, on the thread that asks, so it may
// block but must not depend on m_mutex being held. It must not be empty, since calling an empty
// std::function throws. Returning a null address means the host could not be resolved.
void NotifyServer::setHostResolver(std::function<QHostAddress(const QString &)> resolver)
{
    QMutexLocker lock(&m_mutex);
    m_resolve = std::move(resolver);
}

bool NotifyServer::isRunning() const
{
    QMutexLocker lock(&m_mutex);
    return !m_stopped;
}

// Copies the whole struct under the lock, so a request built from it cannot mix the parts of an
// old and a new version.
PosInfo NotifyServer::posInfo() const
{
    QMutexLocker lock(&m_mutex);
    return m_posInfo;
}

QString NotifyServer::connectionString() const
{
    QMutexLocker lock(&m_mutex);
    return m_connectionString;
}

QString NotifyServer::localServerAddress() const
{
    QMutexLocker lock(&m_mutex);
    return m_localServerAddress;
}

int NotifyServer::localServerPort() const
{
    QMutexLocker lock(&m_mutex);
    return m_localServerPort;
}

QString NotifyServer::reportsPath() const
{
    QMutexLocker lock(&m_mutex);
    return m_reportsPath;
}

QString NotifyServer::reportsTextPath() const
{
    QMutexLocker lock(&m_mutex);
    return m_reportsTextPath;
}

QString NotifyServer::executableHash() const
{
    QMutexLocker lock(&m_mutex);
    return m_executableHash;
}

// Holds the text of the latest failure, shared by trust checks, transfers and integrity checks. A
// later failure overwrites it and a new transfer clears it, so a handler reads it right after the
// step that failed.
QString NotifyServer::lastError() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastError;
}

QString NotifyServer::uploadResult() const
{
    QMutexLocker lock(&m_mutex);
    return m_uploadResult;
}

// The text the loader passed with a successful download. deliver() uses it as the path of the
// received file.
QString NotifyServer::downloadResult() const
{
    QMutexLocker lock(&m_mutex);
    return m_downloadResult;
}

bool NotifyServer::timeSyncPending() const
{
    QMutexLocker lock(&m_mutex);
    return m_timeSyncPending;
}

void NotifyServer::setLastError(const QString &text)
{
    QMutexLocker lock(&m_mutex);
    m_lastError = text;
}

void NotifyServer::setStopped(bool stopped)
{
    QMutexLocker lock(&m_mutex);
    m_stopped = stopped;
}

// The part common to the requests sent to the back office. The identity is read at the time of the
// call, so a changed desk number or fiscal drive goes out with the next request.
RequestBase NotifyServer::requestBase() const
{
    RequestBase base;
    base.deviceInfo = posInfo();
    return base;
}

// Shared by the setters of both report folders; textReports selects the log wording and the field.
// If the path exists but is not a directory, the folder set earlier stays in force and false is
// returned.
bool NotifyServer::storeReportsPath(const QString &path, bool textReports)
{
    const QString source = textReports ? fn("setReportsTextPath") : fn("setReportsPath");
    const QString what = textReports ? QStringLiteral("текстовых отчётов") : QStringLiteral("отчётов");
    const QFileInfo info(path);
    if (!info.exists()) {
        logMessage(kCategory, LOG_INFO,
                   QStringLiteral("Путь к хранилищу %1 %2 не найден и будет создан заново.").arg(what, path), source);
        if (!QDir().mkpath(path))
            logMessage(kCategory, LOG_ERRR,
                       QStringLiteral("Ошибка создания директории для хранилища %1 %2.").arg(what, path), source);
    } else if (!info.isDir()) {
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("Путь к хранилищу %1 %2 не является директорией.").arg(what, path), source);
        return false;
    }
    // Stored as an absolute path, so a later change of the process's working directory does not
    // move the report folder.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QMutexLocker lock(&m_mutex);
    (textReports ? m_reportsTextPath : m_reportsPath) = absolute;
    return true;
}

void NotifyServer::setReportsPath(const QString &path)
{
    storeReportsPath(path, false);
}

void NotifyServer::setReportsTextPath(const QString &path)
{
    storeReportsPath(path, true);
}

// --- trusted servers ---

bool NotifyServer::isTrustedHost(const QString &host) const
{
    // The list and the resolver are copied under the lock and used after it is released. A name
    // lookup can take seconds, and holding m_mutex that long would block the accessors on other
    // threads.
    QList<QHostAddress> trusted;
    std::function<QHostAddress(const QString &)> resolve;
    {
        QMutexLocker lock(&m_mutex);
        if (m_trustedServers.isEmpty())
            return true;
        trusted = m_trustedServers;
        resolve = m_resolve;
    }
    if (host.isEmpty())
        return false;
    const QHostAddress address = resolve(host);
    // Addresses are compared, not names, so a host name passes when it resolves to a listed
    // address. An unresolved name gives the null address and is refused.
    return !address.isNull() && trusted.contains(address);
}

// The address is in host byte order, as gSOAP keeps it in soap->ip and as QHostAddress expects it:
// 0x7F000001 is 127.0.0.1. No lookup is needed here, so the lock can be held throughout.
bool NotifyServer::isTrustedPeer(quint32 ipv4) const
{
    QMutexLocker lock(&m_mutex);
    return m_trustedServers.isEmpty() || m_trustedServers.contains(QHostAddress(ipv4));
}

// On refusal the reason is left in lastError(), so that a handler can return it to the caller as
// its failure message.
bool NotifyServer::checkTrusted(const QString &host, const QString &source)
{
    if (isTrustedHost(host))
        return true;
    setLastError(refusedServerText().arg(host));
    logMessage(kCategory, LOG_WARN, lastError(), source);
    return false;
}

// --- the service ---

QString NotifyServer::faultText()
{
    // Describes the error now held in the gSOAP context, so it has to be called before soap->error
    // is reset or another call replaces it. Text beyond the buffer is cut off.
    char text[1024] = {};
    soap_sprint_fault(text, sizeof text);
    return QString::fromUtf8(text).trimmed();
}

bool NotifyServer::start()
{
    const QString source = fn("start");
    // Clears the mark of an earlier stop(); without this a server started again would leave its
    // loop after the first accept.
    m_stopRequested = false;
    // Lets the port be bound again soon after a restart, while old connections still linger in the
    // system.
    soap->bind_flags = SO_REUSEADDR;
    soap->accept_timeout = kAcceptTimeoutSeconds;
    soap->recv_timeout = m_ioTimeoutSeconds;
    soap->send_timeout = m_ioTimeoutSeconds;
    // The two above bound one read or write each; a peer dripping a byte
    // now and then would hold the one-at-a-time service without this.
    soap->transfer_timeout = m_transferTimeoutSeconds;
    soapservices::SoapSizeLimit::apply(soap, kMaxRequestBytes);
    const QString address = localServerAddress();
    const QByteArray host = address.toLocal8Bit();
    const bool anyHost = address.isEmpty() || address == QLatin1String("0.0.0.0");
    // A listening socket that is already open is used as it is, without a second bind. After a
    // successful bind the call stays in serveLoop(), so true comes back only when serving has
    // ended; use isRunning() or boundPort() to learn that it has begun.
    if (soap_valid_socket(soap->master) || soap_valid_socket(bind(anyHost ? nullptr : host.constData(),
                                                                  localServerPort(), 100))) {
        setStopped(false);
        serveLoop();
        return true;
    }
    if (soap->error != SOAP_OK) {
        setLastError(faultText());
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Ошибка запуска сервера нотификации: %1").arg(lastError()),
                   source);
        return false;
    }
    return true;
}

// The next connection to serve: every connection waiting on the listening
// socket is taken first (beyond kMaxWaitingPerPeer of one peer they are
// closed), then the oldest of a peer other than the one served last.
SOAP_SOCKET NotifyServer::acceptInTurn(struct soap *soap, SOAP_SOCKET master, struct sockaddr *address, int *length)
{
    // Called by gSOAP in place of its own accept. Nothing here blocks: connections are drained
    // into m_waiting without waiting for more, and one of them is handed out.
    auto *self = static_cast<NotifyServer *>(soap->user);
    self->takeWaitingConnections(master);
    if (self->m_waiting.isEmpty()) {
        errno = EAGAIN; // the one announced went away: gSOAP waits again
        return SOAP_INVALID_SOCKET;
    }
    // Index 0, the oldest, stays chosen when every waiting connection is from the peer served
    // last. With A, A, B waiting and A served last, index 2 is taken, so a peer with many
    // connections cannot hold up another one.
    int next = 0;
    for (int i = 0; i < self->m_waiting.size(); ++i) {
        if (self->m_waiting.at(i).ip != self->m_lastPeer) {
            next = i;
            break;
        }
    }
    const Waiting taken = self->m_waiting.takeAt(next);
    // The real accept happened earlier, in takeWaitingConnections(), so the peer address is
    // rebuilt for gSOAP from the stored values. gSOAP derives soap->ip from it, and serveLoop()
    // bases its trust check on that.
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr.s_addr = htonl(taken.ip);
    peer.sin_port = htons(taken.port);
    if (address && length && *length >= int(sizeof peer)) {
        memcpy(address, &peer, sizeof peer);
        *length = int(sizeof peer);
    }
    self->m_lastPeer = taken.ip;
    // The transfer's clock starts when the connection gets its turn, so time spent in the queue
    // does not count against it. The socket has left m_waiting by now and belongs to gSOAP, so
    // closeWaitingConnections() will not close it as well.
    self->m_served.start();
    return taken.socket;
}

void NotifyServer::takeWaitingConnections(SOAP_SOCKET master)
{
    int closed = 0;
    QString closedPeer;
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        // A zero time-out asks whether a connection is ready right now. Without this test
        // accept4() could block on an empty queue and hold up the connections already taken.
        if (::poll(&ready, 1, 0) <= 0 || !(ready.revents & POLLIN))
            break;
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        // SOCK_CLOEXEC keeps the connection from being inherited by programs this process starts.
        const int connection = ::accept4(master, reinterpret_cast<sockaddr *>(&peer), &size, SOCK_CLOEXEC);
        if (connection < 0)
            break;
        const quint32 ip = ntohl(peer.sin_addr.s_addr);
        // Counts the peer's connections still in the queue, without the new one and without the
        // one being served. Reaching the limit closes just the new connection; the older ones keep
        // their place.
        const auto waiting = std::count_if(m_waiting.begin(), m_waiting.end(),
                                           [ip](const Waiting &w) { return w.ip == ip; });
        if (waiting >= kMaxWaitingPerPeer) {
            ::close(connection);
            // Summed up and logged after the loop, so a burst of refused connections costs one log
            // line per sweep.
            ++closed;
            closedPeer = QHostAddress(ip).toString();
            continue;
        }
        m_waiting.append({connection, ip, ntohs(peer.sin_port)});
    }
    if (closed > 0)
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("%1 connections of %2 closed unserved: %3 of its connections wait already")
                       .arg(closed)
                       .arg(closedPeer)
                       .arg(kMaxWaitingPerPeer),
                   fn("start"));
}

// The queued sockets were never handed to gSOAP, so this object has to close them itself. Clearing
// the list afterwards prevents a second close of descriptors that may have been reused.
void NotifyServer::closeWaitingConnections()
{
    for (const Waiting &w : qAsConst(m_waiting))
        ::close(w.socket);
    m_waiting.clear();
}

// gSOAP bounds each read by its own time-out and looks at the transfer's
// bound only after a read: a byte arriving just before each time-out would
// hold the connection well beyond it. No read waits past the transfer's end.
size_t NotifyServer::receiveWithinTransfer(struct soap *soap, char *bytes, size_t size)
{
    auto *self = static_cast<NotifyServer *>(soap->user);
    // The time left of the whole transfer, measured from the moment acceptInTurn() handed the
    // connection out. Once it is used up, returning 0 tells gSOAP that no more data comes.
    const qint64 left = qint64(self->m_transferTimeoutSeconds) * 1000 - self->m_served.elapsed();
    if (left <= 0)
        return 0;
    const qint64 waitMs = std::min<qint64>(left, qint64(self->m_ioTimeoutSeconds) * 1000);
    // With a transfer limit of 30 s, 28 s gone and a read time-out of 5 s, waitMs is 2000 and
    // recv_timeout becomes -2000000. At least 1 ms is kept, because gSOAP takes 0 as no time-out
    // at all. The microseconds must fit an int, so the shorter of the two limits may not exceed
    // 2147 seconds.
    soap->recv_timeout = -int(std::max<qint64>(waitMs, 1) * 1000); // negative: microseconds
    return self->m_plainReceive(soap, bytes, size);
}

// Only a stop ends the loop: a failed accept or a failed request is logged
// and serving goes on, so no peer can end data delivery until a restart.
void NotifyServer::serveLoop()
{
    const QString source = fn("start");
    for (;;) {
        // With connections waiting, none is awaited: the next is taken at once.
        soap->accept_timeout = m_waiting.isEmpty() ? kAcceptTimeoutSeconds : 0;
        const SOAP_SOCKET connection = accept();
        // Work queued for this thread (a join heard by the discovery).
        QCoreApplication::processEvents();
        // Tested after accept() and the queued events, since either may have taken a while or
        // brought the stop itself. With nobody connecting, a stop is therefore noticed when the
        // accept time-out runs out.
        if (m_stopRequested)
            break;
        if (!soap_valid_socket(connection)) {
            // A plain time-out leaves errnum at 0 and is not worth a log line. The pause after a
            // real error keeps a lasting one, such as running out of descriptors, from turning the
            // loop into a busy spin that fills the log.
            if (soap->errnum != 0) {
                logMessage(kCategory, LOG_ERRR, faultText(), source);
                QThread::msleep(100);
            }
            soap->error = SOAP_OK;
            continue;
        }
        // Checked before serve() reads the request, so an untrusted peer gets no answer and no
        // handler runs for it.
        if (!isTrustedPeer(quint32(soap->ip))) {
            logMessage(kCategory, LOG_WARN,
                       refusedServerText().arg(QHostAddress(quint32(soap->ip)).toString()), source);
            soap_force_close_socket();
            destroy();
            continue;
        }
        // A request that is not SOAP is closed unanswered with serve()
        // still returning success; its code stays in the context.
        if (serve() != SOAP_OK || soap->error != SOAP_OK)
            logMessage(kCategory, LOG_ERRR, faultText(), source);
        // Frees what gSOAP allocated for this request. The context is reused for the next
        // connection, so leaving this out would let memory grow with each request served.
        destroy();
    }
    closeWaitingConnections();
    setStopped(true);
}

// The port actually in use. If the configured port is 0 the system picks one, and this is the way
// to learn it. Gives 0 when nothing is bound.
int NotifyServer::boundPort() const
{
    if (!soap_valid_socket(soap->master))
        return 0;
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(soap->master, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return 0;
    return ntohs(address.sin_port);
}

// Only sets flags and returns at once; the loop and a wait for the loader notice them later.
// isRunning() therefore turns false before the serving thread has really left start().
void NotifyServer::stop()
{
    m_stopRequested = true;
    setStopped(true);
}

int NotifyServer::notify(const std::string &message, struct vls__notifyResponse &response)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), kNotifySource);
    // Emitted before the message is parsed, so it reports contact from the back office even when
    // the content turns out unknown or broken.
    emit signalNotifyReceived();
    // errCode keeps this 0 in every case; a failed command is reported by a failure message inside
    // the reply text. An unknown message leaves the reply text empty.
    response.errCode = 0;
    response.message.clear();

    using Handler = QByteArray (NotifyServer::*)(QXmlStreamReader &);
    // Element names map to member functions. A new message type needs a handler and an entry here;
    // the parsing loop below stays as it is.
    static const std::map<QString, Handler> handlers = {
        {QStringLiteral("ping"), &NotifyServer::onPing},
        {QStringLiteral("joinTheDarkSide"), &NotifyServer::onJoin},
        {QStringLiteral("disconnect"), &NotifyServer::onDisconnect},
        {QStringLiteral("getPosState"), &NotifyServer::onPosState},
        {QStringLiteral("getReferenceOptions"), &NotifyServer::onReferenceOptions},
        {QStringLiteral("getPosOptions"), &NotifyServer::onPosOptions},
        {QStringLiteral("getShift"), &NotifyServer::onShift},
        {QStringLiteral("newData"), &NotifyServer::onNewData},
        {QStringLiteral("newAuthData"), &NotifyServer::onNewAuthData},
        {QStringLiteral("newImgData"), &NotifyServer::onNewImgData},
        {QStringLiteral("newPosOptions"), &NotifyServer::onNewPosOptions},
        {QStringLiteral("newPosUpdate"), &NotifyServer::onNewPosUpdate},
    };

    // The handler reads on in the same reader, so it consumes its own children and the loop
    // resumes after them. An unknown root is skipped together with its content, so a command
    // wrapped in another element is not found. If more than one handler runs, the reply of the
    // last one is returned.
    QXmlStreamReader xml(QByteArray::fromStdString(message));
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        const auto handler = handlers.find(name);
        if (handler == handlers.end()) {
            logMessage(kCategory, LOG_DEBG, QStringLiteral("Неизвестный тип сообщения: %1").arg(name), kNotifySource);
            xml.skipCurrentElement();
            continue;
        }
        response.message = (this->*handler->second)(xml).toStdString();
    }
    logMessage(kCategory, LOG_DEBG, QStringLiteral("exit"), kNotifySource);
    return SOAP_OK;
}

// --- message handlers ---

QByteArray NotifyServer::onPing(QXmlStreamReader &)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Получен запрос проверки связи."), kNotifySource);
    return PongMessage().toXml();
}

// Gathers the values in any order and leaves the work to join(). Missing elements keep their
// defaults: empty texts, port 0 and no reference options.
QByteArray NotifyServer::onJoin(QXmlStreamReader &xml)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Получен запрос на регистрацию кассы."), kNotifySource);
    QString connectionString;
    QString ip;
    quint16 port = 0;
    bool needReferenceOptions = false;
    const QStringList known = {QStringLiteral("connectionString"), QStringLiteral("version"),
                               QStringLiteral("needReferenceOptions"), QStringLiteral("ip"), QStringLiteral("port")};
    for (const auto &child : readChildren(xml, known)) {
        if (child.first == QLatin1String("connectionString")) {
            connectionString = decodeBase64Text(child.second);
            logMessage(kCategory, LOG_DEBG, QStringLiteral("connectionString: %1").arg(connectionString), kNotifySource);
        } else if (child.first == QLatin1String("version")) {
            logMessage(kCategory, LOG_DEBG, QStringLiteral("version: %1").arg(child.second), kNotifySource);
        } else if (child.first == QLatin1String("needReferenceOptions")) {
            // Text that is no number converts to 0 and so means no, while a number other than 0
            // means yes.
            needReferenceOptions = child.second.toInt() != 0;
        } else if (child.first == QLatin1String("ip")) {
            ip = child.second;
        } else {
            // readChildren() returns known names only, so port is what remains here. A name added
            // to the known list needs its own branch above, or it would be read as the port.
            port = portOf(child.second);
        }
    }
    return join(connectionString, ip, port, needReferenceOptions);
}

// The elements are worked through in order, and a refused host ends the request at once with a
// failure reply. A message without a connection string changes nothing and is still answered with
// success.
QByteArray NotifyServer::onDisconnect(QXmlStreamReader &xml)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Получен запрос на отключение."), kNotifySource);
    const QStringList known = {QStringLiteral("connectionString"), QStringLiteral("version")};
    for (const auto &child : readChildren(xml, known)) {
        if (child.first == QLatin1String("version")) {
            logMessage(kCategory, LOG_DEBG, QStringLiteral("version: %1").arg(child.second), kNotifySource);
            continue;
        }
        const QString connectionString = decodeBase64Text(child.second);
        logMessage(kCategory, LOG_DEBG, QStringLiteral("connectionString: %1").arg(connectionString), kNotifySource);
        // The host inside the connection string is checked before the client is touched, so a
        // refused request leaves the current endpoint in place.
        if (!checkTrusted(QUrl(connectionString).host(), kNotifySource))
            return FailureMessage(lastError()).toXml();
        m_client.resetEndpoint(connectionString);
    }
    return DisconnectSuccessMessage().toXml();
}

QByteArray NotifyServer::onPosState(QXmlStreamReader &)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Получен запрос состояние кассы."), kNotifySource);
    QString users, data, pictures, options;
    // Each hash comes from a full read of the stored file, so this reply takes longer the larger
    // the files are. A missing or damaged file, or a desk without storage, gives an empty hash and
    // does not make the request fail.
    if (m_storage) {
        users = checkIntegrity(m_storage->authDataFilename());
        data = checkIntegrity(m_storage->baseDataFilename());
        pictures = checkIntegrity(m_storage->imgDataFilename());
        options = checkIntegrity(m_storage->configurationFilename());
    }
    const PosInfo info = posInfo();
    return PosStateMessage(encodeBase64Text(connectionString()), QString::number(info.code),
                           versionText(info.version.major, info.version.minor, info.version.build,
                                       info.version.revision),
                           users, data, pictures, options, QString())
        .toXml();
}

QByteArray NotifyServer::onReferenceOptions(QXmlStreamReader &xml)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Получен запрос референсных настроек кассы."), kNotifySource);
    // The back office names just the server to send to. The token travels the other way: the
    // upload yields it and the reply carries it.
    const Target t = readTarget(xml, false);
    return uploadReferenceOptions(t.ip, t.port, referenceOptionsResource());
}

QByteArray NotifyServer::onPosOptions(QXmlStreamReader &xml)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Получен запрос текущих настроек кассы."), kNotifySource);
    const Target t = readTarget(xml, false);
    return uploadPosOptions(t.ip, t.port, QStringLiteral("current.ini"));
}

QByteArray NotifyServer::onShift(QXmlStreamReader &xml)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Получен запрос кассового отчёта."), kNotifySource);
    const auto children = readChildren(
        xml, {QStringLiteral("ip"), QStringLiteral("port"), QStringLiteral("date"), QStringLiteral("docType")});
    // The flags are passed on because a missing date or docType leads to a different file name
    // than one that is present but empty.
    bool hasDate = false;
    bool hasDocType = false;
    const QString date = childText(children, QStringLiteral("date"), &hasDate);
    const QString docType = childText(children, QStringLiteral("docType"), &hasDocType);
    return uploadShift(childText(children, QStringLiteral("ip")), portOf(childText(children, QStringLiteral("port"))),
                       shiftReportFile(date, hasDate, docType, hasDocType));
}

QString NotifyServer::shiftReportFile(const QString &date, bool hasDate, const QString &docType,
                                      bool hasDocType) const
{
    // Date 20240315, docType 0 and desk 7 give 240315_07.log in the text report folder; docType 1
    // gives 240315_07.xml in the other one. Without a docType the bare file name is returned with
    // no folder in front.
    bool textReport = false;
    if (hasDocType) {
        bool ok = false;
        // toInt() also returns 0 for text that is no number, so ok has to confirm a real 0.
        // Otherwise a garbled docType would select the text report instead of the XML one.
        textReport = docType.toInt(&ok) == 0 && ok;
    }
    const QString extension = textReport ? QStringLiteral(".log") : QStringLiteral(".xml");
    QString name;
    if (hasDate) {
        // With digits alone the date cannot bring a slash or dots into the name, so the resulting
        // path stays inside the report folder.
        const bool digits = !date.isEmpty()
            && std::all_of(date.cbegin(), date.cend(), [](QChar c) { return c >= '0' && c <= '9'; });
        // Any other date text names no report: the upload then fails as
        // for a missing file.
        if (!digits)
            return QString();
        // mid(2) drops the century from an eight-digit date. The desk number is padded to two
        // digits but not cut: 7 becomes 07 and 123 stays 123.
        name = QStringLiteral("%1_%2").arg(date.mid(2)).arg(posInfo().code, 2, 10, QLatin1Char('0'));
    }
    if (!hasDocType)
        return name + extension;
    const QString folder = textReport ? reportsTextPath() : reportsPath();
    return QDir(folder).filePath(name + extension);
}

// This handler and the four below differ in the kind of data. They hand the address and token to
// their download method, and the reply is returned only once the file has arrived and been
// checked, or has failed.
QByteArray NotifyServer::onNewData(QXmlStreamReader &xml)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Получено уведомление о новых данных о товарах."), kNotifySource);
    const Target t = readTarget(xml, true);
    return downloadBaseData(t.ip, t.port, t.token);
}

QByteArray NotifyServer::onNewAuthData(QXmlStreamReader &xml)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Получено уведомление о новых данных о пользователях."), kNotifySource);
    const Target t = readTarget(xml, true);
    return downloadAuthData(t.ip, t.port, t.token);
}

QByteArray NotifyServer::onNewImgData(QXmlStreamReader &xml)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Получено уведомление о новых изображениях товаров."), kNotifySource);
    const Target t = readTarget(xml, true);
    return downloadImgData(t.ip, t.port, t.token);
}

QByteArray NotifyServer::onNewPosOptions(QXmlStreamReader &xml)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Получено уведомление о новых настройках."), kNotifySource);
    const Target t = readTarget(xml, true);
    return downloadConfiguration(t.ip, t.port, t.token);
}

QByteArray NotifyServer::onNewPosUpdate(QXmlStreamReader &xml)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Получено уведомление об обновлении."), kNotifySource);
    const Target t = readTarget(xml, true);
    return downloadUpdate(t.ip, t.port, t.token);
}

// --- transfers ---

bool NotifyServer::beginTransfer()
{
    // Claims the loader in one atomic step. A second transfer can be asked for while the first
    // still waits, since waitForLoader() runs queued events, and it is then turned away as busy.
    // The claim is released in downloadFinished() or uploadFinished(), so the loader has to answer
    // each signal with one of them.
    bool idle = false;
    if (!m_loaderBusy.compare_exchange_strong(idle, true)) {
        setLastError(QStringLiteral("Загрузчик занят."));
        return false;
    }
    return true;
}

bool NotifyServer::waitForLoader()
{
    // Blocks the calling thread but keeps running its queued events: a finished slot queued for
    // this same thread would otherwise never run, and the wait would not end. There is no time
    // limit here; the loader reports back or a stop ends the wait.
    while (m_loaderBusy) {
        if (m_stopRequested) {
            // The loader may still be working at this point, so m_loaderBusy is left set until it
            // reports back.
            setLastError(QStringLiteral("Сервер нотификации остановлен."));
            return false;
        }
        QThread::msleep(kLoaderPollMs);
        QCoreApplication::processEvents();
    }
    return true;
}

bool NotifyServer::download(const QString &host, quint16 port, const QString &token)
{
    const QString source = fn("download");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    // Checked before the loader is claimed, so a refused host leaves no claim behind that would
    // have to be released.
    if (!checkTrusted(host, source))
        return false;
    if (!beginTransfer()) {
        logMessage(kCategory, LOG_ERRR, lastError(), source);
        return false;
    }
    {
        // Cleared before the signal goes out, because a directly connected loader could finish
        // inside the emit and its result must not be wiped afterwards.
        QMutexLocker lock(&m_mutex);
        m_lastError.clear();
        m_downloadResult.clear();
    }
    logMessage(kCategory, LOG_DEBG, QStringLiteral("host=%1 port=%2 token=%3").arg(host).arg(port).arg(token), source);
    emit signalDownload(host, port, token);
    const bool ended = waitForLoader();
    logMessage(kCategory, LOG_DEBG, QStringLiteral("exit"), source);
    QMutexLocker lock(&m_mutex);
    // Success means a non-empty result, not merely that the loader finished. A failed download
    // leaves m_downloadResult empty and puts its reason into m_lastError.
    return ended && !m_downloadResult.isEmpty();
}

// Follows the same order as download(): trust check, claim, clear, signal, wait. The result is the
// token the loader reports, and an empty one counts as failure.
bool NotifyServer::upload(const QString &host, quint16 port, const QString &fileName)
{
    if (!checkTrusted(host, fn("upload")))
        return false;
    if (!beginTransfer()) {
        logMessage(kCategory, LOG_ERRR, lastError(), fn("upload"));
        return false;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_lastError.clear();
        m_uploadResult.clear();
    }
    emit signalUpload(host, port, fileName);
    const bool ended = waitForLoader();
    QMutexLocker lock(&m_mutex);
    return ended && !m_uploadResult.isEmpty();
}

// Called by the loader when a download ends. For a success info is the path of the received file,
// otherwise the error text.
void NotifyServer::downloadFinished(bool result, const QString &info)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("result=%1 info=%2").arg(result ? 1 : 0).arg(info),
               fn("downloadFinished"));
    {
        QMutexLocker lock(&m_mutex);
        (result ? m_downloadResult : m_lastError) = info;
    }
    // Released after the result is stored. The waiting thread goes on as soon as it sees false and
    // reads the result at once, so the other order could make a finished download look failed.
    m_loaderBusy = false;
}

// As downloadFinished(), with info being the upload's token on success. It frees the same claim,
// as downloads and uploads share one loader.
void NotifyServer::uploadFinished(bool result, const QString &info)
{
    logMessage(kCategory, LOG_DEBG, QStringLiteral("result=%1 info=%2").arg(result ? 1 : 0).arg(info),
               fn("uploadFinished"));
    {
        QMutexLocker lock(&m_mutex);
        (result ? m_uploadResult : m_lastError) = info;
    }
    m_loaderBusy = false;
}

// --- integrity ---

// The container is read with every length bounded by the bytes left and the
// payload hashed in blocks, so no header length can make it allocate.
QString NotifyServer::checkIntegrity(const QString &fileName)
{
    // The layout read here is a 4-byte header length, the XML header, a 4-byte payload length and
    // the payload. Returns the server's hash from the header; an empty result means failure, with
    // the reason in lastError(), except for an empty file name, which is passed over silently.
    const QString source = fn("checkIntegrity");
    if (fileName.isEmpty())
        return QString();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        setLastError(QStringLiteral("Не удалось открыть файл '%1': (%2) %3")
                         .arg(fileName)
                         .arg(int(file.error()))
                         .arg(file.errorString()));
        logMessage(kCategory, LOG_ERRR, lastError(), source);
        return QString();
    }
    // Little-endian whatever the machine: the bytes 10 01 00 00 (hex) give 0x110 = 272. On a short
    // read the value is left alone, so the zero set by the caller stays.
    const auto readWord = [&file](quint32 *value) {
        uchar b[4];
        if (file.read(reinterpret_cast<char *>(b), 4) != 4)
            return false;
        *value = quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
        return true;
    };
    // Records and logs the mismatch and returns the empty hash, so a caller can end the whole
    // check with a single return.
    const auto sizeMismatch = [&](quint64 expected, qint64 real) {
        setLastError(QStringLiteral("Размер данных не совпадает. Ожидается %1 байт. Реальный размер %2 байт.")
                         .arg(expected)
                         .arg(real));
        logMessage(kCategory, LOG_ERRR, lastError(), source);
        return QString();
    };

    quint32 headerLength = 0;
    readWord(&headerLength);
    // In a 100-byte file 96 bytes are left after the first length, so a header length of 97 is
    // refused before anything is read for it. An empty file passes this point with length 0 and
    // fails at the hash comparison, as no posFileHash was found.
    const qint64 left = file.size() - file.pos();
    if (qint64(headerLength) > left)
        return sizeMismatch(0, std::max<qint64>(left, 0));
    const QByteArray header = file.read(headerLength);
    quint32 payloadLength = 0;
    readWord(&payloadLength);

    QString posFileHash;
    QString serverFileHash;
    quint64 size = 0;
    QXmlStreamReader xml(header);
    if (xml.readNextStartElement() && xml.name() == QLatin1String("metaData")) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("posFileHash"))
                posFileHash = xml.readElementText();
            else if (xml.name() == QLatin1String("serverFileHash"))
                serverFileHash = xml.readElementText();
            else if (xml.name() == QLatin1String("size"))
                size = xml.readElementText().toULongLong();
            else
                xml.skipCurrentElement();
        }
    }
    // The payload length is stored twice, in the XML and in front of the payload, and both must
    // agree. A missing or unreadable size counts as 0.
    if (size != payloadLength)
        return sizeMismatch(size, payloadLength);
    const qint64 payloadLeft = file.size() - file.pos();
    if (qint64(payloadLength) > payloadLeft)
        return sizeMismatch(size, payloadLeft);

    QCryptographicHash md5(QCryptographicHash::Md5);
    QByteArray block;
    for (qint64 remaining = payloadLength; remaining > 0;) {
        block = file.read(std::min(remaining, kHashBlock));
        // Covers a read error or a file that became shorter while being read. Without this exit
        // remaining would stop shrinking and the loop would not end.
        if (block.isEmpty())
            return sizeMismatch(size, qint64(payloadLength) - remaining);
        md5.addData(block);
        remaining -= block.size();
    }
    // toHex() yields lower-case digits and the comparison is exact, so the header has to carry its
    // hash in lower case too.
    const QString computed = QString::fromLatin1(md5.result().toHex());
    if (computed != posFileHash) {
        setLastError(QStringLiteral("Хеш не совпадает. Ожидается: %1. Реальный хеш: %2.").arg(posFileHash, computed));
        logMessage(kCategory, LOG_ERRR, lastError(), source);
        return QString();
    }
    if (serverFileHash.isEmpty()) {
        // Without it nothing can name the data to the back office.
        setLastError(QStringLiteral("В заголовке файла нет хеша сервера (serverFileHash)."));
        logMessage(kCategory, LOG_ERRR, lastError(), source);
    }
    return serverFileHash;
}

// --- delivery and uploads ---

QByteArray NotifyServer::deliver(const Delivery &kind, const QString &ip, quint16 port, const QString &token)
{
    // The steps shared by the five kinds: download, check, record, signal, ask the server to
    // delete its copy, reply. A failure before the signal ends in a failure message, and no
    // receiver hears of the file.
    const QString source = fn(kind.handler);
    if (!download(ip, port, token)) {
        logMessage(kCategory, LOG_ERRR, kind.failure, source);
        return FailureMessage(lastError()).toXml();
    }
    const QString file = downloadResult();
    const QString hash = checkIntegrity(file);
    if (hash.isEmpty()) {
        // Never announced and read by nothing: a failed check is removed
        // like a failed download.
        QFile::remove(file);
        return FailureMessage(lastError()).toXml();
    }
    // Kept first: a delivery told arrived must survive a stop and a failed
    // save, or the back office would never send it again.
    if (m_recordDelivery && !m_recordDelivery(file, kind.kind)) {
        setLastError(QStringLiteral("Не удалось сохранить сведения о полученном файле '%1'.").arg(file));
        logMessage(kCategory, LOG_ERRR, lastError(), source);
        QFile::remove(file);
        return FailureMessage(lastError()).toXml();
    }
    logMessage(kCategory, LOG_DEBG, kind.success, source);
    // Sent after the record is kept, so receivers act on a delivery that is already noted. From
    // here on the file is no longer removed by this method.
    emit signalDataDownloaded(file, kind.kind);
    // Asked for once the desk has its own recorded copy. A failure is merely logged, and the reply
    // still reports success.
    deleteFile(token);
    std::unique_ptr<BaseMessage> reply(kind.reply(hash));
    return reply->toXml();
}

QByteArray NotifyServer::downloadBaseData(const QString &ip, quint16 port, const QString &token)
{
    // Built once, on the first call, and shared by later ones; it holds nothing that belongs to a
    // single delivery. The other download methods follow the same pattern.
    static const Delivery kind{ExchangeGoods, "downloadBaseData",
                               QStringLiteral("Данные о товарах успешно загружены."),
                               QStringLiteral("Ошибка при загрузке данных о товарах."),
                               [](const QString &hash) { return new NewDataReceiveSuccessMessage(hash); }};
    return deliver(kind, ip, port, token);
}

QByteArray NotifyServer::downloadAuthData(const QString &ip, quint16 port, const QString &token)
{
    static const Delivery kind{ExchangeUsers, "downloadAuthData",
                               QStringLiteral("Данные о пользователях успешно загружены."),
                               QStringLiteral("Ошибка при загрузке данных о пользователях."),
                               [](const QString &hash) { return new NewAuthDataReceiveSuccessMessage(hash); }};
    return deliver(kind, ip, port, token);
}

QByteArray NotifyServer::downloadImgData(const QString &ip, quint16 port, const QString &token)
{
    static const Delivery kind{ExchangePictures, "downloadImgData",
                               QStringLiteral("Изображения товаров успешно загружены."),
                               QStringLiteral("Ошибка при загрузке изображений товаров."),
                               [](const QString &hash) { return new NewImgDataReceiveSuccessMessage(hash); }};
    return deliver(kind, ip, port, token);
}

QByteArray NotifyServer::downloadConfiguration(const QString &ip, quint16 port, const QString &token)
{
    static const Delivery kind{ExchangeConfiguration, "downloadConfiguration",
                               QStringLiteral("Файл настроек успешно загружен."),
                               QStringLiteral("Ошибка при загрузке настроек."),
                               [](const QString &hash) { return new NewPosOptionsReceiveSuccessMessage(hash); }};
    logMessage(kCategory, LOG_DEBG, QStringLiteral("token=%1").arg(token), fn(kind.handler));
    return deliver(kind, ip, port, token);
}

QByteArray NotifyServer::downloadUpdate(const QString &ip, quint16 port, const QString &token)
{
    // The reply for an update carries no hash, yet the file still has to pass checkIntegrity() in
    // deliver(), including a non-empty serverFileHash.
    static const Delivery kind{ExchangeUpdate, "downloadUpdate", QStringLiteral("Файл обновления успешно загружен."),
                               QStringLiteral("Ошибка при загрузке обновления."),
                               [](const QString &) { return new NewPosUpdateReceiveSuccessMessage(); }};
    return deliver(kind, ip, port, token);
}

QByteArray NotifyServer::uploadOnRequest(const Upload &kind, const QString &ip, quint16 port,
                                         const QString &fileName)
{
    // The upload side of deliver(), without a file check: the loader's token is put into the reply
    // that matches the request. The file name goes to the loader as given, so a missing file shows
    // up as a failed upload.
    const QString source = fn(kind.handler);
    if (!upload(ip, port, fileName)) {
        logMessage(kCategory, LOG_ERRR, kind.failure, source);
        return FailureMessage(lastError()).toXml();
    }
    logMessage(kCategory, LOG_DEBG, kind.success, source);
    std::unique_ptr<BaseMessage> reply(kind.reply(uploadResult()));
    return reply->toXml();
}

QByteArray NotifyServer::uploadShift(const QString &ip, quint16 port, const QString &fileName)
{
    static const Upload kind{"uploadShift", QStringLiteral("Кассовый отчёт успешно отправлен."),
                             QStringLiteral("Ошибка при отправке кассового отчёта."),
                             [](const QString &token) { return new ShiftMessage(token); }};
    return uploadOnRequest(kind, ip, port, fileName);
}

QByteArray NotifyServer::uploadReferenceOptions(const QString &ip, quint16 port, const QString &fileName)
{
    static const Upload kind{"uploadReferenceOptions",
                             QStringLiteral("Референсные настройки кассы успешно отправлены."),
                             QStringLiteral("Ошибка при отправке референсных настроек кассы."),
                             [](const QString &token) { return new ReferenceOptionsMessage(token); }};
    return uploadOnRequest(kind, ip, port, fileName);
}

QByteArray NotifyServer::uploadPosOptions(const QString &ip, quint16 port, const QString &fileName)
{
    static const Upload kind{"uploadPosOptions", QStringLiteral("Текущие настройки кассы успешно отправлены."),
                             QStringLiteral("Ошибка при отправке текущих настроек кассы."),
                             [](const QString &token) { return new PosOptionsMessage(token); }};
    return uploadOnRequest(kind, ip, port, fileName);
}

// --- joining and the back office's requests ---

QByteArray NotifyServer::join(const QString &connectionString, const QString &ip, quint16 port,
                              bool needReferenceOptions)
{
    // Order matters: both hosts are checked, the client is pointed at the server, the settings are
    // uploaded for their tokens, and then the desk is registered with those tokens. A failure
    // along the way ends the join without registering.
    const QString source = fn("join");
    // Two hosts are involved: the one in the connection string takes the SOAP requests, the ip
    // takes the files. Both must pass before the endpoint changes, and lastError() names the first
    // one refused.
    if (!checkTrusted(QUrl(connectionString).host(), source) || !checkTrusted(ip, source))
        return FailureMessage(lastError()).toXml();
    m_client.resetEndpoint(connectionString);

    RegisterRequest request;
    request.deviceInfo = posInfo();
    request.connectionString = this->connectionString();
    request.platformVersion = QStringLiteral("Win");
    request.authDataSerializerVersion = VersionInfo{m_authDataSerializerMajor, m_authDataSerializerMinor, 0, 0};
    request.baseDataSerializerVersion = VersionInfo{m_baseDataSerializerMajor, m_baseDataSerializerMinor, 0, 0};
    request.imgDataSerializerVersion = VersionInfo{m_imgDataSerializerMajor, m_imgDataSerializerMinor, 0, 0};

    // Adds the translated note to the reason, which sets a failed join apart from the plain
    // failure message of a refused host.
    const auto joinFailure = [this](const QString &text) {
        return FailureMessage(text, QCoreApplication::translate("exchange::NotifyServer", "Can't join the Dark Side"))
            .toXml();
    };
    // The XML reply is of no use here, as nobody asked for the file by message; the token is read
    // from uploadResult() instead.
    uploadPosOptions(ip, port, QStringLiteral("current.ini"));
    request.posOptionsToken = uploadResult();
    if (request.posOptionsToken.isEmpty())
        return joinFailure(lastError());
    if (needReferenceOptions) {
        uploadReferenceOptions(ip, port, referenceOptionsResource());
        request.referenceOptionsToken = uploadResult();
        if (request.referenceOptionsToken.isEmpty())
            return joinFailure(lastError());
    }
    // Tells the back office which data the desk already holds. A missing or damaged file leaves
    // its hash empty and does not stop the join.
    if (m_storage) {
        request.authDataHash = checkIntegrity(m_storage->authDataFilename());
        request.baseDataHash = checkIntegrity(m_storage->baseDataFilename());
        request.imageDataHash = checkIntegrity(m_storage->imgDataFilename());
        request.posOptionsHash = checkIntegrity(m_storage->configurationFilename());
    }
    if (m_client.Register(request) != 0) {
        const QString error = m_client.lastError();
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Ошибка регистрации кассы: %1").arg(error), source);
        return joinFailure(error);
    }
    logMessage(kCategory, LOG_INFO, QStringLiteral("Касса успешно зарегистрирована."), source);
    // Both follow a successful registration, and their failures are logged without changing the
    // reply: the desk counts as joined even if the time or the configuration could not be fetched.
    dateTimeSync();
    configurationRequest();
    return JoinSuccessMessage().toXml();
}

void NotifyServer::dateTimeSync()
{
    const QString source = fn("dateTimeSync");
    // Does nothing unless a sync is wanted and a proxy exists. The pending mark is cleared after a
    // valid answer alone, so a failed attempt is repeated at the next join or requestTimeSync().
    if (!timeSyncPending() || !m_client.hasProxy())
        return;
    if (m_client.CurrentDateTime(requestBase()) != 0) {
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("Ошибка запроса синхронизации времени: %1").arg(m_client.lastError()), source);
        return;
    }
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Данные о времени успешно получены."), source);
    const QDateTime dateTime = m_client.dateTimeResponse().dateTime;
    if (!dateTime.isValid()) {
        logMessage(kCategory, LOG_ERRR, QStringLiteral("Получены некорректные данные о времени."), source);
        return;
    }
    {
        QMutexLocker lock(&m_mutex);
        m_timeSyncPending = false;
    }
    // Emitted after the lock is released, so a directly connected slot can call the accessors of
    // this object without blocking on m_mutex.
    emit signalDateTimeReceived(dateTime);
}

void NotifyServer::requestTimeSync()
{
    {
        QMutexLocker lock(&m_mutex);
        m_timeSyncPending = true;
    }
    // Tries at once. If there is no connection yet the mark set above remains, and a later join()
    // does the sync.
    dateTimeSync();
}

void NotifyServer::configurationRequest()
{
    const QString source = fn("configurationRequest");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    if (!m_client.hasProxy())
        return;
    logMessage(kCategory, LOG_DEBG, QStringLiteral("Попытка запроса идентификатора файла настроек."), source);
    if (m_client.Configure(requestBase()) != 0) {
        logMessage(kCategory, LOG_ERRR,
                   QStringLiteral("Ошибка запроса идентификатора файла настроек: %1").arg(m_client.lastError()),
                   source);
        return;
    }
    const ConfigureResponse answer = m_client.configureResponse();
    if (answer.hasConfigure) {
        // Goes through the same trust check, file check and record as a delivery announced by
        // message. The XML reply is dropped because no request is waiting for it; receivers learn
        // of the file from signalDataDownloaded.
        downloadConfiguration(answer.ip, quint16(answer.port), answer.fileToken);
        return;
    }
    logMessage(kCategory, LOG_DEBG,
               QStringLiteral("Запрос идентификатора файла настроек успешно выполнен. Сервер не имеет настроек."),
               source);
}

// Asks the back office to delete the file behind the token. Without a proxy it returns silently,
// and callers get no result to act on.
void NotifyServer::deleteFile(const QString &token)
{
    if (!m_client.hasProxy())
        return;
    FileRequest request;
    request.deviceInfo = posInfo();
    request.token = token;
    if (m_client.DeleteFile(request) != 0)
        logMessage(kCategory, LOG_WARN,
                   QStringLiteral("Ошибка запроса на удаление файла '%1': %2").arg(token, m_client.lastError()),
                   fn("deleteFile"));
}

} // namespace exchange

namespace exchange {

namespace {

// Product marks travel as the Base64 text of their ASCII bytes.
QString markText(const QString &mark)
{
    // The mark "0104" becomes "MDEwNA==". Encoding keeps control characters that a scanned mark
    // may contain out of the XML, where they could not stand as plain text.
    return QString::fromLatin1(mark.toLatin1().toBase64());
}

} // namespace

QString NotifyServer::notReadyText()
{
    return QStringLiteral("невозможно отправить запрос, т.к. модуль обмена не готов к работе.");
}

// The code is the index into the table, so the entries must keep their order: 3 gives the text for
// a sold mark, and 6 or -1 falls through to the unknown status.
QString NotifyServer::blockResultText(qint64 blockResult)
{
    static const char *const texts[] = {
        "",
        "акцизная марка уже заблокирована этой кассой для продажи.",
        "акцизная марка уже заблокирована другой кассой для продажи.",
        "акцизная марка помечена как проданная.",
        "акцизная марка не допущена к продаже.",
        "акцизная марка допущена к продаже, но для другого товара.",
    };
    // Unsigned over all 64 bits: negative values are unknown too.
    if (quint64(blockResult) <= 5)
        return QString::fromUtf8(texts[blockResult]);
    return QStringLiteral("неизвестный статус акцизной марки.");
}

// The frame shared by the mark and age requests: log the attempt, make the call, log the outcome.
// A result other than 0 is a failure, and failure must contain a %1 for the client's error. It
// emits nothing, so the caller decides what to signal.
bool NotifyServer::markCall(const QString &source, const QString &attempt, const QString &failure,
                            const QString &success, const std::function<int()> &call)
{
    logMessage(kCategory, LOG_DEBG, attempt, source);
    if (call() != 0) {
        logMessage(kCategory, LOG_ERRR, failure.arg(m_client.lastError()), source);
        return false;
    }
    logMessage(kCategory, LOG_DEBG, success, source);
    return true;
}

// Sent without reporting back: a missing proxy returns silently and a failed call shows up in the
// log alone.
void NotifyServer::requestAlcoholMarkCleanup()
{
    const QString source = fn("requestAlcoholMarkCleanup");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    if (!m_client.hasProxy())
        return;
    const RequestBase request = requestBase();
    markCall(source, QStringLiteral("Попытка запроса очистки списка заблокированных акцизных марок."),
             QStringLiteral("Ошибка запроса очистки списка заблокированных акцизных марок: %1"),
             QStringLiteral("Запрос очистки списка заблокированных акцизных марок успешно выполнен."),
             [&] { return m_client.AlcoMarkCleanup(request); });
}

// Every path emits signalAlcoholMarkLockReceived exactly once, so a caller waiting for the answer
// gets one even without a proxy or after a failed call.
void NotifyServer::requestAlcoholMarkLock(const QString &mark, const QString &assortmentCode)
{
    const QString source = fn("requestAlcoholMarkLock");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    if (!m_client.hasProxy()) {
        emit signalAlcoholMarkLockReceived(false, notReadyText());
        return;
    }
    AlcoMarkLockRequest request;
    // Fills the common part alone; the fields of the derived request keep their defaults until
    // they are set below.
    static_cast<RequestBase &>(request) = requestBase();
    request.mark = mark;
    bool number = false;
    const qint64 code = assortmentCode.toLongLong(&number, 10);
    // A code that is no decimal number is sent as 0 and does not stop the request.
    request.assortmentCode = number ? code : 0;
    if (!markCall(source, QStringLiteral("Попытка запроса на блокировку акцизной марки."),
                  QStringLiteral("Ошибка запроса на блокировку акцизной марки: %1"),
                  QStringLiteral("Запрос на блокировку акцизной марки успешно выполнен."),
                  [&] { return m_client.AlcoMarkLock(request); })) {
        emit signalAlcoholMarkLockReceived(false, m_client.lastError());
        return;
    }
    const qint64 blockResult = m_client.alcoMarkLockResponse().blockResult;
    // A completed call is not yet a permission: the lock is granted for result 0 alone, and for
    // other codes the text explains the refusal.
    emit signalAlcoholMarkLockReceived(blockResult == 0, blockResultText(blockResult));
}

// One request carries the whole list of marks. No signal reports the outcome, so callers cannot
// wait for it.
void NotifyServer::requestAlcoholMarkReset(const QStringList &marks)
{
    const QString source = fn("requestAlcoholMarkReset");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    if (!m_client.hasProxy())
        return;
    AlcoMarkResetRequest request;
    static_cast<RequestBase &>(request) = requestBase();
    request.marks = marks;
    markCall(source, QStringLiteral("Попытка запроса сброса акцизной марки."),
             QStringLiteral("Ошибка запроса сброса акцизной марки: %1"),
             QStringLiteral("Запрос сброса акцизной марки успешно выполнен."),
             [&] { return m_client.AlcoMarkReset(request); });
}

// receiptClosed is passed through unchanged and applies to the whole list of marks. As with the
// reset, the outcome goes to the log.
void NotifyServer::requestAlcoholMarkFix(const QStringList &marks, bool receiptClosed)
{
    const QString source = fn("requestAlcoholMarkFix");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    if (!m_client.hasProxy())
        return;
    AlcoMarkFixRequest request;
    static_cast<RequestBase &>(request) = requestBase();
    request.receiptClosed = receiptClosed;
    request.marks = marks;
    markCall(source, QStringLiteral("Попытка запроса фиксации акцизной марки."),
             QStringLiteral("Ошибка запроса фиксации акцизной марки: %1"),
             QStringLiteral("Запрос фиксации акцизной марки успешно выполнен."),
             [&] { return m_client.AlcoMarkFix(request); });
}

// Reports through signalProductMarkLockReceived on every path: not ready, call failed, or the
// server's own decision. For the first two the text is the desk's or the client's error, for the
// last it is the error field of the answer.
void NotifyServer::requestProductMarkLock(const MarkReceiptInfo &receipt, const MarkItemInfo &item)
{
    const QString source = fn("requestProductMarkLock");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    if (!m_client.hasProxy()) {
        emit signalProductMarkLockReceived(false, notReadyText());
        return;
    }
    ProductMarkLockRequest request;
    static_cast<RequestBase &>(request) = requestBase();
    request.chequeType = receipt.chequeType;
    request.num = receipt.num;
    request.numThrough = receipt.numThrough;
    request.groupCode = item.groupCode;
    request.code = item.code;
    request.qty = item.qty;
    request.mark = markText(item.mark);
    // The token joins the program's hash, the separator and the position number, so locks at
    // positions 3 and 4 of one receipt get different tokens. The three-argument form replaces the
    // places in one pass, so a percent sign in the hash is not taken for a placeholder.
    request.token = QStringLiteral("%1%2%3").arg(executableHash(), m_tokenSeparator, QString::number(item.tokenNumber));
    if (!markCall(source, QStringLiteral("Попытка запроса на блокировку марки товара."),
                  QStringLiteral("Ошибка запроса на блокировку марки товара: %1"),
                  QStringLiteral("Запрос на блокировку марки товара успешно выполнен."),
                  [&] { return m_client.ProductMarkLock(request); })) {
        emit signalProductMarkLockReceived(false, m_client.lastError());
        return;
    }
    const ProductMarkLockResponse answer = m_client.productMarkLockResponse();
    emit signalProductMarkLockReceived(answer.allow, answer.error);
}

// Answers with the same signal as the lock, so a receiver has to know which of the two it asked
// for. Only the receipt type, group, mark and quantity are taken from the arguments; document
// numbers, goods code and token number are not used.
void NotifyServer::requestProductMarkUnlock(const MarkReceiptInfo &receipt, const MarkItemInfo &item)
{
    const QString source = fn("requestProductMarkUnlock");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    if (!m_client.hasProxy()) {
        emit signalProductMarkLockReceived(false, notReadyText());
        return;
    }
    ProductMarkUnlockRequest request;
    static_cast<RequestBase &>(request) = requestBase();
    request.chequeType = receipt.chequeType;
    request.groupCode = item.groupCode;
    request.mark = markText(item.mark);
    request.qty = item.qty;
    if (!markCall(source, QStringLiteral("Попытка запроса на разблокировку марки товара."),
                  QStringLiteral("Ошибка запроса на разблокировку марки товара: %1"),
                  QStringLiteral("Запрос на разблокировку марки товара успешно выполнен."),
                  [&] { return m_client.ProductMarkUnlock(request); })) {
        emit signalProductMarkLockReceived(false, m_client.lastError());
        return;
    }
    const ProductMarkResponse answer = m_client.productMarkUnlockResponse();
    emit signalProductMarkLockReceived(answer.allow, answer.error);
}

// Reports the end of a receipt together with its marks. There is no signal, so the caller goes on
// without learning the result; a missing proxy is logged.
void NotifyServer::requestProductMarkReceiptEnd(const MarkReceiptInfo &receipt, const QList<MarkItemInfo> &items,
                                                bool closed)
{
    const QString source = fn("requestProductMarkReceiptEnd");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    if (!m_client.hasProxy()) {
        logMessage(kCategory, LOG_DEBG, notReadyText(), source);
        return;
    }
    ProductMarkReceiptEndRequest request;
    static_cast<RequestBase &>(request) = requestBase();
    request.chequeType = receipt.chequeType;
    // 1 when the receipt was closed, 0 when it ended in another way.
    request.closeType = closed ? 1 : 0;
    request.num = receipt.num;
    request.numThrough = receipt.numThrough;
    // The marks are encoded as in the lock request, so the server sees the same text for the same
    // mark. An empty list still sends the request, with no marks in it.
    for (const MarkItemInfo &item : items) {
        ProductMarkReceiptEndRequest::Item mark;
        mark.groupCode = item.groupCode;
        mark.mark = markText(item.mark);
        mark.qty = item.qty;
        request.marks.append(mark);
    }
    markCall(source, QStringLiteral("отправка запроса о закрытии чека с маркированным товаром."),
             QStringLiteral("Ошибка запроса о закрытии чека с маркированным товаром.: %1"),
             QStringLiteral("Запрос о закрытии чека с маркированным товаром успешно выполнен."),
             [&] { return m_client.ProductMarkReceiptEnd(request); });
}

void NotifyServer::requestMaxAgeVerification(const QString &sessionId)
{
    const QString source = fn("requestMaxAgeVerification");
    logMessage(kCategory, LOG_DEBG, QStringLiteral("enter"), source);
    if (!m_client.hasProxy()) {
        logMessage(kCategory, LOG_DEBG, notReadyText(), source);
        return;
    }
    AgeVerificationRequest request;
    static_cast<RequestBase &>(request) = requestBase();
    request.sessionId = sessionId;
    if (!markCall(source, QStringLiteral("отправка запроса о проверке возраста в МАХ."),
                  QStringLiteral("Ошибка запроса о проверке возраста в МАХ: %1"),
                  QStringLiteral("Запрос о проверке возраста в МАХ успешно выполнен."),
                  [&] { return m_client.MAXAgeVerification(request); })) {
        // A failed call is signalled as false, the same as a negative answer, so a receiver cannot
        // tell the two apart; the reason is in the log.
        emit signalMAXAgeVeridicationReceived(false);
        return;
    }
    emit signalMAXAgeVeridicationReceived(m_client.ageVerificationResponse().result);
}

// This and the three getters below read the client's stored lock answer at the time of the call;
// no copy is kept here. They are meaningful after a lock request has been answered, and the signal
// itself does not carry these values.
QString NotifyServer::productMarkReqId()
{
    return m_client.productMarkLockResponse().reqId;
}

QString NotifyServer::productMarkReqTimestamp()
{
    return m_client.productMarkLockResponse().reqTimestamp;
}

QString NotifyServer::productMarkInst()
{
    return m_client.productMarkLockResponse().inst;
}

QString NotifyServer::productMarkVersion()
{
    return m_client.productMarkLockResponse().version;
}

} // namespace exchange
