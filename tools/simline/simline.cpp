#include "simline/simline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// Event-loop timers count whole milliseconds, too coarse for a byte at
// 115200 baud (87 us): they bring the line to within two milliseconds of a
// due time, the rest is slept precisely.
constexpr qint64 kSleepBelowNs = 2000000;

// Waits for a due time: false when a timer was started for it instead.
bool waitUntil(const QElapsedTimer &clock, qint64 due, QTimer *timer)
{
    const qint64 wait = due - clock.nsecsElapsed();
    if (wait <= 0)
        return true;
    if (wait < kSleepBelowNs) {
        std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
        return true;
    }
    if (!timer->isActive())
        timer->start(int((wait - kSleepBelowNs / 2) / 1000000));
    return false;
}

} // namespace

SimLine::SimLine(QObject *parent) : QObject(parent)
{
    m_clock.start();
    m_outTimer = new QTimer(this);
    m_outTimer->setSingleShot(true);
    m_outTimer->setTimerType(Qt::PreciseTimer);
    connect(m_outTimer, &QTimer::timeout, this, &SimLine::pump);
    m_inTimer = new QTimer(this);
    m_inTimer->setSingleShot(true);
    m_inTimer->setTimerType(Qt::PreciseTimer);
    connect(m_inTimer, &QTimer::timeout, this, &SimLine::processInput);
}

SimLine::~SimLine()
{
    stop();
}

bool SimLine::start()
{
    if (m_master >= 0)
        return true;
    char name[256] = {0};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        m_master = m_slave = -1;
        return false;
    }
    termios tio;
    if (tcgetattr(m_slave, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(m_slave, TCSANOW, &tio);
    }
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // Drivers open the line through a link of its own: QSerialPort's lock file
    // is named after the path it opens, and it closes a terminal before it
    // drops the lock, so a terminal number freed by one test and taken at once
    // by another would find the first one's lock still there.
    if (!m_linkDir)
        m_linkDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/simline-XXXXXX"));
    m_slaveName = m_linkDir->filePath(QStringLiteral("tty"));
    QFile::remove(m_slaveName);
    if (!m_linkDir->isValid() || !QFile::link(QString::fromLocal8Bit(name), m_slaveName)) {
        m_error = QStringLiteral("cannot link %1 as %2").arg(QString::fromLocal8Bit(name), m_slaveName);
        ::close(m_master);
        ::close(m_slave);
        m_master = m_slave = -1;
        return false;
    }
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SimLine::onReadable);
    return true;
}

void SimLine::stop()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
    // A terminal number may soon belong to another test: the link must not lead there.
    if (!m_slaveName.isEmpty())
        QFile::remove(m_slaveName);
    m_outQ.clear();
    m_in.clear();
}

double SimLine::wireTimeMs() const
{
    return double(m_bytesIn + m_bytesOut) * double(byteTimeNs()) / 1e6;
}

void SimLine::onReadable()
{
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        const qint64 now = m_clock.nsecsElapsed();
        for (ssize_t i = 0; i < n; ++i) {
            // A byte is seen once all of it has crossed the line.
            m_inFreeAt = qMax(m_inFreeAt, now) + byteTimeNs();
            m_in.enqueue(qMakePair(m_inFreeAt, buf[i]));
        }
        m_bytesIn += n;
    }
    scheduleProcess();
}

// Bytes that reached the terminal together are taken together, once the
// last of them has crossed the line.
void SimLine::scheduleProcess()
{
    if (m_in.isEmpty() || m_inTimer->isActive())
        return;
    if (waitUntil(m_clock, m_in.last().first, m_inTimer))
        processInput();
}

void SimLine::processInput()
{
    const qint64 now = m_clock.nsecsElapsed();
    QByteArray bytes;
    while (!m_in.isEmpty() && m_in.head().first <= now)
        bytes.append(m_in.dequeue().second);
    if (!m_in.isEmpty() && !m_inTimer->isActive())
        QTimer::singleShot(0, this, &SimLine::scheduleProcess);
    if (!bytes.isEmpty() && !m_silent)
        emit received(bytes);
}

void SimLine::send(const QByteArray &bytes)
{
    if (m_master < 0 || bytes.isEmpty())
        return;
    const qint64 now = m_clock.nsecsElapsed();
    for (char c : bytes) {
        m_outFreeAt = qMax(m_outFreeAt, now) + byteTimeNs();
        m_outQ.enqueue(qMakePair(m_outFreeAt, c));
    }
    m_bytesOut += bytes.size();
    pump();
}

void SimLine::pump()
{
    // A reply reaches the terminal when its last byte has crossed the line.
    if (m_outQ.isEmpty() || !waitUntil(m_clock, m_outQ.last().first, m_outTimer))
        return;
    QByteArray ready;
    while (!m_outQ.isEmpty())
        ready.append(m_outQ.dequeue().second);
    const char *p = ready.constData();
    qint64 left = ready.size();
    while (left > 0 && m_master >= 0) {
        const ssize_t n = ::write(m_master, p, size_t(left));
        if (n <= 0) {
            if (n < 0 && errno == EAGAIN)
                continue;
            break;
        }
        p += n;
        left -= n;
    }
}

int serveSimLine(QCoreApplication &app, const QString &programName, SimLine &line)
{
    if (!line.start()) {
        QTextStream(stderr) << programName << ": " << line.errorString() << '\n';
        return 1;
    }
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    QTextStream out(stdout);
    out << line.portName() << '\n';
    out.flush();
    return app.exec();
}
