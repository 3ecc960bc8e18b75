/*
 * Runs one outside program at a time in a QProcess and limits how long it may live. A derived
 * class calls launch, checks the outcome itself and then arms the watchdog; when that fires,
 * terminate by default asks the program to end and a second timer kills it if it stays. The
 * finished signal leads to programFinished in the derived class, which can fetch the result files
 * with readFile and decode. A program that cannot start emits no finished signal, so the check
 * after launch is where that shows.
 */
#include "cardpayment/programcardpayment.h"

#include "core/logwriter.h"

#include <QFile>
#include <QTextCodec>

namespace {
// Bounded waits for the program's start and, at shutdown, its end.
const int kStartWaitMs = 30000;
const int kKillDelayMs = 10000;
} // namespace

ProgramCardPayment::ProgramCardPayment(const QString &category, const QString &className, const Files &files,
                                       QObject *parent)
    : CardPaymentEngine(parent)
    , m_files(files)
    , m_category(category)
    , m_className(className)
    , m_codec(codecOrDefault(QStringLiteral("koi8-r")))
{
    // Both timers stop before the derived class takes over, so a kill still pending from this run
    // cannot hit a program started later.
    connect(&m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this](int exitCode, QProcess::ExitStatus exitStatus) {
                m_watchdog.stop();
                m_killTimer.stop();
                programFinished(exitCode, exitStatus);
            });
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) { m_error = error; });
    m_watchdog.setSingleShot(true);
    m_watchdog.setInterval(kOperationLimitMs);
    connect(&m_watchdog, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        watchdogFired();
    });
    m_killTimer.setSingleShot(true);
    m_killTimer.setInterval(kKillDelayMs);
    connect(&m_killTimer, &QTimer::timeout, this, [this] {
        if (m_process.state() != QProcess::NotRunning) {
            note(LOG_WARN, QStringLiteral("process ignored the terminate request, killed"), "terminate");
            m_process.kill();
        }
    });
}

ProgramCardPayment::~ProgramCardPayment()
{
    // Killing the process emits finished, and by now the derived part is gone; still connected,
    // the handler would call the pure virtual programFinished.
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(kStartWaitMs);
    }
}

QString ProgramCardPayment::timeLimitText()
{
    return QStringLiteral("Превышено максимальное время выполнения, процесс завершён принудительно. Проверьте терминал.");
}

QTextCodec *ProgramCardPayment::codecOrDefault(const QString &name)
{
    QTextCodec *codec = QTextCodec::codecForName(name.toLatin1());
    return codec ? codec : QTextCodec::codecForName("koi8-r");
}

void ProgramCardPayment::note(int level, const QString &text, const char *function) const
{
    logMessage(m_category, level, text, m_className + QStringLiteral("::") + QLatin1String(function));
}

bool ProgramCardPayment::inProcess() { return m_process.state() != QProcess::NotRunning; }

void ProgramCardPayment::setNumericParameter(int id, int value)
{
    if (id == 1)
        m_terminalWindow = value != 0;
}

void ProgramCardPayment::setStringParameter(int id, const QString &value)
{
    switch (id) {
    case 1:
        m_files.program = value;
        break;
    case 2:
        m_files.directory = value;
        break;
    case 3:
        m_files.response = value;
        break;
    case 4:
        m_files.slip = value;
        break;
    case 5:
        m_codec = codecOrDefault(value);
        codecChanged();
        break;
    default:
        break;
    }
}

void ProgramCardPayment::abortProcess()
{
    note(LOG_DEBG, m_files.abortNote, "abortProcess");
    terminate();
}

void ProgramCardPayment::userGuiFinished(int item, const QString &text, PayScreen::ScreenAnswerSign sign)
{
    Q_UNUSED(item)
    Q_UNUSED(text)
    Q_UNUSED(sign)
    note(LOG_DEBG, m_files.pageLeftNote, "userGuiFinished");
}

bool ProgramCardPayment::getReceipts(QStringList &slips)
{
    slips = m_slips;
    return !m_slips.isEmpty();
}

void ProgramCardPayment::launch(const QString &program, const QStringList &args, const QString &workingDirectory)
{
    m_process.setWorkingDirectory(workingDirectory);
    // Nobody reads what the program writes: kept, it would only grow.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    // UnknownError means "no error so far": the errorOccurred handler writes m_error only on a
    // failure, so a value left from the last run would make a good start look failed.
    m_error = QProcess::UnknownError;
    m_timedOut = false;
    m_process.start(program, args, QIODevice::ReadWrite);
    // Blocks the calling thread for up to 30 s; the state may still be Starting afterwards.
    m_process.waitForStarted(kStartWaitMs);
}

void ProgramCardPayment::startWatchdog()
{
    // An interval of 0 means no limit; a QTimer started with 0 would fire as soon as the event
    // loop runs.
    if (m_watchdog.interval() > 0)
        m_watchdog.start();
}

void ProgramCardPayment::terminate()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Only a request, and it returns at once: the end is reported later through finished, which
    // also cancels the kill timer.
    m_process.terminate();
    m_killTimer.start();
}

void ProgramCardPayment::showWaitScreen()
{
    ScrnParams screen;
    screen.title = QStringLiteral("Пожалуйста подождите");
    screen.textLines = QStringList{QString(), QStringLiteral("Операция выполняется")};
    emit signalShowScreen(screen);
}

// An empty file still returns true with empty bytes; on false the caller's bytes stay as they
// were.
bool ProgramCardPayment::readFile(const QString &path, QByteArray *bytes, const QString &missing,
                                  const QString &unreadable, const char *function) const
{
    QFile file(path);
    if (!file.exists()) {
        note(LOG_WARN, missing, function);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        note(LOG_WARN, unreadable, function);
        return false;
    }
    *bytes = file.read(kMaxFileBytes);
    // A file of exactly 1048576 bytes is at its end here and logs nothing; one byte more gives the
    // warning.
    if (!file.atEnd())
        note(LOG_WARN, QStringLiteral("%1 holds more than %2 bytes: the rest is not read").arg(path).arg(kMaxFileBytes),
             function);
    return true;
}

QString ProgramCardPayment::decode(const QByteArray &bytes) const { return m_codec->toUnicode(bytes); }
