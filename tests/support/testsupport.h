#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace testsupport {

// A fresh folder for one test; removed when the object goes.
class ScratchDir
{
public:
    ScratchDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// A loopback port nobody listens on: the socket holds the port bound but not
// listening, so a connection to it is refused and no other test running
// meanwhile can take the port and answer in its place.
class RefusingPort
{
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort &) = delete;
    RefusingPort &operator=(const RefusingPort &) = delete;
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
};

// A scratch folder the process works in while the object lives, for code
// that writes beside itself ("./log", "./trsys"): what it leaves goes with
// the folder. The working folder before is restored first.
class ScratchWorkingDir
{
public:
    ScratchWorkingDir();
    ~ScratchWorkingDir();
    ScratchWorkingDir(const ScratchWorkingDir &) = delete;
    ScratchWorkingDir &operator=(const ScratchWorkingDir &) = delete;
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.file(name); }

private:
    ScratchDir m_dir;
    QString m_saved;
};

// Notes a process of this test run in the run's pids folder (VENDRA_TEST_PIDS;
// nothing without it), so that the run's end can tell what its processes
// left in /dev/shm from what others' work did. The test mains note their own.
void notePid(qint64 pid);

// Whole file contents, or an empty array when it cannot be read.
QByteArray readAll(const QString &path);
bool writeAll(const QString &path, const QByteArray &bytes);

// Bounds of the waits on a loaded machine (the suite at twice the cores
// beside a second suite). A wait ends as soon as its event comes; these
// only bound the wait for one that never does.
// The printer front's work on a simulated or file device: a document
// printed and booked, a queue run to its end.
constexpr int kDeviceMs = 20000;
// A loopback service's answer, the TLS handshake included.
constexpr int kPeerMs = 20000;
// A screen or a dialogue state the desk moves to once its work is done.
constexpr int kStateMs = 15000;

// Waits (spinning the event loop) until pred() holds or ms pass.
template <typename Pred>
bool waitFor(Pred pred, int ms);

// Runs the event loop for ms without spinning it.
void idleFor(int ms);
// CPU time the process has used so far, in ms (to show nothing busy-waits).
double processCpuMs();

// Builds bytes from a hex text such as "02 05 10 1e".
QByteArray hex(const char *text);

// A parameterised test's name from a case description: "mark scanned twice"
// gives "markScannedTwice", "1999 x -333" gives "1999XMinus333". Characters a
// test name cannot hold are dropped; a description that leaves nothing gives
// "Case<index>".
std::string caseName(const std::string &description, size_t index);

} // namespace testsupport

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

template <typename Pred>
bool testsupport::waitFor(Pred pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
