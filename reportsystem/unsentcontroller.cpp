/*
 * Keeps a queue of shift files on the disk and sends them one after another through a worker
 * thread. appendUnsent only writes a file; a timer tick finds it by a rescan and the next tick
 * sends the first name. From there slotThreadResult drives the queue, clearing away the finished
 * file and starting the next, until the list is empty or no server is reached. The list holds bare
 * names that belong to the unsent folder, and m_state tells the tick what to do.
 */
#include "reportsystem/unsentcontroller.h"

#include "core/durablefile.h"
#include "core/logwriter.h"
#include "core/refhandle.h"
#include "reportsystem/basedocument.h"
#include "reportsystem/documentstorage.h"
#include "reportsystem/filesendingthread.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QTimerEvent>

namespace {

QString folderPath(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

void makeFolder(const QString &path)
{
    if (!path.isEmpty() && !QDir(path).exists())
        QDir().mkpath(path);
}

// "<base>.<suffix>", else "<base>_1.<suffix>" ..., the first name free in
// every one of the folders.
QString freeName(const QString &base, const QString &suffix, const QStringList &folders)
{
    // With abc.bson in one folder and abc_1.bson in another, n gets to 2 and the result is
    // abc_2.bson.
    for (int n = 0;; ++n) {
        const QString stem = n == 0 ? base : QStringLiteral("%1_%2").arg(base).arg(n);
        const QString name = suffix.isEmpty() ? stem : QStringLiteral("%1.%2").arg(stem, suffix);
        bool taken = false;
        for (const QString &folder : folders)
            taken = taken || QFileInfo::exists(QDir(folder).absoluteFilePath(name));
        if (!taken)
            return name;
    }
}

QString fileName(const QString &path)
{
    const QFileInfo info(path);
    // The base ends at the first dot and the suffix is all that follows, so a.b.bson comes back
    // unchanged. A name without a suffix gets no dot.
    return info.completeSuffix().isEmpty() ? info.baseName()
                                           : QStringLiteral("%1.%2").arg(info.baseName(), info.completeSuffix());
}

} // namespace

UnsentController::UnsentController() = default;

UnsentController::~UnsentController()
{
    // The QPointer is null once a finished thread has deleted itself. The wait has to precede the
    // delete, because a QThread must not be destroyed while it runs.
    if (m_thread) {
        m_thread->requestInterruption();
        m_thread->wait();
        delete m_thread.data();
    }
}

void UnsentController::setUnsentPath(const QString &path)
{
    m_unsentPath = path;
    makeFolder(path);
}

void UnsentController::setBadPath(const QString &path)
{
    m_badPath = path;
    makeFolder(path);
}

void UnsentController::start()
{
    // The id 0 means no timer yet, so a second start does not add another one.
    if (m_timerId == 0)
        m_timerId = startTimer(m_interval);
    logMessage(m_logCategory, LOG_INFO, QStringLiteral("engine started"), QString());
}

QString UnsentController::freeFileName(const QString &shiftId) const
{
    QStringList folders{m_unsentPath};
    if (!m_badPath.isEmpty())
        folders << m_badPath;
    return freeName(shiftId, m_suffix, folders);
}

bool UnsentController::appendUnsent(const DocEntryList &entries, const QString &shiftId)
{
    const QString function = QStringLiteral("UnsentController::appendUnsent");
    const QString path = QDir::cleanPath(QDir(m_unsentPath).absoluteFilePath(freeFileName(shiftId)));
    QString error;
    const bool written = DurableFile::replaceFile(
        path,
        [&entries](QIODevice &device) {
            QDataStream out(&device);
            // visitWaitingDocuments sets the same stream version; the two must be changed
            // together.
            out.setVersion(QDataStream::Qt_4_5);
            for (const DocEntryPtr &entry : entries) {
                // A document that gives no object is in no file; the others still go.
                if (!entry->bson.isEmpty())
                    out << entry->bson;
            }
            // Hands a failed write on to replaceFile, which could not see the stream's status
            // otherwise.
            return out.status() == QDataStream::Ok;
        },
        &error);
    if (!written) {
        logMessage(m_logCategory, LOG_ERRR, error, function);
        emit signalWriteError(folderPath(m_unsentPath));
        return false;
    }
    logMessage(m_logCategory, LOG_NOTE, QStringLiteral("append unsent [%1] shit data").arg(shiftId), function);
    return true;
}

QString UnsentController::inUnsent(const QString &name) const
{
    return QDir::cleanPath(QDir(m_unsentPath).absoluteFilePath(name));
}

void UnsentController::visitWaitingDocuments(const std::function<void(const BaseDocument &)> &visit) const
{
    for (const QString &folder : {m_unsentPath, m_badPath}) {
        if (folder.isEmpty())
            continue;
        const QDir dir(folder);
        const QStringList names = dir.entryList({QStringLiteral("*.%1").arg(m_suffix)}, QDir::Files | QDir::NoSymLinks,
                                                QDir::Name | QDir::IgnoreCase);
        for (const QString &name : names) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QDataStream in(&file);
            in.setVersion(QDataStream::Qt_4_5);
            while (!in.atEnd()) {
                QByteArray bytes;
                in >> bytes;
                // A record cut short ends the file.
                if (in.status() != QDataStream::Ok)
                    break;
                // The record was read whole, so the stream already stands at the next one and the
                // loop can go on. After a stream error that position is unknown, hence the break
                // above.
                if (!DocumentStorage::isValidBson(bytes))
                    continue;
                bson_t object;
                // The object borrows the memory of bytes without copying it, so it is valid only
                // within this pass and needs no bson_destroy.
                bson_init_static(&object, reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
                ReportSystem::DocumentType type;
                type.readBsonOrEmpty(&object);
                BaseDocument *read = nullptr;
                // The handle around read is a temporary that ends with the visit call, so a
                // visitor must copy what it wants to keep.
                if (DocumentStorage::documentFromBson(&object, type.value(), &read))
                    visit(*Ref_handle<BaseDocument>(read));
            }
        }
    }
}

int UnsentController::rescanDirectory()
{
    // Replaces the whole list. A file whose name was dropped but which stayed on the disk
    // therefore returns to the queue here.
    m_files = QDir(m_unsentPath)
                  .entryList({QStringLiteral("*.%1").arg(m_suffix)}, QDir::Files | QDir::NoSymLinks,
                             QDir::Name | QDir::IgnoreCase);
    return m_files.size();
}

bool UnsentController::sendNextFile()
{
    if (m_files.isEmpty())
        return false;
    // The name stays in the list while the file is being sent; it goes when the result arrives.
    return sendFile(inUnsent(m_files.first()));
}

// Returns as soon as the thread is started, so true does not mean delivered. The outcome comes
// later through slotThreadResult.
bool UnsentController::sendFile(const QString &path)
{
    const QString file = QFileInfo(path).isAbsolute() ? path : inUnsent(path);
    auto *thread = new FileSendingThread(m_host, m_database, m_collection, file, this);
    thread->setCredentials(m_credentials);
    m_thread = thread;
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The queued connection runs the slot in this object's thread and not in the worker, so
    // m_files and m_state need no lock. It is made before start so that no result is missed.
    connect(thread, &FileSendingThread::signalThreadResult, this, &UnsentController::slotThreadResult,
            Qt::QueuedConnection);
    thread->start(QThread::InheritPriority);
    logMessage(m_logCategory, LOG_INFO,
               QStringLiteral("sending thread : 0x%1 START").arg(quintptr(thread), 8, 16, QLatin1Char('0')), QString());
    return true;
}

int UnsentController::removeFile(const QString &path)
{
    // The list is matched by bare name but the disk by the path as given, so path should be a full
    // one.
    m_files.removeAll(fileName(path));
    QFile::remove(path);
    return m_files.size();
}

bool UnsentController::moveToBadFile(const QString &path)
{
    const QString name = fileName(path);
    // The name goes before the copy is tried, so that a file which cannot be moved does not hold
    // up the others.
    m_files.removeAll(name);
    const QString source = inUnsent(name);
    // QFile::copy does not overwrite an existing file, so the target needs a free name.
    const QString target = QDir::cleanPath(
        QDir(m_badPath).absoluteFilePath(freeName(QFileInfo(name).baseName(), QFileInfo(name).completeSuffix(), {m_badPath})));
    // The copy reaches the disk before the original goes.
    if (!QFile::copy(source, target) || !DurableFile::syncPath(target)) {
        emit signalWriteError(folderPath(m_badPath));
        return false;
    }
    return QFile::remove(source);
}

void UnsentController::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId)
        return;
    // One tick does one step. With the interval at 60 seconds and the queue empty, a file written
    // 10 seconds before a tick is found at that tick and sent at the next, 70 seconds after it was
    // written. During a sending the tick does nothing, as slotThreadResult moves the queue on.
    switch (m_state) {
    case UCS_NONEMPTY:
        if (m_files.isEmpty())
            m_state = UCS_EMPTY;
        else if (sendNextFile())
            m_state = UCS_SENDING;
        break;
    case UCS_SENDING:
        break;
    default:
        m_state = rescanDirectory() > 0 ? UCS_NONEMPTY : UCS_EMPTY;
        break;
    }
}

