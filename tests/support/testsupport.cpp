/*
 * Shared helpers for the tests: scratch folders, a port that refuses connections, process notes,
 * an event-loop wait, whole-file reading and writing, and test names. The public notePid overloads
 * decide whether a process may leave counters and pass that to the file-local one, which writes
 * the note. The classes hold their resource for the object's lifetime.
 */
#include "support/testsupport.h"

#include "support/processnote.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>

namespace testsupport {

ScratchDir::ScratchDir() = default;

namespace {

void notePid(qint64 pid, bool mayLeaveCounters)
{
    const QString folder = qEnvironmentVariable("VENDRA_TEST_PIDS");
    if (folder.isEmpty() || pid <= 0)
        return;
    QFile note(folder + QLatin1Char('/') + QString::number(pid));
    // Opening alone creates the note, so a process that leaves no counters still gets an empty
    // file named after its pid.
    if (note.open(QIODevice::WriteOnly) && mayLeaveCounters)
        note.write("counters\n");
}

} // namespace

void notePid(qint64 pid)
{
    // Being set is what counts: even an empty value turns the counters mark off.
    notePid(pid, !qEnvironmentVariableIsSet("MONGOC_DISABLE_SHM"));
}

void notePid(const QProcess &process)
{
    // An empty environment is this process's own, inherited.
    const QProcessEnvironment given = process.processEnvironment();
    if (given.isEmpty())
        notePid(process.processId());
    else
        notePid(process.processId(), !given.contains(QStringLiteral("MONGOC_DISABLE_SHM")));
}

RefusingPort::RefusingPort()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return;
    // The zeroed port asks the kernel for a free one, which getsockname then reads back. If either
    // call fails, port() stays 0.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), length) == 0
        && ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

ScratchWorkingDir::ScratchWorkingDir()
    : m_saved(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

ScratchWorkingDir::~ScratchWorkingDir() { QDir::setCurrent(m_saved); }

void idleFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // An empty file and an unreadable one look the same to the caller.
    return f.readAll();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// "1.5 x -3" gives "1_5XMinus3": the point between digits becomes an underscore, the space
// capitalises x, and the minus starts a word before a digit. In "a-3" the minus only separates,
// giving "a3". Distinct descriptions can meet in one name, as "a b" and "a-b" do.
std::string caseName(const std::string &description, size_t index)
{
    std::string name;
    bool wordStart = false; // the first word keeps its letter case
    for (size_t i = 0; i < description.size(); ++i) {
        const char c = description[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        const bool nextDigit = i + 1 < description.size() && description[i + 1] >= '0' && description[i + 1] <= '9';
        const bool afterDigit = !name.empty() && name.back() >= '0' && name.back() <= '9';
        if (c == '.' && afterDigit && nextDigit) {
            name += '_';
            wordStart = false;
        } else if (c == '-' && nextDigit && (name.empty() || wordStart)) {
            name += "Minus";
            wordStart = false;
        } else if (letter || digit) {
            name += (wordStart && c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
            wordStart = false;
        } else {
            // Separators before the first kept character leave this false, so "(a b)" gives "aB".
            wordStart = !name.empty();
        }
    }
    return name.empty() ? "Case" + std::to_string(index) : name;
}

} // namespace testsupport
