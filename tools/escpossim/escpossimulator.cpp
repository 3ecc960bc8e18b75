/*
 * Opens a pseudo-terminal pair, publishes the slave end under a symbolic link and collects what a
 * client writes to it. A notifier on the master drives the reading, so an event loop has to run.
 * Starting again first ends the earlier session but keeps the bytes collected so far.
 */
#include "escpossim/escpossimulator.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

EscposSimulator::EscposSimulator(QObject *parent) : QObject(parent) {}

EscposSimulator::~EscposSimulator()
{
    vanish();
}

bool EscposSimulator::start(const QString &linkPath)
{
    vanish();
    char name[256] = {0};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    termios tio;
    // Without raw mode the terminal would turn a written LF into CR LF, and the collected bytes
    // would differ from those sent.
    if (tcgetattr(m_slave, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(m_slave, TCSANOW, &tio);
    }
    // The read loop in onReadable() ends when read() finds nothing; on a blocking master it would
    // hang there.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_slaveName = QString::fromLocal8Bit(name);
    m_link = linkPath;
    // QFile::link() does not replace an existing name, so a leftover link must go first.
    QFile::remove(m_link);
    if (!QFile::link(m_slaveName, m_link)) {
        m_error = QStringLiteral("cannot link %1 to %2").arg(m_link, m_slaveName);
        vanish();
        return false;
    }
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &EscposSimulator::onReadable);
    return true;
}

void EscposSimulator::vanish()
{
    // An unplugged adapter takes its device name with it (and a freed
    // terminal number may soon belong to someone else).
    if (!m_link.isEmpty())
        QFile::remove(m_link);
    delete m_notifier;
    m_notifier = nullptr;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
}

void EscposSimulator::setStalled(bool stalled)
{
    if (m_notifier)
        m_notifier->setEnabled(!stalled);
}

void EscposSimulator::onReadable()
{
    char buffer[4096];
    bool any = false;
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        m_received.append(buffer, int(n));
        any = true;
    }
    if (any)
        emit bytesReceived();
}
