/*
 * Filters, formats and appends log lines, with all settings in one shared LogState. The severity
 * helpers pass through logMessage to writeLine, which adds time and tag and hands the line to
 * appendToFile. The level and the on/off flag are atomics read without a lock, while the texts and
 * the file append share one mutex. Nothing passes the filter until setProgramName has given a
 * non-empty name.
 */
#include "core/logwriter.h"

#include "core/filehelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTextCodec>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct LogState
{
    std::atomic<int> threshold{LOG_DEBG};
    std::atomic<bool> enabled{false};
    QMutex mutex; // guards the texts below and serialises file appends
    QString programName;
    QString folder = QStringLiteral(".");
    QString securedPath; // the file whose rights this process has set
    const QString timeFormat = QStringLiteral("dd/MM/yy hh:mm:ss.zzz");
    // Looked up once: a look-up by name costs more than the line it encodes.
    QTextCodec *const codec = QTextCodec::codecForName("Windows-1251");
};

// Built on first use, so a line logged during static initialisation finds it ready; the language
// makes that first call thread-safe.
LogState &state()
{
    static LogState s;
    return s;
}

// The caller must hold the mutex. A relative folder is resolved against the working folder at each
// call: "." with program name "till" in /opt gives /opt/till.log.
QString filePathLocked(const LogState &s)
{
    const QString name = QStringLiteral("%1.log").arg(s.programName);
    return QDir(QDir(s.folder).absolutePath()).absoluteFilePath(name);
}

} // namespace

void LogWriter::writeLine(int level, const QString &source, const QString &message)
{
    if (!wouldWrite(level))
        return;
    // The four texts go into one arg() call, so a "%1" inside a message is not taken for a place
    // to fill.
    const QString line = QStringLiteral("%1; %2; %3; %4").arg(timeText(), levelTag(level), source, message);
    appendToFile(line);
}

bool LogWriter::wouldWrite(int level)
{
    LogState &s = state();
    // The last test matters for negative levels: with the threshold at LOG_OFF, a level of -1
    // would pass the comparison alone. With LOG_ERRR (3), level 2 is written and level 4 is not.
    return s.enabled.load() && level <= s.threshold.load() && s.threshold.load() >= 0;
}

void LogWriter::setLevel(int level)
{
    // Clamped to the enum's range: 9 becomes 7 and -5 becomes -1.
    if (level > LOG_DEBG)
        level = LOG_DEBG;
    if (level < LOG_OFF)
        level = LOG_OFF;
    state().threshold.store(level);
}

int LogWriter::level()
{
    return state().threshold.load();
}

void LogWriter::setDirectory(const QString &folder)
{
    LogState &s = state();
    {
        // The inner block drops the lock before the folder is created, so other threads need not
        // wait for the disk.
        QMutexLocker lock(&s.mutex);
        s.folder = folder;
    }
    QDir dir(folder);
    if (!dir.exists())
        QDir().mkpath(folder);
}

QString LogWriter::directory()
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.folder;
}

void LogWriter::setProgramName(const QString &name)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    s.programName = name;
    s.enabled.store(!name.isEmpty());
}

QString LogWriter::programName()
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    return s.programName;
}

bool LogWriter::isEnabled()
{
    return state().enabled.load();
}

QString LogWriter::levelTag(int level)
{
    switch (level) {
    case LOG_EMRG: return QStringLiteral("EMRG");
    case LOG_ALRT: return QStringLiteral("ALRT");
    case LOG_CRIT: return QStringLiteral("CRIT");
    case LOG_ERRR: return QStringLiteral("ERRR");
    case LOG_WARN: return QStringLiteral("WARN");
    case LOG_NOTE: return QStringLiteral("NOTE");
    case LOG_INFO: return QStringLiteral("INFO");
    case LOG_DEBG: return QStringLiteral("DEBG");
    default: return QString();
    }
}

QString LogWriter::timeText()
{
    return QDateTime::currentDateTime().toString(state().timeFormat);
}

QString LogWriter::fileName()
{
    return QStringLiteral("%1.log").arg(programName());
}

QString LogWriter::filePath()
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    // Uses the helper, not programName() or directory(): those lock the same non-recursive mutex
    // and would deadlock here.
    return filePathLocked(s);
}

void LogWriter::appendToFile(const QString &line)
{
    LogState &s = state();
    QMutexLocker lock(&s.mutex);
    QByteArray bytes = s.codec ? s.codec->fromUnicode(line) : line.toLocal8Bit();
    bytes.append('\n');
    // Opened and closed per line so the file can be moved between two lines.
    // With the protocol dump on the log holds a device's traffic: it is
    // readable by its owner only, and so are the copies it is rotated into.
    const QString path = filePathLocked(s);
    const QByteArray name = QFile::encodeName(path);
    int fd;
    do {
        // O_APPEND places the write at the current end of the file, and O_CLOEXEC keeps the
        // descriptor out of programs started by exec. The mode counts only when the file is
        // created; an existing one needs the fchmod below.
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    // Done once per path, not per line. A failed fchmod leaves securedPath unchanged, so the next
    // line tries again.
    if (s.securedPath != path) {
        // A file left by an older version may be readable by all.
        if (::fchmod(fd, S_IRUSR | S_IWUSR) == 0)
            s.securedPath = path;
    }
    misc::writeWhole(fd, bytes.constData(), bytes.size());
    ::close(fd);
}

void logMessage(const QString &category, int level, const QString &message, const QString &function)
{
    // Checked here as well as in writeLine, so a suppressed line does not pay for building its
    // source text.
    if (!LogWriter::wouldWrite(level))
        return;
    LogWriter::writeLine(level, QStringLiteral("%1:%2").arg(category, function), message);
}

void logError(const QString &category, const QString &message, const QString &function)
{
    logMessage(category, LOG_ERRR, message, function);
}

void logWarning(const QString &category, const QString &message, const QString &function)
{
    logMessage(category, LOG_WARN, message, function);
}

void logNote(const QString &category, const QString &message, const QString &function)
{
    logMessage(category, LOG_NOTE, message, function);
}

void logInfo(const QString &category, const QString &message, const QString &function)
{
    logMessage(category, LOG_INFO, message, function);
}

void logDebug(const QString &category, const QString &message, const QString &function)
{
    logMessage(category, LOG_DEBG, message, function);
}