void UnsentController::slotThreadResult(quint32 errmask, const QString &file, const QString &reason)
{
    Q_UNUSED(reason)
    const QString function = QStringLiteral("UnsentController::slotThreadResult");
    if (errmask & FileSendingThread::CONNECT_ERROR) {
        // The file keeps its place at the head of the list, and the next tick tries it again
        // without a rescan. Returning here also keeps it out of the bad folder, since the file
        // itself was not at fault.
        m_state = UCS_NONEMPTY;
        logMessage(m_logCategory, LOG_NOTE, QStringLiteral("FileSendingThread::CONNECT_ERROR"), function);
        return;
    }
    bool keep = false;
    if (errmask == 0) {
        // The shift id is taken from the first six characters of the name, which cuts off a number
        // added by freeName: 000123_1.bson reports 000123.
        emit signalZreportSent(QFileInfo(file).baseName().left(6), m_cash);
    } else {
        // The bits are tested one by one because a mask can hold several errors; any of them sends
        // the file to the bad folder.
        if (errmask & FileSendingThread::OPENFILE_ERROR)
            logMessage(m_logCategory, LOG_NOTE, QStringLiteral("FileSendingThread::OPENFILE_ERROR"), function);
        if (errmask & FileSendingThread::READ_BSON_ERROR)
            logMessage(m_logCategory, LOG_NOTE, QStringLiteral("FileSendingThread::READ_BSON_ERROR"), function);
        if (errmask & FileSendingThread::UPSERT_ERROR)
            logMessage(m_logCategory, LOG_NOTE, QStringLiteral("FileSendingThread::UPSERT_ERROR"), function);
        keep = !moveToBadFile(file);
    }
    // A file not yet in the bad folder stays on the disk; only its name goes.
    if (keep)
        m_files.removeAll(fileName(file));
    else
        removeFile(file);
    // While names remain, the next file starts without waiting for a tick. Once the list is empty,
    // UCS_EMPTY makes the next tick rescan, which finds files written in the meantime.
    if (m_files.isEmpty())
        m_state = UCS_EMPTY;
    else if (!sendNextFile())
        m_state = UCS_NONEMPTY;
    else
        m_state = UCS_SENDING;
}
